// The functions behind Oracle's calls with keyword arguments: TRIM(... FROM),
// CAST to a sized type, EXTRACT, and the LISTAGG aggregate.
#include "platform/sql/FunctionSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sql::fn {

namespace {

// ora_trim_from(s, c, side): c must be one character (ORA-30001); NULL
// when s or c is.
void trimFrom(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString s = text(ctx, argv[0]);
    const QString set = text(ctx, argv[1]);
    if (s.isEmpty() || set.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (set.size() != 1 && !(set.size() == 2 && set.at(0).isHighSurrogate())) {
        sqlite3_result_error(ctx, "ORA-30001: trim set should have only one character", -1);
        return;
    }
    const QString side = text(argv[2]);
    qsizetype b = 0, e = s.size();
    const qsizetype step = set.size();
    if (side != u"TRAILING")
        while (b + step <= e && QStringView(s).mid(b, step) == set)
            b += step;
    if (side != u"LEADING")
        while (e - step >= b && QStringView(s).mid(e - step, step) == set)
            e -= step;
    resultText(ctx, s.mid(b, e - b));
}

// ora_cast_number(x, precision, scale): x rounded to the scale; a value
// whose whole part needs more than precision - scale digits is refused.
void castNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    if (precision < 1 || precision > 38) {
        sqlite3_result_error(ctx, "ORA-01727: numeric precision specifier is out of range (1 to 38)", -1);
        return;
    }
    if (scale < -84 || scale > 127) {
        sqlite3_result_error(ctx, "ORA-01728: numeric scale specifier is out of range (-84 to 127)", -1);
        return;
    }
    const auto v = numberOrResult(ctx, argv[0]);
    if (!v)
        return;
    // Half away from zero on the decimal value: 1.235 is held in binary as
    // 1.23499..., which must still round up as Oracle's decimal number does.
    const double f = std::pow(10.0, scale);
    const double scaled = std::fabs(*v) * f;
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5 - 1e-9 * std::max(1.0, scaled))
        whole += 1;
    const double r = whole / f;
    if (r >= std::pow(10.0, precision - scale)) {
        sqlite3_result_error(ctx, "ORA-01438: value larger than specified precision allowed for this column", -1);
        return;
    }
    resultNumber(ctx, *v < 0 ? -r : r);
}

// ora_cast_text(t, length, pad): a text longer than the length is refused
// (ORA-25137) rather than cut; CHAR pads with blanks.
void castText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 length = wholeArg(argv[1]);
    const bool pad = sqlite3_value_int(argv[2]) != 0;
    if (length < 1 || length > (pad ? 2000 : 4000)) {
        sqlite3_result_error(ctx, "ORA-00910: specified length too long for its datatype", -1);
        return;
    }
    QString s = text(ctx, argv[0]);
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 chars = s.toUcs4().size();
    if (chars > length) {
        sqlite3_result_error(ctx, "ORA-25137: Data value out of range", -1);
        return;
    }
    if (pad)
        s += QString(qsizetype(length - chars), u' ');
    resultText(ctx, s);
}

// ora_extract(date, field) for YEAR, MONTH and DAY.
void extract(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto v = dateArgument(ctx, argv[0]);
    if (!v)
        return;
    const DateParts p = dateParts(*v);
    const QString field = text(argv[1]);
    sqlite3_result_int(ctx, field == u"YEAR" ? p.year : field == u"MONTH" ? p.month : p.day);
}

// LISTAGG(x, delimiter, key1, direction1, ...): the texts of the group,
// NULLs left out, joined in the order of the keys.
struct Key {
    int kind = 0; // 0 NULL, 1 number, 2 text
    double number = 0;
    QString text;
};

struct ListaggRow {
    QString value;
    std::vector<Key> keys;
};

struct ListaggState {
    std::vector<ListaggRow> rows;
    std::vector<int> directions; // bit 1: DESC, bit 2: NULLS FIRST
    QString delimiter;
    bool started = false;
};

Key keyOf(sqlite3_value* v)
{
    Key k;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        k.kind = 1;
        k.number = sqlite3_value_double(v);
        break;
    default:
        k.text = text(v);
        k.kind = k.text.isEmpty() ? 0 : 2;
    }
    return k;
}

// -1, 0, 1 for a before, with, after b under one key's direction.
int compareKeys(const Key& a, const Key& b, int direction)
{
    const bool desc = direction & 1;
    const bool nullsFirst = direction & 2;
    if (a.kind == 0 || b.kind == 0) {
        if (a.kind == b.kind)
            return 0;
        return (a.kind == 0) == nullsFirst ? -1 : 1;
    }
    int c;
    if (a.kind == 1 && b.kind == 1)
        c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    else if (a.kind == 2 && b.kind == 2)
        c = a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
    else
        c = a.kind < b.kind ? -1 : 1;
    return desc ? -c : c;
}

// The group's state lives on the heap; SQLite keeps a pointer to it in
// zeroed memory of its own and always calls the final step.
ListaggState** stateSlot(sqlite3_context* ctx, bool create)
{
    return static_cast<ListaggState**>(sqlite3_aggregate_context(ctx, create ? int(sizeof(ListaggState*)) : 0));
}

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept
{
    try {
        ListaggState** slot = stateSlot(ctx, true);
        if (!slot) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        if (!*slot)
            *slot = new ListaggState;
        ListaggState* state = *slot;
        if (!state->started) {
            state->started = true;
            state->delimiter = text(ctx, argv[1]);
            for (int i = 3; i < argc; i += 2)
                state->directions.push_back(sqlite3_value_int(argv[i]));
        }
        const QString value = text(ctx, argv[0]);
        if (value.isEmpty())
            return;
        ListaggRow row{value, {}};
        for (int i = 2; i + 1 < argc; i += 2)
            row.keys.push_back(keyOf(argv[i]));
        state->rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected failure in LISTAGG", -1);
    }
}

void listaggFinal(sqlite3_context* ctx) noexcept
{
    ListaggState** slot = stateSlot(ctx, false);
    ListaggState* state = slot ? *slot : nullptr;
    try {
        if (!state || state->rows.empty()) {
            sqlite3_result_null(ctx);
        } else {
            const std::vector<int>& dirs = state->directions;
            std::stable_sort(state->rows.begin(), state->rows.end(), [&](const ListaggRow& a, const ListaggRow& b) {
                for (std::size_t k = 0; k < a.keys.size() && k < dirs.size(); ++k)
                    if (const int c = compareKeys(a.keys[k], b.keys[k], dirs[k]))
                        return c < 0;
                return false;
            });
            QByteArray out;
            for (std::size_t i = 0; i < state->rows.size(); ++i) {
                if (i)
                    out += state->delimiter.toUtf8();
                out += state->rows[i].value.toUtf8();
                if (out.size() > kMaxVarcharBytes)
                    break;
            }
            if (out.size() > kMaxVarcharBytes)
                resultTextTooLong(ctx);
            else
                sqlite3_result_text64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected failure in LISTAGG", -1);
    }
    delete state;
}

} // namespace

void registerKeywordFunctions(sqlite3* db, bool& ok)
{
    ok = ok && registerFunction(db, "ora_trim_from", 3, trimFrom);
    ok = ok && registerFunction(db, "ora_cast_number", 3, castNumber);
    ok = ok && registerFunction(db, "ora_cast_text", 3, castText);
    ok = ok && registerFunction(db, "ora_extract", 2, extract);
    ok = ok && sqlite3_create_function_v2(db, "ora_listagg", -1, SQLITE_UTF8, nullptr, nullptr, listaggStep, listaggFinal, nullptr)
            == SQLITE_OK;
}

} // namespace sql::fn
