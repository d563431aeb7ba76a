// Expressions on PostgreSQL where they differ from SQLite's: text arguments,
// arithmetic on dates and bound values, ||, LIKE with ESCAPE, IN lists whose
// items convert one at a time.
#include "platform/sql/PgWriter.h"

#include "platform/sql/PgGenerator.h"

namespace sql::pg {

QString PgWriter::comparisonOperator(const QString& op) const
{
    return op == u"!=" || op == u"^=" ? QStringLiteral("<>") : op;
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

namespace {

// The date x of TRUNC(x), or null where e is no TRUNC of a date to its day.
const Expr* truncatedDate(const Expr& e)
{
    if (e.kind != ExprKind::Call || e.parts.size() != 1 || e.args.size() != 1 || !isDate(e.args[0]->type) ||
        e.parts.first().compare(u"TRUNC", Qt::CaseInsensitive) != 0)
        return nullptr;
    return e.args[0].get();
}

} // namespace

// Days between two dates, a date moved by days, or either as a bound
// value's type decides.
bool PgWriter::dateArithmetic(const Expr& e)
{
    const QString& op = e.text;
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    if (const Expr *from = truncatedDate(l), *to = truncatedDate(r); from && to) { // whole days
        o_ += QStringLiteral("((");
        expr(*from);
        o_ += QStringLiteral(")::date - (");
        expr(*to);
        o_ += QStringLiteral(")::date)::numeric");
        return true;
    }
    if (isDate(l.type) && isDate(r.type)) { // days between, with the fraction of a day
        o_ += QStringLiteral("(extract(epoch FROM ");
        expr(l);
        o_ += QStringLiteral(" - ");
        expr(r);
        o_ += QStringLiteral(") / 86400)");
        return true;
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
        return true;
    }
    if (isDate(l.type) || (isDate(r.type) && op == u"+")) {
        const Expr& d = isDate(l.type) ? l : r;
        const Expr& n = isDate(l.type) ? r : l;
        o_ += u'(';
        expr(d);
        o_ += u' ' + op + QStringLiteral(" interval '1 day' * ");
        number(n);
        o_ += QStringLiteral(")::timestamp(0)");
        return true;
    }
    return false;
}

void PgWriter::division(const Expr& l, const Expr& r)
{
    o_ += QStringLiteral("(");
    number(l);
    o_ += QStringLiteral("::numeric / ");
    number(r);
    o_ += QStringLiteral(")");
}

// The row's place in its table: Oracle's ROWID is also an opaque text.
void PgWriter::rowid(const Expr& e)
{
    o_ += e.parts.size() > 1 ? QStringLiteral("(%1.ctid)::text").arg(pgIdent(e.parts[e.parts.size() - 2]))
                             : QStringLiteral("(ctid)::text");
}

// Oracle has no escape character unless one is named.
void PgWriter::like(const Expr& e)
{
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
}

void PgWriter::inList(const Expr& e)
{
    const Expr& x = *e.args[0];
    bool converts = false;
    for (std::size_t i = 1; i < e.args.size(); ++i)
        converts = converts || compareConv(*e.args[i], x) == Conv::Num || compareConv(*e.args[i], x) == Conv::Date;
    if (!converts) {
        SqlWriter::inList(e);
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

} // namespace sql::pg
