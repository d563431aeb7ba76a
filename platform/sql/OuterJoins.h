// Turns Oracle's (+) outer joins of one query block into LEFT JOINs.
#pragma once

#include "platform/sql/Ast.h"

namespace sql {

// Needs the block's column names resolved (Expr::source). Each top-level AND
// term of the WHERE whose marked columns all belong to one table T goes to
// T's ON condition; a term without marks stays in the WHERE; marks on two
// tables are an error. Tables never made optional come first in FROM order,
// then the LEFT JOINs, each after the tables its ON condition names; a
// required table linked only through an optional one, or through a table
// that waits so, comes after the tables it waits for.
void rewriteOuterJoins(SelectCore& block);

// True when the expression (outside sub-queries) holds a (+) mark.
bool hasOuterMark(const Expr& e);

} // namespace sql
