// Expressions, as both generators write them: literals, names, CASE,
// comparisons, arithmetic, IN, EXISTS, and the call forms that are the
// same on both databases (DECODE, NVL, NVL2, analytic windows).
#include "platform/sql/SqlWriter.h"

#include "platform/sql/FunctionTable.h"
#include "platform/sql/Nesting.h"

namespace sql {

// The text ends in an open bracket that the caller must close. Conv::None gives an empty string
// and so no bracket to close, which is why converted() handles that case apart.
QString SqlWriter::conversion(Conv conv) const
{
    switch (conv) {
    case Conv::Num: return adapter(QStringLiteral("ora_num")) + u'(';
    case Conv::Text: return adapter(QStringLiteral("ora_text")) + u'(';
    case Conv::Date: return adapter(QStringLiteral("ora_date")) + u'(';
    case Conv::None: break;
    }
    return QString();
}

void SqlWriter::converted(const Expr& e, Conv conv)
{
    if (conv == Conv::None) {
        expr(e);
        return;
    }
    o_ += conversion(conv);
    expr(e);
    o_ += u')';
}

void SqlWriter::name(const Expr& e)
{
    switch (e.ref) {
    case NameRef::Sysdate: sysdate(); return;
    case NameRef::User: o_ += user(); return;
    case NameRef::Routine: o_ += routine(e) + QStringLiteral("()"); return;
    case NameRef::Rowid: rowid(e); return;
    case NameRef::Column:
        // Of a longer path just the part before the last is kept as qualifier: A.B.C is written as
        // B and then the resolved e.column.
        if (e.parts.size() > 1)
            o_ += ident(e.parts[e.parts.size() - 2]) + u'.';
        o_ += ident(e.column);
        return;
    case NameRef::Unresolved:
        for (int i = 0; i < e.parts.size(); ++i)
            o_ += (i ? QStringLiteral(".") : QString()) + ident(e.parts[i]);
        return;
    }
}

// Turns the nested pairs of a || b || c into the flat list a, b, c, in source order, so that
// concatenation() sees the operands together. The pointers refer into the tree and hold as long as
// it does.
static void flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
{
    if (e.kind == ExprKind::Binary && e.text == u"||") {
        flattenConcat(*e.args[0], parts);
        flattenConcat(*e.args[1], parts);
    } else {
        parts.push_back(&e);
    }
}

void SqlWriter::binary(const Expr& e)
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
    const bool logical = op == u"AND" || op == u"OR";
    if (logical || op == u"+" || op == u"-" || op == u"*") {
        // Dates come first: a true result means the hook has written the whole expression. AND, OR
        // and * skip the question.
        if (!logical && op != u"*" && dateArithmetic(e))
            return;
        // Operands of AND and OR are conditions and go out as they are; those of arithmetic pass
        // through number(), which wraps loose ones in ora_num.
        auto operand = [&](const Expr& x) { logical ? expr(x) : number(x); };
        o_ += u'(';
        operand(l);
        o_ += u' ' + op + u' ';
        operand(r);
        o_ += u')';
        return;
    }
    if (op == u"/") { // never integer division
        division(l, r);
        return;
    }
    o_ += u'(';
    // Each side is converted with a view to the other, so the two calls take the same pair in
    // opposite order.
    compared(l, r);
    o_ += u' ' + comparisonOperator(op) + u' ';
    compared(r, l);
    o_ += u')';
}

void SqlWriter::inList(const Expr& e)
{
    o_ += u'(';
    // args[0] is the tested value and the candidates start at 1. The tested value is written once,
    // so the first candidate alone decides its conversion; each candidate is then fitted to the
    // tested value.
    converted(*e.args[0], compareConv(*e.args[0], *e.args[1]));
    o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        if (i > 1)
            o_ += QStringLiteral(", ");
        compared(*e.args[i], *e.args[0]);
    }
    o_ += QStringLiteral("))");
}

// x IN (SELECT ...): a number met by a sub-query's text compares as numbers.
void SqlWriter::inQuery(const Expr& e)
{
    const Expr& left = *e.args[0];
    const FieldType subType = e.query->columns.empty() ? FieldType::Unknown : e.query->columns.front().type;
    // compareConv() takes expressions, so the type of the sub-query's first column is put into a
    // temporary one. It serves the comparison of types and is not written out.
    Expr probe(ExprKind::Name, e.pos);
    probe.type = subType;
    o_ += u'(';
    converted(left, compareConv(left, probe));
    o_ += e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
    // The conversion goes around the sub-query, not into it, so its DISTINCT, grouping or limit
    // work on the unconverted text. With a numeric id, id IN (SELECT code FROM t) becomes id IN
    // (SELECT ora_num(code) FROM (SELECT code ...) AS name). The column is reached by its result
    // name, which core() writes after AS.
    const bool convertSub = isNumeric(left.type) && subType == FieldType::Text;
    if (convertSub)
        o_ += QStringLiteral("SELECT ") + conversion(Conv::Num) + ident(e.query->columns.front().name) + QStringLiteral(") FROM (");
    query(*e.query);
    if (convertSub)
        o_ += u')' + derivedAlias(QString());
    o_ += QStringLiteral("))");
}

void SqlWriter::expr(const Expr& e)
{
    // expr() and query() pass the same depth_ to their guards, so sub-queries inside expressions
    // add to one count.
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
    case ExprKind::Like: like(e); return;
    case ExprKind::Between:
        o_ += u'(';
        // The lower bound alone decides how the tested value is converted, as that value is
        // written once for both bounds.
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
        // args holds WHEN and THEN in turn: for four entries i is 0 and then 2. With an operand
        // the WHEN part is a value to compare with it, without one a condition.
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

// Nothing is written before false is returned, so the caller can still print the call in its own
// way. Routines are tested first, so a schema routine that bears a built-in's name is called as a
// routine.
bool SqlWriter::sharedCall(const Expr& e)
{
    if (e.ref == NameRef::Routine) {
        o_ += routine(e) + u'(';
        list(e.args);
        o_ += u')';
        return true;
    }
    if (e.parts.first() == u"TO_NUMBER" && e.args.size() == 1 && isNumeric(e.args[0]->type)) {
        // A number is its own TO_NUMBER; the statements group by
        // TO_NUMBER of a column that already holds one, once per label.
        o_ += u'(';
        expr(*e.args[0]);
        o_ += u')';
        return true;
    }
    const FunctionEntry* f = findFunction(e.parts.first());
    switch (f ? f->special : Special::None) {
    case Special::Decode: decode(e); return true;
    case Special::Nvl:
        o_ += QStringLiteral("coalesce(");
        expr(*e.args[0]);
        o_ += QStringLiteral(", ");
        // A literal NULL in front has no type to convert to, so the second argument then stays as
        // it is.
        converted(*e.args[1], e.args[0]->kind == ExprKind::Null ? Conv::None : assigned(*e.args[1], e.type));
        o_ += u')';
        return true;
    case Special::Nvl2:
        o_ += QStringLiteral("(CASE WHEN ");
        expr(*e.args[0]);
        o_ += QStringLiteral(" IS NOT NULL THEN ");
        expr(*e.args[1]);
        o_ += QStringLiteral(" ELSE ");
        // The second argument is written unconverted and the third is brought to the call's type,
        // so that both branches of the CASE agree.
        converted(*e.args[2], assigned(*e.args[2], e.type));
        o_ += QStringLiteral(" END)");
        return true;
    default: return false;
    }
}

// DECODE(e, s1, r1, s2, r2, ..., [default]): e is compared as the first
// search's type, NULL matches NULL, the first match wins, and the results
// take the type of the first result.
void SqlWriter::decode(const Expr& e)
{
    const auto& a = e.args;
    const std::size_t n = a.size();
    // Subject and pairs make an odd count, so an even one means a default at the end: DECODE(e,
    // s1, r1, d) has n = 4 and pairsEnd = 3. At least three arguments are needed, since a[2] is
    // read below.
    const bool hasDefault = n % 2 == 0;
    const std::size_t pairsEnd = hasDefault ? n - 1 : n;
    const Expr& subject = *a[0];
    const Expr& firstSearch = *a[1];
    const Conv subjectConv = firstSearch.kind == ExprKind::Null ? Conv::None : assigned(subject, firstSearch.type);
    // A first result of NULL gives no type, and the results are then written without conversion.
    const bool typedResults = a[2]->kind != ExprKind::Null;
    o_ += QStringLiteral("(CASE");
    // i stands on a search and i + 1 on its result. For n = 6 it takes 1 and 3, and a[5] is left
    // for ELSE; for n = 5 it takes 1 and 3 as well, with no ELSE.
    for (std::size_t i = 1; i + 1 < pairsEnd + 1 && i + 1 < n; i += 2) {
        o_ += QStringLiteral(" WHEN ");
        // The subject is repeated in each WHEN because the short form CASE e WHEN s compares with
        // plain equality, under which NULL does not match NULL.
        converted(subject, subjectConv);
        o_ += nullMatchingEquals();
        const FieldType searchType = firstSearch.type != FieldType::Unknown ? firstSearch.type : subject.type;
        // The first search sets the type and is written as it is; later ones are converted to it,
        // or to the subject's type where the first has none.
        converted(*a[i], i == 1 ? Conv::None : assigned(*a[i], searchType));
        o_ += QStringLiteral(" THEN ");
        converted(*a[i + 1], typedResults ? assigned(*a[i + 1], e.type) : Conv::None);
    }
    if (hasDefault) {
        o_ += QStringLiteral(" ELSE ");
        converted(*a[n - 1], typedResults ? assigned(*a[n - 1], e.type) : Conv::None);
    }
    o_ += QStringLiteral(" END)");
}

void SqlWriter::over(const Window& w)
{
    o_ += QStringLiteral(" OVER (");
    if (!w.partitionBy.empty()) {
        o_ += QStringLiteral("PARTITION BY ");
        list(w.partitionBy);
    }
    if (!w.orderBy.empty()) {
        o_ += w.partitionBy.empty() ? QStringLiteral("ORDER BY ") : QStringLiteral(" ORDER BY ");
        // False, because a window sorts the block's own rows, where a resolved name must keep its
        // qualifier.
        orderList(w.orderBy, false);
    }
    o_ += u')';
}

void SqlWriter::trimFrom(const Expr& e)
{
    o_ += adapter(QStringLiteral("ora_trim_from")) + u'(';
    textArgument(*e.args[0]);
    o_ += QStringLiteral(", ");
    // The order differs from the source text: the string goes first, then the character to trim, a
    // blank where none is given.
    if (e.args.size() > 1)
        textArgument(*e.args[1]);
    else
        o_ += QStringLiteral("' '");
    o_ += QStringLiteral(", ") + literal(e.text) + u')';
}

} // namespace sql
