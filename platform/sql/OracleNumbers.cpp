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

std::optional<double> parseNumber(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!t.contains(u'.') && t.count(u',') == 1)
        t.replace(u',', u'.');
    // Oracle takes digits, one point, a sign and an exponent; nothing else.
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-')
        ++i;
    bool digits = false;
    while (i < t.size() && t[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (i >= t.size() || !t[i].isDigit())
            return std::nullopt;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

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
        const auto n = parseNumber(s);
        if (!n) {
            sqlite3_result_error(ctx, kInvalidNumber, -1);
            failed = true;
        }
        return n;
    }
    }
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

bool isDateFormat(const QString& format)
{
    const QString f = format.toUpper();
    static const char* const elements[] = {"YY", "RR", "MM", "MON", "DD", "DY", "HH", "MI", "SS", "AM", "PM"};
    for (const char* e : elements)
        if (f.contains(QLatin1String(e)))
            return true;
    return false;
}

bool formatNumber(double v, const QString& format, QString& out)
{
    QString f = format.toUpper();
    bool fm = false;
    if (f.startsWith(QStringLiteral("FM"))) {
        fm = true;
        f.remove(0, 2);
    }
    bool leadingSign = false, trailingMinus = false;
    if (f.startsWith(u'S')) {
        leadingSign = true;
        f.remove(0, 1);
    }
    if (f.endsWith(QStringLiteral("MI"))) {
        trailingMinus = true;
        f.chop(2);
    }
    qsizetype point = f.indexOf(u'.');
    if (point < 0)
        point = f.indexOf(u'D');
    const QString intPattern = point < 0 ? f : f.left(point);
    const QString fracPattern = point < 0 ? QString() : f.mid(point + 1);
    for (QChar c : intPattern)
        if (c != u'9' && c != u'0' && c != u',' && c != u'G')
            return false;
    for (QChar c : fracPattern)
        if (c != u'9' && c != u'0')
            return false;
    const int fracDigits = int(fracPattern.size());
    const double rounded = roundHalfAway(v, fracDigits);
    const bool negative = rounded < 0;
    const double a = std::fabs(rounded);
    const QString all = QString::number(a, 'f', fracDigits);
    QString intDigits = fracDigits ? all.left(all.size() - fracDigits - 1) : all;
    QString fracDigitsText = fracDigits ? all.right(fracDigits) : QString();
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
            intOut.prepend(d >= 0 || (firstZero >= 0 && i > firstZero) ? u',' : u' ');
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
            while (!fracDigitsText.isEmpty() && fracDigitsText.endsWith(u'0')
                   && fracPattern[fracDigitsText.size() - 1] == u'9')
                fracDigitsText.chop(1);
        }
        body += u'.' + fracDigitsText;
    }
    qsizetype lead = 0;
    while (lead < body.size() && body[lead] == u' ')
        ++lead;
    const QString blanks = body.left(lead);
    const QString digits = body.mid(lead);
    if (trailingMinus)
        out = blanks + digits + (negative ? u'-' : u' ');
    else if (leadingSign)
        out = blanks + (negative ? u'-' : u'+') + digits;
    else
        out = blanks + (negative ? u'-' : u' ') + digits;
    if (fm)
        out = out.trimmed();
    return true;
}

namespace {

void toNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (plainDigitsNumber(ctx, argv[0]))
        return;
    bool failed = false;
    const auto n = number(ctx, argv[0], failed);
    if (failed)
        return;
    if (!n) {
        sqlite3_result_null(ctx);
        return;
    }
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
    if (argc < 2) {
        resultText(ctx, text(argv[0]));
        return;
    }
    const QString format = text(argv[1]);
    if (format.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    QString out;
    if (isDateFormat(format)) {
        bool failed = false;
        const auto d = number(ctx, argv[0], failed);
        if (failed)
            return;
        if (!formatDate(*d, format, out)) {
            sqlite3_result_error(ctx, "ORA-01821: date format not recognized", -1);
            return;
        }
    } else {
        bool failed = false;
        const auto n = number(ctx, argv[0], failed);
        if (failed)
            return;
        if (!formatNumber(*n, format, out)) {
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
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed)
        return;
    if (!v || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int places = argc > 1 ? int(sqlite3_value_int(argv[1])) : 0;
    const double f = std::pow(10.0, places);
    resultNumber(ctx, std::trunc(*v * f) / f);
}

void roundNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    bool failed = false;
    const auto v = number(ctx, argv[0], failed);
    if (failed)
        return;
    if (!v || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, roundHalfAway(*v, argc > 1 ? sqlite3_value_int(argv[1]) : 0));
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto args = twoNumbers(ctx, argv);
    if (!args)
        return;
    const auto [a, b] = *args;
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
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
    };
    for (const Entry& e : entries)
        ok = ok && sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, e.fn,
                                              nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace sql::fn
