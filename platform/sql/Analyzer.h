// Resolves what every name of a statement refers to (a column of which
// source, a server routine, SYSDATE, USER), infers the type of every
// expression from the catalog, names the result columns as Oracle does, and
// applies the outer-join rewrite to each query block.
#pragma once

#include "platform/sql/Ast.h"

namespace sql {

class SchemaCatalog;

void analyze(Statement& statement, SchemaCatalog& catalog);

} // namespace sql
