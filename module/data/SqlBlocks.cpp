// The block switch. The designed texts keep three invariants (start before
// end, no nesting of one name, no name ending with another); on a text that
// breaks them the switch still only rewrites markers and colons inside one
// contiguous stretch per pass, and every pass removes one start marker, so
// it neither loses nor duplicates text and always ends.
#include "module/data/SqlBlocks.h"

#include "platform/db/Query.h"

namespace module {

QString SubstituiTexto(const QString& text, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(oldText, 0); at >= 0; at = text.indexOf(oldText, from)) {
        out += QStringView(text).mid(from, at - from);
        out += newText;
        from = at + oldText.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

namespace {

struct Markers {
    QString start;
    QString end;
};

Markers onMarkers(const QString& name) { return {"/*" + name + "(I)*/", "/*" + name + "(F)*/"}; }
Markers offMarkers(const QString& name) { return {"/*" + name + "(R)", name + "(R)*/"}; }

QString switchName(QString text, const QString& name, bool on)
{
    const Markers search = on ? offMarkers(name) : onMarkers(name);
    const Markers replace = on ? onMarkers(name) : offMarkers(name);
    // Each pass turns at least one search start marker into something else,
    // so there are never more passes than start markers.
    for (qsizetype passes = text.count(search.start); passes >= 0; --passes) {
        const qsizetype start = text.indexOf(search.start);
        qsizetype end = text.indexOf(search.end);
        if (start < 0 || end < 0)
            break;
        if (end < start + search.start.size()) {
            // An end marker ahead of the start marker, or inside it (the
            // switched-off start of "N" is found within "/*N(R)*/"): take the
            // first end marker after the start marker instead.
            end = text.indexOf(search.end, start + 1);
            if (end < 0)
                break;
        }
        const qsizetype stop = end + search.end.size();
        QString block = text.mid(start, stop - start);
        block = SubstituiTexto(block, search.start, replace.start);
        block = SubstituiTexto(block, search.end, replace.end);
        block = on ? SubstituiTexto(block, "::", ":") : SubstituiTexto(block, ":", "::");
        text = text.left(start) + block + text.mid(stop);
    }
    return text;
}

} // namespace

QString switchBlocks(const QString& text, const QStringList& names, bool on)
{
    QString current = text;
    for (const QString& name : names)
        current = switchName(current, name, on);
    return current;
}

void AtivaBlocoSQL(db::Query& query, const QStringList& names, bool Ativar)
{
    query.setText(switchBlocks(query.text(), names, Ativar));
}

} // namespace module
