// Parameter scanner. Quoted strings ('..' with '' inside, and "..") are
// copied untouched; everything else is scanned for ':' followed by a name.
#include "platform/db/ParamParser.h"

namespace db {

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
}

ParsedStatement parseParameters(const QString& text)
{
    ParsedStatement out;
    out.text.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside a string simply reopens it, which this
            // loop handles as two adjacent strings.
            qsizetype j = text.indexOf(c, i + 1);
            j = (j < 0) ? n : j + 1;
            out.text += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && text[i + 1] == u':') {
                out.text += u':';
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            if (j > i + 1) {
                const QString name = text.mid(i + 1, j - i - 1).toUpper();
                if (!out.names.contains(name))
                    out.names << name;
                out.text += u':';
                out.text += name;
                i = j;
                continue;
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

} // namespace db
