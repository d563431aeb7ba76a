// Expressions on PostgreSQL: names, conversions Oracle makes implicitly,
// comparisons, arithmetic on numbers and dates, ||, LIKE, IN.
#include "platform/sql/PgWriter.h"

#include "platform/sql/Nesting.h"
#include "platform/sql/PgGenerator.h"

namespace sql::pg {

void PgWriter::converted(const Expr& e, Conv conv)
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

// An argument a text function takes: a number or a date is its text in
// Oracle's form; text goes as text, so that the server picks the text
// form of a function.
void PgWriter::text(const Expr& x)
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

void PgWriter::wholeNumber(const Expr& x)
{
    if (x.kind == ExprKind::Number && !x.text.contains(u'.') && !x.text.contains(u'e', Qt::CaseInsensitive)) {
        o_ += x.text;
        return;
    }
    o_ += QStringLiteral("trunc(");
    number(x);
    o_ += QStringLiteral(")::integer");
}

void PgWriter::argument(const Expr& x, QChar kind)
{
    switch (kind.unicode()) {
    case u't': text(x); return;
    case u'n': number(x); return;
    case u'i': wholeNumber(x); return;
    case u'd': date(x); return;
    default: expr(x); return;
    }
}

void PgWriter::flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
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
void PgWriter::concatenation(const std::vector<const Expr*>& parts)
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

void PgWriter::binary(const Expr& e)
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
        // A value of a parameter's type (:d, TRUNC(:d)) is a date or a
        // number as the bound value is: the server picks the form of
        // est03.ora_add / ora_sub by its type.
        if (paramTyped(l) || (paramTyped(r) && (isDate(l.type) || op == u"+"))) {
            const bool swap = !paramTyped(l) && !isDate(l.type); // n + :d is :d + n
            const Expr& a = swap ? r : l;
            const Expr& b = swap ? l : r;
            o_ += op == u"+" ? QStringLiteral("est03.ora_add(") : QStringLiteral("est03.ora_sub(");
            expr(a);
            o_ += QStringLiteral(", ");
            if (isDate(b.type) || paramTyped(b))
                expr(b);
            else
                number(b);
            o_ += u')';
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

void PgWriter::name(const Expr& e)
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

void PgWriter::expr(const Expr& e)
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

void PgWriter::inList(const Expr& e)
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

void PgWriter::inQuery(const Expr& e)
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

} // namespace sql::pg
