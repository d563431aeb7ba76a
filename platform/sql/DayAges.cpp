/*
 * Walks down the AND, OR and NOT terms of a condition, looks for a BETWEEN whose tested value is
 * the age of a date column, and swaps it for two comparisons on the bare column. The match relies
 * on resolved names and column types, so the condition must have been analyzed before. The new
 * nodes are built without types, which is why reanalyze runs on a range before it takes the old
 * node's place.
 */
#include "platform/sql/DayAges.h"

namespace sql {

namespace {

bool isDate(db::FieldType t) { return t == db::FieldType::Date || t == db::FieldType::DateTime; }

bool isCall(const Expr& e, const char16_t* name, std::size_t args)
{
    return e.kind == ExprKind::Call && e.parts.size() == 1 && e.parts.first() == name && e.args.size() == args && !e.over &&
           !e.distinct && !e.star;
}

// TRUNC(SYSDATE) - TRUNC(column of a date type): the column, else null.
const Expr* agedColumn(const Expr& e)
{
    if (e.kind != ExprKind::Binary || e.text != u"-")
        return nullptr;
    const Expr& today = *e.args[0];
    const Expr& day = *e.args[1];
    if (!isCall(today, u"TRUNC", 1) || today.args[0]->kind != ExprKind::Name || today.args[0]->ref != NameRef::Sysdate)
        return nullptr;
    if (!isCall(day, u"TRUNC", 1))
        return nullptr;
    const Expr& column = *day.args[0];
    if (column.kind != ExprKind::Name || column.ref != NameRef::Column || column.outerMark || !isDate(column.type))
        return nullptr;
    return &column;
}

ExprPtr node(ExprKind kind, Pos pos, const QString& text, std::vector<ExprPtr> args = {})
{
    auto e = std::make_unique<Expr>(kind, pos);
    e->text = text;
    // Heights are gathered before args moves into the node, since the vector has nothing left to
    // read afterwards.
    int below = 0;
    for (const ExprPtr& a : args)
        below = std::max(below, a->height);
    e->height = 1 + below;
    e->args = std::move(args);
    return e;
}

ExprPtr call(const char* name, Pos pos, ExprPtr arg)
{
    std::vector<ExprPtr> args;
    args.push_back(std::move(arg));
    ExprPtr e = node(ExprKind::Call, pos, QString(), std::move(args));
    e->parts = QStringList{QString::fromLatin1(name)};
    return e;
}

ExprPtr name(const QStringList& parts, Pos pos)
{
    ExprPtr e = node(ExprKind::Name, pos, QString());
    e->parts = parts;
    return e;
}

ExprPtr binary(const char* op, ExprPtr a, ExprPtr b)
{
    const Pos pos = a->pos;
    std::vector<ExprPtr> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    return node(ExprKind::Binary, pos, QString::fromLatin1(op), std::move(args));
}

ExprPtr today(Pos pos) { return call("TRUNC", pos, name({QStringLiteral("SYSDATE")}, pos)); }

// Moves both bounds out of between, which is then fit only to be discarded. With BETWEEN 2 AND 5
// on day 10 the result is d >= 5 AND d < 9: days 5 to 8, ages 5 to 2. A lower bound of 1.5 counts
// as 2.
ExprPtr asRange(Expr& between, const Expr& column)
{
    const Pos pos = between.pos;
    ExprPtr lo = std::move(between.args[1]);
    ExprPtr hi = std::move(between.args[2]);
    // age <= hi: the day is no earlier than today less the whole days of hi.
    ExprPtr notOlder = binary(">=", name(column.parts, pos), binary("-", today(pos), call("FLOOR", pos, std::move(hi))));
    // age >= lo: the moment is before the day after today less lo's days, rounded up.
    ExprPtr one = node(ExprKind::Number, pos, QStringLiteral("1"));
    ExprPtr notYounger =
        binary("<", name(column.parts, pos), binary("+", binary("-", today(pos), call("CEIL", pos, std::move(lo))), std::move(one)));
    return binary("AND", std::move(notOlder), std::move(notYounger));
}

void rewrite(ExprPtr& e, const std::function<void(Expr&)>& reanalyze)
{
    if (e->kind == ExprKind::Binary && (e->text == u"AND" || e->text == u"OR")) {
        rewrite(e->args[0], reanalyze);
        rewrite(e->args[1], reanalyze);
        return;
    }
    if (e->kind == ExprKind::Unary && e->text == u"NOT") {
        rewrite(e->args[0], reanalyze);
        return;
    }
    // NOT BETWEEN sets negated and stays as written; NOT (... BETWEEN ...) is reached through the
    // NOT branch above.
    if (e->kind != ExprKind::Between || e->negated)
        return;
    // column points into e, so e may be replaced only once asRange() has copied the column's name.
    const Expr* column = agedColumn(*e->args[0]);
    if (!column)
        return;
    ExprPtr range = asRange(*e, *column);
    reanalyze(*range);
    e = std::move(range);
}

} // namespace

void rewriteDayAges(ExprPtr& where, const std::function<void(Expr&)>& reanalyze)
{
    if (where)
        rewrite(where, reanalyze);
}

} // namespace sql
