// The (+) rewrite.
#include "platform/sql/OuterJoins.h"

#include "platform/sql/Nesting.h"

#include <algorithm>
#include <set>

namespace sql {

namespace {

void splitAnd(ExprPtr e, std::vector<ExprPtr>& out)
{
    if (e->kind == ExprKind::Binary && e->text == u"AND") {
        splitAnd(std::move(e->args[0]), out);
        splitAnd(std::move(e->args[1]), out);
    } else {
        out.push_back(std::move(e));
    }
}

ExprPtr joinAnd(std::vector<ExprPtr> terms)
{
    ExprPtr out;
    for (ExprPtr& t : terms) {
        if (!out) {
            out = std::move(t);
            continue;
        }
        auto e = std::make_unique<Expr>(ExprKind::Binary, t->pos);
        e->text = QStringLiteral("AND");
        // Terms regrouped from a balanced tree can make a longer chain
        // than the statement had.
        e->height = 1 + std::max(out->height, t->height);
        checkNesting(e->height, e->pos);
        e->args.push_back(std::move(out));
        e->args.push_back(std::move(t));
        out = std::move(e);
    }
    return out;
}

template<typename F>
void visit(Expr& e, const F& f)
{
    f(e);
    for (auto& a : e.args)
        if (a)
            visit(*a, f);
    if (e.operand)
        visit(*e.operand, f);
    if (e.elseExpr)
        visit(*e.elseExpr, f);
    // Sub-queries are blocks of their own, with their own joins.
}

QString columnText(const Expr& e) { return e.parts.join(u'.'); }

} // namespace

bool hasOuterMark(const Expr& e)
{
    bool found = false;
    visit(const_cast<Expr&>(e), [&](Expr& x) { found = found || x.outerMark; });
    return found;
}

void rewriteOuterJoins(SelectCore& block)
{
    if (!block.where || !hasOuterMark(*block.where))
        return;
    for (const TableRef& t : block.from)
        if (t.join != JoinKind::Comma)
            fail(QStringLiteral("The outer-join mark (+) cannot be mixed with ANSI joins"), t.pos);

    std::vector<ExprPtr> terms;
    splitAnd(std::move(block.where), terms);
    const int n = int(block.from.size());
    std::vector<std::vector<ExprPtr>> on(n);
    std::vector<std::set<int>> deps(n);
    std::vector<ExprPtr> remaining;

    for (ExprPtr& term : terms) {
        std::set<int> marked;
        visit(*term, [&](Expr& x) {
            if (!x.outerMark)
                return;
            if (x.source < 0 || x.scopeDepth != 0)
                fail(QStringLiteral("Cannot tell which table the outer-joined column %1 belongs to").arg(columnText(x)), x.pos);
            marked.insert(x.source);
        });
        if (marked.empty()) {
            remaining.push_back(std::move(term));
            continue;
        }
        if (marked.size() > 1)
            fail(QStringLiteral("A predicate may reference only one outer-joined table (ORA-01468)"), term->pos);
        const int t = *marked.begin();
        visit(*term, [&](Expr& x) {
            x.outerMark = false;
            if (x.kind == ExprKind::Name && x.scopeDepth == 0 && x.source >= 0 && x.source != t)
                deps[t].insert(x.source);
        });
        on[t].push_back(std::move(term));
    }

    // With every table marked, the first one that needs no other drives the
    // join and its terms filter, as they do on Oracle.
    if (std::all_of(on.begin(), on.end(), [](const auto& v) { return !v.empty(); })) {
        for (int i = 0; i < n; ++i) {
            if (deps[i].empty()) {
                for (ExprPtr& t : on[i])
                    remaining.push_back(std::move(t));
                on[i].clear();
                break;
            }
        }
    }

    // A required table whose only link to the rest goes through an outer-
    // joined one (CP.X = R.Y, R optional) waits until that table is joined:
    // placed ahead of the LEFT JOINs it would be crossed with every row
    // before its condition could apply. The first required table drives.
    const auto firstRequired = std::find_if(on.begin(), on.end(), [](const auto& v) { return v.empty(); });
    const int driver = firstRequired == on.end() ? -1 : int(firstRequired - on.begin());
    std::vector<std::set<int>> late(n);
    for (const ExprPtr& term : remaining) {
        std::set<int> refs;
        visit(*term, [&](Expr& x) {
            if (x.kind == ExprKind::Name && x.scopeDepth == 0 && x.source >= 0)
                refs.insert(x.source);
        });
        std::set<int> optional;
        for (int r : refs)
            if (!on[r].empty())
                optional.insert(r);
        if (optional.empty())
            continue;
        for (int r : refs)
            if (on[r].empty() && r != driver)
                late[r].insert(optional.begin(), optional.end());
    }
    // And a required table linked only through such a waiting one waits for
    // it in turn (QC.ID = CP.QC, CP waiting for R): ahead of the LEFT JOINs
    // it would still be scanned for every row before them.
    const auto sourcesOf = [](const Expr& term) {
        std::set<int> refs;
        visit(const_cast<Expr&>(term), [&](Expr& x) {
            if (x.kind == ExprKind::Name && x.scopeDepth == 0 && x.source >= 0)
                refs.insert(x.source);
        });
        return refs;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const ExprPtr& term : remaining) {
            const std::set<int> refs = sourcesOf(*term);
            std::set<int> waiting;
            for (int r : refs)
                if (on[r].empty() && !late[r].empty())
                    waiting.insert(r);
            if (waiting.empty())
                continue;
            for (int r : refs)
                if (on[r].empty() && late[r].empty() && r != driver) {
                    late[r] = waiting;
                    grew = true;
                }
        }
    }

    std::vector<TableRef> ordered;
    std::vector<bool> placed(n, false);
    auto place = [&](int i) {
        placed[i] = true;
        TableRef t = std::move(block.from[i]);
        if (on[i].empty()) {
            t.join = JoinKind::Comma;
        } else {
            t.join = JoinKind::Left;
            t.on = joinAnd(std::move(on[i]));
        }
        ordered.push_back(std::move(t));
    };
    for (int i = 0; i < n; ++i)
        if (on[i].empty() && late[i].empty())
            place(i);
    for (;;) {
        int pick = -1;
        int waiting = -1; // a late required table, should nothing else be ready
        bool pending = false;
        for (int i = 0; i < n && pick < 0; ++i) {
            if (placed[i])
                continue;
            pending = true;
            const std::set<int>& needs = on[i].empty() ? late[i] : deps[i];
            bool ready = true;
            for (int d : needs)
                ready = ready && placed[d];
            if (ready)
                pick = i;
            else if (on[i].empty() && waiting < 0)
                waiting = i;
        }
        if (!pending)
            break;
        if (pick < 0)
            pick = waiting;
        if (pick < 0)
            fail(QStringLiteral("Two tables cannot be outer-joined to each other (ORA-01416)"), block.pos);
        place(pick);
    }
    block.from = std::move(ordered);
    block.where = joinAnd(std::move(remaining));
}

} // namespace sql
