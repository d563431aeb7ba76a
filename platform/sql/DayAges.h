// Age in days as a range of the date itself. A report asks for the labels
// whose age lies between two numbers of days, written as
//     TRUNC(SYSDATE) - TRUNC(d) BETWEEN lo AND hi
// which no index on d can serve and whose share of the rows no planner can
// guess. The same condition reads as a range of d:
//     d >= TRUNC(SYSDATE) - FLOOR(hi) AND d < TRUNC(SYSDATE) - CEIL(lo) + 1
// Each half matches one half of the BETWEEN exactly, NULLs included, since
// the age is a whole number of days; an index on d serves it and the
// clock is read once per statement.
#pragma once

#include "platform/sql/Ast.h"

#include <functional>

namespace sql {

// Rewrites every such condition among the AND, OR and NOT terms of where
// (not inside other expressions or sub-queries); reanalyze types each new
// condition in its block's scope.
void rewriteDayAges(ExprPtr& where, const std::function<void(Expr&)>& reanalyze);

} // namespace sql
