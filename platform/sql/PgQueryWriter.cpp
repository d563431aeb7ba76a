// Statements and query shapes on PostgreSQL: names quoted as the server
// folds them, joins kept in the order written, every derived table named,
// ROWNUM limits over materialized rows.
#include "platform/sql/PgWriter.h"

#include "platform/sql/PgGenerator.h"
#include "platform/sql/QueryShape.h"
#include "platform/sql/SqlError.h"

namespace sql::pg {

QString PgWriter::ident(const QString& name) const
{
    return pgIdent(name);
}

QString PgWriter::dualTable() const
{
    return QStringLiteral("(SELECT 'X'::varchar(1) AS \"dummy\")");
}

// The server wants a name for every derived table.
QString PgWriter::derivedAlias(const QString& name)
{
    return QStringLiteral(" AS ") + (name.isEmpty() ? derivedName() : pgIdent(name));
}

// JOIN binds tighter than a comma on the server; CROSS JOIN keeps every
// join in the order written, as Oracle reads them.
QString PgWriter::commaJoin() const
{
    return QStringLiteral(" CROSS JOIN ");
}

// The server checks the login role's membership; the password Oracle asks
// for is the login's own authentication here.
void PgWriter::setRole(const Statement& s)
{
    o_ += QStringLiteral("SET ROLE ") + pgIdent(s.role);
}

// The select item an ORDER BY item names by position or alias, or
// whose column it is; -1 for another expression.
int PgWriter::orderedItem(const SelectCore& c, const Expr& key)
{
    const int named = selectItemNamed(c, key);
    if (named >= 0 || key.kind != ExprKind::Name || key.ref != NameRef::Column)
        return named;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const Expr* e = c.items[i].expr.get();
        if (e && e->kind == ExprKind::Name && e->ref == NameRef::Column && e->source == key.source
            && e->scopeDepth == key.scopeDepth && e->column == key.column)
            return int(i);
    }
    return -1;
}

// WHERE ROWNUM <= n ORDER BY ...: the rows are taken, then sorted; the
// sort keys are carried as extra columns of the limited rows.
void PgWriter::rownumThenOrder(const Query& q)
{
    const SelectCore& c = q.branches.front();
    o_ += c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    QStringList outer;
    for (std::size_t i = 0; i < c.items.size(); ++i)
        outer << (c.items[i].expr ? QStringLiteral("\"ora_c%1\"").arg(i) : QStringLiteral("*"));
    if (outer.contains(QStringLiteral("*")))
        unsupported(QStringLiteral("ROWNUM limit with * and ORDER BY"), c.rownumPos);
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const SelectItem& item = c.items[i];
        const QString name = !item.outName.isEmpty() ? item.outName : !item.alias.isEmpty() ? item.alias : item.sourceText;
        o_ += (i ? QStringLiteral(", ") : QString()) + outer[int(i)] + QStringLiteral(" AS ") + ident(name);
    }
    o_ += QStringLiteral(" FROM (");
    limitedRows();
    o_ += QStringLiteral("SELECT ");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        o_ += (i ? QStringLiteral(", ") : QString());
        expr(*c.items[i].expr);
        o_ += QStringLiteral(" AS \"ora_c%1\"").arg(i);
    }
    for (std::size_t k = 0; k < q.orderBy.size(); ++k) {
        const int item = orderedItem(c, *q.orderBy[k].expr);
        if (item >= 0)
            continue;
        o_ += QStringLiteral(", ");
        expr(*q.orderBy[k].expr);
        o_ += QStringLiteral(" AS \"ora_k%1\"").arg(k);
    }
    o_ += u' ';
    fromAndWhere(c);
    limitedRowsEnd(c.rownumLimit);
    o_ += QStringLiteral(" AS ") + derivedName() + QStringLiteral(" ORDER BY ");
    for (std::size_t k = 0; k < q.orderBy.size(); ++k) {
        const int item = orderedItem(c, *q.orderBy[k].expr);
        o_ += (k ? QStringLiteral(", ") : QString())
            + (item >= 0 ? QStringLiteral("\"ora_c%1\"").arg(item) : QStringLiteral("\"ora_k%1\"").arg(k));
        orderDirection(q.orderBy[k]);
    }
    if (!q.limit.isEmpty())
        o_ += QStringLiteral(" LIMIT ") + q.limit;
}

} // namespace sql::pg
