// Script splitting, bind arguments and TSV cells of the command-line tool.
#include "hostdb/SqlScript.h"

#include "platform/sql/OracleFormats.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace hostdb {

namespace {

// Turns script text into single statements, NAME=VALUE arguments into typed values, and result
// values into TSV cells. Splitting feeds one line after another to a scanner whose state outlives
// the line, so a text literal or comment may span several. The scanner collects characters in a
// buffer, and a flush moves the buffer to the result and clears what was learned about the
// statement. Arguments and cells are handled by free functions that keep no state between calls.
bool startsBlock(const QString& statement)
{
    static const QRegularExpression block(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return block.match(statement).hasMatch();
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// The word that starts at i, for a statement's first word.
QStringView wordAt(const QString& line, qsizetype i)
{
    // The view returned points into line, so it must not outlive it. A character such as "(" at i
    // gives an empty word.
    qsizetype e = i;
    while (e < line.size() && isWordChar(line[e]))
        ++e;
    return QStringView(line).mid(i, e - i);
}

QChar closingOf(QChar open)
{
    // Oracle's q'[it's]' closes with the matching bracket, while another delimiter closes itself,
    // as in q'!it's!'.
    switch (open.unicode()) {
    case u'[': return u']';
    case u'(': return u')';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return open;
    }
}

// Splits a script in one pass over its characters. A ";" ends a statement
// wherever it stands outside text literals, quoted names and comments, so
// several statements may share a line; an Oracle block runs to its "END;"
// line, and an SQLite CREATE (a trigger holds ";"s) ends where SQLite says
// it is complete.
class Splitter {
public:
    // Serves one script: the scan state and the collected statements are not reset for a second
    // one.
    explicit Splitter(bool sqlite) : sqlite_(sqlite) {}

    QStringList split(const QString& script)
    {
        // The whole line has to match, so "END IF;" and "END LOOP;" inside a block leave it open.
        static const QRegularExpression blockEnd(QStringLiteral("^\\s*END\\s*;\\s*$"), QRegularExpression::CaseInsensitiveOption);
        const QStringList lines = script.split(u'\n');
        for (const QString& rawLine : lines) {
            const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
            // Within a text literal or a block comment a lone "/" is content, hence the test for
            // Code. The "/" itself never enters the buffer, and after a statement already flushed
            // by its ";" it finds nothing to emit.
            if (state_ == State::Code && line.trimmed() == QLatin1String("/")) {
                flush(!block_);
                continue;
            }
            scanLine(line);
            // Tested after the scan, because the END line must already be in the buffer and an
            // "END;" inside a comment or text that is still open must not count.
            if (!sqlite_ && block_ && state_ == State::Code && blockEnd.match(line).hasMatch())
                flush(false);
        }
        // Emits a last statement that has no terminator of its own.
        flush(!sqlite_ && !block_);
        return out_;
    }

private:
    enum class State { Code, Text, QuotedName, Backtick, Bracket, LineComment, BlockComment, AltQuote };

    void scanLine(const QString& line)
    {
        // Start of the part of the line not yet copied to current_. Text is copied in slices, at
        // each ";" that can end a statement and at the end of the line.
        qsizetype segment = 0;
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = line[i];
            // Null at the end of the line, so no two-character mark is recognized across a line
            // break.
            const QChar next = i + 1 < n ? line[i + 1] : QChar();
            switch (state_) {
            case State::Code:
                if (c == u'-' && next == u'-') {
                    state_ = State::LineComment;
                } else if (c == u'/' && next == u'*') {
                    state_ = State::BlockComment;
                    ++i;
                } else if (c == u'\'') {
                    // The q must stand alone before the quote: in q'[a;b]' it opens an alternative
                    // literal, but in seq'a' it is the tail of a word and a plain literal starts.
                    // The delimiter has to follow on the same line.
                    const bool alternative = !sqlite_ && i >= 1 && (line[i - 1] == u'q' || line[i - 1] == u'Q')
                        && (i < 2 || !isWordChar(line[i - 2])) && i + 1 < n;
                    if (alternative) {
                        close_ = closingOf(next);
                        state_ = State::AltQuote;
                        // Steps over the opening delimiter. In q'!'a'!' the first "!" is itself
                        // followed by a quote and would otherwise end the literal at once.
                        ++i;
                    } else {
                        state_ = State::Text;
                    }
                } else if (c == u'"') {
                    state_ = State::QuotedName;
                } else if (sqlite_ && c == u'`') {
                    state_ = State::Backtick;
                } else if (sqlite_ && c == u'[') {
                    state_ = State::Bracket;
                } else if (c == u';' && !block_) {
                    // The slice includes the ";", which sqlite3_complete needs to see. In "a; b;"
                    // the first slice is "a;" and the next one starts at the blank behind it.
                    current_ += QStringView(line).mid(segment, i + 1 - segment);
                    segment = i + 1;
                    // A CREATE TABLE is complete at its first ";", whereas a CREATE TRIGGER stays
                    // in the buffer, with scanning going on, until the ";" after its END.
                    if (!create_ || sqlite3_complete(current_.toUtf8().constData()))
                        flush(!sqlite_);
                } else if (!hasCode_ && !c.isSpace()) {
                    // Only the first word decides how the statement ends, so a later column named
                    // begin opens no block. Comment openers are caught by the branches above and
                    // do not count as code.
                    hasCode_ = true;
                    const QStringView word = wordAt(line, i);
                    if (sqlite_)
                        create_ = word.compare(u"CREATE", Qt::CaseInsensitive) == 0;
                    else
                        block_ = word.compare(u"BEGIN", Qt::CaseInsensitive) == 0 || word.compare(u"DECLARE", Qt::CaseInsensitive) == 0;
                }
                break;
            case State::Text:
            case State::QuotedName:
            case State::Backtick: {
                const QChar quote = state_ == State::Text ? u'\'' : state_ == State::QuotedName ? u'"' : u'`';
                if (c == quote) {
                    if (next == quote)
                        ++i; // a doubled quote stands for itself
                    else
                        state_ = State::Code;
                }
                break;
            }
            case State::Bracket:
                if (c == u']')
                    state_ = State::Code;
                break;
            case State::AltQuote:
                // Both characters are needed: in q'[a]b]' the first "]" is followed by b and stays
                // part of the text.
                if (c == close_ && next == u'\'') {
                    state_ = State::Code;
                    ++i;
                }
                break;
            case State::BlockComment:
                if (c == u'*' && next == u'/') {
                    state_ = State::Code;
                    ++i;
                }
                break;
            case State::LineComment:
                break;
            }
        }
        current_ += QStringView(line).mid(segment);
        // Puts back the line break that splitting into lines removed, so a literal over two lines
        // keeps its content and a "--" comment does not swallow the next line.
        current_ += u'\n';
        if (state_ == State::LineComment)
            state_ = State::Code;
    }

    // Ends the statement; one that holds only blanks and comments is dropped.
    void flush(bool stripSemicolon)
    {
        // Comments stay in the emitted text; only the outer blanks go.
        QString s = current_.trimmed();
        current_.clear();
        if (stripSemicolon && s.endsWith(u';'))
            s.chop(1);
        // Trims again for a blank before the semicolon: "SELECT 1 ;" becomes "SELECT 1 " and then
        // "SELECT 1".
        s = s.trimmed();
        if (hasCode_ && !s.isEmpty())
            out_ << s;
        // The next statement has to find its own first word. state_ is left alone, since it
        // belongs to the scan and not to the statement.
        hasCode_ = block_ = create_ = false;
    }

    const bool sqlite_;
    State state_ = State::Code;
    QChar close_;          // what ends a q'[...]' text, before its quote
    QString current_;
    bool hasCode_ = false; // the statement has more than blanks and comments
    bool block_ = false;   // an Oracle BEGIN or DECLARE block
    bool create_ = false;  // an SQLite CREATE, which may hold a trigger's ";"s
    QStringList out_;
};

} // namespace

bool isCallStatement(const QString& statement)
{
    static const QRegularExpression setRole(QStringLiteral("^\\s*SET\\s+ROLE\\b"), QRegularExpression::CaseInsensitiveOption);
    return startsBlock(statement) || setRole.match(statement).hasMatch();
}

QStringList splitStatements(const QString& script, bool sqlite)
{
    return Splitter(sqlite).split(script);
}

std::optional<BindArgument> parseBindArgument(const QString& argument, QString* problem)
{
    // Returns the empty result as well as noting the reason, so a failing check can leave in one
    // statement.
    auto refuse = [&](const QString& why) -> std::optional<BindArgument> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const int eq = int(argument.indexOf(u'='));
    // The first "=" splits, so "F=a=b" gives F the value "a=b". Position 0 means an empty name and
    // is refused like a missing "=".
    if (eq <= 0)
        return refuse(QStringLiteral("needs NAME=VALUE"));
    QString name = argument.left(eq).trimmed();
    const QString value = argument.mid(eq + 1);
    QString type;
    // A colon at position 0 is the bind marker and not a type mark: ":id=5" has no forced type,
    // while "id:text=5" has the type text.
    if (const int colon = int(name.indexOf(u':')); colon > 0) {
        type = name.mid(colon + 1).toLower();
        name = name.left(colon);
    }
    if (name.startsWith(u':'))
        name.remove(0, 1);
    // Checked after the marker is removed, so ":=5" is refused for its empty name.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!identifier.match(name).hasMatch())
        return refuse(QStringLiteral("the name \"%1\" may hold only letters, digits and _").arg(name));
    BindArgument out{name.toUpper(), {}};
    // Leaves before the type is looked at, so an empty value is null under a forced type too.
    if (value.isEmpty())
        return out;

    auto asDate = [&]() -> std::optional<db::Value> {
        for (const char* format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
            const QDateTime dt = QDateTime::fromString(value.trimmed(), QString::fromLatin1(format));
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? db::Value::fromDate(dt.date()) : db::Value::fromDateTime(dt);
        }
        return std::nullopt;
    };
    auto asNumber = [&]() -> std::optional<db::Value> {
        bool ok = false;
        // Integers are tried first because a double would round 9007199254740993. Whole numbers
        // beyond 64 bits fail here and become floats.
        const qint64 i = value.trimmed().toLongLong(&ok);
        if (ok)
            return db::Value::fromInteger(i);
        const double d = value.trimmed().toDouble(&ok);
        if (ok)
            return db::Value::fromFloat(d);
        return std::nullopt;
    };

    if (type == QLatin1String("text")) {
        // Text keeps its outer blanks; numbers and dates are trimmed before they are read.
        out.value = db::Value::fromText(value);
    } else if (type == QLatin1String("number")) {
        const auto v = asNumber();
        if (!v)
            return refuse(QStringLiteral("\"%1\" is not a number").arg(value));
        out.value = *v;
    } else if (type == QLatin1String("date")) {
        const auto v = asDate();
        if (!v)
            return refuse(QStringLiteral("\"%1\" is not a date (yyyy-mm-dd[ hh:mm[:ss]])").arg(value));
        out.value = *v;
    } else if (type.isEmpty()) {
        // Numbers win over dates, and "007" turns into the integer 7; forcing the type text keeps
        // its zeros.
        if (const auto n = asNumber())
            out.value = *n;
        else if (const auto d = asDate())
            out.value = *d;
        else
            out.value = db::Value::fromText(value);
    } else {
        return refuse(QStringLiteral("unknown type \"%1\" (text, number or date)").arg(type));
    }
    return out;
}

QString tsvCell(const db::Value& value, bool isDate, const QString& dateMask, QChar decimal)
{
    switch (value.kind()) {
    case db::Value::Kind::Null: return {};
    case db::Value::Kind::Bytes: return QStringLiteral("<blob %1 bytes>").arg(value.toBytes().size());
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime:
        // A value that is a date by its own kind is shown as one even if the caller did not flag
        // the column.
        isDate = true;
        break;
    default: break;
    }
    QString masked;
    // An empty mask, or one formatDate reports failure for, falls through to the ISO form below. A
    // flagged value that is not numeric is printed as text.
    if (isDate && value.isNumeric() && !dateMask.isEmpty() && sql::formatDate(value.toFloat(), dateMask, masked))
        return masked;
    if (isDate && value.isNumeric()) {
        const db::DayParts day = db::dayPartsFromDayNumber(value.toFloat());
        return day.time == QTime(0, 0) ? day.date.toString(Qt::ISODate)
                                       : day.date.toString(QStringLiteral("yyyy-MM-dd")) + u' '
                                             + day.time.toString(QStringLiteral("HH:mm:ss"));
    }
    QString text = value.toText();
    // Only floats get the session's decimal character; a dot inside a text value stays.
    if (value.kind() == db::Value::Kind::Float && decimal != u'.')
        text.replace(u'.', decimal);
    // Backslashes go first: done later, they would double the one just added for a tab, and "\t"
    // would come out as "\\t".
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'\t', QLatin1String("\\t"))
        .replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    return text;
}

} // namespace hostdb
