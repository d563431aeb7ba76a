// What stands between SQLite and the ora_* function bodies: exceptions stop
// here, texts whose size an argument chooses are checked against the
// connection's length limit before they are built, and numbers that are to
// be whole numbers or dates are held to what those can be.
#include "platform/sql/FunctionSupport.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace sql::fn {

namespace {

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// SQLite's frames are C: an exception unwinding through them would skip its
// clean-up and, from a noexcept frame, terminate the process.
void guardedCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept
{
    try {
        reinterpret_cast<Body>(sqlite3_user_data(ctx))(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected failure in a function", -1);
    }
}

} // namespace

bool registerFunction(sqlite3* db, const char* name, int args, Body fn, bool deterministic)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    return sqlite3_create_function_v2(db, name, args, flags, reinterpret_cast<void*>(fn),
                                      guardedCall, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

void resultTextTooLong(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "ORA-01489: result of string concatenation is too long", -1);
}

bool fitsText(sqlite3_context* ctx, qint64 chars)
{
    // The limit counts bytes and a character takes at least one, so this
    // refuses only what can never fit; resultText checks the exact size.
    if (chars <= kMaxVarcharBytes)
        return true;
    resultTextTooLong(ctx);
    return false;
}

bool inCalendar(double dayNumber)
{
    constexpr qint64 kJulianDayOfZero = 2415019; // 1899-12-30
    static const double first = double(QDate(-4712, 1, 1).toJulianDay() - kJulianDayOfZero);
    static const double end = double(QDate(9999, 12, 31).toJulianDay() + 1 - kJulianDayOfZero);
    return std::isfinite(dayNumber) && dayNumber >= first && dayNumber < end;
}

bool calendarDay(sqlite3_context* ctx, double dayNumber)
{
    if (inCalendar(dayNumber))
        return true;
    sqlite3_result_error(ctx, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", -1);
    return false;
}

std::optional<double> dateArgument(sqlite3_context* ctx, sqlite3_value* v)
{
    const auto day = numberOrResult(ctx, v);
    if (!day || !calendarDay(ctx, *day))
        return std::nullopt;
    return day;
}

qint64 wholeArg(sqlite3_value* v)
{
    constexpr double kBound = 9007199254740992.0; // 2^53
    const double d = sqlite3_value_double(v);
    if (std::isnan(d))
        return 0;
    return qint64(std::trunc(std::clamp(d, -kBound, kBound)));
}

} // namespace sql::fn
