// Prints an analyzed statement as PostgreSQL text, from the same tree the
// SQLite generator prints: one statement per Oracle statement, several for
// an anonymous block. Parameters stay ":NAME".
#pragma once

#include "platform/sql/Ast.h"

#include <QStringList>

namespace sql {

QStringList generatePostgres(const Statement& statement);

// An Oracle name as PostgreSQL spells it: a name Oracle folds to upper case
// is lower case on the server; a quoted mixed-case name stays as written.
QString pgIdent(const QString& name);

} // namespace sql
