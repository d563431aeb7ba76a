// Oracle's date functions over day numbers: implicit text-to-date
// conversion, TO_DATE, TO_CHAR(date, format), TRUNC(date), ADD_MONTHS,
// LAST_DAY.
#include "platform/sql/FunctionSupport.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace sql::fn {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019; // 1899-12-30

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

std::optional<double> parseSessionDate(sqlite3_context* ctx, const QString& s, QString* error)
{
    const double today = todayOf(ctx);
    if (const auto d = parseDate(s, nlsOf(ctx).dateFormat, today, error))
        return d;
    const QString t = s.trimmed();
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') // the ISO form, unambiguous under any format
        return parseDate(t, QStringLiteral("YYYY-MM-DD HH24:MI:SS"), today, error);
    return std::nullopt;
}

QString sessionDateText(sqlite3_context* ctx, double dayNumber)
{
    QString out;
    if (!formatDate(dayNumber, nlsOf(ctx).dateFormat, out))
        formatDate(dayNumber, detachedNls().dateFormat, out);
    return out;
}

void truncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed || !v || !calendarDay(ctx, *v))
        return;
    const QString unit = argc > 1 ? text(argv[1]) : QStringLiteral("DD");
    const auto r = sql::truncDate(*v, unit);
    if (!r) {
        sqlite3_result_error(ctx, "ORA-01899: bad precision specifier", -1);
        return;
    }
    resultNumber(ctx, *r);
}

void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed || !v || !calendarDay(ctx, *v))
        return;
    const auto r = sql::roundDate(*v, argc > 1 ? text(argv[1]) : QStringLiteral("DD"));
    if (!r) {
        sqlite3_result_error(ctx, "ORA-01899: bad precision specifier", -1);
        return;
    }
    if (!calendarDay(ctx, *r)) // 9999-12-31 rounds to a year that does not exist
        return;
    resultNumber(ctx, *r);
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
    if (const auto n = parseNumber(s, detachedNls())) { // a day number that came as text
        if (calendarDay(ctx, *n))
            resultNumber(ctx, *n);
        return;
    }
    QString error;
    const auto d = parseSessionDate(ctx, s, &error);
    if (!d) {
        sqlite3_result_error(ctx, error.toUtf8().constData(), -1);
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
    const auto d = parseDate(s, f, todayOf(ctx), &error);
    if (!d) {
        sqlite3_result_error(ctx, error.toUtf8().constData(), -1);
        return;
    }
    resultNumber(ctx, *d);
}

void toCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto v = numberOrResult(ctx, argv[0]);
    if (!v)
        return;
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!calendarDay(ctx, *v))
        return;
    if (argc < 2) {
        resultText(ctx, sessionDateText(ctx, *v));
        return;
    }
    QString out;
    if (!formatDate(*v, text(argv[1]), out)) {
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
    if (!calendarDay(ctx, v))
        return;
    DateParts p = dateParts(v);
    const bool lastDay = p.day == daysInMonth(p.year, p.month);
    // Counted in doubles and bounded before the conversion: a count of any
    // size gives an out-of-range error, never an overflowed integer.
    const double total = std::floor(p.year * 12.0 + (p.month - 1) + std::trunc(n));
    if (!std::isfinite(total) || std::fabs(total) > 10000.0 * 12) {
        calendarDay(ctx, std::numeric_limits<double>::infinity());
        return;
    }
    const int months = int(total);
    p.year = int(std::floor(months / 12.0));
    p.month = months - p.year * 12 + 1;
    if (p.year == 0) { // the calendar has no year 0
        calendarDay(ctx, std::numeric_limits<double>::infinity());
        return;
    }
    const int dim = daysInMonth(p.year, p.month);
    if (lastDay || p.day > dim)
        p.day = dim; // the last day of a month goes to the last day
    const double result = dayNumber(p);
    if (calendarDay(ctx, result))
        resultNumber(ctx, result);
}

// Whole months when both days are the same day of the month or both the
// last one; otherwise the difference of the days (and times) over 31.
void monthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto args = twoNumbers(ctx, argv);
    if (!args)
        return;
    const DateParts a = dateParts(args->first), b = dateParts(args->second);
    if (!a.valid || !b.valid) {
        sqlite3_result_error(ctx, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", -1);
        return;
    }
    const double months = (a.year - b.year) * 12 + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    if (a.day == b.day || bothLast) {
        resultNumber(ctx, months);
        return;
    }
    auto dayWithTime = [](const DateParts& p) { return p.day + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0; };
    sqlite3_result_double(ctx, months + (dayWithTime(a) - dayWithTime(b)) / 31.0);
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto v = dateArgument(ctx, argv[0]);
    if (!v)
        return;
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
        {"ora_round_date", 1, roundDate}, {"ora_round_date", 2, roundDate},
        {"ora_add_months", 2, addMonths}, {"ora_last_day", 1, lastDay},
        {"ora_months_between", 2, monthsBetween},
    };
    for (const Entry& e : entries)
        ok = ok && registerFunction(db, e.name, e.args, e.fn);
}

} // namespace sql::fn

namespace sql {

bool registerOracleFunctions(sqlite3* connection)
{
    bool ok = registerSessionProbe(connection);
    fn::registerTextFunctions(connection, ok);
    fn::registerNumberFunctions(connection, ok);
    fn::registerDateFunctions(connection, ok);
    fn::registerFastPathFunctions(connection, ok);
    fn::registerKeywordFunctions(connection, ok);
    return ok;
}

} // namespace sql
