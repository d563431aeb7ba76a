// The SQLite generator. Where Oracle and SQLite disagree on a meaning the
// output calls the adapter's ora_* functions: comparisons of text with
// numbers convert the text (ora_num), || treats NULL as empty text
// (ora_concat), LIKE is case-sensitive (ora_like), division is never
// integer division (ora_div), and NULLs sort last unless DESC.
#include "platform/sql/Generator.h"

#include "platform/sql/FunctionTable.h"
#include "platform/sql/Nesting.h"
#include "platform/sql/QueryShape.h"

namespace sql {

namespace {

using db::FieldType;

bool isNumeric(FieldType t) { return t == FieldType::Float || t == FieldType::Integer; }
bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
bool isLoose(const Expr& e) { return e.type == FieldType::Text || e.kind == ExprKind::Param; }

enum class Conv { None, Num, Text, Date };

// How x converts when it meets `other` in a comparison: Oracle turns text
// into a number or a date, never the other way round.
Conv compareConv(const Expr& x, const Expr& other)
{
    if (isNumeric(other.type) && isLoose(x))
        return Conv::Num;
    if (isDate(other.type) && isLoose(x))
        return Conv::Date;
    if (other.type == FieldType::Text && x.kind == ExprKind::Param)
        return Conv::Text;
    return Conv::None;
}

// How x converts to the type of a result or a target column.
Conv assignConv(const Expr& x, FieldType target)
{
    if (x.kind == ExprKind::Null)
        return Conv::None;
    if (isNumeric(target) && isLoose(x))
        return Conv::Num;
    if (isDate(target) && isLoose(x))
        return Conv::Date;
    if (target == FieldType::Text && (isNumeric(x.type) || x.kind == ExprKind::Param))
        return Conv::Text;
    return Conv::None;
}

QString ident(const QString& name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

QString literal(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

class Generator {
public:
    QStringList statement(const Statement& s)
    {
        QStringList out;
        switch (s.kind) {
        case Statement::Kind::Select:
            query(*s.query);
            break;
        case Statement::Kind::Insert: insert(s); break;
        case Statement::Kind::Update: update(s); break;
        case Statement::Kind::Delete:
            o_ += QStringLiteral("DELETE FROM ") + ident(s.table.sqliteName) + QStringLiteral(" AS ") + ident(alias(s.table));
            where(s.where);
            break;
        case Statement::Kind::Block:
            for (const auto& b : s.body) {
                Generator g;
                out << g.statement(*b);
            }
            if (out.isEmpty())
                out << QStringLiteral("SELECT NULL WHERE 0");
            return out;
        case Statement::Kind::Call:
            o_ += QStringLiteral("SELECT ");
            expr(*s.call);
            break;
        case Statement::Kind::SetRole:
            o_ += QStringLiteral("SELECT host_set_role(%1, %2)").arg(literal(s.role), literal(s.password));
            break;
        case Statement::Kind::Null:
            return out;
        }
        if (usesSysdate_) {
            // One WITH clause at the head: the clock joins the query's own entries.
            if (o_.startsWith(QLatin1String("WITH ")))
                o_.insert(5, QStringLiteral("`ora_now`(`v`) AS MATERIALIZED (SELECT host_sysdate()), "));
            else
                o_.prepend(QStringLiteral("WITH `ora_now`(`v`) AS MATERIALIZED (SELECT host_sysdate()) "));
        }
        out << o_;
        return out;
    }

private:
    static QString alias(const TableRef& t) { return t.alias.isEmpty() ? t.name.last() : t.alias; }

    void where(const ExprPtr& w)
    {
        if (w) {
            o_ += QStringLiteral(" WHERE ");
            expr(*w);
        }
    }

    void insert(const Statement& s)
    {
        o_ += QStringLiteral("INSERT INTO ") + ident(s.table.sqliteName);
        if (!s.columns.isEmpty()) {
            o_ += QStringLiteral(" (");
            for (int i = 0; i < s.columns.size(); ++i)
                o_ += (i ? QStringLiteral(", ") : QString()) + ident(s.columns[i]);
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

    void update(const Statement& s)
    {
        o_ += QStringLiteral("UPDATE ") + ident(s.table.sqliteName) + QStringLiteral(" AS ") + ident(alias(s.table)) + QStringLiteral(" SET ");
        for (std::size_t i = 0; i < s.sets.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            o_ += ident(s.sets[i].column) + QStringLiteral(" = ");
            const FieldType target = i < s.targetTypes.size() ? s.targetTypes[i] : FieldType::Unknown;
            converted(*s.sets[i].value, assignConv(*s.sets[i].value, target));
        }
        where(s.where);
    }

    void query(const Query& q)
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

    void orderList(const std::vector<OrderItem>& items, bool byResultName)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            const Expr& e = *items[i].expr;
            if ((byResultName || e.ref == NameRef::Unresolved) && e.kind == ExprKind::Name)
                o_ += ident(e.parts.last()); // a result column's name
            else
                expr(e);
            orderDirection(items[i]);
        }
    }

    void orderDirection(const OrderItem& item)
    {
        o_ += item.descending ? QStringLiteral(" DESC") : QString();
        o_ += nullsFirst(item) ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    }

    static bool nullsFirst(const OrderItem& item)
    {
        return item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
    }

    void withList(const Query& q)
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

    // A block that keeps its first n rows (WHERE ROWNUM <= n). Oracle counts
    // rows as they pass the WHERE, before DISTINCT, grouping or sorting:
    // where any of those follows, the limited rows are read first and the
    // rest is done over them.
    void rownumCore(const SelectCore& c, bool wrap)
    {
        if (!wrap) {
            core(c);
            o_ += QStringLiteral(" LIMIT ") + c.rownumLimit;
            return;
        }
        o_ += c.distinct ? QStringLiteral("SELECT DISTINCT * FROM (") : QStringLiteral("SELECT * FROM (");
        limitedRows();
        core(c, false);
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM `ora_rownum`)");
    }

    // The limited rows are materialized: SQLite would otherwise be free to
    // read the table in the order of a sort that follows and so keep other
    // rows than the first ones.
    void limitedRows() { o_ += QStringLiteral("WITH `ora_rownum` AS MATERIALIZED ("); }

    // WHERE ROWNUM <= n ... ORDER BY: the first n rows are taken, then
    // sorted. The sort keys travel as extra columns of the limited rows.
    void rownumThenOrder(const Query& q)
    {
        const SelectCore& c = q.branches.front();
        QStringList outer, keys;
        std::vector<const Expr*> keyExprs;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const SelectItem& item = c.items[i];
            if (!item.expr)
                unsupported(QStringLiteral("ROWNUM limit with * and ORDER BY"), c.rownumPos);
            const QString name = !item.outName.isEmpty() ? item.outName : !item.alias.isEmpty() ? item.alias : item.sourceText;
            outer << QStringLiteral("`ora_c%1` AS %2").arg(i + 1).arg(ident(name));
        }
        for (const OrderItem& o : q.orderBy) {
            if (const int column = selectItemNamed(c, *o.expr); column >= 0) {
                keys << QStringLiteral("`ora_c%1`").arg(column + 1);
            } else {
                keyExprs.push_back(o.expr.get());
                keys << QStringLiteral("`ora_o%1`").arg(keyExprs.size());
            }
        }
        // Oracle sorts a DISTINCT result only by its own columns, so the
        // extra sort keys never split a row in two.
        o_ += (c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + outer.join(QStringLiteral(", "))
            + QStringLiteral(" FROM (");
        limitedRows();
        o_ += QStringLiteral("SELECT ");
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            o_ += i ? QStringLiteral(", ") : QString();
            expr(*c.items[i].expr);
            o_ += QStringLiteral(" AS `ora_c%1`").arg(i + 1);
        }
        for (std::size_t k = 0; k < keyExprs.size(); ++k) {
            o_ += QStringLiteral(", ");
            expr(*keyExprs[k]);
            o_ += QStringLiteral(" AS `ora_o%1`").arg(k + 1);
        }
        o_ += u' ';
        fromAndWhere(c);
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM `ora_rownum`) ORDER BY ");
        for (std::size_t i = 0; i < q.orderBy.size(); ++i) {
            o_ += (i ? QStringLiteral(", ") : QString()) + keys[qsizetype(i)];
            orderDirection(q.orderBy[i]);
        }
        if (!q.limit.isEmpty())
            o_ += QStringLiteral(" LIMIT ") + q.limit;
    }

    // WHERE ROWNUM <= n in a block that groups: its one source is cut to the
    // first n rows that pass the WHERE, and the block groups those.
    void limitedSource(const SelectCore& c)
    {
        if (c.from.size() != 1)
            unsupported(QStringLiteral("ROWNUM limit with GROUP BY or aggregates over more than one table"), c.rownumPos);
        const TableRef& t = c.from.front();
        o_ += QStringLiteral("FROM (");
        limitedRows();
        o_ += QStringLiteral("SELECT * FROM ");
        tableRef(t);
        where(c.where);
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM `ora_rownum`)");
        const QString name = t.subquery ? t.alias : alias(t);
        if (!name.isEmpty())
            o_ += QStringLiteral(" AS ") + ident(name);
    }

    void core(const SelectCore& c, bool distinct = true)
    {
        o_ += QStringLiteral("SELECT ");
        if (c.distinct && distinct)
            o_ += QStringLiteral("DISTINCT ");
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            const SelectItem& item = c.items[i];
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
            list(c.groupBy, 0);
        }
        if (c.having) {
            o_ += QStringLiteral(" HAVING ");
            expr(*c.having);
        }
    }

    void fromAndWhere(const SelectCore& c)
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
                case JoinKind::Comma: o_ += QStringLiteral(", "); break;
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

    void tableRef(const TableRef& t)
    {
        if (t.subquery) {
            o_ += u'(';
            query(*t.subquery);
            o_ += u')';
            if (!t.alias.isEmpty())
                o_ += QStringLiteral(" AS ") + ident(t.alias);
            return;
        }
        if (t.isDual)
            o_ += QStringLiteral("(SELECT 'X' AS `DUMMY`)");
        else
            o_ += ident(t.sqliteName);
        o_ += QStringLiteral(" AS ") + ident(alias(t));
    }

    void list(const std::vector<ExprPtr>& items, std::size_t from)
    {
        for (std::size_t i = from; i < items.size(); ++i) {
            if (i > from)
                o_ += QStringLiteral(", ");
            expr(*items[i]);
        }
    }

    void converted(const Expr& e, Conv conv)
    {
        switch (conv) {
        case Conv::None: expr(e); return;
        case Conv::Num: o_ += QStringLiteral("ora_num("); break;
        case Conv::Text: o_ += QStringLiteral("ora_text("); break;
        case Conv::Date: o_ += QStringLiteral("ora_date("); break;
        }
        expr(e);
        o_ += u')';
    }

    void compared(const Expr& x, const Expr& other) { converted(x, compareConv(x, other)); }

    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
    {
        if (e.kind == ExprKind::Binary && e.text == u"||") {
            flattenConcat(*e.args[0], parts);
            flattenConcat(*e.args[1], parts);
        } else {
            parts.push_back(&e);
        }
    }

    void binary(const Expr& e)
    {
        const QString& op = e.text;
        const Expr& l = *e.args[0];
        const Expr& r = *e.args[1];
        if (op == u"||") {
            std::vector<const Expr*> parts;
            flattenConcat(e, parts);
            o_ += QStringLiteral("ora_concat(");
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (i)
                    o_ += QStringLiteral(", ");
                datesAsText(*parts[i]);
            }
            o_ += u')';
            return;
        }
        if (op == u"AND" || op == u"OR") {
            o_ += u'(';
            expr(l);
            o_ += u' ' + op + u' ';
            expr(r);
            o_ += u')';
            return;
        }
        const bool arithmetic = op == u"+" || op == u"-" || op == u"*" || op == u"/";
        if (arithmetic) {
            // Text in arithmetic must be a number, as on Oracle.
            auto operand = [&](const Expr& x) { converted(x, isLoose(x) ? Conv::Num : Conv::None); };
            if (op == u"/") {
                o_ += QStringLiteral("ora_div(");
                operand(l);
                o_ += QStringLiteral(", ");
                operand(r);
                o_ += u')';
                return;
            }
            o_ += u'(';
            operand(l);
            o_ += u' ' + op + u' ';
            operand(r);
            o_ += u')';
            return;
        }
        o_ += u'(';
        compared(l, r);
        o_ += u' ' + op + u' ';
        compared(r, l);
        o_ += u')';
    }

    void call(const Expr& e)
    {
        if (e.ref == NameRef::Routine) {
            o_ += e.column + u'(';
            list(e.args, 0);
            o_ += u')';
            return;
        }
        if (e.parts.first() == u"TO_NUMBER" && e.args.size() == 1 && isNumeric(e.args[0]->type)) {
            // A number is its own TO_NUMBER; the statements group by
            // TO_NUMBER of a column that already holds one, once per label.
            o_ += u'(';
            expr(*e.args[0]);
            o_ += u')';
            return;
        }
        const FunctionEntry* f = findFunction(e.parts.first());
        switch (f->special) {
        case Special::Decode: decode(e); return;
        case Special::Nvl:
            o_ += QStringLiteral("coalesce(");
            expr(*e.args[0]);
            o_ += QStringLiteral(", ");
            converted(*e.args[1], e.args[0]->kind == ExprKind::Null ? Conv::None : assignConv(*e.args[1], e.type));
            o_ += u')';
            return;
        case Special::Nvl2:
            o_ += QStringLiteral("(CASE WHEN ");
            expr(*e.args[0]);
            o_ += QStringLiteral(" IS NOT NULL THEN ");
            expr(*e.args[1]);
            o_ += QStringLiteral(" ELSE ");
            converted(*e.args[2], assignConv(*e.args[2], e.type));
            o_ += QStringLiteral(" END)");
            return;
        case Special::Trunc:
            if (e.args.size() == 1 && isDate(e.args[0]->type)) {
                truncDay(*e.args[0]);
                return;
            }
            o_ += isDate(e.args[0]->type) ? QStringLiteral("ora_trunc_date(") : QStringLiteral("ora_trunc(");
            list(e.args, 0);
            o_ += u')';
            return;
        case Special::Round:
            o_ += isDate(e.args[0]->type) ? QStringLiteral("ora_round_date(") : QStringLiteral("ora_round(");
            list(e.args, 0);
            o_ += u')';
            return;
        case Special::ToChar:
            o_ += isDate(e.args[0]->type) ? QStringLiteral("ora_to_char_date(") : QStringLiteral("ora_to_char(");
            list(e.args, 0);
            o_ += u')';
            return;
        case Special::Trim:
            if (!e.text.isEmpty()) {
                trimFrom(e);
                return;
            }
            break;
        case Special::Cast: cast(e); return;
        case Special::Extract:
            o_ += QStringLiteral("ora_extract(");
            converted(*e.args[0], isLoose(*e.args[0]) ? Conv::Date : Conv::None);
            o_ += QStringLiteral(", ") + literal(e.text) + u')';
            return;
        case Special::Listagg: listagg(e); return;
        default:
            break;
        }
        if ((e.parts.first() == u"GREATEST" || e.parts.first() == u"LEAST") && e.args.size() > 1) {
            // Oracle compares in the first argument's type: the others are
            // converted to it, where SQLite would rank any text above any number.
            o_ += QString::fromUtf16(f->sqlite) + u'(';
            expr(*e.args[0]);
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                o_ += QStringLiteral(", ");
                converted(*e.args[i], isDate(e.type) || isNumeric(e.type) || e.type == FieldType::Text
                                          ? assignConv(*e.args[i], e.type) : Conv::None);
            }
            o_ += u')';
            return;
        }
        o_ += QString::fromUtf16(f->sqlite) + u'(';
        if (e.star)
            o_ += u'*';
        if (e.distinct)
            o_ += QStringLiteral("DISTINCT ");
        list(e.args, 0);
        o_ += u')';
        if (e.over) {
            o_ += QStringLiteral(" OVER (");
            if (!e.over->partitionBy.empty()) {
                o_ += QStringLiteral("PARTITION BY ");
                list(e.over->partitionBy, 0);
            }
            if (!e.over->orderBy.empty()) {
                o_ += e.over->partitionBy.empty() ? QStringLiteral("ORDER BY ") : QStringLiteral(" ORDER BY ");
                orderList(e.over->orderBy, false);
            }
            o_ += u')';
        }
    }

    // The expression, a date as its text in the session's format, as
    // Oracle turns a date into text where text is wanted.
    void datesAsText(const Expr& x)
    {
        if (!isDate(x.type)) {
            expr(x);
            return;
        }
        o_ += QStringLiteral("ora_to_char_date(");
        expr(x);
        o_ += u')';
    }

    // TRIM([LEADING|TRAILING|BOTH] [c] FROM s)
    void trimFrom(const Expr& e)
    {
        o_ += QStringLiteral("ora_trim_from(");
        expr(*e.args[0]);
        o_ += QStringLiteral(", ");
        if (e.args.size() > 1)
            expr(*e.args[1]);
        else
            o_ += QStringLiteral("' '");
        o_ += QStringLiteral(", ") + literal(e.text) + u')';
    }

    // CAST(x AS type): converted as Oracle converts to the type, then held
    // to its precision, scale or length.
    void cast(const Expr& e)
    {
        const Expr& x = *e.args[0];
        const QString& type = e.text;
        auto size = [&](std::size_t i, const char* otherwise) { return i < e.args.size() ? e.args[i]->text : QString::fromLatin1(otherwise); };
        if (x.kind == ExprKind::Null) {
            o_ += QStringLiteral("NULL");
        } else if (type == u"DATE") {
            converted(x, isLoose(x) ? Conv::Date : Conv::None);
        } else if (type == u"NUMBER" && e.args.size() == 1) {
            converted(x, isLoose(x) ? Conv::Num : Conv::None);
        } else if (type == u"NUMBER" || type == u"INTEGER") {
            o_ += QStringLiteral("ora_cast_number(");
            converted(x, isLoose(x) ? Conv::Num : Conv::None);
            o_ += QStringLiteral(", %1, %2)").arg(type == u"INTEGER" ? QStringLiteral("38") : size(1, "38"), size(2, "0"));
        } else {
            o_ += QStringLiteral("ora_cast_text(");
            if (isDate(x.type))
                datesAsText(x);
            else
                converted(x, x.type == FieldType::Text ? Conv::None : Conv::Text);
            o_ += QStringLiteral(", %1, %2)").arg(size(1, "1"), type == u"CHAR" ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    // LISTAGG(x[, delimiter]) WITHIN GROUP (ORDER BY k [DESC] ...): each
    // key goes with its direction, bit 1 for DESC and bit 2 for NULLS FIRST.
    void listagg(const Expr& e)
    {
        o_ += QStringLiteral("ora_listagg(");
        datesAsText(*e.args[0]);
        o_ += QStringLiteral(", ");
        if (e.args.size() > 1)
            expr(*e.args[1]);
        else
            o_ += QStringLiteral("NULL");
        for (const OrderItem& o : e.withinGroup->orderBy) {
            o_ += QStringLiteral(", ");
            expr(*o.expr);
            o_ += QStringLiteral(", %1").arg((o.descending ? 1 : 0) | (nullsFirst(o) ? 2 : 0));
        }
        o_ += u')';
    }

    // A scalar sub-query that finds two rows is an error on Oracle
    // (ORA-01427), where SQLite would take the first. Reading at most two
    // rows tells; one that can give only one row is left as it is.
    void scalarSubquery(const Query& q)
    {
        // A query that ends in a LIMIT of its own is read through another
        // SELECT to take the two rows.
        const bool limited = !q.limit.isEmpty() || (q.branches.size() == 1 && !q.branches.front().rownumLimit.isEmpty());
        const QString name = q.columnsKnown && q.columns.size() == 1 ? q.columns.front().name : QString();
        if (givesAtMostOneRow(q)) {
            o_ += u'(';
            query(q);
            o_ += u')';
            return;
        }
        if (name.isEmpty()) {
            // Columns unknown (no catalog, an unknown table's *): the WITH
            // entry's column list names the one column whatever it is called.
            o_ += QStringLiteral("(WITH `ora_sq`(`v`) AS (");
            if (limited)
                o_ += QStringLiteral("SELECT * FROM (");
            query(q);
            o_ += limited ? QStringLiteral(") LIMIT 2)") : QStringLiteral(" LIMIT 2)");
            o_ += QStringLiteral(" SELECT CASE WHEN count(*) > 1 THEN ora_too_many_rows() ELSE max(`v`) END FROM `ora_sq`)");
            return;
        }
        o_ += QStringLiteral("(SELECT CASE WHEN count(*) > 1 THEN ora_too_many_rows() ELSE max(") + ident(name)
            + QStringLiteral(") END FROM (");
        if (limited)
            o_ += QStringLiteral("SELECT * FROM (");
        query(q);
        o_ += limited ? QStringLiteral(") LIMIT 2))") : QStringLiteral(" LIMIT 2))");
    }

    // DECODE(e, s1, r1, s2, r2, ..., [default]): e is compared as the first
    // search's type, NULL matches NULL (IS), the first match wins, and the
    // results take the type of the first result.
    void decode(const Expr& e)
    {
        const auto& a = e.args;
        const std::size_t n = a.size();
        const bool hasDefault = n % 2 == 0;
        const std::size_t pairsEnd = hasDefault ? n - 1 : n;
        const Expr& subject = *a[0];
        const Expr& firstSearch = *a[1];
        const Conv subjectConv = firstSearch.kind == ExprKind::Null ? Conv::None : assignConv(subject, firstSearch.type);
        const bool typedResults = a[2]->kind != ExprKind::Null;
        o_ += QStringLiteral("(CASE");
        for (std::size_t i = 1; i + 1 < pairsEnd + 1 && i + 1 < n; i += 2) {
            o_ += QStringLiteral(" WHEN ");
            converted(subject, subjectConv);
            o_ += QStringLiteral(" IS ");
            const FieldType searchType = firstSearch.type != FieldType::Unknown ? firstSearch.type : subject.type;
            converted(*a[i], i == 1 ? Conv::None : assignConv(*a[i], searchType));
            o_ += QStringLiteral(" THEN ");
            converted(*a[i + 1], typedResults ? assignConv(*a[i + 1], e.type) : Conv::None);
        }
        if (hasDefault) {
            o_ += QStringLiteral(" ELSE ");
            converted(*a[n - 1], typedResults ? assignConv(*a[n - 1], e.type) : Conv::None);
        }
        o_ += QStringLiteral(" END)");
    }

    // TRUNC(date) without a format runs once per label in the reports, so
    // it has a function of its own; on SYSDATE it is one value per
    // execution and is read beside the clock instead of on every row.
    void truncDay(const Expr& arg)
    {
        if (arg.kind == ExprKind::Name && arg.ref == NameRef::Sysdate) {
            usesSysdate_ = true;
            o_ += QStringLiteral("(SELECT ora_trunc_day(`v`) FROM `ora_now`)");
            return;
        }
        o_ += QStringLiteral("ora_trunc_day(");
        expr(arg);
        o_ += u')';
    }

    void name(const Expr& e)
    {
        switch (e.ref) {
        case NameRef::Sysdate:
            // One reading of the server clock serves the whole execution.
            usesSysdate_ = true;
            o_ += QStringLiteral("(SELECT `v` FROM `ora_now`)");
            return;
        case NameRef::User: o_ += QStringLiteral("host_user()"); return;
        case NameRef::Routine: o_ += e.column + QStringLiteral("()"); return;
        case NameRef::Rowid:
        case NameRef::Column:
            if (e.parts.size() > 1)
                o_ += ident(e.parts[e.parts.size() - 2]) + u'.';
            o_ += e.ref == NameRef::Rowid ? QStringLiteral("rowid") : ident(e.column);
            return;
        case NameRef::Unresolved:
            for (int i = 0; i < e.parts.size(); ++i)
                o_ += (i ? QStringLiteral(".") : QString()) + ident(e.parts[i]);
            return;
        }
    }

    void expr(const Expr& e)
    {
        NestingGuard guard(depth_, e.pos);
        switch (e.kind) {
        case ExprKind::Number: o_ += e.text; return;
        case ExprKind::String: o_ += literal(e.text); return;
        case ExprKind::Null: o_ += QStringLiteral("NULL"); return;
        case ExprKind::Param: o_ += u':' + e.text; return;
        case ExprKind::Name: name(e); return;
        case ExprKind::Call: call(e); return;
        case ExprKind::Unary:
            o_ += e.text == u"NOT" ? QStringLiteral("(NOT ") : u'(' + e.text;
            converted(*e.args[0], e.text != u"NOT" && isLoose(*e.args[0]) ? Conv::Num : Conv::None);
            o_ += u')';
            return;
        case ExprKind::Binary: binary(e); return;
        case ExprKind::Like:
            o_ += e.negated ? QStringLiteral("(NOT ora_like(") : QStringLiteral("(ora_like(");
            list(e.args, 0);
            o_ += QStringLiteral("))");
            return;
        case ExprKind::Between:
            o_ += u'(';
            converted(*e.args[0], compareConv(*e.args[0], *e.args[1]));
            o_ += e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ");
            compared(*e.args[1], *e.args[0]);
            o_ += QStringLiteral(" AND ");
            compared(*e.args[2], *e.args[0]);
            o_ += u')';
            return;
        case ExprKind::InList: {
            o_ += u'(';
            converted(*e.args[0], compareConv(*e.args[0], *e.args[1]));
            o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    o_ += QStringLiteral(", ");
                compared(*e.args[i], *e.args[0]);
            }
            o_ += QStringLiteral("))");
            return;
        }
        case ExprKind::InQuery: {
            const Expr& left = *e.args[0];
            const FieldType subType = e.query->columns.empty() ? FieldType::Unknown : e.query->columns.front().type;
            Expr probe(ExprKind::Name, e.pos);
            probe.type = subType;
            o_ += u'(';
            converted(left, compareConv(left, probe));
            o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
            const bool convertSub = isNumeric(left.type) && subType == FieldType::Text;
            if (convertSub)
                o_ += QStringLiteral("SELECT ora_num(") + ident(e.query->columns.front().name) + QStringLiteral(") FROM (");
            query(*e.query);
            o_ += convertSub ? QStringLiteral(")))") : QStringLiteral("))");
            return;
        }
        case ExprKind::Exists:
            o_ += e.negated ? QStringLiteral("(NOT EXISTS (") : QStringLiteral("(EXISTS (");
            query(*e.query);
            o_ += QStringLiteral("))");
            return;
        case ExprKind::IsNull:
            o_ += u'(';
            expr(*e.args[0]);
            o_ += e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)");
            return;
        case ExprKind::Case:
            o_ += QStringLiteral("(CASE");
            if (e.operand) {
                o_ += u' ';
                expr(*e.operand);
            }
            for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
                o_ += QStringLiteral(" WHEN ");
                if (e.operand)
                    compared(*e.args[i], *e.operand);
                else
                    expr(*e.args[i]);
                o_ += QStringLiteral(" THEN ");
                expr(*e.args[i + 1]);
            }
            if (e.elseExpr) {
                o_ += QStringLiteral(" ELSE ");
                expr(*e.elseExpr);
            }
            o_ += QStringLiteral(" END)");
            return;
        case ExprKind::Subquery:
            scalarSubquery(*e.query);
            return;
        }
    }

    QString o_;
    bool usesSysdate_ = false;
    int depth_ = 0;
};

} // namespace

QStringList generate(const Statement& statement)
{
    return Generator().statement(statement);
}

} // namespace sql
