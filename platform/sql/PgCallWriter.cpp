// Oracle's built-in functions on PostgreSQL: each from the server, orafce
// or est03.ora_* as PgFunctions lists them, the special forms (CAST, TRIM
// ... FROM, LISTAGG, GREATEST/LEAST, date masks) written here.
#include "platform/sql/PgWriter.h"

#include "platform/sql/FunctionTable.h"
#include "platform/sql/OracleFormats.h"
#include "platform/sql/PgFunctions.h"
#include "platform/sql/PgGenerator.h"
#include "platform/sql/PgMasks.h"
#include "platform/sql/QueryShape.h"

namespace sql::pg {

// Writes one Oracle function call as PostgreSQL text, appended piece by piece to o_, so the order
// of the calls here is the order of the SQL. Calls that sharedCall() handles are done at once; the
// rest need an entry in PgFunctions or are refused. Forms with a syntax of their own branch off to
// a helper, first by the function table's special kind, then by name. What remains is written as
// name(arguments), each argument converted as its letter in the entry asks. The last letter serves
// all further arguments, so an entry with two letters and a call with four uses the second one
// three times.
void PgWriter::call(const Expr& e)
{
    if (sharedCall(e))
        return;
    const QString& name = e.parts.first();
    const FunctionEntry* f = findFunction(name);
    const PgFunction* pg = findPgFunction(name);
    if (!pg)
        unsupported(QStringLiteral("function %1 on PostgreSQL").arg(name), e.pos);
    switch (f->special) {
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
        // Only a mask written as a literal can be judged here. One that is computed or bound
        // passes on to the server function unchecked.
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
    // Oracle has no empty string apart from NULL, so a result that may come out empty is turned
    // into NULL. The parenthesis opened here is closed after the argument list, under the same
    // test.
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

// Oracle's GREATEST and LEAST are NULL when any argument is, where the
// server's skip NULLs; the others take the first argument's type.
void PgWriter::greatestOrLeast(const Expr& e, bool greatest)
{
    // count("v") leaves out NULLs and count(*) does not, so they agree only when no argument is
    // NULL. GREATEST(3, NULL, 5) counts 2 against 3, and the CASE without ELSE gives NULL.
    o_ += QStringLiteral("(SELECT CASE WHEN count(\"v\") = count(*) THEN ");
    o_ += greatest ? QStringLiteral("max(\"v\")") : QStringLiteral("min(\"v\")");
    o_ += QStringLiteral(" END FROM (VALUES (");
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i)
            o_ += QStringLiteral("), (");
        // The first argument sets the type and is written as it stands. The others are converted
        // only when that type is a date, a number or text; for anything else there is no target to
        // convert to.
        if (i == 0 || !(isDate(e.type) || isNumeric(e.type) || e.type == FieldType::Text))
            expr(*e.args[i]);
        else
            converted(*e.args[i], assigned(*e.args[i], e.type));
    }
    o_ += QStringLiteral(")) AS ") + derivedName() + QStringLiteral("(\"v\"))");
}

void PgWriter::truncOrRound(const Expr& e, bool trunc)
{
    const Expr& x = *e.args[0];
    // Has to be tested first: whether a parameter is a date or a number is known only when it is
    // bound, so the choice goes to a server function.
    if (paramTyped(x)) { // a date or a number as bound
        o_ += trunc ? QStringLiteral("est03.ora_trunc(") : QStringLiteral("est03.ora_round(");
        list(e.args);
        o_ += u')';
        return;
    }
    if (isDate(x.type)) {
        // TRUNC(d) without a format is plain date_trunc to the day. ROUND without a format still
        // needs the helper function and gets 'DD' spelled out.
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
    // PostgreSQL has the two-argument round and trunc for numeric only, hence the cast.
    o_ += QStringLiteral("::numeric");
    if (e.args.size() > 1) {
        o_ += QStringLiteral(", ");
        wholeNumber(*e.args[1]);
    }
    o_ += u')';
}

void PgWriter::toChar(const Expr& e)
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
    // The mask is treated as a date mask when the value is a date, or when the value's type leaves
    // it open and the literal itself looks like one. For a parameter, 'DD.MM.YYYY' can thus be
    // translated although the value's type is unknown.
    mask(*e.args[1], isDate(x.type) || (!isNumeric(x.type) && e.args[1]->kind == ExprKind::String && isDateFormat(e.args[1]->text)));
    o_ += u')';
}

// A format argument; a written date mask in the server's form.
void PgWriter::mask(const Expr& m, bool dateMask)
{
    if (dateMask && m.kind == ExprKind::String)
        o_ += literal(pgDateMask(m.text)) + QStringLiteral("::text");
    else
        text(m);
}

void PgWriter::trim(const Expr& e)
{
    // Empty text means the plain TRIM(x). Only blanks are removed, and a value of nothing but
    // blanks becomes NULL, as in Oracle.
    if (e.text.isEmpty()) {
        o_ += QStringLiteral("nullif(btrim(");
        text(*e.args[0]);
        o_ += QStringLiteral(", ' '), '')");
        return;
    }
    trimFrom(e);
}

void PgWriter::cast(const Expr& e)
{
    const Expr& x = *e.args[0];
    const QString& type = e.text;
    // Arguments after the first hold the written precision or length, then the scale. NUMBER(10)
    // gives 10 and 0, NUMBER(10,2) gives 10 and 2, and a CHAR without a length gets 1.
    auto size = [&](std::size_t i, const char* otherwise) { return i < e.args.size() ? e.args[i]->text : QString::fromLatin1(otherwise); };
    const bool toNumber = type == u"NUMBER" || type == u"INTEGER";
    // A bare NULL has no type in PostgreSQL, so it gets one here. timestamp(0) fits Oracle's DATE,
    // which keeps a time down to whole seconds.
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

void PgWriter::listagg(const Expr& e)
{
    o_ += QStringLiteral("est03.ora_vc(string_agg(");
    text(*e.args[0]);
    o_ += QStringLiteral(", ");
    // A delimiter that is absent or NULL joins the values with nothing between them. A literal
    // NULL is settled here; other expressions need the coalesce, as their value is known only at
    // run time.
    if (e.args.size() > 1 && e.args[1]->kind != ExprKind::Null) {
        o_ += QStringLiteral("coalesce(");
        text(*e.args[1]);
        o_ += QStringLiteral(", '')");
    } else {
        o_ += QStringLiteral("''");
    }
    // PostgreSQL takes the sort order of string_agg inside the call, after the delimiter, where
    // Oracle writes it in WITHIN GROUP.
    if (!e.withinGroup->orderBy.empty()) {
        o_ += QStringLiteral(" ORDER BY ");
        orderList(e.withinGroup->orderBy, false);
    }
    o_ += QStringLiteral("))");
}

// Two rows of a scalar sub-query are ORA-01427; reading at most two tells.
void PgWriter::scalarSubquery(const Query& q)
{
    if (givesAtMostOneRow(q)) {
        o_ += u'(';
        query(q);
        o_ += u')';
        return;
    }
    // The name is fetched before the sub-query is written because the outer SELECT list uses it
    // first.
    const QString inner = derivedName();
    // With no row max() gives NULL, with one row that row's value, and only a second row reaches
    // the error function.
    o_ += QStringLiteral("(SELECT CASE WHEN count(*) > 1 THEN est03.ora_too_many_rows(max(%1.\"v\")) ELSE max(%1.\"v\") END FROM (")
              .arg(inner);
    // The extra SELECT * lets LIMIT 2 apply even when the query ends in an ORDER BY or a limit of
    // its own.
    o_ += QStringLiteral("SELECT * FROM (");
    query(q);
    o_ += QStringLiteral(") AS ") + derivedName() + QStringLiteral(" LIMIT 2) AS ") + inner + QStringLiteral("(\"v\"))");
}

} // namespace sql::pg
