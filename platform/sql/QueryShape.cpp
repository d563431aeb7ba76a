// Facts about a query's shape for the generator.
#include "platform/sql/QueryShape.h"

#include "platform/sql/FunctionTable.h"

namespace sql {

// Searches args, operand and elseExpr but does not enter e.query, so an aggregate inside a
// sub-query does not make the enclosing block group. A call with OVER does not count itself, yet
// its arguments do: SUM(SUM(x)) OVER () is true through the inner SUM.
bool hasAggregate(const Expr& e)
{
    if (e.kind == ExprKind::Call && !e.over && e.parts.size() == 1)
        if (const FunctionEntry* f = findFunction(e.parts.first()); f && f->aggregate)
            return true;
    for (const ExprPtr& a : e.args)
        if (hasAggregate(*a))
            return true;
    return (e.operand && hasAggregate(*e.operand)) || (e.elseExpr && hasAggregate(*e.elseExpr));
}

bool groupsRows(const SelectCore& c)
{
    if (!c.groupBy.empty() || c.having)
        return true;
    for (const SelectItem& item : c.items)
        if (item.expr && hasAggregate(*item.expr))
            return true;
    return false;
}

bool givesAtMostOneRow(const Query& q)
{
    // Limits are compared as text: "0" and "1" pass, and a limit spelled any other way leaves the
    // answer to the checks below.
    auto atMostOne = [](const QString& limit) { return limit == u"0" || limit == u"1"; };
    if (atMostOne(q.limit) || (q.branches.size() == 1 && atMostOne(q.branches.front().rownumLimit)))
        return true;
    if (q.branches.size() != 1 || !q.branches.front().groupBy.empty() || q.branches.front().having)
        return false;
    // Each item must itself be an aggregate call. MAX(x) + 1 gives false, which means not proven
    // rather than more than one row.
    for (const SelectItem& item : q.branches.front().items) {
        if (!item.expr || item.expr->kind != ExprKind::Call || item.expr->over || item.expr->parts.size() != 1)
            return false;
        const FunctionEntry* f = findFunction(item.expr->parts.first());
        if (!f || !f->aggregate || f->windowOnly)
            return false;
    }
    return true;
}

int selectItemNamed(const SelectCore& c, const Expr& e)
{
    if (e.kind == ExprKind::Number) {
        // ORDER BY 2 gives index 1. Text that toInt() cannot read gives 0, so column is -1 and is
        // refused like position 0.
        const int column = e.text.toInt() - 1;
        if (column < 0 || column >= int(c.items.size()))
            fail(QStringLiteral("ORA-01785: ORDER BY item must be the number of a SELECT-list expression"), e.pos);
        return column;
    }
    if (e.kind == ExprKind::Name && e.parts.size() == 1)
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (!c.items[i].alias.isEmpty() && c.items[i].alias.compare(e.parts[0], Qt::CaseInsensitive) == 0)
                return int(i);
    return -1;
}

} // namespace sql
