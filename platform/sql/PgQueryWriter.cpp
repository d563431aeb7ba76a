// Statements and query shapes on PostgreSQL: DML, blocks, WITH, joins in
// the order written, ROWNUM limits over materialized rows, ORDER BY with
// Oracle's NULLS placement.
#include "platform/sql/PgWriter.h"

#include "platform/sql/Nesting.h"
#include "platform/sql/PgGenerator.h"
#include "platform/sql/QueryShape.h"

namespace sql::pg {

QStringList PgWriter::statement(const Statement& s)
{
    QStringList out;
    switch (s.kind) {
    case Statement::Kind::Select: query(*s.query); break;
    case Statement::Kind::Insert: insert(s); break;
    case Statement::Kind::Update: update(s); break;
    case Statement::Kind::Delete:
        o_ += QStringLiteral("DELETE FROM ") + objectName(s.table) + QStringLiteral(" AS ") + pgIdent(alias(s.table));
        where(s.where);
        break;
    case Statement::Kind::Block:
        for (const auto& b : s.body)
            out << PgWriter().statement(*b);
        if (out.isEmpty())
            out << QStringLiteral("SELECT NULL WHERE false");
        return out;
    case Statement::Kind::Call:
        o_ += QStringLiteral("SELECT ");
        expr(*s.call);
        break;
    case Statement::Kind::SetRole:
        // The server checks the login role's membership; the password
        // Oracle asks for is the login's own authentication here.
        o_ += QStringLiteral("SET ROLE ") + pgIdent(s.role);
        break;
    case Statement::Kind::Null: return out;
    }
    out << o_;
    return out;
}

void PgWriter::where(const ExprPtr& w)
{
    if (w) {
        o_ += QStringLiteral(" WHERE ");
        expr(*w);
    }
}

void PgWriter::insert(const Statement& s)
{
    o_ += QStringLiteral("INSERT INTO ") + objectName(s.table);
    if (!s.columns.isEmpty()) {
        o_ += QStringLiteral(" (");
        for (int i = 0; i < s.columns.size(); ++i)
            o_ += (i ? QStringLiteral(", ") : QString()) + pgIdent(s.columns[i]);
        o_ += u')';
    }
    if (s.query) {
        o_ += u' ';
        query(*s.query);
        return;
    }
    o_ += QStringLiteral(" VALUES (");
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        const FieldType target = i < s.targetTypes.size() ? s.targetTypes[i] : FieldType::Unknown;
        converted(*s.values[i], assignConv(*s.values[i], target));
    }
    o_ += u')';
}

void PgWriter::update(const Statement& s)
{
    o_ += QStringLiteral("UPDATE ") + objectName(s.table) + QStringLiteral(" AS ") + pgIdent(alias(s.table)) + QStringLiteral(" SET ");
    for (std::size_t i = 0; i < s.sets.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        o_ += pgIdent(s.sets[i].column) + QStringLiteral(" = ");
        const FieldType target = i < s.targetTypes.size() ? s.targetTypes[i] : FieldType::Unknown;
        converted(*s.sets[i].value, assignConv(*s.sets[i].value, target));
    }
    where(s.where);
}

void PgWriter::query(const Query& q)
{
    NestingGuard guard(depth_, q.branches.front().pos);
    withList(q);
    const SelectCore& first = q.branches.front();
    if (q.branches.size() == 1 && !first.rownumLimit.isEmpty() && !q.orderBy.empty() && !groupsRows(first)) {
        rownumThenOrder(q);
        return;
    }
    for (std::size_t i = 0; i < q.branches.size(); ++i) {
        if (i)
            o_ += u' ' + q.setOps[int(i - 1)] + u' ';
        const SelectCore& c = q.branches[i];
        if (c.rownumLimit.isEmpty() || groupsRows(c))
            core(c); // a grouping block takes its limit in its FROM
        else
            rownumCore(c, c.distinct || q.branches.size() > 1 || !q.limit.isEmpty());
    }
    if (!q.orderBy.empty()) {
        o_ += QStringLiteral(" ORDER BY ");
        orderList(q.orderBy, q.branches.size() > 1);
    }
    if (!q.limit.isEmpty())
        o_ += QStringLiteral(" LIMIT ") + q.limit;
}

void PgWriter::orderList(const std::vector<OrderItem>& items, bool byResultName)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        const Expr& e = *items[i].expr;
        if ((byResultName || e.ref == NameRef::Unresolved) && e.kind == ExprKind::Name)
            o_ += pgIdent(e.parts.last());
        else
            expr(e);
        orderDirection(items[i]);
    }
}

void PgWriter::orderDirection(const OrderItem& item)
{
    o_ += item.descending ? QStringLiteral(" DESC") : QString();
    o_ += nullsFirst(item) ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
}

bool PgWriter::nullsFirst(const OrderItem& item)
{
    return item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
}

void PgWriter::withList(const Query& q)
{
    if (q.with.empty())
        return;
    o_ += QStringLiteral("WITH ");
    for (std::size_t i = 0; i < q.with.size(); ++i) {
        const WithItem& w = q.with[i];
        o_ += (i ? QStringLiteral(", ") : QString()) + pgIdent(w.name);
        if (!w.columns.isEmpty()) {
            o_ += u'(';
            for (int c = 0; c < w.columns.size(); ++c)
                o_ += (c ? QStringLiteral(", ") : QString()) + pgIdent(w.columns[c]);
            o_ += u')';
        }
        o_ += QStringLiteral(" AS (");
        query(*w.query);
        o_ += u')';
    }
    o_ += u' ';
}

// WHERE ROWNUM <= n: the first n rows that pass the WHERE, before
// DISTINCT, grouping or sorting; the limited rows are materialized so
// that a sort that follows cannot pick other rows.
void PgWriter::rownumCore(const SelectCore& c, bool wrap)
{
    if (!wrap) {
        core(c);
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit;
        return;
    }
    o_ += c.distinct ? QStringLiteral("SELECT DISTINCT * FROM (") : QStringLiteral("SELECT * FROM (");
    limitedRows();
    core(c, false);
    o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM \"ora_rownum\") AS ") + derivedName();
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
        o_ += (i ? QStringLiteral(", ") : QString()) + outer[int(i)] + QStringLiteral(" AS ") + pgIdent(name);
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
    o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM \"ora_rownum\") AS ") + derivedName();
    o_ += QStringLiteral(" ORDER BY ");
    for (std::size_t k = 0; k < q.orderBy.size(); ++k) {
        const int item = orderedItem(c, *q.orderBy[k].expr);
        o_ += (k ? QStringLiteral(", ") : QString())
            + (item >= 0 ? QStringLiteral("\"ora_c%1\"").arg(item) : QStringLiteral("\"ora_k%1\"").arg(k));
        orderDirection(q.orderBy[k]);
    }
    if (!q.limit.isEmpty())
        o_ += QStringLiteral(" LIMIT ") + q.limit;
}

void PgWriter::limitedSource(const SelectCore& c)
{
    if (c.from.size() != 1)
        unsupported(QStringLiteral("ROWNUM limit with GROUP BY or aggregates over more than one table"), c.rownumPos);
    const TableRef& t = c.from.front();
    o_ += QStringLiteral("FROM (");
    limitedRows();
    o_ += QStringLiteral("SELECT * FROM ");
    tableRef(t);
    where(c.where);
    o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM \"ora_rownum\")");
    const QString name = t.subquery ? t.alias : alias(t);
    o_ += QStringLiteral(" AS ") + (name.isEmpty() ? derivedName() : pgIdent(name));
}

void PgWriter::core(const SelectCore& c, bool distinct)
{
    o_ += QStringLiteral("SELECT ");
    if (c.distinct && distinct)
        o_ += QStringLiteral("DISTINCT ");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        const SelectItem& item = c.items[i];
        if (!item.expr) {
            o_ += item.starQualifier.isEmpty() ? QStringLiteral("*") : pgIdent(item.starQualifier) + QStringLiteral(".*");
            continue;
        }
        expr(*item.expr);
        const QString& name = item.outName.isEmpty() ? item.alias : item.outName;
        if (!name.isEmpty())
            o_ += QStringLiteral(" AS ") + pgIdent(name);
    }
    o_ += u' ';
    fromAndWhere(c);
    if (!c.groupBy.empty()) {
        o_ += QStringLiteral(" GROUP BY ");
        list(c.groupBy);
    }
    if (c.having) {
        o_ += QStringLiteral(" HAVING ");
        expr(*c.having);
    }
}

void PgWriter::fromAndWhere(const SelectCore& c)
{
    if (!c.rownumLimit.isEmpty() && groupsRows(c)) {
        limitedSource(c);
        return;
    }
    o_ += QStringLiteral("FROM ");
    for (std::size_t i = 0; i < c.from.size(); ++i) {
        const TableRef& t = c.from[i];
        if (i) {
            switch (t.join) {
            // JOIN binds tighter than a comma on the server; CROSS JOIN
            // keeps every join in the order written, as Oracle reads them.
            case JoinKind::Comma: o_ += QStringLiteral(" CROSS JOIN "); break;
            case JoinKind::Inner: o_ += QStringLiteral(" JOIN "); break;
            case JoinKind::Left: o_ += QStringLiteral(" LEFT JOIN "); break;
            case JoinKind::Cross: o_ += QStringLiteral(" CROSS JOIN "); break;
            }
        }
        tableRef(t);
        if (t.on) {
            o_ += QStringLiteral(" ON ");
            expr(*t.on);
        }
    }
    where(c.where);
}

void PgWriter::tableRef(const TableRef& t)
{
    if (t.subquery) {
        o_ += u'(';
        query(*t.subquery);
        o_ += QStringLiteral(") AS ") + (t.alias.isEmpty() ? derivedName() : pgIdent(t.alias));
        return;
    }
    if (t.isDual)
        o_ += QStringLiteral("(SELECT 'X'::varchar(1) AS \"dummy\")");
    else
        o_ += objectName(t);
    o_ += QStringLiteral(" AS ") + pgIdent(alias(t));
}

void PgWriter::list(const std::vector<ExprPtr>& items, std::size_t from)
{
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from)
            o_ += QStringLiteral(", ");
        expr(*items[i]);
    }
}

} // namespace sql::pg
