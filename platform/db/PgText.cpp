#include "platform/db/PgText.h"

namespace db {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The end (one past) of the quoted run starting at `from`, or the text's end.
qsizetype skipQuoted(const QString& text, qsizetype from, QChar quote, bool backslashEscapes)
{
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (backslashEscapes && text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return text.size();
}

qsizetype skipBlockComment(const QString& text, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        if (text[i] == u'/' && text[i + 1] == u'*') {
            ++depth;
            ++i;
        } else if (text[i] == u'*' && text[i + 1] == u'/') {
            ++i;
            if (--depth == 0)
                return i + 1;
        }
    }
    return text.size();
}

// A dollar quote "$tag$...$tag$" starting at `from`: its end, or -1 when
// the '$' opens none (a positional parameter such as $1, say).
qsizetype skipDollarQuoted(const QString& text, qsizetype from)
{
    qsizetype i = from + 1;
    if (i < text.size() && text[i] != u'$') {
        if (!isNameStart(text[i]))
            return -1;
        while (i < text.size() && text[i] != u'$' && (text[i].isLetterOrNumber() || text[i] == u'_'))
            ++i;
        if (i >= text.size() || text[i] != u'$')
            return -1;
    }
    const QString tag = text.mid(from, i - from + 1);
    const qsizetype end = text.indexOf(tag, i + 1);
    return end < 0 ? text.size() : end + tag.size();
}

} // namespace

PgStatementText numberParameters(const QString& text)
{
    PgStatementText out;
    QString sql;
    sql.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto copyTo = [&](qsizetype end) {
        sql += QStringView(text).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == u'\'') {
            const bool escapes = i > 0 && (text[i - 1] == u'E' || text[i - 1] == u'e')
                && (i < 2 || !isNameChar(text[i - 2]));
            copyTo(skipQuoted(text, i, c, escapes));
        } else if (c == u'"') {
            copyTo(skipQuoted(text, i, c, false));
        } else if (c == u'-' && next == u'-') {
            const qsizetype eol = text.indexOf(u'\n', i);
            copyTo(eol < 0 ? n : eol);
        } else if (c == u'/' && next == u'*') {
            copyTo(skipBlockComment(text, i));
        } else if (c == u'$' && (i == 0 || !isNameChar(text[i - 1])) && skipDollarQuoted(text, i) > 0) {
            copyTo(skipDollarQuoted(text, i));
        } else if (c == u':' && next == u':') {
            copyTo(i + 2);
        } else if (c == u':' && isNameStart(next)) {
            qsizetype j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'$' || text[j] == u'#'))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            if (name != name.toUpper()) { // not a parameter of ours
                copyTo(j);
                continue;
            }
            qsizetype index = out.names.indexOf(name);
            if (index < 0) {
                out.names << name;
                index = out.names.size() - 1;
            }
            sql += u'$' + QString::number(index + 1);
            i = j;
        } else {
            sql += c;
            ++i;
        }
    }
    out.sql = sql.toUtf8();
    return out;
}

} // namespace db
