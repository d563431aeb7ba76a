// Text to number and date under the session's NLS settings. The date parser
// walks the format's elements and the text side by side; punctuation in the
// text may differ from the format's, as the host database allows.
#include "hostdb/Nls.h"

#include "platform/db/Value.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace hostdb {

std::optional<double> parseNumber(const QString& raw, const Nls& nls)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QChar decimal = nls.numericCharacters.isEmpty() ? QChar(u'.') : nls.numericCharacters.at(0);
    QString plain;
    plain.reserve(text.size());
    int i = 0;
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

namespace {

enum class Element { Day, Month, MonthName, Year4, Year2, YearRR, Hour24, Hour12, Minute, Second };

struct FormatItem {
    Element element;
    int maxDigits;
};

std::optional<std::vector<FormatItem>> compileFormat(const QString& format)
{
    static const struct {
        const char* token;
        Element element;
        int digits;
    } tokens[] = {
        {"YYYY", Element::Year4, 4}, {"HH24", Element::Hour24, 2}, {"HH12", Element::Hour12, 2},
        {"MON", Element::MonthName, 0}, {"RR", Element::YearRR, 2}, {"YY", Element::Year2, 2},
        {"DD", Element::Day, 2}, {"MM", Element::Month, 2}, {"MI", Element::Minute, 2},
        {"SS", Element::Second, 2}, {"HH", Element::Hour12, 2},
    };
    const QString f = format.toUpper();
    std::vector<FormatItem> items;
    int i = 0;
    while (i < f.size()) {
        if (!f[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& t : tokens) {
            const QLatin1String token(t.token);
            if (f.mid(i, token.size()) == token) {
                items.push_back({t.element, t.digits});
                i += int(token.size());
                matched = true;
                break;
            }
        }
        if (!matched)
            return std::nullopt;
    }
    return items;
}

int monthFromName(const QString& name)
{
    static const char* english[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const char* portuguese[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    const QString upper = name.toUpper();
    for (int m = 0; m < 12; ++m) {
        if (upper == QLatin1String(english[m]) || upper == QLatin1String(portuguese[m]))
            return m + 1;
    }
    return 0;
}

} // namespace

std::optional<double> parseDate(const QString& raw, const QString& format, int currentYear)
{
    const auto items = compileFormat(format);
    if (!items)
        return std::nullopt;
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int day = 1, month = 1, year = currentYear, hour = 0, minute = 0, second = 0;
    bool pm = false, twelveHour = false;
    int pos = 0;
    for (const FormatItem& item : *items) {
        while (pos < text.size() && !text[pos].isLetterOrNumber())
            ++pos;
        if (pos >= text.size())
            break; // trailing elements keep their defaults
        if (item.element == Element::MonthName) {
            int start = pos;
            while (pos < text.size() && text[pos].isLetter())
                ++pos;
            month = monthFromName(text.mid(start, pos - start));
            if (month == 0)
                return std::nullopt;
            continue;
        }
        int start = pos;
        while (pos < text.size() && text[pos].isDigit() && pos - start < item.maxDigits)
            ++pos;
        if (pos == start)
            return std::nullopt;
        const int value = text.mid(start, pos - start).toInt();
        const int digits = pos - start;
        switch (item.element) {
        case Element::Day: day = value; break;
        case Element::Month: month = value; break;
        case Element::Year4: year = value; break;
        case Element::Year2:
            year = digits <= 2 ? (currentYear / 100) * 100 + value : value;
            break;
        case Element::YearRR:
            if (digits <= 2) {
                const int century = currentYear / 100 * 100;
                const bool currentLow = currentYear % 100 < 50;
                if (value < 50)
                    year = currentLow ? century + value : century + 100 + value;
                else
                    year = currentLow ? century - 100 + value : century + value;
            } else {
                year = value;
            }
            break;
        case Element::Hour24: hour = value; break;
        case Element::Hour12: hour = value; twelveHour = true; break;
        case Element::Minute: minute = value; break;
        case Element::Second: second = value; break;
        case Element::MonthName: break;
        }
    }
    // Text left over after every element: not this format.
    while (pos < text.size() && !text[pos].isLetterOrNumber())
        ++pos;
    if (pos < text.size()) {
        const QString rest = text.mid(pos).trimmed().toUpper();
        if (twelveHour && (rest == QLatin1String("PM") || rest == QLatin1String("AM")))
            pm = rest == QLatin1String("PM");
        else
            return std::nullopt;
    }
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return db::dayNumberFromDate(date) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace hostdb
