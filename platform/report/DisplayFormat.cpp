// Number and date formatting in the designer's display-format syntax.
#include "platform/report/DisplayFormat.h"

#include <QStringList>
#include <cmath>

namespace report {

namespace {

// One section of a format: literal text around the digits, and how many digits must or may appear.
struct NumberSection {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// The placeholders # 0 , . from the first to the last form the pattern; what lies outside is
// literal. "R$ #,##0.00" gives the prefix "R$ ", grouping, one integer digit and exactly two
// decimals.
NumberSection parseSection(const QString& s)
{
    NumberSection out;
    int first = -1;
    int last = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without placeholders, such as "-" for zero, is all prefix; applySection then drops
    // the lone 0 because no integer digit is required.
    if (first < 0) {
        out.prefix = s;
        return out;
    }
    out.prefix = s.left(first);
    out.suffix = s.mid(last + 1);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = s[i];
        if (c == u'.')
            afterPoint = true;
        else if (c == u',' && !afterPoint)
            out.grouping = true;
        else if (c == u'0')
            afterPoint ? (++out.minDecimals, ++out.maxDecimals) : ++out.minIntDigits;
        else if (c == u'#' && afterPoint)
            ++out.maxDecimals;
    }
    return out;
}

// Expects a value without sign; formatNumber deals with the sign.
QString applySection(double magnitude, const NumberSection& sec, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(sec.grouping ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    QString digits = l.toString(magnitude, 'f', sec.maxDecimals);
    if (sec.maxDecimals > sec.minDecimals) {
        const QString point = l.decimalPoint();
        int cut = digits.size();
        const int pointAt = digits.lastIndexOf(point);
        // Optional zeros go, required ones stay: 1.5 under "0.0##" is first "1.500", then "1.5".
        while (cut > pointAt + 1 + sec.minDecimals && digits[cut - 1] == u'0')
            --cut;
        // No decimals are left, so the point goes too: 2 under "0.##" prints "2".
        if (cut == pointAt + 1)
            cut = pointAt;
        digits.truncate(cut);
    }
    if (sec.minIntDigits == 0) {
        // "#.##" prints ".5", not "0.5".
        const QString zeroPoint = QString(l.zeroDigit()) + l.decimalPoint();
        if (digits.startsWith(zeroPoint))
            digits.remove(0, 1);
        else if (digits == QString(l.zeroDigit()))
            digits.clear();
    }
    return sec.prefix + digits + sec.suffix;
}

} // namespace

QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    if (format.isEmpty()) {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3.
        return l.toString(value, 'g', 15);
    }
    const QStringList sections = format.split(u';');
    const NumberSection positive = parseSection(sections[0]);
    // The sign is judged on the value as it will print, so no "-0,000".
    const double scale = std::pow(10.0, positive.maxDecimals);
    // With "0.00", -0.004 rounds to zero here and prints "0.00". The decimals of the first section
    // decide, even when another section prints the value.
    const double rounded = std::round(value * scale) / scale;
    if (rounded == 0 && sections.size() > 2)
        return applySection(0, parseSection(sections[2]), locale);
    if (rounded < 0) {
        // A negative section shows the sign in its own way: -5 under "0.00;(0.00)" prints
        // "(5.00)". Without one, the minus goes before the prefix, as in "-R$ 5.00".
        if (sections.size() > 1 && !sections[1].isEmpty())
            return applySection(-value, parseSection(sections[1]), locale);
        return u'-' + applySection(-value, positive, locale);
    }
    return applySection(std::fabs(value), positive, locale);
}

// The first telling character decides: "dd/mm/yyyy" stops at d as a date, "#,##0.00" at # as a
// number.
bool isDateFormat(const QString& format)
{
    for (QChar c : format) {
        const QChar l = c.toLower();
        if (l == u'd' || l == u'y' || l == u'h' || l == u'n' || l == u'm' || l == u's')
            return true;
        if (c == u'#' || c == u'0')
            return false;
    }
    return false;
}

// Reads the format in runs of the same letter, ignoring case. For 5 March 2024, 14:07, "dd/mm/yyyy
// hh:mm" gives "05/03/2024 14:07": the first mm is the month, the second follows an hour.
QString formatDateTime(const QDate& d, const QTime& t, const QString& format)
{
    QString out;
    bool lastWasHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (c.unicode()) {
        case 'd': out += run >= 2 ? two(d.day()) : QString::number(d.day()); break;
        case 'm':
            // "mm" after an hour means minutes, as the designer reads it.
            if (lastWasHour)
                out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
            else
                out += run >= 2 ? two(d.month()) : QString::number(d.month());
            break;
        // Fewer than four letters print two digits, so 2024 becomes "24".
        case 'y': out += run >= 4 ? QString::number(d.year()) : two(d.year() % 100); break;
        case 'h': out += run >= 2 ? two(t.hour()) : QString::number(t.hour()); break;
        case 'n': out += run >= 2 ? two(t.minute()) : QString::number(t.minute()); break;
        case 's': out += run >= 2 ? two(t.second()) : QString::number(t.second()); break;
        // Taken from the format itself, not from the lower-cased c, so literal text keeps its
        // case.
        default: out += format.mid(i, run); break;
        }
        // Separators leave the flag alone; otherwise the colon in "hh:mm" would turn the minutes
        // into a month.
        if (c == u'h')
            lastWasHour = true;
        else if (c.isLetter())
            lastWasHour = false;
        i += run;
    }
    return out;
}

} // namespace report
