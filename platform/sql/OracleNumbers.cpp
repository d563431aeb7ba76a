// Oracle's number functions: implicit and explicit text-to-number
// conversion (ORA-01722 on text that is no number), TO_CHAR with a number
// format, TRUNC, ROUND, MOD and division.
#include "platform/sql/FunctionSupport.h"

#include <cmath>

namespace sql::fn {

namespace {

const char kInvalidNumber[] = "ORA-01722: invalid number";

double roundHalfAway(double v, int places)
{
    const double f = std::pow(10.0, places);
    const double r = std::round(std::fabs(v) * f) / f;
    return v < 0 ? -r : r;
}

} // namespace

std::optional<double> number(sqlite3_context* ctx, sqlite3_value* v, bool& failed)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: {
        const QString s = text(v);
        if (s.isEmpty())
            return std::nullopt;
        const auto n = parseNumber(s, nlsOf(ctx));
        if (!n) {
            sqlite3_result_error(ctx, kInvalidNumber, -1);
            failed = true;
        }
        return n;
    }
    }
}

std::optional<double> numberOrResult(sqlite3_context* ctx, sqlite3_value* v)
{
    bool failed = false;
    const auto n = number(ctx, v, failed);
    if (!n && !failed)
        sqlite3_result_null(ctx);
    return n;
}

std::optional<std::pair<double, double>> twoNumbers(sqlite3_context* ctx, sqlite3_value** argv)
{
    bool failed = false;
    const auto a = number(ctx, argv[0], failed);
    const auto b = failed ? std::nullopt : number(ctx, argv[1], failed);
    if (failed)
        return std::nullopt;
    if (!a || !b) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    return std::make_pair(*a, *b);
}

void resultNumber(sqlite3_context* ctx, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9e15)
        sqlite3_result_int64(ctx, qint64(v));
    else
        sqlite3_result_double(ctx, v);
}

namespace {

void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (plainDigitsNumber(ctx, argv[0]))
        return;
    const auto n = numberOrResult(ctx, argv[0]);
    if (!n)
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_value(ctx, argv[0]);
    else
        resultNumber(ctx, *n);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // An overflowed result has no text: refused rather than printed as a
    // sign of our own.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(argv[0]))) {
        sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        return;
    }
    if (argc < 2) {
        resultText(ctx, text(ctx, argv[0]));
        return;
    }
    const QString format = text(argv[1]);
    if (format.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    QString out;
    if (isDateFormat(format)) {
        const auto d = dateArgument(ctx, argv[0]);
        if (!d)
            return;
        if (!formatDate(*d, format, out)) {
            sqlite3_result_error(ctx, "ORA-01821: date format not recognized", -1);
            return;
        }
    } else {
        const auto n = numberOrResult(ctx, argv[0]);
        if (!n)
            return;
        if (!formatNumber(*n, format, nlsOf(ctx), out)) {
            sqlite3_result_error(ctx, "ORA-01481: invalid number format model", -1);
            return;
        }
    }
    resultText(ctx, out);
}

void truncNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        // TRUNC(x, 'fmt') is the date form whatever the type of x.
        truncDate(ctx, argc, argv);
        return;
    }
    const auto v = numberOrResult(ctx, argv[0]);
    if (!v)
        return;
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int places = argc > 1 ? int(sqlite3_value_int(argv[1])) : 0;
    const double f = std::pow(10.0, places);
    resultNumber(ctx, std::trunc(*v * f) / f);
}

void roundNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        // ROUND(x, 'fmt') is the date form whatever the type of x.
        roundDate(ctx, argc, argv);
        return;
    }
    const auto v = numberOrResult(ctx, argv[0]);
    if (!v)
        return;
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, roundHalfAway(*v, argc > 1 ? sqlite3_value_int(argv[1]) : 0));
}

template <double (*whole)(double)>
void toWhole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto v = numberOrResult(ctx, argv[0]);
    if (!v)
        return;
    resultNumber(ctx, whole(*v));
}

double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto args = twoNumbers(ctx, argv);
    if (!args)
        return;
    const auto [a, b] = *args;
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

void tooManyRows(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
}

void divide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto args = twoNumbers(ctx, argv);
    if (!args)
        return;
    const auto [a, b] = *args;
    if (b == 0) {
        sqlite3_result_error(ctx, "ORA-01476: divisor is equal to zero", -1);
        return;
    }
    sqlite3_result_double(ctx, a / b);
}

} // namespace

void registerNumberFunctions(sqlite3* db, bool& ok)
{
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Entry entries[] = {
        {"ora_num", 1, toNumber}, {"ora_to_number", 1, toNumber},
        {"ora_to_char", 1, toChar}, {"ora_to_char", 2, toChar},
        {"ora_trunc", 1, truncNumber}, {"ora_trunc", 2, truncNumber},
        {"ora_round", 1, roundNumber}, {"ora_round", 2, roundNumber},
        {"ora_mod", 2, mod}, {"ora_div", 2, divide},
        {"ora_floor", 1, toWhole<floorOf>}, {"ora_ceil", 1, toWhole<ceilOf>},
    };
    for (const Entry& e : entries)
        ok = ok && registerFunction(db, e.name, e.args, e.fn);
    // Not deterministic: SQLite would run a constant call once up front,
    // outside the CASE branch that guards it.
    ok = ok && sqlite3_create_function_v2(db, "ora_too_many_rows", 0, SQLITE_UTF8, nullptr, tooManyRows, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
}

} // namespace sql::fn
