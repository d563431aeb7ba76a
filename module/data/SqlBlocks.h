// Optional SQL blocks: named stretches of a designed statement text that are
// switched on (live text) or off (one comment, every colon doubled), so one
// designed text serves every combination of filters.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

namespace module {

// Replaces every occurrence of oldText, scanning left to right; the inserted
// text is never searched again. An empty oldText leaves the text unchanged.
QString SubstituiTexto(const QString& text, const QString& oldText, const QString& newText);

// The switch on a plain text: every block of each name, one pass per block.
QString switchBlocks(const QString& text, const QStringList& names, bool on);

// Switches the query's blocks and sets its text again (which closes it and
// keeps the values of parameters that remain).
void AtivaBlocoSQL(db::Query& query, const QStringList& names, bool Ativar);

} // namespace module
