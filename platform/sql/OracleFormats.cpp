// Oracle's date masks and number formats. A mask is compiled into elements
// once per call and walked beside the value (printing) or the text
// (reading); the reading side is lenient the way Oracle's default (non-FX)
// matching is: punctuation may differ and trailing elements may be missing.
#include "platform/sql/OracleFormats.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <vector>

namespace sql {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019; // 1899-12-30

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                               "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonthsPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

struct Moment {
    QDate date;
    int seconds = 0; // of the day
    bool valid = false;
};

Moment momentOf(double dayNumber)
{
    Moment m;
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3e6)
        return m;
    double whole = std::floor(dayNumber);
    qint64 seconds = std::llround((dayNumber - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    m.date = QDate::fromJulianDay(kJulianDayOfZero + qint64(whole));
    m.seconds = int(seconds);
    m.valid = m.date.isValid();
    return m;
}

double dayNumberOf(const QDate& d, int seconds = 0)
{
    return double(d.toJulianDay() - kJulianDayOfZero) + seconds / 86400.0;
}

enum class El {
    Literal, Punct, FM, FX, SYYYY, YYYY, RRRR, YYY, YY, RR, Y, Q, MONTH, MON, MM, DAY, DY, DDD, DD, D, J,
    WW, IW, W, HH24, HH12, HH, MI, SSSSS, SS, AM, AMDots
};

struct Item {
    El el;
    QString text; // the element as written (its case decides the case of names), or the literal
};

const struct {
    const char* name;
    El el;
} kElements[] = {
    // Longest first: the first that matches is taken.
    {"SYYYY", El::SYYYY}, {"SSSSS", El::SSSSS}, {"MONTH", El::MONTH}, {"YYYY", El::YYYY}, {"RRRR", El::RRRR},
    {"HH24", El::HH24}, {"HH12", El::HH12}, {"A.M.", El::AMDots}, {"P.M.", El::AMDots}, {"YYY", El::YYY},
    {"MON", El::MON}, {"DAY", El::DAY}, {"DDD", El::DDD}, {"YY", El::YY}, {"RR", El::RR}, {"MM", El::MM},
    {"DY", El::DY}, {"DD", El::DD}, {"WW", El::WW}, {"IW", El::IW}, {"HH", El::HH}, {"MI", El::MI},
    {"SS", El::SS}, {"AM", El::AM}, {"PM", El::AM}, {"FM", El::FM}, {"FX", El::FX}, {"Y", El::Y},
    {"Q", El::Q}, {"D", El::D}, {"J", El::J}, {"W", El::W},
};

std::optional<std::vector<Item>> compile(const QString& mask)
{
    std::vector<Item> items;
    const QString up = mask.toUpper();
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            items.push_back({El::Literal, mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const auto& e : kElements) {
            const QLatin1String name(e.name);
            if (QStringView(up).mid(i).startsWith(name)) {
                items.push_back({e.el, mask.mid(i, name.size())});
                i += name.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (c.isLetterOrNumber())
            return std::nullopt;
        items.push_back({El::Punct, QString(c)});
        ++i;
    }
    return items;
}

// Follows the case of a format element: "MON" JAN, "Mon" Jan, "mon" jan.
QString caseLike(const QString& word, const QString& element)
{
    if (element.size() > 1 && element[0].isUpper() && element[1].isLower())
        return word.left(1) + word.mid(1).toLower();
    if (element[0].isLower())
        return word.toLower();
    return word;
}

QString padded(qint64 v, int width, bool fm)
{
    return fm ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

int quarterOf(int month) { return (month - 1) / 3 + 1; }
// Day of week with Sunday as 1, as the American and Brazilian territories count.
int sundayDay(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

bool isNumericElement(El e)
{
    switch (e) {
    case El::Literal: case El::Punct: case El::FM: case El::FX: case El::MONTH: case El::MON: case El::DAY:
    case El::DY: case El::AM: case El::AMDots:
        return false;
    default:
        return true;
    }
}

} // namespace

std::optional<double> parseNumber(const QString& raw, const Nls& nls)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QChar decimal = nls.decimal();
    QString plain;
    plain.reserve(text.size());
    qsizetype i = 0;
    if (text[i] == u'-' || text[i] == u'+')
        plain += text[i++];
    int digits = 0;
    while (i < text.size() && text[i].isDigit()) {
        plain += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == decimal) {
        plain += u'.';
        ++i;
        while (i < text.size() && text[i].isDigit()) {
            plain += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            plain += text[i++];
        int expDigits = 0;
        while (i < text.size() && text[i].isDigit()) {
            plain += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString numberText(double v, const Nls& nls)
{
    if (std::isnan(v) || std::isinf(v))
        return v > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    if (v == std::trunc(v) && std::fabs(v) < 1e18)
        return QString::number(qint64(v));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    if (nls.decimal() != u'.')
        s.replace(u'.', nls.decimal());
    return s;
}

bool formatNumber(double v, const QString& format, const Nls& nls, QString& out)
{
    QString f = format.toUpper();
    bool fm = false, dollar = false;
    if (f.startsWith(QStringLiteral("FM"))) {
        fm = true;
        f.remove(0, 2);
    }
    bool leadingSign = false, trailingSign = false, trailingMinus = false;
    if (f.startsWith(u'S')) {
        leadingSign = true;
        f.remove(0, 1);
    }
    if (f.startsWith(u'$')) {
        dollar = true;
        f.remove(0, 1);
    }
    if (f.endsWith(QStringLiteral("MI"))) {
        trailingMinus = true;
        f.chop(2);
    } else if (!leadingSign && f.endsWith(u'S')) {
        trailingSign = true;
        f.chop(1);
    }
    qsizetype point = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == u'.' || f[i] == u'D') {
            if (point >= 0)
                return false; // one decimal marker only
            point = i;
        }
    }
    const QString intPattern = point < 0 ? f : f.left(point);
    const QString fracPattern = point < 0 ? QString() : f.mid(point + 1);
    for (QChar c : intPattern)
        if (c != u'9' && c != u'0' && c != u',' && c != u'G')
            return false;
    for (QChar c : fracPattern)
        if (c != u'9' && c != u'0')
            return false;
    const int fracDigits = int(fracPattern.size());
    const double scale = std::pow(10.0, fracDigits);
    double rounded = std::round(std::fabs(v) * scale) / scale;
    if (v < 0)
        rounded = -rounded;
    const bool negative = rounded < 0;
    const QString all = QString::number(std::fabs(rounded), 'f', fracDigits);
    QString intDigits = fracDigits ? all.left(all.size() - fracDigits - 1) : all;
    QString fracText = fracDigits ? all.right(fracDigits) : QString();
    if (intDigits == u"0")
        intDigits.clear();
    const qsizetype digitSlots = intPattern.count(u'9') + intPattern.count(u'0');
    if (intDigits.size() > digitSlots) {
        out = QString(format.size() + 1, u'#');
        return true;
    }
    const qsizetype firstZero = intPattern.indexOf(u'0');
    QString intOut;
    qsizetype d = intDigits.size() - 1;
    for (qsizetype i = intPattern.size() - 1; i >= 0; --i) {
        const QChar c = intPattern[i];
        if (c == u',' || c == u'G') {
            const QChar sep = c == u'G' ? nls.group() : QChar(u',');
            intOut.prepend(d >= 0 || (firstZero >= 0 && i > firstZero) ? sep : QChar(u' '));
            continue;
        }
        if (d >= 0)
            intOut.prepend(intDigits[d--]);
        else if (firstZero >= 0 && i >= firstZero)
            intOut.prepend(u'0');
        else
            intOut.prepend(u' ');
    }
    if (intOut.trimmed().isEmpty() && fracPattern.isEmpty() && !intOut.isEmpty())
        intOut[intOut.size() - 1] = u'0'; // zero prints as one digit
    QString body = intOut;
    if (point >= 0) {
        if (fm) {
            // FM drops trailing zeros that a 9 allows.
            while (!fracText.isEmpty() && fracText.endsWith(u'0') && fracPattern[fracText.size() - 1] == u'9')
                fracText.chop(1);
        }
        body += (f[point] == u'D' ? nls.decimal() : QChar(u'.')) + fracText;
    }
    qsizetype lead = 0;
    while (lead < body.size() && body[lead] == u' ')
        ++lead;
    const QString blanks = body.left(lead);
    const QString digits = (dollar ? QStringLiteral("$") : QString()) + body.mid(lead);
    if (trailingMinus)
        out = blanks + digits + (negative ? u'-' : u' ');
    else if (trailingSign)
        out = blanks + digits + (negative ? u'-' : u'+');
    else if (leadingSign)
        out = blanks + (negative ? u'-' : u'+') + digits;
    else
        out = blanks + (negative ? u'-' : u' ') + digits;
    if (fm)
        out = out.trimmed();
    return true;
}

bool formatDate(double value, const QString& mask, QString& out)
{
    const Moment m = momentOf(value);
    if (!m.valid)
        return false;
    const auto items = compile(mask);
    if (!items)
        return false;
    const QDate& d = m.date;
    const int hour = m.seconds / 3600, minute = m.seconds / 60 % 60, second = m.seconds % 60;
    const int year = d.year();
    bool fm = false;
    out.clear();
    for (const Item& it : *items) {
        switch (it.el) {
        case El::Literal:
        case El::Punct: out += it.text; break;
        case El::FM: fm = !fm; break;
        case El::FX: break;
        case El::SYYYY: out += (year < 0 ? u'-' : u' ') + padded(std::abs(year), 4, fm); break;
        case El::YYYY:
        case El::RRRR: out += padded(year, 4, fm); break;
        case El::YYY: out += padded(year % 1000, 3, fm); break;
        case El::YY:
        case El::RR: out += padded(year % 100, 2, fm); break;
        case El::Y: out += QString::number(year % 10); break;
        case El::Q: out += QString::number(quarterOf(d.month())); break;
        case El::MONTH: {
            const QString name = caseLike(QString::fromLatin1(kMonths[d.month() - 1]), it.text);
            out += fm ? name : name.leftJustified(9);
            break;
        }
        case El::MON: out += caseLike(QString::fromLatin1(kMonths[d.month() - 1]).left(3), it.text); break;
        case El::MM: out += padded(d.month(), 2, fm); break;
        case El::DAY: {
            const QString name = caseLike(QString::fromLatin1(kDays[d.dayOfWeek() - 1]), it.text);
            out += fm ? name : name.leftJustified(9);
            break;
        }
        case El::DY: out += caseLike(QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3), it.text); break;
        case El::DDD: out += padded(d.dayOfYear(), 3, fm); break;
        case El::DD: out += padded(d.day(), 2, fm); break;
        case El::D: out += QString::number(sundayDay(d)); break;
        case El::J: out += padded(d.toJulianDay(), 7, fm); break;
        case El::WW: out += padded((d.dayOfYear() - 1) / 7 + 1, 2, fm); break;
        case El::IW: out += padded(d.weekNumber(), 2, fm); break;
        case El::W: out += QString::number((d.day() - 1) / 7 + 1); break;
        case El::HH24: out += padded(hour, 2, fm); break;
        case El::HH12:
        case El::HH: out += padded(hour % 12 == 0 ? 12 : hour % 12, 2, fm); break;
        case El::MI: out += padded(minute, 2, fm); break;
        case El::SS: out += padded(second, 2, fm); break;
        case El::SSSSS: out += padded(m.seconds, 5, fm); break;
        case El::AM: out += caseLike(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), it.text); break;
        case El::AMDots: out += caseLike(hour < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), it.text); break;
        }
    }
    return true;
}

std::optional<double> parseDate(const QString& raw, const QString& mask, double today, QString* error)
{
    auto fail = [&](const char* message) -> std::optional<double> {
        if (error)
            *error = QString::fromLatin1(message);
        return std::nullopt;
    };
    const auto compiled = compile(mask);
    if (!compiled)
        return fail("ORA-01821: date format not recognized");
    const std::vector<Item>& items = *compiled;
    const Moment now = momentOf(today);
    const QDate current = now.valid ? now.date : QDate(2000, 1, 1);
    int year = current.year(), month = current.month(), day = 1, hour = 0, minute = 0, second = 0;
    int dayOfYear = -1, secondsOfDay = -1;
    qint64 julian = -1;
    bool twelveHour = false, pm = false, monthSet = false;
    const QString s = raw.trimmed();
    qsizetype k = 0;

    auto digits = [&](int maxLen, qint64& out) {
        const qsizetype start = k;
        while (k < s.size() && k - start < maxLen && s[k].isDigit())
            ++k;
        if (k == start)
            return -1;
        out = s.mid(start, k - start).toLongLong();
        return int(k - start);
    };
    auto nearestCentury = [&](int twoDigits) {
        const int century = current.year() / 100 * 100;
        const bool currentLow = current.year() % 100 < 50;
        if (twoDigits < 50)
            return currentLow ? century + twoDigits : century + 100 + twoDigits;
        return currentLow ? century - 100 + twoDigits : century + twoDigits;
    };

    for (std::size_t idx = 0; idx < items.size(); ++idx) {
        const Item& it = items[idx];
        if (it.el == El::FM || it.el == El::FX)
            continue;
        if (it.el == El::Punct) {
            while (k < s.size() && !s[k].isLetterOrNumber())
                ++k;
            continue;
        }
        // Any punctuation of the text stands where the mask has none.
        while (k < s.size() && !s[k].isLetterOrNumber() && it.el != El::Literal)
            ++k;
        if (k >= s.size())
            break; // Oracle accepts text shorter than its mask
        if (it.el == El::Literal) {
            if (s.mid(k, it.text.size()).compare(it.text, Qt::CaseInsensitive) != 0)
                return fail("ORA-01861: literal does not match format string");
            k += it.text.size();
            continue;
        }
        qint64 v = 0;
        int n = 0;
        const bool nextNumeric = idx + 1 < items.size() && isNumericElement(items[idx + 1].el);
        switch (it.el) {
        case El::SYYYY:
        case El::YYYY:
        case El::RRRR:
        case El::YYY:
        case El::YY:
        case El::RR:
        case El::Y: {
            const int width = it.el == El::Y ? 1 : it.el == El::YYY ? 3 : (it.el == El::YY || it.el == El::RR) ? 2 : 4;
            // A two-digit element takes a four-digit year when nothing numeric follows it.
            n = digits(width == 2 && !nextNumeric ? 4 : width, v);
            if (n < 0)
                return fail("ORA-01861: literal does not match format string");
            if (n > 2 || it.el == El::SYYYY || it.el == El::YYYY)
                year = int(v);
            else if (it.el == El::YY || it.el == El::Y || it.el == El::YYY)
                year = current.year() / 100 * 100 + int(v);
            else
                year = nearestCentury(int(v)); // RR, RRRR
            break;
        }
        case El::MONTH:
        case El::MON: {
            int found = 0;
            qsizetype length = 0;
            for (int mo = 0; mo < 12 && !found; ++mo) {
                const QString full = QString::fromLatin1(kMonths[mo]);
                for (const QString& cand : {full, full.left(3), QString::fromLatin1(kMonthsPt[mo])}) {
                    if (s.mid(k, cand.size()).compare(cand, Qt::CaseInsensitive) == 0) {
                        found = mo + 1;
                        length = cand.size();
                        break;
                    }
                }
            }
            if (!found)
                return fail("ORA-01843: not a valid month");
            month = found;
            monthSet = true;
            k += length;
            break;
        }
        case El::DAY:
        case El::DY:
            while (k < s.size() && s[k].isLetter())
                ++k;
            break;
        case El::AM:
        case El::AMDots: {
            const QString rest = s.mid(k, 4).toUpper();
            if (rest.startsWith(QStringLiteral("A.M.")) || rest.startsWith(QStringLiteral("P.M."))) {
                pm = rest[0] == u'P';
                k += 4;
            } else if (rest.startsWith(QStringLiteral("AM")) || rest.startsWith(QStringLiteral("PM"))) {
                pm = rest[0] == u'P';
                k += 2;
            } else {
                return fail("ORA-01855: AM/A.M. or PM/P.M. required");
            }
            break;
        }
        default: {
            int width = 2;
            switch (it.el) {
            case El::DDD: width = 3; break;
            case El::J: width = 7; break;
            case El::SSSSS: width = 5; break;
            case El::D: case El::Q: case El::W: width = 1; break;
            default: break;
            }
            n = digits(width, v);
            if (n < 0)
                return fail("ORA-01861: literal does not match format string");
            switch (it.el) {
            case El::MM: month = int(v); monthSet = true; break;
            case El::DD: day = int(v); break;
            case El::DDD: dayOfYear = int(v); break;
            case El::J: julian = v; break;
            case El::HH24: hour = int(v); break;
            case El::HH12:
            case El::HH: hour = int(v); twelveHour = true; break;
            case El::MI: minute = int(v); break;
            case El::SS: second = int(v); break;
            case El::SSSSS: secondsOfDay = int(v); break;
            default: break; // D, Q, W, WW, IW are read and not used, as Oracle does
            }
            break;
        }
        }
    }
    while (k < s.size() && s[k].isSpace())
        ++k;
    if (k < s.size())
        return fail("ORA-01830: date format picture ends before converting entire input string");
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return fail("ORA-01849: hour must be between 1 and 12");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (secondsOfDay >= 0) {
        if (secondsOfDay > 86399)
            return fail("ORA-01853: seconds in day must be between 0 and 86399");
        hour = secondsOfDay / 3600;
        minute = secondsOfDay / 60 % 60;
        second = secondsOfDay % 60;
    }
    if (hour > 23)
        return fail("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        return fail("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        return fail("ORA-01852: seconds must be between 0 and 59");
    const int seconds = hour * 3600 + minute * 60 + second;
    if (julian >= 0) {
        if (julian < 1)
            return fail("ORA-01854: julian date must be between 1 and 5373484");
        return dayNumberOf(QDate::fromJulianDay(julian), seconds);
    }
    if (year == 0 || year < -4712 || year > 9999)
        return fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (dayOfYear >= 0) {
        const QDate first(year, 1, 1);
        if (dayOfYear < 1 || dayOfYear > first.daysInYear())
            return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        (void)monthSet;
        return dayNumberOf(first.addDays(dayOfYear - 1), seconds);
    }
    if (month < 1 || month > 12)
        return fail("ORA-01843: not a valid month");
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        return fail("ORA-01847: day of month must be between 1 and last day of month");
    return dayNumberOf(QDate(year, month, day), seconds);
}

bool isDateFormat(const QString& format)
{
    const QString f = format.toUpper();
    static const char* const elements[] = {"YY", "RR", "MM", "MON", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "J"};
    for (const char* e : elements)
        if (f.contains(QLatin1String(e)))
            return true;
    return false;
}

namespace {

enum class Unit { Year, Quarter, Month, WeekOfYear, IsoWeek, WeekOfMonth, Day, WeekStart, Hour, Minute, Unknown };

Unit unitOf(const QString& raw)
{
    const QString u = raw.trimmed().toUpper();
    static const struct {
        const char* names;
        Unit unit;
    } table[] = {
        {"|SYYYY|YYYY|YEAR|SYEAR|YYY|YY|Y|RRRR|RR|", Unit::Year}, {"|Q|", Unit::Quarter},
        {"|MONTH|MON|MM|RM|", Unit::Month}, {"|WW|", Unit::WeekOfYear}, {"|IW|", Unit::IsoWeek},
        {"|W|", Unit::WeekOfMonth}, {"|DDD|DD|J|", Unit::Day}, {"|DAY|DY|D|", Unit::WeekStart},
        {"|HH|HH12|HH24|", Unit::Hour}, {"|MI|", Unit::Minute},
    };
    if (u.isEmpty() || u.contains(u'|'))
        return Unit::Unknown;
    const QString key = u'|' + u + u'|';
    for (const auto& t : table)
        if (QLatin1String(t.names).contains(key))
            return t.unit;
    return Unit::Unknown;
}

QDate truncatedDay(const QDate& d, Unit unit)
{
    switch (unit) {
    case Unit::Year: return QDate(d.year(), 1, 1);
    case Unit::Quarter: return QDate(d.year(), (quarterOf(d.month()) - 1) * 3 + 1, 1);
    case Unit::Month: return QDate(d.year(), d.month(), 1);
    case Unit::WeekOfYear: return d.addDays(-((d.dayOfYear() - 1) % 7));
    case Unit::IsoWeek: return d.addDays(-(d.dayOfWeek() - 1));
    case Unit::WeekOfMonth: return d.addDays(-((d.day() - 1) % 7));
    case Unit::WeekStart: return d.addDays(-(sundayDay(d) - 1));
    default: return d;
    }
}

} // namespace

std::optional<double> truncDate(double dayNumber, const QString& unitText)
{
    const Unit unit = unitOf(unitText);
    if (unit == Unit::Unknown)
        return std::nullopt;
    const Moment m = momentOf(dayNumber);
    if (!m.valid)
        return std::nullopt;
    if (unit == Unit::Hour)
        return dayNumberOf(m.date, m.seconds / 3600 * 3600);
    if (unit == Unit::Minute)
        return dayNumberOf(m.date, m.seconds / 60 * 60);
    return dayNumberOf(truncatedDay(m.date, unit));
}

std::optional<double> roundDate(double dayNumber, const QString& unitText)
{
    const Unit unit = unitOf(unitText);
    if (unit == Unit::Unknown)
        return std::nullopt;
    const Moment m = momentOf(dayNumber);
    if (!m.valid)
        return std::nullopt;
    const QDate& d = m.date;
    switch (unit) {
    case Unit::Year: // rounds up on July 1st
        return dayNumberOf(QDate(d.month() >= 7 ? d.year() + 1 : d.year(), 1, 1));
    case Unit::Quarter: { // up on the 16th day of the quarter's second month
        const QDate start = truncatedDay(d, Unit::Quarter);
        const bool up = d.month() - start.month() == 2 || (d.month() - start.month() == 1 && d.day() >= 16);
        return dayNumberOf(up ? start.addMonths(3) : start);
    }
    case Unit::Month: // up on the 16th
        return dayNumberOf(d.day() >= 16 ? QDate(d.year(), d.month(), 1).addMonths(1) : QDate(d.year(), d.month(), 1));
    case Unit::Day: return truncDate(dayNumber + 0.5, unitText);
    case Unit::Hour: return truncDate(dayNumber + 1.0 / 48, unitText);
    case Unit::Minute: return truncDate(dayNumber + 1.0 / 2880, unitText);
    default: return truncDate(dayNumber + 3.5, unitText); // the weeks: the nearer start
    }
}

} // namespace sql
