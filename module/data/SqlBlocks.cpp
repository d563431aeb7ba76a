// The block switch. The designed texts keep three invariants (start before
// end, no nesting of one name, no name ending with another); on a text that
// breaks them the switch still only rewrites markers and colons inside one
// contiguous stretch per pass, and every pass removes one start marker, so
// it neither loses nor duplicates text and always ends.
#include "module/data/SqlBlocks.h"

#include "platform/db/Query.h"

#include <optional>
#include <vector>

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

struct Switch {
    Markers search;
    Markers replace;
};

// A block's body as it reads switched: on, every doubled colon single
// again; off, every colon doubled. Appended in place, without a copy of
// the body on the way.
void appendSwitchedBody(QString& out, QStringView body, bool on)
{
    qsizetype from = 0;
    for (qsizetype i = body.indexOf(u':'); i >= 0; i = body.indexOf(u':', from)) {
        out += body.mid(from, i + 1 - from);
        if (on) {
            // "::" reads ":" again; a lone colon stays as it is.
            from = i + 1 < body.size() && body[i + 1] == u':' ? i + 2 : i + 1;
        } else {
            out += u':';
            from = i + 1;
        }
    }
    out += body.mid(from);
}

// The whole list in one scan, each block rewritten where it stands. This
// is what switching name by name gives whenever no block of the list holds
// a start marker of the list (the designed texts never do); for any other
// text it gives up, and the caller switches name by name.
std::optional<QString> switchInOnePass(const QString& text, const QStringList& names, bool on)
{
    std::vector<Switch> switches;
    switches.reserve(names.size());
    for (const QString& name : names)
        switches.push_back({on ? offMarkers(name) : onMarkers(name), on ? onMarkers(name) : offMarkers(name)});
    const QStringView view(text);
    const auto startAt = [&](qsizetype at) -> const Switch* {
        for (const Switch& s : switches)
            if (view.mid(at).startsWith(s.search.start))
                return &s;
        return nullptr;
    };
    const QLatin1String opener("/*");

    QString out; // left empty until a block switches
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(opener); at >= 0;) {
        const Switch* s = startAt(at);
        if (!s) {
            at = text.indexOf(opener, at + 2);
            continue;
        }
        const qsizetype inner = at + s->search.start.size();
        const qsizetype end = text.indexOf(s->search.end, at + 1);
        if (end < 0) {
            // No end marker after it: the block stays as it is.
            at = text.indexOf(opener, inner);
            continue;
        }
        if (end < inner)
            return std::nullopt;
        for (qsizetype q = text.indexOf(opener, inner); q >= 0 && q < end; q = text.indexOf(opener, q + 2))
            if (startAt(q))
                return std::nullopt;
        if (copied == 0)
            out.reserve(text.size() + text.size() / 8);
        out += view.mid(copied, at - copied);
        out += s->replace.start;
        appendSwitchedBody(out, view.mid(inner, end - inner), on);
        out += s->replace.end;
        copied = end + s->search.end.size();
        at = text.indexOf(opener, copied);
    }
    if (copied == 0)
        return text; // nothing to switch: the text itself, not a copy
    out += view.mid(copied);
    return out;
}

} // namespace

QString switchBlocks(const QString& text, const QStringList& names, bool on)
{
    if (auto switched = switchInOnePass(text, names, on))
        return *std::move(switched);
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
