// Prints an analyzed statement as SQLite text: one SQLite statement per
// Oracle statement, several for an anonymous block.
#pragma once

#include "platform/sql/Ast.h"

#include <QStringList>

namespace sql {

QStringList generate(const Statement& statement);

} // namespace sql
