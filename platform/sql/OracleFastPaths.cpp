// Short cuts for the conversions that reports run once per label: text of
// plain digits to a number, and a date truncated to its day. Each handles
// only inputs whose result it can give exactly as the general function
// does, and leaves every other input to that function.
#include "platform/sql/FunctionSupport.h"

#include <cmath>

namespace sql::fn {

namespace {

// Day numbers this far from the epoch are inside the calendar the general
// form works with; beyond it the general form decides.
constexpr double kCalendarDays = 3e6;

void truncDay(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double day = sqlite3_value_double(v);
        if (!std::isfinite(day) || std::fabs(day) > kCalendarDays || !inCalendar(day))
            break;
        // A time of day within half a second of midnight is the next day's
        // midnight, as when the date is split into its parts.
        double whole = std::floor(day);
        if (std::llround((day - whole) * 86400.0) >= 86400)
            whole += 1;
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(whole));
        return;
    }
    default: break;
    }
    truncDate(ctx, argc, argv);
}

} // namespace

bool plainDigitsNumber(sqlite3_context* ctx, sqlite3_value* v)
{
    // Fifteen digits always fit a double exactly, so the integer result is
    // the one the general parse gives.
    constexpr int kMaxDigits = 15;
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* text = sqlite3_value_text(v);
    const int size = sqlite3_value_bytes(v);
    if (size == 0 || size > kMaxDigits)
        return false;
    sqlite3_int64 n = 0;
    for (int i = 0; i < size; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
    }
    sqlite3_result_int64(ctx, n);
    return true;
}

void registerFastPathFunctions(sqlite3* db, bool& ok)
{
    ok = ok && registerFunction(db, "ora_trunc_day", 1, truncDay);
}

} // namespace sql::fn
