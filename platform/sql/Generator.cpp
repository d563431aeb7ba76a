// The SQLite generator. Where Oracle and SQLite disagree on a meaning the
// output calls the adapter's ora_* functions: comparisons of text with
// numbers convert the text (ora_num), || treats NULL as empty text
// (ora_concat), LIKE is case-sensitive (ora_like), division is never
// integer division (ora_div), and NULLs sort last unless DESC.
#include "platform/sql/Generator.h"

#include "platform/sql/FunctionTable.h"
#include "platform/sql/QueryShape.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlWriter.h"

namespace sql {

namespace {

QString ident(const QString& name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

class SqliteWriter final : public SqlWriter {
public:
    SqliteWriter() : SqlWriter(false) {}

private:
    QString ident(const QString& name) const override { return sql::ident(name); }
    QString tableName(const TableRef& t) const override { return ident(t.sqliteName); }
    QString dualTable() const override { return QStringLiteral("(SELECT 'X' AS `DUMMY`)"); }
    QString derivedAlias(const QString& name) override { return name.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(name); }
    QString commaJoin() const override { return QStringLiteral(", "); }
    QString nullMatchingEquals() const override { return QStringLiteral(" IS "); }
    QString routine(const Expr& e) const override { return e.column; }
    QStringList nested(const Statement& s) override { return SqliteWriter().statement(s); }
    QString emptyBlock() const override { return QStringLiteral("SELECT NULL WHERE 0"); }
    QString user() const override { return QStringLiteral("host_user()"); }

    QString adapter(const QString& name) const override { return name; }

    // The values are bound (see OracleTranslator::translateUncached).
    void setRole(const Statement&) override
    {
        o_ += QStringLiteral("SELECT host_set_role(:%1, :%2)")
                  .arg(QLatin1String(kRoleParameter), QLatin1String(kRolePasswordParameter));
    }

    void finish() override
    {
        if (!usesSysdate_)
            return;
        // One WITH clause at the head: the clock joins the query's own entries.
        if (o_.startsWith(QLatin1String("WITH ")))
            o_.insert(5, QStringLiteral("`ora_now`(`v`) AS MATERIALIZED (SELECT host_sysdate()), "));
        else
            o_.prepend(QStringLiteral("WITH `ora_now`(`v`) AS MATERIALIZED (SELECT host_sysdate()) "));
    }

    void sysdate() override
    {
        // One reading of the server clock serves the whole execution.
        usesSysdate_ = true;
        o_ += QStringLiteral("(SELECT `v` FROM `ora_now`)");
    }

    void rowid(const Expr& e) override
    {
        if (e.parts.size() > 1)
            o_ += ident(e.parts[e.parts.size() - 2]) + u'.';
        o_ += QStringLiteral("rowid");
    }

    void like(const Expr& e) override
    {
        o_ += e.negated ? QStringLiteral("(NOT ora_like(") : QStringLiteral("(ora_like(");
        list(e.args);
        o_ += QStringLiteral("))");
    }

    void concatenation(const std::vector<const Expr*>& parts) override
    {
        o_ += QStringLiteral("ora_concat(");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i)
                o_ += QStringLiteral(", ");
            datesAsText(*parts[i]);
        }
        o_ += u')';
    }

    bool dateArithmetic(const Expr&) override { return false; }

    void division(const Expr& l, const Expr& r) override
    {
        o_ += QStringLiteral("ora_div(");
        number(l);
        o_ += QStringLiteral(", ");
        number(r);
        o_ += u')';
    }

    // WHERE ROWNUM <= n ... ORDER BY: the first n rows are taken, then
    // sorted. The sort keys travel as extra columns of the limited rows.
    void rownumThenOrder(const Query& q) override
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
        limitedRowsEnd(c.rownumLimit);
        o_ += QStringLiteral(" ORDER BY ");
        for (std::size_t i = 0; i < q.orderBy.size(); ++i) {
            o_ += (i ? QStringLiteral(", ") : QString()) + keys[qsizetype(i)];
            orderDirection(q.orderBy[i]);
        }
        if (!q.limit.isEmpty())
            o_ += QStringLiteral(" LIMIT ") + q.limit;
    }

    void call(const Expr& e) override
    {
        if (sharedCall(e))
            return;
        const FunctionEntry* f = findFunction(e.parts.first());
        if (!f) // only a statement never analysed gets here with one
            unsupported(QStringLiteral("function %1").arg(e.parts.first()), e.pos);
        switch (f->special) {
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
                                          ? assigned(*e.args[i], e.type) : Conv::None);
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
        if (e.over)
            over(*e.over);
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
    void scalarSubquery(const Query& q) override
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

    bool usesSysdate_ = false;
};

} // namespace

QStringList generate(const Statement& statement)
{
    return SqliteWriter().statement(statement);
}

} // namespace sql
