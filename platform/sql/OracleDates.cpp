// Oracle's date functions over day numbers: implicit text-to-date
// conversion, TO_DATE, TO_CHAR(date, format), TRUNC(date), ADD_MONTHS,
// LAST_DAY.
#include "platform/sql/FunctionSupport.h"

#include <QDate>
#include <cmath>

namespace sql::fn {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019; // 1899-12-30

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                               "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// Follows the case of a format element: "MON" JAN, "Mon" Jan, "mon" jan.
QString caseLike(const QString& word, QStringView element)
{
    if (element.size() > 1 && element[0].isUpper() && element[1].isLower())
        return word.left(1) + word.mid(1).toLower();
    if (element[0].isLower())
        return word.toLower();
    return word;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

int daysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

} // namespace

DateParts dateParts(double dayNumber)
{
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3e6) {
        DateParts bad;
        bad.valid = false;
        return bad;
    }
    double whole = std::floor(dayNumber);
    qint64 seconds = std::llround((dayNumber - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    const QDate d = QDate::fromJulianDay(kJulianDayOfZero + qint64(whole));
    DateParts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = int(seconds / 3600);
    p.minute = int(seconds / 60 % 60);
    p.second = int(seconds % 60);
    return p;
}

double dayNumber(const DateParts& p)
{
    const qint64 jd = QDate(p.year, p.month, p.day).toJulianDay();
    return double(jd - kJulianDayOfZero) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

std::optional<double> parseDefaultDate(const QString& s)
{
    QString error;
    const QString t = s.trimmed();
    if (t.size() >= 10 && t[4] == u'-')
        return parseDate(t, QStringLiteral("YYYY-MM-DD HH24:MI:SS"), error);
    return parseDate(t, QStringLiteral("DD/MM/YYYY HH24:MI:SS"), error);
}

bool formatDate(double value, const QString& format, QString& out)
{
    const DateParts p = dateParts(value);
    if (!p.valid)
        return false;
    const QString f = format;
    const QString up = f.toUpper();
    out.clear();
    qsizetype i = 0;
    auto take = [&](const char* e) {
        const qsizetype n = qsizetype(qstrlen(e));
        if (up.mid(i, n) == QLatin1String(e)) {
            i += n;
            return true;
        }
        return false;
    };
    while (i < f.size()) {
        const qsizetype start = i;
        const QStringView element = QStringView(f).mid(start);
        if (f[i] == u'"') {
            const qsizetype end = f.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            out += f.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (take("FM")) {
        } else if (take("YYYY") || take("RRRR")) {
            out += QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
        } else if (take("YY") || take("RR")) {
            out += twoDigits(p.year % 100);
        } else if (take("MONTH")) {
            out += caseLike(QString::fromLatin1(kMonths[p.month - 1]), element);
        } else if (take("MON")) {
            out += caseLike(QString::fromLatin1(kMonths[p.month - 1]).left(3), element);
        } else if (take("MM")) {
            out += twoDigits(p.month);
        } else if (take("DAY")) {
            out += caseLike(QString::fromLatin1(kDays[QDate(p.year, p.month, p.day).dayOfWeek() - 1]), element);
        } else if (take("DY")) {
            out += caseLike(QString::fromLatin1(kDays[QDate(p.year, p.month, p.day).dayOfWeek() - 1]).left(3), element);
        } else if (take("DD")) {
            out += twoDigits(p.day);
        } else if (take("HH24")) {
            out += twoDigits(p.hour);
        } else if (take("HH12") || take("HH")) {
            out += twoDigits(p.hour % 12 == 0 ? 12 : p.hour % 12);
        } else if (take("MI")) {
            out += twoDigits(p.minute);
        } else if (take("SS")) {
            out += twoDigits(p.second);
        } else if (take("AM") || take("PM")) {
            out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (f[i].isLetterOrNumber()) {
            return false;
        } else {
            out += f[i++];
        }
    }
    return true;
}

std::optional<double> parseDate(const QString& text, const QString& format, QString& error)
{
    const QDate today = QDate::currentDate();
    DateParts p;
    p.year = today.year();
    p.month = today.month();
    p.day = 1;
    const QString up = format.toUpper();
    const QString s = text.trimmed();
    qsizetype i = 0, k = 0;
    bool pm = false, twelveHour = false;
    auto take = [&](const char* e) {
        const qsizetype n = qsizetype(qstrlen(e));
        if (up.mid(i, n) == QLatin1String(e)) {
            i += n;
            return true;
        }
        return false;
    };
    auto digits = [&](int maxLen, int& out) {
        const qsizetype start = k;
        while (k < s.size() && k - start < maxLen && s[k].isDigit())
            ++k;
        if (k == start)
            return false;
        out = s.mid(start, k - start).toInt();
        return true;
    };
    while (i < up.size()) {
        if (k >= s.size())
            break; // Oracle accepts input shorter than the format
        bool ok = true;
        if (take("FM")) {
        } else if (take("YYYY") || take("RRRR")) {
            ok = digits(4, p.year);
            if (ok && p.year < 100)
                p.year += p.year < 50 ? 2000 : 1900;
        } else if (take("YY") || take("RR")) {
            ok = digits(2, p.year);
            p.year += p.year < 50 ? 2000 : 1900;
        } else if (take("MONTH") || take("MON")) {
            ok = false;
            for (int m = 0; m < 12 && !ok; ++m) {
                const QString name = QString::fromLatin1(kMonths[m]);
                for (const QString& cand : {name, name.left(3)}) {
                    if (s.mid(k, cand.size()).compare(cand, Qt::CaseInsensitive) == 0) {
                        p.month = m + 1;
                        k += cand.size();
                        ok = true;
                        break;
                    }
                }
            }
        } else if (take("MM")) {
            ok = digits(2, p.month);
        } else if (take("DD")) {
            ok = digits(2, p.day);
        } else if (take("HH24")) {
            ok = digits(2, p.hour);
        } else if (take("HH12") || take("HH")) {
            ok = digits(2, p.hour);
            twelveHour = true;
        } else if (take("MI")) {
            ok = digits(2, p.minute);
        } else if (take("SS")) {
            ok = digits(2, p.second);
        } else if (take("AM") || take("PM")) {
            pm = s.mid(k, 2).compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0;
            k += 2;
        } else if (up[i].isLetterOrNumber()) {
            error = QStringLiteral("ORA-01821: date format not recognized");
            return std::nullopt;
        } else {
            // Any punctuation of the input matches any of the format.
            ++i;
            if (!s[k].isLetterOrNumber())
                ++k;
            while (k < s.size() && s[k].isSpace())
                ++k;
        }
        if (!ok) {
            error = QStringLiteral("ORA-01861: literal does not match format string");
            return std::nullopt;
        }
    }
    while (k < s.size() && s[k].isSpace())
        ++k;
    if (k < s.size()) {
        error = QStringLiteral("ORA-01830: date format picture ends before converting entire input string");
        return std::nullopt;
    }
    if (twelveHour)
        p.hour = p.hour % 12 + (pm ? 12 : 0);
    if (p.month < 1 || p.month > 12) {
        error = QStringLiteral("ORA-01843: not a valid month");
        return std::nullopt;
    }
    if (p.day < 1 || p.day > daysInMonth(p.year, p.month)) {
        error = QStringLiteral("ORA-01847: day of month must be between 1 and last day of month");
        return std::nullopt;
    }
    if (p.hour > 23 || p.minute > 59 || p.second > 59) {
        error = QStringLiteral("ORA-01850: hour, minute or second out of range");
        return std::nullopt;
    }
    return dayNumber(p);
}

void truncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed || !v)
        return;
    const QString f = argc > 1 ? text(argv[1]).toUpper() : QStringLiteral("DD");
    DateParts p = dateParts(*v);
    if (f == u"DD" || f == u"DDD" || f == u"J") {
        p.hour = p.minute = p.second = 0;
    } else if (f == u"MM" || f == u"MON" || f == u"MONTH") {
        p.day = 1;
        p.hour = p.minute = p.second = 0;
    } else if (f == u"YYYY" || f == u"YY" || f == u"YEAR" || f == u"RRRR") {
        p.month = p.day = 1;
        p.hour = p.minute = p.second = 0;
    } else if (f == u"HH" || f == u"HH24") {
        p.minute = p.second = 0;
    } else if (f == u"MI") {
        p.second = 0;
    } else {
        sqlite3_result_error(ctx, "ORA-01898: too many precision specifiers", -1);
        return;
    }
    resultNumber(ctx, dayNumber(p));
}

namespace {

void toDateImplicit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString s = text(argv[0]);
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const auto n = parseNumber(s)) { // a day number that came as text
        resultNumber(ctx, *n);
        return;
    }
    const auto d = parseDefaultDate(s);
    if (!d) {
        sqlite3_result_error(ctx, "ORA-01861: literal does not match format string", -1);
        return;
    }
    resultNumber(ctx, *d);
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2) {
        toDateImplicit(ctx, argc, argv);
        return;
    }
    const QString s = text(argv[0]);
    const QString f = text(argv[1]);
    if (s.isEmpty() || f.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    QString error;
    const auto d = parseDate(s, f, error);
    if (!d) {
        sqlite3_result_error(ctx, error.toUtf8().constData(), -1);
        return;
    }
    resultNumber(ctx, *d);
}

void toCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed)
        return;
    if (!v || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString format = argc > 1 ? text(argv[1]) : QStringLiteral("DD/MM/YYYY");
    QString out;
    if (!formatDate(*v, format, out)) {
        sqlite3_result_error(ctx, "ORA-01821: date format not recognized", -1);
        return;
    }
    resultText(ctx, out);
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto args = twoNumbers(ctx, argv);
    if (!args)
        return;
    const auto [v, n] = *args;
    DateParts p = dateParts(v);
    const bool lastDay = p.day == daysInMonth(p.year, p.month);
    const int total = p.year * 12 + (p.month - 1) + int(std::trunc(n));
    p.year = total / 12;
    p.month = total % 12 + 1;
    const int dim = daysInMonth(p.year, p.month);
    if (lastDay || p.day > dim)
        p.day = dim; // the last day of a month goes to the last day
    resultNumber(ctx, dayNumber(p));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed)
        return;
    if (!v) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts p = dateParts(*v);
    p.day = daysInMonth(p.year, p.month);
    resultNumber(ctx, dayNumber(p));
}

} // namespace

void registerDateFunctions(sqlite3* db, bool& ok)
{
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Entry entries[] = {
        {"ora_date", 1, toDateImplicit}, {"ora_to_date", 1, toDate}, {"ora_to_date", 2, toDate},
        {"ora_to_char_date", 1, toCharDate}, {"ora_to_char_date", 2, toCharDate},
        {"ora_trunc_date", 1, truncDate}, {"ora_trunc_date", 2, truncDate},
        {"ora_add_months", 2, addMonths}, {"ora_last_day", 1, lastDay},
    };
    for (const Entry& e : entries)
        ok = ok && sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, e.fn,
                                              nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace sql::fn

namespace sql {

bool registerOracleFunctions(sqlite3* connection)
{
    bool ok = true;
    fn::registerTextFunctions(connection, ok);
    fn::registerNumberFunctions(connection, ok);
    fn::registerDateFunctions(connection, ok);
    fn::registerFastPathFunctions(connection, ok);
    return ok;
}

} // namespace sql
