// The PostgreSQL generator. It writes the same tree the SQLite generator
// writes, with Oracle's meanings taken from PostgreSQL itself where they
// agree (outer joins as LEFT JOIN, CASE, coalesce, LIKE that heeds case,
// NULLS FIRST/LAST, WITH, LIMIT), from orafce's schema "oracle" where its
// functions are Oracle's, and from the adapter's est03.ora_* functions
// where neither is: text met by a number becomes a number (ora_num), a
// number or a date becomes text in Oracle's form (ora_text), || treats NULL
// as empty text and holds to 4000 bytes (ora_vc), a scalar sub-query of two
// rows is ORA-01427. A parameter's type is the bound value's, so every
// place whose meaning hangs on a type converts it explicitly.
#include "platform/sql/PgGenerator.h"

#include "platform/sql/FunctionTable.h"
#include "platform/sql/Nesting.h"
#include "platform/sql/OracleFormats.h"
#include "platform/sql/PgFunctions.h"
#include "platform/sql/PgMasks.h"
#include "platform/sql/QueryShape.h"

namespace sql {

namespace {

using db::FieldType;

bool isNumeric(FieldType t) { return t == FieldType::Float || t == FieldType::Integer; }
bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
bool isLoose(const Expr& e) { return e.type == FieldType::Text || e.kind == ExprKind::Param; }

enum class Conv { None, Num, Text, Date };

// As the SQLite generator: Oracle turns text into a number or a date,
// never the other way round.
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

// A number meeting a date (or a date a number) goes through the conversion
// too, which refuses it with Oracle's error rather than the server's.
Conv assignConv(const Expr& x, FieldType target)
{
    if (x.kind == ExprKind::Null)
        return Conv::None;
    if (isNumeric(target) && (isLoose(x) || isDate(x.type)))
        return Conv::Num;
    if (isDate(target) && (isLoose(x) || isNumeric(x.type)))
        return Conv::Date;
    if (target == FieldType::Text && (isNumeric(x.type) || isDate(x.type) || x.kind == ExprKind::Param))
        return Conv::Text;
    return Conv::None;
}

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString literal(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// A table reference's object: a WITH entry by its Oracle name, anything
// else as the catalog wrote it (quoted, schema and name).
QString objectName(const TableRef& t)
{
    if (t.sqliteName.isEmpty()) { // not analysed: the name as written
        QStringList parts;
        for (const QString& p : t.name)
            parts << pgIdent(p);
        return parts.join(u'.');
    }
    if (t.name.size() == 1 && t.sqliteName == t.name.first())
        return pgIdent(t.sqliteName);
    return t.sqliteName;
}

// SCHEMA.PACKAGE.ROUTINE is schema.package__routine; SCHEMA.ROUTINE is schema.routine.
QString routineName(const QStringList& parts)
{
    if (parts.size() < 2)
        return pgIdent(parts.join(u'.'));
    QStringList rest;
    for (int i = 1; i < parts.size(); ++i)
        rest << parts[i].toLower();
    return quoted(parts.first().toLower()) + u'.' + quoted(rest.join(QStringLiteral("__")));
}

class PgGenerator {
public:
    QStringList statement(const Statement& s)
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
                out << PgGenerator().statement(*b);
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

private:
    static QString alias(const TableRef& t) { return t.alias.isEmpty() ? t.name.last() : t.alias; }

    QString derivedName() { return QStringLiteral("\"ora_dt%1\"").arg(++derived_); }

    void where(const ExprPtr& w)
    {
        if (w) {
            o_ += QStringLiteral(" WHERE ");
            expr(*w);
        }
    }

    void insert(const Statement& s)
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

    void update(const Statement& s)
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
                o_ += pgIdent(e.parts.last());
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
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM \"ora_rownum\") AS ") + derivedName();
    }

    void limitedRows() { o_ += QStringLiteral("WITH \"ora_rownum\" AS MATERIALIZED ("); }

    // The select item an ORDER BY item names by position or alias, or
    // whose column it is; -1 for another expression.
    static int orderedItem(const SelectCore& c, const Expr& key)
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
    void rownumThenOrder(const Query& q)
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
        o_ += QStringLiteral(" LIMIT ") + c.rownumLimit + QStringLiteral(") SELECT * FROM \"ora_rownum\")");
        const QString name = t.subquery ? t.alias : alias(t);
        o_ += QStringLiteral(" AS ") + (name.isEmpty() ? derivedName() : pgIdent(name));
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

    void tableRef(const TableRef& t)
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

    void list(const std::vector<ExprPtr>& items, std::size_t from = 0)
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
        case Conv::Num: o_ += QStringLiteral("est03.ora_num("); break;
        case Conv::Text: o_ += QStringLiteral("est03.ora_text("); break;
        case Conv::Date: o_ += QStringLiteral("est03.ora_date("); break;
        }
        expr(e);
        o_ += u')';
    }

    void compared(const Expr& x, const Expr& other) { converted(x, compareConv(x, other)); }

    // An operand of arithmetic or a numeric function: text must be a number.
    void number(const Expr& x) { converted(x, isLoose(x) ? Conv::Num : Conv::None); }

    // An argument a text function takes: a number or a date is its text in
    // Oracle's form; text goes as text, so that the server picks the text
    // form of a function.
    void text(const Expr& x)
    {
        if (x.kind == ExprKind::Null) {
            o_ += QStringLiteral("NULL::text");
        } else if (x.type == FieldType::Text) {
            o_ += u'(';
            expr(x);
            o_ += QStringLiteral(")::text");
        } else {
            converted(x, Conv::Text);
        }
    }

    void wholeNumber(const Expr& x)
    {
        if (x.kind == ExprKind::Number && !x.text.contains(u'.') && !x.text.contains(u'e', Qt::CaseInsensitive)) {
            o_ += x.text;
            return;
        }
        o_ += QStringLiteral("trunc(");
        number(x);
        o_ += QStringLiteral(")::integer");
    }

    void date(const Expr& x) { converted(x, isLoose(x) ? Conv::Date : Conv::None); }

    void argument(const Expr& x, QChar kind)
    {
        switch (kind.unicode()) {
        case u't': text(x); return;
        case u'n': number(x); return;
        case u'i': wholeNumber(x); return;
        case u'd': date(x); return;
        default: expr(x); return;
        }
    }

    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
    {
        if (e.kind == ExprKind::Binary && e.text == u"||") {
            flattenConcat(*e.args[0], parts);
            flattenConcat(*e.args[1], parts);
        } else {
            parts.push_back(&e);
        }
    }

    // a || b || ...: NULL is empty text, numbers and dates print in
    // Oracle's form, the result holds to the longest VARCHAR2.
    void concatenation(const std::vector<const Expr*>& parts)
    {
        o_ += QStringLiteral("est03.ora_vc(concat(");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            const Expr& p = *parts[i];
            if (p.kind == ExprKind::Null || p.kind == ExprKind::String || p.type == FieldType::Text)
                expr(p);
            else
                converted(p, Conv::Text);
        }
        o_ += QStringLiteral("))");
    }

    void binary(const Expr& e)
    {
        const QString& op = e.text;
        const Expr& l = *e.args[0];
        const Expr& r = *e.args[1];
        if (op == u"||") {
            std::vector<const Expr*> parts;
            flattenConcat(e, parts);
            concatenation(parts);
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
        if (op == u"+" || op == u"-") {
            if (isDate(l.type) && isDate(r.type)) { // days between, with the fraction of a day
                o_ += QStringLiteral("(extract(epoch FROM ");
                expr(l);
                o_ += QStringLiteral(" - ");
                expr(r);
                o_ += QStringLiteral(") / 86400)");
                return;
            }
            if (isDate(l.type) || (isDate(r.type) && op == u"+")) {
                const Expr& d = isDate(l.type) ? l : r;
                const Expr& n = isDate(l.type) ? r : l;
                o_ += u'(';
                expr(d);
                o_ += u' ' + op + QStringLiteral(" interval '1 day' * ");
                number(n);
                o_ += QStringLiteral(")::timestamp(0)");
                return;
            }
            if (l.kind == ExprKind::Param && !isNumeric(r.type) && r.kind != ExprKind::Null) {
                // :d + 1 is a date or a number as the bound value is.
                o_ += op == u"+" ? QStringLiteral("est03.ora_add(") : QStringLiteral("est03.ora_sub(");
                expr(l);
                o_ += QStringLiteral(", ");
                number(r);
                o_ += u')';
                return;
            }
            if (l.kind == ExprKind::Param) {
                o_ += op == u"+" ? QStringLiteral("est03.ora_add(") : QStringLiteral("est03.ora_sub(");
                expr(l);
                o_ += QStringLiteral(", ");
                number(r);
                o_ += u')';
                return;
            }
        }
        if (op == u"+" || op == u"-" || op == u"*") {
            o_ += u'(';
            number(l);
            o_ += u' ' + op + u' ';
            number(r);
            o_ += u')';
            return;
        }
        if (op == u"/") { // never integer division
            o_ += QStringLiteral("(");
            number(l);
            o_ += QStringLiteral("::numeric / ");
            number(r);
            o_ += QStringLiteral(")");
            return;
        }
        o_ += u'(';
        compared(l, r);
        o_ += u' ' + (op == u"!=" || op == u"^=" ? QStringLiteral("<>") : op) + u' ';
        compared(r, l);
        o_ += u')';
    }

    void call(const Expr& e)
    {
        if (e.ref == NameRef::Routine) {
            o_ += routineName(e.parts) + u'(';
            list(e.args);
            o_ += u')';
            return;
        }
        const QString& name = e.parts.first();
        if (name == u"TO_NUMBER" && e.args.size() == 1 && isNumeric(e.args[0]->type)) {
            o_ += u'(';
            expr(*e.args[0]);
            o_ += u')';
            return;
        }
        const FunctionEntry* f = findFunction(name);
        const PgFunction* pg = findPgFunction(name);
        if (!pg)
            unsupported(QStringLiteral("function %1 on PostgreSQL").arg(name), e.pos);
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
        case Special::Round: truncOrRound(e, f->special == Special::Trunc); return;
        case Special::ToChar: toChar(e); return;
        case Special::Trim: trim(e); return;
        case Special::Cast: cast(e); return;
        case Special::Extract:
            o_ += QStringLiteral("extract(") + e.text + QStringLiteral(" FROM ");
            date(*e.args[0]);
            o_ += u')';
            return;
        case Special::Listagg: listagg(e); return;
        default: break;
        }
        if (name == u"CONCAT") {
            concatenation({e.args[0].get(), e.args[1].get()});
            return;
        }
        if (name == u"TO_DATE" && e.args.size() == 2) {
            if (e.args[1]->kind == ExprKind::String && !pgReadsDateMask(e.args[1]->text))
                unsupported(QStringLiteral("TO_DATE mask without a four-digit year and a month (%1) on PostgreSQL").arg(e.args[1]->text),
                            e.args[1]->pos);
            o_ += QStringLiteral("est03.ora_to_date(");
            text(*e.args[0]);
            o_ += QStringLiteral(", ");
            mask(*e.args[1], true);
            o_ += u')';
            return;
        }
        if (name == u"GREATEST" || name == u"LEAST") {
            greatestOrLeast(e, name == u"GREATEST");
            return;
        }
        if (pg->emptyIsNull)
            o_ += QStringLiteral("nullif(");
        o_ += QString::fromUtf16(pg->pg) + u'(';
        if (e.star)
            o_ += u'*';
        if (e.distinct)
            o_ += QStringLiteral("DISTINCT ");
        const QString kinds = QString::fromUtf16(pg->args);
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            argument(*e.args[i], kinds.at(std::min<qsizetype>(qsizetype(i), kinds.size() - 1)));
        }
        o_ += u')';
        if (pg->emptyIsNull)
            o_ += QStringLiteral(", '')");
        if (e.over)
            over(*e.over);
    }

    void over(const Window& w)
    {
        o_ += QStringLiteral(" OVER (");
        if (!w.partitionBy.empty()) {
            o_ += QStringLiteral("PARTITION BY ");
            list(w.partitionBy);
        }
        if (!w.orderBy.empty()) {
            o_ += w.partitionBy.empty() ? QStringLiteral("ORDER BY ") : QStringLiteral(" ORDER BY ");
            orderList(w.orderBy, false);
        }
        o_ += u')';
    }

    // Oracle's GREATEST and LEAST are NULL when any argument is, where the
    // server's skip NULLs; the others take the first argument's type.
    void greatestOrLeast(const Expr& e, bool greatest)
    {
        o_ += QStringLiteral("(SELECT CASE WHEN count(\"v\") = count(*) THEN ");
        o_ += greatest ? QStringLiteral("max(\"v\")") : QStringLiteral("min(\"v\")");
        o_ += QStringLiteral(" END FROM (VALUES (");
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i)
                o_ += QStringLiteral("), (");
            if (i == 0 || !(isDate(e.type) || isNumeric(e.type) || e.type == FieldType::Text))
                expr(*e.args[i]);
            else
                converted(*e.args[i], assignConv(*e.args[i], e.type));
        }
        o_ += QStringLiteral(")) AS ") + derivedName() + QStringLiteral("(\"v\"))");
    }

    void truncOrRound(const Expr& e, bool trunc)
    {
        const Expr& x = *e.args[0];
        if (isDate(x.type)) {
            if (trunc && e.args.size() == 1) {
                o_ += QStringLiteral("date_trunc('day', ");
                expr(x);
                o_ += u')';
                return;
            }
            o_ += trunc ? QStringLiteral("est03.ora_trunc_date(") : QStringLiteral("est03.ora_round_date(");
            expr(x);
            o_ += QStringLiteral(", ");
            if (e.args.size() > 1)
                text(*e.args[1]);
            else
                o_ += QStringLiteral("'DD'");
            o_ += u')';
            return;
        }
        o_ += trunc ? QStringLiteral("trunc(") : QStringLiteral("round(");
        number(x);
        o_ += QStringLiteral("::numeric");
        if (e.args.size() > 1) {
            o_ += QStringLiteral(", ");
            wholeNumber(*e.args[1]);
        }
        o_ += u')';
    }

    void toChar(const Expr& e)
    {
        const Expr& x = *e.args[0];
        if (e.args.size() == 1) {
            text(x);
            return;
        }
        o_ += QStringLiteral("est03.ora_to_char(");
        if (isDate(x.type) || isNumeric(x.type) || x.type == FieldType::Unknown)
            expr(x); // of a parameter's type: the server picks the date, number or text form
        else
            converted(x, Conv::Num);
        o_ += QStringLiteral(", ");
        mask(*e.args[1], isDate(x.type) || (!isNumeric(x.type) && e.args[1]->kind == ExprKind::String && isDateFormat(e.args[1]->text)));
        o_ += u')';
    }

    // A format argument; a written date mask in the server's form.
    void mask(const Expr& m, bool dateMask)
    {
        if (dateMask && m.kind == ExprKind::String)
            o_ += literal(pgDateMask(m.text)) + QStringLiteral("::text");
        else
            text(m);
    }

    void trim(const Expr& e)
    {
        if (e.text.isEmpty()) {
            o_ += QStringLiteral("nullif(btrim(");
            text(*e.args[0]);
            o_ += QStringLiteral(", ' '), '')");
            return;
        }
        o_ += QStringLiteral("est03.ora_trim_from(");
        text(*e.args[0]);
        o_ += QStringLiteral(", ");
        if (e.args.size() > 1)
            text(*e.args[1]);
        else
            o_ += QStringLiteral("' '");
        o_ += QStringLiteral(", ") + literal(e.text) + u')';
    }

    void cast(const Expr& e)
    {
        const Expr& x = *e.args[0];
        const QString& type = e.text;
        auto size = [&](std::size_t i, const char* otherwise) { return i < e.args.size() ? e.args[i]->text : QString::fromLatin1(otherwise); };
        const bool toNumber = type == u"NUMBER" || type == u"INTEGER";
        if (x.kind == ExprKind::Null) {
            o_ += type == u"DATE" ? QStringLiteral("NULL::timestamp(0)") : toNumber ? QStringLiteral("NULL::numeric") : QStringLiteral("NULL::text");
        } else if (type == u"DATE") {
            o_ += QStringLiteral("est03.ora_date(");
            expr(x);
            o_ += u')';
        } else if (type == u"NUMBER" && e.args.size() == 1) {
            o_ += QStringLiteral("est03.ora_num(");
            expr(x);
            o_ += u')';
        } else if (toNumber) {
            o_ += QStringLiteral("est03.ora_cast_number(est03.ora_num(");
            expr(x);
            o_ += QStringLiteral("), %1, %2)").arg(type == u"INTEGER" ? QStringLiteral("38") : size(1, "38"), size(2, "0"));
        } else {
            o_ += QStringLiteral("est03.ora_cast_text(");
            text(x);
            o_ += QStringLiteral(", %1, %2)").arg(size(1, "1"), type == u"CHAR" ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }

    void listagg(const Expr& e)
    {
        o_ += QStringLiteral("est03.ora_vc(string_agg(");
        text(*e.args[0]);
        o_ += QStringLiteral(", ");
        if (e.args.size() > 1 && e.args[1]->kind != ExprKind::Null) {
            o_ += QStringLiteral("coalesce(");
            text(*e.args[1]);
            o_ += QStringLiteral(", '')");
        } else {
            o_ += QStringLiteral("''");
        }
        if (!e.withinGroup->orderBy.empty()) {
            o_ += QStringLiteral(" ORDER BY ");
            orderList(e.withinGroup->orderBy, false);
        }
        o_ += QStringLiteral("))");
    }

    // Two rows of a scalar sub-query are ORA-01427; reading at most two tells.
    void scalarSubquery(const Query& q)
    {
        if (givesAtMostOneRow(q)) {
            o_ += u'(';
            query(q);
            o_ += u')';
            return;
        }
        const QString inner = derivedName();
        o_ += QStringLiteral("(SELECT CASE WHEN count(*) > 1 THEN est03.ora_too_many_rows(max(%1.\"v\")) ELSE max(%1.\"v\") END FROM (")
                  .arg(inner);
        o_ += QStringLiteral("SELECT * FROM (");
        query(q);
        o_ += QStringLiteral(") AS ") + derivedName() + QStringLiteral(" LIMIT 2) AS ") + inner + QStringLiteral("(\"v\"))");
    }

    // DECODE: NULL matches NULL, the first match wins, e compared in the
    // first search's type, results in the first result's.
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
            o_ += QStringLiteral(" IS NOT DISTINCT FROM ");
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

    void name(const Expr& e)
    {
        switch (e.ref) {
        case NameRef::Sysdate: o_ += QStringLiteral("est03.host_sysdate()"); return;
        case NameRef::User: o_ += QStringLiteral("est03.host_user()"); return;
        case NameRef::Routine: o_ += routineName(e.parts) + QStringLiteral("()"); return;
        case NameRef::Rowid:
            // The row's place in its table: Oracle's ROWID is also an opaque text.
            o_ += e.parts.size() > 1 ? QStringLiteral("(%1.ctid)::text").arg(pgIdent(e.parts[e.parts.size() - 2]))
                                     : QStringLiteral("(ctid)::text");
            return;
        case NameRef::Column:
            if (e.parts.size() > 1)
                o_ += pgIdent(e.parts[e.parts.size() - 2]) + u'.';
            o_ += pgIdent(e.column);
            return;
        case NameRef::Unresolved:
            for (int i = 0; i < e.parts.size(); ++i)
                o_ += (i ? QStringLiteral(".") : QString()) + pgIdent(e.parts[i]);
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
            if (e.text == u"NOT") {
                o_ += QStringLiteral("(NOT ");
                expr(*e.args[0]);
            } else {
                o_ += u'(' + e.text;
                number(*e.args[0]);
            }
            o_ += u')';
            return;
        case ExprKind::Binary: binary(e); return;
        case ExprKind::Like:
            // Oracle has no escape character unless one is named.
            o_ += u'(';
            text(*e.args[0]);
            o_ += e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ");
            text(*e.args[1]);
            o_ += QStringLiteral(" ESCAPE ");
            if (e.args.size() > 2)
                text(*e.args[2]);
            else
                o_ += QStringLiteral("''");
            o_ += u')';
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
        case ExprKind::InList: inList(e); return;
        case ExprKind::InQuery: inQuery(e); return;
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
        case ExprKind::Subquery: scalarSubquery(*e.query); return;
        }
    }

    void inList(const Expr& e)
    {
        const Expr& x = *e.args[0];
        bool converts = false;
        for (std::size_t i = 1; i < e.args.size(); ++i)
            converts = converts || compareConv(*e.args[i], x) == Conv::Num || compareConv(*e.args[i], x) == Conv::Date;
        if (!converts) {
            o_ += u'(';
            converted(x, compareConv(x, *e.args[1]));
            o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    o_ += QStringLiteral(", ");
                compared(*e.args[i], x);
            }
            o_ += QStringLiteral("))");
            return;
        }
        // Items whose text becomes a number are converted one at a time, in
        // order, up to the first that matches: a later one that is no
        // number is never read, as on Oracle.
        auto comparison = [&](std::size_t i) {
            o_ += u'(';
            converted(x, compareConv(x, *e.args[i]));
            o_ += QStringLiteral(" = ");
            compared(*e.args[i], x);
            o_ += u')';
        };
        o_ += e.negated ? QStringLiteral("(NOT (CASE") : QStringLiteral("(CASE");
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            o_ += QStringLiteral(" WHEN ");
            comparison(i);
            o_ += QStringLiteral(" THEN true");
        }
        o_ += QStringLiteral(" WHEN ");
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1)
                o_ += QStringLiteral(" OR ");
            comparison(i);
            o_ += QStringLiteral(" IS NULL");
        }
        o_ += e.negated ? QStringLiteral(" THEN NULL ELSE false END))") : QStringLiteral(" THEN NULL ELSE false END)");
    }

    void inQuery(const Expr& e)
    {
        const Expr& left = *e.args[0];
        const FieldType subType = e.query->columns.empty() ? FieldType::Unknown : e.query->columns.front().type;
        Expr probe(ExprKind::Name, e.pos);
        probe.type = subType;
        o_ += u'(';
        converted(left, compareConv(left, probe));
        o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
        const bool convertSub = isNumeric(left.type) && subType == FieldType::Text;
        if (convertSub)
            o_ += QStringLiteral("SELECT est03.ora_num(") + pgIdent(e.query->columns.front().name) + QStringLiteral(") FROM (");
        query(*e.query);
        o_ += convertSub ? QStringLiteral(") AS ") + derivedName() + QStringLiteral("))") : QStringLiteral("))");
    }

    QString o_;
    int depth_ = 0;
    int derived_ = 0;
};

} // namespace

QString pgIdent(const QString& name)
{
    return quoted(name == name.toUpper() ? name.toLower() : name);
}

QStringList generatePostgres(const Statement& statement)
{
    return PgGenerator().statement(statement);
}

} // namespace sql
