// What the generator asks of a query's shape before it writes it: whether
// it groups, how many rows it can give, which select item an ORDER BY item
// names.
#pragma once

#include "platform/sql/Ast.h"

namespace sql {

// True when the expression calls an aggregate outside an OVER clause.
bool hasAggregate(const Expr& e);

// True when the block groups its rows (GROUP BY, HAVING or an aggregate).
bool groupsRows(const SelectCore& c);

// At most one row: a limit of one (WHERE ROWNUM = 1, FETCH FIRST 1 ROW
// ONLY) or one branch of aggregates without GROUP BY.
bool givesAtMostOneRow(const Query& q);

// The select item an ORDER BY item names by its position or its alias;
// -1 for an expression of its own. Throws ORA-01785 for a position out of
// the list.
int selectItemNamed(const SelectCore& c, const Expr& orderItem);

} // namespace sql
