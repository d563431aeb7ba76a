// Oracle's text functions and operators: ||, LIKE, UPPER/LOWER (accented
// letters too), SUBSTR, INSTR, LPAD/RPAD, TRIM/LTRIM/RTRIM, REPLACE, LENGTH.
#include "platform/sql/FunctionSupport.h"
#include "platform/sql/OracleFunctions.h"

#include <charconv>
#include <cmath>
#include <string>

namespace sql::fn {

// Reads SQLite values as Qt text, applies Oracle's text rules and hands back results in which ''
// and NULL are one thing. Callbacks that return text finish in resultText(), which turns an empty
// result into NULL and enforces the VARCHAR2 limit; concat() works on raw bytes and does both
// itself. Fractions are written in the session's number form by concat() and ora_text, and in the
// detached conventions elsewhere. registerTextFunctions() ties the callbacks to SQL names and
// argument counts, and they rely on those counts when indexing argv. No state is kept between
// calls.
QString numberText(double v) { return sql::numberText(v, detachedNls()); }

// NULL gives a null QString and '' an empty one that is not null, so a caller can tell them apart
// with isNull(); isEmpty() is true for both.
QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        // The length must be asked after sqlite3_value_text(), which may convert the value to
        // UTF-8 and so change its byte count.
        QString s = QString::fromUtf8(p, sqlite3_value_bytes(v));
        if (s.isNull())
            s = QStringLiteral(""); // '' is still a value here; callers decide
        return s;
    }
    }
}

// Differs from the overload above for fractions alone, which follow the calling session, so the
// same number can read differently on two connections.
QString text(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sql::numberText(sqlite3_value_double(v), nlsOf(ctx));
    default: return text(v);
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // Oracle has no empty text, so a trim or replace that leaves nothing ends as NULL here, and
    // callers need no check of their own.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // A UTF-16 unit takes at least one byte in UTF-8, so the character count can rule out a
    // hopeless text before it is converted. The exact byte count is checked after the conversion.
    if (!fitsText(ctx, s.size()))
        return;
    const QByteArray u = s.toUtf8();
    if (u.size() > kMaxVarcharBytes) {
        resultTextTooLong(ctx);
        return;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the buffer dies with
    // this function.
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

namespace {

// An argument that Oracle would read as text: NULL or '' gives nullopt.
std::optional<QString> textArg(sqlite3_value* v)
{
    QString s = text(v);
    if (s.isEmpty())
        return std::nullopt;
    return s;
}

// Runs once per row wherever a statement joins texts, so it works on the
// UTF-8 bytes SQLite holds: text and integers are copied as they are (an
// integer's text is its digits in every session), only a fraction goes
// through the session's number form. NULL and '' add nothing, and a join
// of nothing is NULL. A join past the longest VARCHAR2 stops with Oracle's
// error as soon as it passes it.
void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: {
            // The longest 64-bit integer, -9223372036854775808, has 20 characters, so to_chars
            // cannot run out of room and its error code needs no check.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
            out.append(digits, end);
            break;
        }
        case SQLITE_FLOAT: out += sql::numberText(sqlite3_value_double(v), nlsOf(ctx)).toStdString(); break;
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            // SQLite gives a null pointer for a zero-length blob, which adds nothing to the join.
            if (p)
                out.append(p, std::size_t(sqlite3_value_bytes(v)));
            break;
        }
        }
        if (qint64(out.size()) > kMaxVarcharBytes) {
            resultTextTooLong(ctx);
            return;
        }
    }
    if (out.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text64(ctx, out.data(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Case-sensitive LIKE with % and _ and an optional escape character.
bool likeMatch(QStringView s, QStringView p, QChar esc, bool hasEsc)
{
    // starP is the place of the last % seen in the pattern, or -1, and starS the place in the text
    // where the part after that % was last tried. Going back to the last % is enough, since it can
    // absorb whatever an earlier one would have.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            QChar c = p[pi];
            if (hasEsc && c == esc && pi + 1 < p.size()) {
                if (p[pi + 1] == s[si]) {
                    pi += 2;
                    ++si;
                    continue;
                }
            } else if (c == u'%') {
                starP = pi++;
                starS = si;
                continue;
            } else if (c == u'_' || c == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // Lets the last % swallow one more character and tries the rest again. For 'abcbd' LIKE
        // 'a%bd' the % first takes nothing and b matches, but c is not d; it then takes b, then
        // bc, after which bd matches to the end.
        pi = starP + 1;
        si = ++starS;
    }
    // The text is used up, so what is left of the pattern must be % signs, which match nothing at
    // all: 'ab' LIKE 'ab%' holds, 'ab' LIKE 'ab_' does not.
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = textArg(argv[0]);
    const auto p = textArg(argv[1]);
    // The answer is NULL rather than 0, so that NOT LIKE on a missing text is unknown too and does
    // not let the row through.
    if (!s || !p) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    bool hasEsc = false;
    if (argc > 2) {
        const auto e = textArg(argv[2]);
        if (!e) {
            sqlite3_result_null(ctx);
            return;
        }
        if (e->size() != 1) {
            sqlite3_result_error(ctx, "ORA-01425: escape character must be character string of length 1", -1);
            return;
        }
        esc = e->front();
        // A flag of its own, because a default QChar is still a character (U+0000) and could not
        // stand for no escape.
        hasEsc = true;
    }
    sqlite3_result_int(ctx, likeMatch(*s, *p, esc, hasEsc) ? 1 : 0);
}

// Qt's case mapping covers accented letters, so é becomes É, which SQLite's built-in upper()
// leaves alone by default. NULL reads as an empty text and comes out as NULL.
void upper(sqlite3_context* ctx, int, sqlite3_value** argv) { resultText(ctx, text(argv[0]).toUpper()); }
void lower(sqlite3_context* ctx, int, sqlite3_value** argv) { resultText(ctx, text(argv[0]).toLower()); }

void length(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Text of no length is NULL, not 0. A number is measured by its digits and sign: the length of
    // -12 is 3.
    const auto s = textArg(argv[0]);
    if (s)
        sqlite3_result_int64(ctx, s->size());
    else
        sqlite3_result_null(ctx);
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = textArg(argv[0]);
    if (!s || sqlite3_value_type(argv[1]) == SQLITE_NULL || (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 pos = wholeArg(argv[1]);
    const qint64 n = s->size();
    if (pos == 0)
        pos = 1;
    else if (pos < 0)
        pos = n + pos + 1;
    // A start outside the text gives NULL and is not moved to the nearest end: for 'ABC', -5
    // becomes -1 and is refused here.
    if (pos < 1 || pos > n) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 len = argc > 2 ? wholeArg(argv[2]) : n;
    if (len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    // The length is cut to what remains from pos, so a huge length is harmless. SUBSTR('ABCDE',
    // -3, 2) takes min(2, 3) characters from index 2 and gives CD.
    resultText(ctx, s->mid(pos - 1, std::min(len, n - pos + 1)));
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Checks the position and occurrence for NULL as well as the texts. Empty texts pass this loop
    // and are caught by textArg() below.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const auto s = textArg(argv[0]);
    const auto sub = textArg(argv[1]);
    if (!s || !sub) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 pos = argc > 2 ? wholeArg(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? wholeArg(argv[3]) : 1;
    if (pos == 0 || occurrence < 1) {
        sqlite3_result_error(ctx, "ORA-01428: argument is out of range", -1);
        return;
    }
    qsizetype found = -1;
    if (pos > 0) {
        qsizetype from = pos - 1;
        for (qint64 k = 0; k < occurrence; ++k) {
            // A failed search overwrites the previous hit, so asking for a third occurrence where
            // there are two gives 0 and not the second one's place.
            found = s->indexOf(*sub, from);
            if (found < 0)
                break;
            // Moves on by one character and not by the length of the match, so overlapping matches
            // count: 'aa' is found in 'aaa' at 1 and again at 2.
            from = found + 1;
        }
    } else {
        qsizetype from = s->size() + pos; // -1 starts at the last character
        for (qint64 k = 0; k < occurrence && from >= 0; ++k) {
            found = s->lastIndexOf(*sub, from);
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    const auto s = textArg(argv[0]);
    if (!s || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = wholeArg(argv[1]);
    QString padding = QStringLiteral(" ");
    if (argc > 2) {
        const auto p = textArg(argv[2]); // a number pads with its digits
        // A NULL or empty padding makes the result NULL even when the text is long enough to need
        // none.
        if (!p) {
            sqlite3_result_null(ctx);
            return;
        }
        padding = *p;
    }
    if (n <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both directions keep the start of a text that is too long: LPAD and RPAD of 'ABCDE' to 3
    // give ABC.
    if (s->size() >= n) {
        resultText(ctx, s->left(n));
        return;
    }
    // Must come before the padding is built, so that an enormous length is refused without
    // allocating it.
    if (!fitsText(ctx, n))
        return;
    const qint64 need = n - s->size();
    // Rounds the number of copies up and then cuts the surplus. Padding '7' to 6 with 'ab' needs 5
    // characters: (5 + 1) / 2 = 3 copies make ababab, cut to ababa. The division is sound because
    // an empty padding has already returned.
    QString fill = padding.repeated(qsizetype((need + padding.size() - 1) / padding.size()));
    fill.truncate(qsizetype(need));
    resultText(ctx, left ? fill + *s : *s + fill);
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

// The second argument is a set of characters, not a prefix or suffix: LTRIM('xyxabc', 'xy') gives
// abc. A NULL or empty set makes the result NULL.
void trimSide(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool fromLeft, bool fromRight)
{
    const auto s = textArg(argv[0]);
    QString set = QStringLiteral(" ");
    if (argc > 1) {
        const auto t = textArg(argv[1]);
        if (!t) {
            sqlite3_result_null(ctx);
            return;
        }
        set = *t;
    }
    if (!s) {
        sqlite3_result_null(ctx);
        return;
    }
    qsizetype b = 0, e = s->size();
    while (fromLeft && b < e && set.contains(s->at(b)))
        ++b;
    // Stops at b, so a text made up wholly of trimmed characters ends as an empty range, which
    // resultText() turns into NULL.
    while (fromRight && e > b && set.contains(s->at(e - 1)))
        --e;
    resultText(ctx, s->mid(b, e - b));
}

void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSide(ctx, argc, argv, true, true); }
void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSide(ctx, argc, argv, true, false); }
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSide(ctx, argc, argv, false, true); }

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto s = textArg(argv[0]);
    if (!s) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto from = textArg(argv[1]);
    if (!from) {
        // With nothing to search for the text comes back unchanged, where a NULL in LIKE or INSTR
        // would make the result NULL.
        resultText(ctx, *s);
        return;
    }
    // A missing or NULL replacement is an empty text, so the matches are deleted.
    const QString to = argc > 2 ? text(argv[2]) : QString();
    // Refuses an oversized result before building it. Replacing ',' by ' - ' in 'a,b,c' is
    // reckoned as 5 + 2 * (3 - 1) = 9 characters. A replacement that is no longer than the match
    // cannot grow the text and skips the count.
    if (to.size() > from->size() && !fitsText(ctx, s->size() + s->count(*from) * (to.size() - from->size())))
        return;
    QString out = *s;
    out.replace(*from, to);
    resultText(ctx, out);
}

// Each letter after a character that is no letter or digit upper case, the
// others lower case.
void initcap(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QString s = text(argv[0]);
    bool wordStart = true;
    for (QChar& c : s) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = !c.isLetterOrNumber();
    }
    resultText(ctx, s);
}

// TRANSLATE(s, from, to): each character of `from` becomes the one at its
// place in `to`, or goes when `to` is shorter. NULL when any argument is.
void translate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto s = textArg(argv[0]);
    const auto from = textArg(argv[1]);
    const auto to = textArg(argv[2]);
    if (!s || !from || !to) {
        sqlite3_result_null(ctx);
        return;
    }
    QString out;
    out.reserve(s->size());
    for (const QChar c : *s) {
        // The first place in `from` counts when a character is repeated there. TRANSLATE('2KRW',
        // '2K', '3') turns 2 into 3, drops K because `to` has no second character, and keeps RW:
        // 3RW.
        const qsizetype k = from->indexOf(c);
        if (k < 0)
            out += c;
        else if (k < to->size())
            out += to->at(k);
    }
    resultText(ctx, out);
}

// The code of the first character in the database's character set (UTF-8):
// its bytes read as one number, as Oracle gives it.
void ascii(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto s = textArg(argv[0]);
    if (!s) {
        sqlite3_result_null(ctx);
        return;
    }
    // A character outside the basic plane is two QChars, and both must be converted together to
    // give its UTF-8 bytes.
    const qsizetype n = s->at(0).isHighSurrogate() && s->size() > 1 ? 2 : 1;
    qint64 code = 0;
    // For é the bytes are 195 and 169, so the code is 195 * 256 + 169 = 50089. The cast keeps
    // bytes above 127 from counting as negative where char is signed.
    for (const char byte : s->left(n).toUtf8())
        code = code * 256 + static_cast<unsigned char>(byte);
    sqlite3_result_int64(ctx, code);
}

void toText(sqlite3_context* ctx, int, sqlite3_value** argv) { resultText(ctx, text(ctx, argv[0])); }

} // namespace

// ok is both input and output: the caller sets it to true beforehand, and after the first failure
// nothing further is registered.
void registerTextFunctions(sqlite3* db, bool& ok)
{
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite tells functions of one name apart by their argument count, so each optional argument
    // needs an entry of its own; -1 accepts any count. A callback that reads an optional argument
    // tests argc first, so a new entry must not offer fewer arguments than its callback reads
    // unconditionally.
    static const Entry entries[] = {
        {"ora_concat", -1, concat}, {"ora_like", 2, like}, {"ora_like", 3, like},
        {"ora_upper", 1, upper}, {"ora_lower", 1, lower}, {"ora_length", 1, length},
        {"ora_substr", 2, substr}, {"ora_substr", 3, substr},
        {"ora_instr", 2, instr}, {"ora_instr", 3, instr}, {"ora_instr", 4, instr},
        {"ora_lpad", 2, lpad}, {"ora_lpad", 3, lpad}, {"ora_rpad", 2, rpad}, {"ora_rpad", 3, rpad},
        {"ora_trim", 1, trim}, {"ora_ltrim", 1, ltrim}, {"ora_ltrim", 2, ltrim},
        {"ora_rtrim", 1, rtrim}, {"ora_rtrim", 2, rtrim},
        {"ora_replace", 2, replace}, {"ora_replace", 3, replace}, {"ora_text", 1, toText},
        {"ora_initcap", 1, initcap}, {"ora_translate", 3, translate}, {"ora_ascii", 1, ascii},
    };
    for (const Entry& e : entries)
        ok = ok && registerFunction(db, e.name, e.args, e.fn);
}

} // namespace sql::fn
