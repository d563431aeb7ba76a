// Statements and query shapes, as both generators write them.
#include "platform/sql/SqlWriter.h"

#include "platform/sql/Nesting.h"
#include "platform/sql/QueryShape.h"
#include "platform/sql/SqlError.h"

namespace sql {

// Text collects in o_, which is not cleared here, so one writer serves one statement. A block
// gathers the texts of its nested statements instead, and a lone NULL statement gives an empty
// list.
QStringList SqlWriter::statement(const Statement& s)
{
    QStringList out;
    switch (s.kind) {
    case Statement::Kind::Select: query(*s.query); break;
    case Statement::Kind::Insert: insert(s); break;
    case Statement::Kind::Update: update(s); break;
    case Statement::Kind::Delete:
        o_ += QStringLiteral("DELETE FROM ") + tableName(s.table) + QStringLiteral(" AS ") + ident(alias(s.table));
        where(s.where);
        break;
    case Statement::Kind::Block:
        for (const auto& b : s.body)
            out << nested(*b);
        if (out.isEmpty())
            out << emptyBlock();
        // Leaves before finish(), since this writer has put no text of its own into o_.
        return out;
    case Statement::Kind::Call:
        o_ += QStringLiteral("SELECT ");
        expr(*s.call);
        break;
    case Statement::Kind::SetRole: setRole(s); break;
    case Statement::Kind::Null: return out;
    }
    // Must run before o_ is copied out, so that what the hook still changes in o_ reaches the
    // result.
    finish();
    out << o_;
    return out;
}

void SqlWriter::where(const ExprPtr& w)
{
    if (w) {
        o_ += QStringLiteral(" WHERE ");
        expr(*w);
    }
}

void SqlWriter::insert(const Statement& s)
{
    o_ += QStringLiteral("INSERT INTO ") + tableName(s.table);
    if (!s.columns.isEmpty()) {
        o_ += QStringLiteral(" (");
        for (int i = 0; i < s.columns.size(); ++i)
            o_ += (i ? QStringLiteral(", ") : QString()) + ident(s.columns[i]);
        o_ += u')';
    }
    // The rows of a sub-query are inserted as they come; conversion to the target types happens
    // just for a VALUES list.
    if (s.query) {
        o_ += u' ';
        query(*s.query);
        return;
    }
    o_ += QStringLiteral(" VALUES (");
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        // targetTypes may be shorter than the values; those beyond its end count as Unknown.
        const FieldType target = i < s.targetTypes.size() ? s.targetTypes[i] : FieldType::Unknown;
        converted(*s.values[i], assigned(*s.values[i], target));
    }
    o_ += u')';
}

void SqlWriter::update(const Statement& s)
{
    o_ += QStringLiteral("UPDATE ") + tableName(s.table) + QStringLiteral(" AS ") + ident(alias(s.table)) + QStringLiteral(" SET ");
    for (std::size_t i = 0; i < s.sets.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        o_ += ident(s.sets[i].column) + QStringLiteral(" = ");
        const FieldType target = i < s.targetTypes.size() ? s.targetTypes[i] : FieldType::Unknown;
        converted(*s.sets[i].value, assigned(*s.sets[i].value, target));
    }
    where(s.where);
}

void SqlWriter::query(const Query& q)
{
    NestingGuard guard(depth_, q.branches.front().pos);
    withList(q);
    const SelectCore& first = q.branches.front();
    // ROWNUM <= 5 with ORDER BY picks five rows and then sorts them, while LIMIT 5 after ORDER BY
    // would sort first and keep the top five. The dialect writes such a query from here on; the
    // WITH list is already out.
    if (q.branches.size() == 1 && !first.rownumLimit.isEmpty() && !q.orderBy.empty() && !groupsRows(first)) {
        rownumThenOrder(q);
        return;
    }
    for (std::size_t i = 0; i < q.branches.size(); ++i) {
        if (i)
            o_ += u' ' + q.setOps[int(i - 1)] + u' ';
        const SelectCore& c = q.branches[i];
        // The limited rows need a SELECT of their own where DISTINCT, another branch or a second
        // limit follows: a bare LIMIT would count distinct rows, could not stand inside a set
        // operation, or would meet the query's own LIMIT.
        if (c.rownumLimit.isEmpty() || groupsRows(c))
            core(c); // a grouping block takes its limit in its FROM
        else
            rownumCore(c, c.distinct || q.branches.size() > 1 || !q.limit.isEmpty());
    }
    if (!q.orderBy.empty()) {
        o_ += QStringLiteral(" ORDER BY ");
        // After a set operation the rows no longer belong to a table, so sort items can name
        // result columns but not qualified ones.
        orderList(q.orderBy, q.branches.size() > 1);
    }
    if (!q.limit.isEmpty())
        o_ += QStringLiteral(" LIMIT ") + q.limit;
}

void SqlWriter::orderList(const std::vector<OrderItem>& items, bool byResultName)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        const Expr& e = *items[i].expr;
        // With byResultName, t.name is written as name. An unresolved name is treated alike in a
        // single block, as it may be a select item's alias.
        if ((byResultName || e.ref == NameRef::Unresolved) && e.kind == ExprKind::Name)
            o_ += ident(e.parts.last()); // a result column's name
        else
            expr(e);
        orderDirection(items[i]);
    }
}

void SqlWriter::orderDirection(const OrderItem& item)
{
    o_ += item.descending ? QStringLiteral(" DESC") : QString();
    // NULLS is spelled out even for the default, because databases differ in it. Oracle puts NULLs
    // last when ascending and first when descending, hence item.descending in nullsFirst().
    o_ += nullsFirst(item) ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
}

bool SqlWriter::nullsFirst(const OrderItem& item)
{
    return item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
}

void SqlWriter::withList(const Query& q)
{
    if (q.with.empty())
        return;
    o_ += QStringLiteral("WITH ");
    for (std::size_t i = 0; i < q.with.size(); ++i) {
        const WithItem& w = q.with[i];
        o_ += (i ? QStringLiteral(", ") : QString()) + ident(w.name);
        if (!w.columns.isEmpty()) {
            o_ += u'(';
            for (int c = 0; c < w.columns.size(); ++c)
                o_ += (c ? QStringLiteral(", ") : QString()) + ident(w.columns[c]);
            o_ += u')';
        }
        o_ += QStringLiteral(" AS (");
        query(*w.query);
        o_ += u')';
    }
    o_ += u' ';
}

// The rows a ROWNUM limit keeps are materialized: the database would
// otherwise be free to read the table in the order of a sort that follows
// and so keep other rows than the first ones.
void SqlWriter::limitedRows()
{
    // Leaves its bracket open for limitedRowsEnd(). The caller must already have opened the one
    // around the derived table, and writes the SELECT in between.
    o_ += QStringLiteral("WITH ") + ident(QStringLiteral("ora_rownum")) + QStringLiteral(" AS MATERIALIZED (");
}

void SqlWriter::limitedRowsEnd(const QString& limit)
{
    // Closes both brackets, the inner one after LIMIT and the caller's at the end: FROM (WITH
    // ora_rownum AS MATERIALIZED (SELECT ... LIMIT 5) SELECT * FROM ora_rownum). The caller adds
    // the alias.
    o_ += QStringLiteral(" LIMIT ") + limit + QStringLiteral(") SELECT * FROM ") + ident(QStringLiteral("ora_rownum")) + u')';
}

// A block that keeps its first n rows (WHERE ROWNUM <= n). Oracle counts
// rows as they pass the WHERE, before DISTINCT, grouping or sorting:
// where any of those follows, the limited rows are read first and the
// rest is done over them.
void SqlWriter::rownumCore(const SelectCore& c, bool wrap)
{
    if (!wrap) {
        core(c);
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit;
        return;
    }
    o_ += c.distinct ? QStringLiteral("SELECT DISTINCT * FROM (") : QStringLiteral("SELECT * FROM (");
    limitedRows();
    // DISTINCT is held back here and applied by the outer SELECT, so that the limit counts rows
    // before duplicates are dropped.
    core(c, false);
    limitedRowsEnd(c.rownumLimit);
    o_ += derivedAlias(QString());
}

// WHERE ROWNUM <= n in a block that groups: its one source is cut to the
// first n rows that pass the WHERE, and the block groups those.
void SqlWriter::limitedSource(const SelectCore& c)
{
    // The cut source carries a single alias, so columns qualified by a second table's alias would
    // have nothing to refer to.
    if (c.from.size() != 1)
        unsupported(QStringLiteral("ROWNUM limit with GROUP BY or aggregates over more than one table"), c.rownumPos);
    const TableRef& t = c.from.front();
    // With ROWNUM <= 1, COUNT(*) must give at most 1. A LIMIT after the aggregate would cut its
    // single result row and still count the whole table.
    o_ += QStringLiteral("FROM (");
    limitedRows();
    o_ += QStringLiteral("SELECT * FROM ");
    tableRef(t);
    where(c.where);
    limitedRowsEnd(c.rownumLimit);
    // The alias from inside is repeated outside, so the select list and GROUP BY still find their
    // columns. alias() falls back on the table's name, which a sub-query may lack, so a sub-query
    // passes its own alias, empty or not.
    o_ += derivedAlias(t.subquery ? t.alias : alias(t));
}

void SqlWriter::core(const SelectCore& c, bool distinct)
{
    o_ += QStringLiteral("SELECT ");
    if (c.distinct && distinct)
        o_ += QStringLiteral("DISTINCT ");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        if (i)
            o_ += QStringLiteral(", ");
        const SelectItem& item = c.items[i];
        // An item without an expression is a star, of one table where starQualifier is set.
        if (!item.expr) {
            o_ += item.starQualifier.isEmpty() ? QStringLiteral("*") : ident(item.starQualifier) + QStringLiteral(".*");
            continue;
        }
        expr(*item.expr);
        // Named as Oracle names it, so that a derived table's columns
        // answer to the names an enclosing query uses.
        const QString& name = item.outName.isEmpty() ? item.alias : item.outName;
        if (!name.isEmpty())
            o_ += QStringLiteral(" AS ") + ident(name);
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

void SqlWriter::fromAndWhere(const SelectCore& c)
{
    // limitedSource() writes the WHERE inside the cut source, so this path returns without writing
    // it again. Both tests must agree with the one in query(), which sends such a block straight
    // to core().
    if (!c.rownumLimit.isEmpty() && groupsRows(c)) {
        limitedSource(c);
        return;
    }
    o_ += QStringLiteral("FROM ");
    for (std::size_t i = 0; i < c.from.size(); ++i) {
        const TableRef& t = c.from[i];
        // The join kind of the first table is ignored, since it has nothing on its left.
        if (i) {
            switch (t.join) {
            case JoinKind::Comma: o_ += commaJoin(); break;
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

void SqlWriter::tableRef(const TableRef& t)
{
    if (t.subquery) {
        o_ += u'(';
        query(*t.subquery);
        o_ += u')' + derivedAlias(t.alias);
        return;
    }
    o_ += t.isDual ? dualTable() : tableName(t);
    // The alias is written even where it equals the table's name, so qualified columns have a
    // fixed name to refer to.
    o_ += QStringLiteral(" AS ") + ident(alias(t));
}

void SqlWriter::list(const std::vector<ExprPtr>& items, std::size_t from)
{
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from)
            o_ += QStringLiteral(", ");
        expr(*items[i]);
    }
}

} // namespace sql
