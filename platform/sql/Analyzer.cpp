// Name resolution and type inference over the syntax tree.
#include "platform/sql/Analyzer.h"

#include "platform/sql/Catalog.h"
#include "platform/sql/DayAges.h"
#include "platform/sql/FunctionTable.h"
#include "platform/sql/Nesting.h"
#include "platform/sql/OuterJoins.h"

namespace sql {

namespace {

using db::FieldType;

// Walks a parsed statement and writes onto its tree what names refer to, the types of expressions
// and, where a type hangs on a bind, that bind's name in typeFromParam. statement() dispatches by
// kind; query() takes the WITH entries, then each branch; block() gathers a SELECT's sources into
// a Scope, resolves its clauses and has its outer joins rewritten. expr() recurses over
// expressions with the help of call() and resolveName(). Scopes link to their parents for
// correlated sub-queries, while withs_ and depth_ are shared by the whole walk.
struct Source {
    QString alias;          // how the block's text names it
    QStringList tableName;  // for SCHEMA.TABLE.COLUMN references
    std::vector<OutColumn> columns;
    bool known = false;
};

// The sources one block can see, linked to the enclosing block's. parent points at a Scope living
// on a caller's stack, so a Scope must not be kept beyond the call that built it.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<Source> sources;
};

bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }

// Oracle's type families: values of two families never meet in one result
// column without a conversion written out.
enum class Family { Unknown, Number, Text, Date, Other };

// Integer and Float share a family, as do Date and DateTime, so mixing them in one result column
// is no clash.
Family familyOf(FieldType t)
{
    switch (t) {
    case FieldType::Unknown: return Family::Unknown;
    case FieldType::Text: return Family::Text;
    case FieldType::Integer:
    case FieldType::Float: return Family::Number;
    case FieldType::Date:
    case FieldType::DateTime: return Family::Date;
    case FieldType::Blob: return Family::Other;
    }
    return Family::Unknown;
}

// Used for error texts after a check that has ruled out Unknown on both sides, so the default
// branch stands for Blob there.
QString oracleTypeName(Family f)
{
    switch (f) {
    case Family::Number: return QStringLiteral("NUMBER");
    case Family::Text: return QStringLiteral("CHAR");
    case Family::Date: return QStringLiteral("DATE");
    default: return QStringLiteral("BLOB");
    }
}

// An unknown type clashes with nothing: Text against Date is a clash, a bind or NULL against Date
// is not.
bool clash(FieldType a, FieldType b)
{
    const Family fa = familyOf(a), fb = familyOf(b);
    return fa != Family::Unknown && fb != Family::Unknown && fa != fb;
}

const OutColumn* findColumn(const Source& s, const QString& name)
{
    for (const OutColumn& c : s.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

class Analyzer {
public:
    explicit Analyzer(SchemaCatalog& catalog) : catalog_(catalog) {}

    void statement(Statement& s)
    {
        switch (s.kind) {
        case Statement::Kind::Select:
            query(*s.query, nullptr);
            break;
        case Statement::Kind::Insert:
        case Statement::Kind::Update:
        case Statement::Kind::Delete: {
            Scope scope;
            scope.sources.push_back(tableSource(s.table, nullptr));
            // Done while the table's columns are at hand: the types go onto the statement in the
            // order of its columns or assignments.
            targetTypes(s, scope.sources.front());
            for (auto& v : s.values)
                expr(*v, scope);
            // Resolved against the target table, so in SET N = N + 1 the right-hand N binds to
            // that table's column.
            for (auto& a : s.sets)
                expr(*a.value, scope);
            if (s.where) {
                expr(*s.where, scope);
                // Marks are turned into joins by block(), which this condition does not pass
                // through, so one found here is refused.
                if (hasOuterMark(*s.where))
                    unsupported(QStringLiteral("(+) outside a query"), s.where->pos);
            }
            // Analysed without a parent scope: names inside an INSERT's query must not bind to
            // columns of the target table.
            if (s.query)
                query(*s.query, nullptr);
            break;
        }
        case Statement::Kind::Block:
            for (auto& b : s.body)
                statement(*b);
            break;
        case Statement::Kind::Call: {
            Scope scope;
            // The scope has no sources, so a dotted name cannot bind to a column here. expr() must
            // run before the test below, because it is what sets ref.
            expr(*s.call, scope);
            if (s.call->ref != NameRef::Routine)
                unsupported(QStringLiteral("call of %1 in a block").arg(s.call->parts.join(u'.')), s.call->pos);
            break;
        }
        case Statement::Kind::SetRole:
        case Statement::Kind::Null:
            break;
        }
    }

private:
    static void targetTypes(Statement& s, const Source& table)
    {
        auto typeOf = [&](const QString& column) {
            const OutColumn* c = findColumn(table, column);
            return c ? c->type : FieldType::Unknown;
        };
        // Without a column list the values go to all the table's columns in catalog order. A table
        // the catalog does not know adds nothing here.
        if (s.kind == Statement::Kind::Insert && s.columns.isEmpty()) {
            for (const OutColumn& c : table.columns)
                s.targetTypes.push_back(c.type);
        }
        // A column that is not found still pushes Unknown, so that entry n keeps belonging to
        // column n.
        for (const QString& c : s.columns)
            s.targetTypes.push_back(typeOf(c));
        for (const Assignment& a : s.sets)
            s.targetTypes.push_back(typeOf(a.column));
    }

    Source tableSource(TableRef& t, const Scope* parent)
    {
        Source src;
        if (t.name.size() == 1) {
            // Searched before DUAL and the catalog, so a WITH entry hides a table of the same
            // name, and backwards, so the innermost entry wins. A name with a schema skips this.
            for (auto it = withs_.rbegin(); it != withs_.rend(); ++it) {
                if (it->name != t.name.first())
                    continue;
                if (it->defining)
                    unsupported(QStringLiteral("recursive WITH (%1)").arg(it->name), t.pos);
                t.sqliteName = it->name;
                src.alias = t.alias.isEmpty() ? it->name : t.alias;
                src.columns = it->columns;
                src.known = it->known;
                return src;
            }
        }
        if (t.subquery) {
            // Gets the enclosing block's parent, not the scope being filled, so an inline view
            // cannot see the other tables of its own FROM list.
            query(*t.subquery, parent);
            src.columns = t.subquery->columns;
            src.known = t.subquery->columnsKnown;
            src.alias = t.alias;
            return src;
        }
        src.tableName = t.name;
        src.alias = t.alias.isEmpty() ? t.name.last() : t.alias;
        if (t.name.size() == 1 && t.name.first() == u"DUAL") {
            t.isDual = true;
            src.columns.push_back({QStringLiteral("DUMMY"), FieldType::Text});
            src.known = true;
            return src;
        }
        if (const CatalogObject* obj = catalog_.find(t.name)) {
            t.sqliteName = obj->sqliteName;
            for (const CatalogColumn& c : obj->columns)
                src.columns.push_back({c.name.toUpper(), c.type});
            src.known = true;
        } else {
            // An object missing from the catalog is no error: it gets a name to run under, and
            // known stays false so that resolveName() can attribute names to it loosely.
            t.sqliteName = catalog_.sqliteName(t.name);
        }
        return src;
    }

    void query(Query& q, const Scope* parent)
    {
        // Reads the first branch, so a query must have at least one. The depth counter is the one
        // expr() uses, which makes sub-queries and expressions count towards the same nesting.
        NestingGuard guard(depth_, q.branches.front().pos);
        // Remembers the height of the WITH stack; the resize at the end drops this query's own
        // entries and leaves those of enclosing queries in sight.
        const std::size_t withsBefore = withs_.size();
        for (WithItem& w : q.with)
            withEntry(w, parent);
        for (std::size_t i = 0; i < q.branches.size(); ++i) {
            bool known = true;
            // Only a query with a single branch hands its ORDER BY over, since there it may name
            // columns of the sources. With several branches it is resolved further down, against
            // the result columns.
            auto cols = block(q.branches[i], parent, known, i == 0 && q.branches.size() == 1 ? &q.orderBy : nullptr);
            if (i == 0) {
                // The first branch gives a compound its column names; later branches can only add
                // types.
                q.columns = std::move(cols);
                q.columnsKnown = known;
            } else if (known && q.columnsKnown) {
                // Columns are paired by position, which means something only when both lists are
                // complete: a star over an unknown table would shift whatever follows it.
                for (std::size_t c = 0; c < q.columns.size() && c < cols.size(); ++c) {
                    if (clash(q.columns[c].type, cols[c].type))
                        fail(QStringLiteral("ORA-01790: expression must have same datatype as corresponding expression"),
                             q.branches[i].items.size() > c ? q.branches[i].items[c].pos : q.branches[i].pos);
                    // A branch whose first columns are typed fills in unknown types.
                    if (q.columns[c].type == FieldType::Unknown && cols[c].type != FieldType::Unknown) {
                        // Later branches are now held to this type: with NULL, a date and a number
                        // in three branches, the second makes the column a date and the third
                        // fails.
                        q.columns[c].type = cols[c].type;
                        // The type no longer depends on the bind, so the bind's name must not
                        // linger beside it.
                        q.columns[c].typeFromParam.clear();
                    }
                }
            }
        }
        if (q.branches.size() > 1) {
            // A compound's ORDER BY names its result columns.
            for (OrderItem& o : q.orderBy) {
                Scope scope;
                scope.parent = parent;
                Source out;
                out.columns = q.columns;
                // Marked known so that a name absent from the result columns is not bound to this
                // source by elimination.
                out.known = true;
                scope.sources.push_back(std::move(out));
                expr(*o.expr, scope);
            }
        }
        withs_.resize(withsBefore);
    }

    // A WITH entry is seen by the entries after it and by its query, never
    // by itself: Oracle would read that as a recursive WITH.
    void withEntry(WithItem& w, const Scope* parent)
    {
        // Pushed before its body is analysed, with defining set, so that tableSource() meets the
        // entry and can refuse a reference to itself.
        withs_.push_back({w.name, {}, true, true});
        query(*w.query, parent);
        // Taken only after query() returns: WITH entries nested in the body grow the vector and
        // could invalidate an earlier reference. query() cuts them off again, so back() is this
        // entry once more.
        WithName& def = withs_.back();
        def.defining = false;
        def.known = w.query->columnsKnown;
        def.columns = w.query->columns;
        if (!w.columns.isEmpty()) {
            if (def.known && int(def.columns.size()) != w.columns.size())
                fail(QStringLiteral("ORA-32038: number of WITH clause column names does not match number of elements in select list"),
                     w.pos);
            // Changes the size only when the body's columns are not fully known. WITH W(A, B) over
            // a star of an unknown table then ends up with two columns, named from the list.
            def.columns.resize(std::size_t(w.columns.size()));
            for (int i = 0; i < w.columns.size(); ++i)
                def.columns[std::size_t(i)].name = w.columns[i];
            // The list names every column, so the entry counts as known even if its body does not.
            def.known = true;
        }
    }

    std::vector<OutColumn> block(SelectCore& c, const Scope* parent, bool& known, std::vector<OrderItem>* orderBy)
    {
        Scope scope;
        scope.parent = parent;
        // All sources are gathered before any condition is resolved, because a condition may refer
        // to any of them. Their order must stay that of the FROM list, since bindColumn() stores
        // the index.
        for (TableRef& t : c.from)
            scope.sources.push_back(tableSource(t, parent));
        for (TableRef& t : c.from)
            if (t.on)
                expr(*t.on, scope);
        if (c.where) {
            expr(*c.where, scope);
            // Runs after the condition has been typed. The callback lets the rewrite resolve an
            // expression in this block's scope.
            rewriteDayAges(c.where, [&](Expr& e) { expr(e, scope); });
        }
        for (auto& g : c.groupBy)
            expr(*g, scope);
        if (c.having)
            expr(*c.having, scope);

        std::vector<OutColumn> out;
        for (SelectItem& item : c.items) {
            // An item without an expression is a star; with a qualifier it takes only the sources
            // of that alias.
            if (!item.expr) {
                bool matched = false;
                for (const Source& s : scope.sources) {
                    if (!item.starQualifier.isEmpty() && s.alias.compare(item.starQualifier, Qt::CaseInsensitive) != 0)
                        continue;
                    matched = true;
                    // One source with unknown columns makes the whole list unknown, since its
                    // number of columns is unknown too.
                    known = known && s.known;
                    out.insert(out.end(), s.columns.begin(), s.columns.end());
                }
                if (!matched)
                    fail(QStringLiteral("Unknown table %1 in %1.*").arg(item.starQualifier), item.pos);
                continue;
            }
            expr(*item.expr, scope);
            QString name = item.alias;
            if (name.isEmpty()) {
                if (item.expr->kind == ExprKind::Name && item.expr->ref == NameRef::Column)
                    name = item.expr->parts.last();
                else if (item.expr->kind == ExprKind::Name && item.expr->ref == NameRef::Sysdate)
                    name = QStringLiteral("SYSDATE");
                else if (item.expr->kind == ExprKind::Name && item.expr->ref == NameRef::User)
                    name = QStringLiteral("USER");
                else
                    name = oracleExpressionName(item.sourceText);
            }
            item.outName = name;
            // The bind's name travels along only while the type is unknown, so an enclosing query
            // sees either a type or the bind that will decide it.
            out.push_back({name, item.expr->type, item.expr->type == FieldType::Unknown ? item.expr->typeFromParam : QString()});
        }
        if (orderBy) {
            for (OrderItem& o : *orderBy) {
                // An ORDER BY name matches a result alias before a column.
                Expr& e = *o.expr;
                if (e.kind == ExprKind::Name && e.parts.size() == 1) {
                    bool isAlias = false;
                    for (const SelectItem& item : c.items)
                        isAlias = isAlias || (!item.alias.isEmpty() && item.alias.compare(e.parts[0], Qt::CaseInsensitive) == 0);
                    // Left unbound on purpose: in SELECT A AS B FROM T ORDER BY B, B means the
                    // result column even when T has a B of its own.
                    if (isAlias)
                        continue;
                }
                expr(e, scope);
            }
        }
        // Checked before rewriteOuterJoins() receives the block, so the test sees the ON
        // conditions as they stood before that step.
        for (const TableRef& t : c.from)
            if (t.on && hasOuterMark(*t.on))
                fail(QStringLiteral("The outer-join mark (+) cannot be used in an ON condition"), t.on->pos);
        rewriteOuterJoins(c);
        for (const SelectItem& item : c.items)
            if (item.expr && hasOuterMark(*item.expr))
                fail(QStringLiteral("The outer-join mark (+) is allowed only in the WHERE clause"), item.pos);
        return out;
    }

    // Oracle names an unaliased expression after its text, upper-cased and
    // without blanks.
    static QString oracleExpressionName(const QString& text)
    {
        QString out;
        bool quoted = false;
        for (QChar ch : text) {
            // A doubled quote inside a literal flips the state twice and so leaves it unchanged.
            // For example, sum( x ) || 'a b' becomes SUM(X)||'a b'.
            if (ch == u'\'')
                quoted = !quoted;
            if (!quoted && ch.isSpace())
                continue;
            out += quoted ? ch : ch.toUpper();
        }
        // The name is cut to 30 characters, Oracle's classic limit for identifiers.
        return out.left(30);
    }

    void resolveName(Expr& e, const Scope& scope)
    {
        const QStringList& p = e.parts;
        const QString& last = p.last();
        // Tested before any source, so a column called USER can be reached only through a
        // qualifier.
        if (p.size() == 1 && (last == u"SYSDATE" || last == u"USER")) {
            e.ref = last == u"SYSDATE" ? NameRef::Sysdate : NameRef::User;
            e.type = last == u"SYSDATE" ? FieldType::DateTime : FieldType::Text;
            return;
        }
        int depth = 0;
        // Goes from the innermost block outwards and stops at the first hit, so an inner column
        // hides an outer one. depth counts the links followed; 0 is the block itself.
        for (const Scope* s = &scope; s; s = s->parent, ++depth) {
            int unknownSource = -1, unknownCount = 0;
            for (int i = 0; i < int(s->sources.size()); ++i) {
                const Source& src = s->sources[i];
                bool qualifierMatches = true;
                // Two parts are compared with the alias; three need a table written with its
                // schema in the FROM list. Longer names match no source and end up as routines.
                if (p.size() == 2)
                    qualifierMatches = src.alias.compare(p[0], Qt::CaseInsensitive) == 0;
                else if (p.size() == 3)
                    qualifierMatches = src.tableName.size() == 2 && src.tableName[0].compare(p[0], Qt::CaseInsensitive) == 0
                        && src.tableName[1].compare(p[1], Qt::CaseInsensitive) == 0;
                else if (p.size() > 3)
                    qualifierMatches = false;
                if (!qualifierMatches)
                    continue;
                if (const OutColumn* c = findColumn(src, last)) {
                    bindColumn(e, i, depth, c->name, c->type);
                    return;
                }
                if (p.size() > 1) {
                    // The qualifier names this source: the column is its own
                    // even where the catalog does not know it.
                    if (last == u"ROWID") {
                        bindColumn(e, i, depth, QStringLiteral("rowid"), FieldType::Unknown);
                        e.ref = NameRef::Rowid;
                    } else {
                        bindColumn(e, i, depth, last, FieldType::Unknown);
                    }
                    return;
                }
                // Remembered in case no source lists the name; a later source that does list it
                // still wins.
                if (!src.known) {
                    unknownSource = i;
                    ++unknownCount;
                }
            }
            // With exactly one source of unknown columns the name can be put down to it. With two
            // or more the choice would be arbitrary, so the search moves outwards.
            if (p.size() == 1 && unknownCount == 1) {
                bindColumn(e, unknownSource, depth, last, FieldType::Unknown);
                return;
            }
        }
        if (p.size() == 1 && last == u"ROWID") {
            e.ref = NameRef::Rowid;
            return;
        }
        // Reached when no source in any scope carries the qualifier. A single name that was not
        // found is left without a ref.
        if (p.size() >= 2) {
            // SCHEMA.ROUTINE or SCHEMA.PACKAGE.ROUTINE called without parentheses.
            e.ref = NameRef::Routine;
            e.column = routineName(p);
        }
    }

    // Records where a column lives: source is an index into the sources of the scope found depth
    // links above the expression's own.
    static void bindColumn(Expr& e, int source, int depth, const QString& column, FieldType type)
    {
        e.ref = NameRef::Column;
        e.source = source;
        e.scopeDepth = depth;
        e.column = column;
        e.type = type;
    }

    // HR.PKG.GET becomes hr__pkg__get.
    static QString routineName(const QStringList& parts)
    {
        QStringList lower;
        for (const QString& s : parts)
            lower << s.toLower();
        return lower.join(QStringLiteral("__"));
    }

    // The type of the first typed argument among from, from + step and so on. The stride picks out
    // results that alternate with conditions, as in CASE and DECODE.
    FieldType firstKnown(const std::vector<ExprPtr>& args, std::size_t from, std::size_t step)
    {
        for (std::size_t i = from; i < args.size(); i += step)
            if (args[i]->kind != ExprKind::Null && args[i]->type != FieldType::Unknown)
                return args[i]->type;
        return FieldType::Unknown;
    }

    void call(Expr& e, const Scope& scope)
    {
        // Arguments come first, because the checks and result types below read the types set on
        // them.
        for (auto& a : e.args)
            expr(*a, scope);
        if (e.over) {
            for (auto& p : e.over->partitionBy)
                expr(*p, scope);
            for (auto& o : e.over->orderBy)
                expr(*o.expr, scope);
        }
        // A dotted name is taken as a stored routine without a look in the function table. Its
        // type stays unset and its arguments are not counted.
        if (e.parts.size() > 1) {
            e.ref = NameRef::Routine;
            e.column = routineName(e.parts);
            if (e.over || e.star || e.distinct)
                unsupported(QStringLiteral("analytic or aggregate call of %1").arg(e.parts.join(u'.')), e.pos);
            return;
        }
        const FunctionEntry* f = findFunction(e.parts.first());
        if (!f)
            unsupported(QStringLiteral("function %1").arg(e.parts.first()), e.pos);
        const int n = int(e.args.size());
        if (e.star && e.parts.first() != u"COUNT")
            fail(QStringLiteral("%1(*) is not valid").arg(e.parts.first()), e.pos);
        // COUNT(*) has no arguments to count, so a star skips the range check.
        if (!e.star && (n < f->minArgs || n > f->maxArgs))
            fail(QStringLiteral("Wrong number of arguments for %1").arg(e.parts.first()), e.pos);
        if (e.parts.first() == u"COUNT" && !e.star && n == 0)
            fail(QStringLiteral("COUNT needs an argument"), e.pos);
        if ((e.over || e.distinct) && !f->aggregate)
            unsupported(QStringLiteral("%1 %2").arg(e.parts.first(), e.over ? QStringLiteral("OVER") : QStringLiteral("DISTINCT")), e.pos);
        if (f->windowOnly && !e.over)
            fail(QStringLiteral("%1 needs an OVER clause").arg(e.parts.first()), e.pos);
        if (e.withinGroup && f->special != Special::Listagg)
            unsupported(QStringLiteral("%1 WITHIN GROUP").arg(e.parts.first()), e.pos);
        keywordCall(e, f->special, scope);
        // keywordCall() has already set the type from the CAST's declaration; the switch below
        // must not replace it.
        if (f->special == Special::Cast)
            return;
        switch (f->result) {
        case ResultType::Text: e.type = FieldType::Text; break;
        case ResultType::Float: e.type = FieldType::Float; break;
        case ResultType::DateTime: e.type = FieldType::DateTime; break;
        case ResultType::FirstArg:
            // COALESCE looks past untyped arguments: COALESCE(:p, 'x') is text. Other functions of
            // this kind take the first argument's type even when it is unknown.
            if (e.parts.first() == u"COALESCE") {
                e.type = firstKnown(e.args, 0, 1);
                if (e.type == FieldType::Unknown)
                    e.typeFromParam = paramOfResults(e.args, 0, 1);
                break;
            }
            e.type = n > 0 ? e.args[0]->type : FieldType::Unknown;
            if (e.type == FieldType::Unknown && n > 0)
                e.typeFromParam = e.args[0]->typeFromParam;
            break;
        case ResultType::Special:
            switch (f->special) {
            case Special::Decode: {
                // Results are args 2, 4, ... and the default (the last, when
                // the count is even).
                e.type = firstKnown(e.args, 2, 2);
                // The stride misses the default: with four arguments firstKnown() visits index 2
                // only, and the default sits at 3. With five the results are 2 and 4 and there is
                // no default.
                if (e.type == FieldType::Unknown && n % 2 == 0)
                    e.type = e.args.back()->type;
                if (e.type == FieldType::Unknown)
                    e.typeFromParam = paramOfResults(e.args, 2, 2, n % 2 == 0 ? e.args.back().get() : nullptr);
                break;
            }
            case Special::Nvl:
                e.type = firstKnown(e.args, 0, 1);
                if (e.type == FieldType::Unknown)
                    e.typeFromParam = paramOfResults(e.args, 0, 1);
                break;
            case Special::Nvl2:
                // Starts at 1 because the first argument is only tested for NULL and is never the
                // result.
                e.type = firstKnown(e.args, 1, 1);
                if (e.type == FieldType::Unknown)
                    e.typeFromParam = paramOfResults(e.args, 1, 1);
                break;
            case Special::Trunc:
            case Special::Round: {
                // TRUNC and ROUND serve dates and numbers alike: an argument
                // of unknown type (a bind) leaves the result unknown too.
                const FieldType a = e.args[0]->type;
                // Arguments that are neither dates nor unknown give Float.
                e.type = isDate(a) ? FieldType::DateTime : a == FieldType::Unknown ? FieldType::Unknown : FieldType::Float;
                if (e.type == FieldType::Unknown)
                    e.typeFromParam = e.args[0]->typeFromParam;
                break;
            }
            default: break;
            }
            break;
        }
    }

    void expr(Expr& e, const Scope& scope)
    {
        // Also guards queries reached from here, as query() counts on the same depth_.
        NestingGuard guard(depth_, e.pos);
        switch (e.kind) {
        case ExprKind::Number: e.type = FieldType::Float; return;
        case ExprKind::String: e.type = FieldType::Text; return;
        case ExprKind::Null: return;
        // A bind has no type of its own; its name is kept so that expressions built on it can say
        // which bind decides their type.
        case ExprKind::Param: e.typeFromParam = e.text; return;
        case ExprKind::Name: resolveName(e, scope); return;
        case ExprKind::Call: call(e, scope); return;
        case ExprKind::Subquery:
        case ExprKind::Exists:
        case ExprKind::InQuery:
            for (auto& a : e.args)
                expr(*a, scope);
            // Passing this scope as parent is what lets the sub-query refer to columns of the
            // enclosing blocks.
            query(*e.query, &scope);
            if (e.kind == ExprKind::Subquery) {
                // The count is checked only when the column list is complete; a star over an
                // unknown table may well be one column.
                if (e.query->columns.size() != 1 && e.query->columnsKnown)
                    fail(QStringLiteral("A scalar sub-query must return one column"), e.pos);
                e.type = e.query->columns.empty() ? FieldType::Unknown : e.query->columns.front().type;
            } else {
                // Conditions carry the numeric type throughout: EXISTS, IN, NOT and comparisons
                // all give Float.
                e.type = FieldType::Float;
            }
            return;
        case ExprKind::Case:
            if (e.operand)
                expr(*e.operand, scope);
            for (auto& a : e.args)
                expr(*a, scope);
            if (e.elseExpr)
                expr(*e.elseExpr, scope);
            // The arguments alternate between WHEN and THEN, so the results sit at 1, 3, 5 and so
            // on.
            e.type = firstKnown(e.args, 1, 2);
            if (e.type == FieldType::Unknown && e.elseExpr)
                e.type = e.elseExpr->type;
            if (e.type == FieldType::Unknown)
                e.typeFromParam = paramOfResults(e.args, 1, 2, e.elseExpr.get());
            // One step past the last pair stands for the ELSE: with two pairs args.size() is 4 and
            // i takes 1, 3 and 5, where 5 selects elseExpr. The first typed result sets the type
            // the others are held to.
            for (std::size_t i = 1; i <= e.args.size() + 1; i += 2) {
                const Expr* result = i < e.args.size() ? e.args[i].get() : i == e.args.size() + 1 ? e.elseExpr.get() : nullptr;
                if (result && clash(e.type, result->type))
                    fail(QStringLiteral("ORA-00932: inconsistent datatypes: expected %1 got %2")
                             .arg(oracleTypeName(familyOf(e.type)), oracleTypeName(familyOf(result->type))),
                         result->pos);
            }
            return;
        default:
            break;
        }
        for (auto& a : e.args)
            expr(*a, scope);
        if (e.kind == ExprKind::Unary) {
            e.type = e.text == u"NOT" ? FieldType::Float : e.args[0]->type;
            // A sign in front of a bind or another untyped operand makes the result a number.
            if (e.type == FieldType::Unknown && e.text != u"NOT")
                e.type = FieldType::Float;
        } else if (e.kind == ExprKind::Binary && (e.text == u"+" || e.text == u"-")) {
            const FieldType l = e.args[0]->type, r = e.args[1]->type;
            if (isDate(l) && isDate(r) && e.text == u"+")
                fail(QStringLiteral("ORA-00975: date + date not allowed"), e.pos);
            if (l == FieldType::Unknown && !isDate(r) && !e.args[0]->typeFromParam.isEmpty()) {
                // :d + 1 and :d - 1 are of the bind's type, date or number alike.
                e.type = FieldType::Unknown;
                e.typeFromParam = e.args[0]->typeFromParam;
                return;
            }
            // The mirrored case holds for + only: 1 + :d may be a date, while 1 - :d can only be a
            // number and falls through to Float.
            if (r == FieldType::Unknown && !isDate(l) && e.text == u"+" && !e.args[1]->typeFromParam.isEmpty()) {
                e.type = FieldType::Unknown;
                e.typeFromParam = e.args[1]->typeFromParam;
                return;
            }
            // A date less a date is a number of days. A date plus or minus a number stays a date,
            // and so does a number plus a date.
            if (isDate(l) && isDate(r))
                e.type = FieldType::Float;
            else if (isDate(l) && r == FieldType::Unknown && e.text == u"-")
                e.type = FieldType::Unknown; // a date less a date is days, less days a date
            else if (isDate(l) || (isDate(r) && e.text == u"+"))
                e.type = FieldType::DateTime;
            else
                e.type = FieldType::Float;
        } else if (e.kind == ExprKind::Binary && e.text == u"||") {
            e.type = FieldType::Text;
        } else {
            // What is left over, such as comparisons, logical operators and products, counts as a
            // number.
            e.type = FieldType::Float;
        }
    }

    // Types and conversions of the keyword calls CAST, EXTRACT and LISTAGG.
    void keywordCall(Expr& e, Special special, const Scope& scope)
    {
        const Family source = e.args.empty() ? Family::Unknown : familyOf(e.args[0]->type);
        switch (special) {
        // A second argument is accepted only when the call carries text.
        case Special::Trim:
            if (e.text.isEmpty() && e.args.size() > 1)
                fail(QStringLiteral("Wrong number of arguments for TRIM"), e.pos);
            return;
        case Special::Cast: {
            if (e.text.isEmpty())
                fail(QStringLiteral("CAST needs AS and a type"), e.pos);
            e.type = fieldTypeOfDeclaration(e.text);
            const Family target = familyOf(e.type);
            // Only a direct step between number and date is refused; text converts either way, and
            // a source of unknown type passes.
            if ((target == Family::Number && source == Family::Date) || (target == Family::Date && source == Family::Number))
                fail(QStringLiteral("ORA-00932: inconsistent datatypes: expected %1 got %2")
                         .arg(oracleTypeName(target), oracleTypeName(source)), e.pos);
            return;
        }
        case Special::Extract: {
            static const QStringList dateFields = {QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY")};
            static const QStringList timeFields = {QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND"),
                                                   QStringLiteral("TIMEZONE_HOUR"), QStringLiteral("TIMEZONE_MINUTE"),
                                                   QStringLiteral("TIMEZONE_REGION"), QStringLiteral("TIMEZONE_ABBR")};
            if (e.text.isEmpty())
                fail(QStringLiteral("EXTRACT needs a field and FROM"), e.pos);
            // Separates two errors: a word that is no field at all fails here, while HOUR passes
            // this test and fails the next one. Both lists are needed for that.
            if (!dateFields.contains(e.text) && !timeFields.contains(e.text))
                fail(QStringLiteral("ORA-00907: missing right parenthesis (EXTRACT field %1)").arg(e.text), e.pos);
            // A DATE holds no time zone and, to EXTRACT, no time of day either.
            if (timeFields.contains(e.text) || (source != Family::Unknown && source != Family::Date))
                fail(QStringLiteral("ORA-30076: invalid extract field for extract source"), e.pos);
            return;
        }
        case Special::Listagg:
            if (e.over || e.distinct)
                unsupported(QStringLiteral("LISTAGG with %1").arg(e.over ? QStringLiteral("OVER") : QStringLiteral("DISTINCT")), e.pos);
            if (!e.withinGroup)
                fail(QStringLiteral("ORA-02000: missing WITHIN keyword"), e.pos);
            // call() resolves the arguments and the OVER clause but not this ordering, so its
            // names are bound here.
            for (auto& o : e.withinGroup->orderBy)
                expr(*o.expr, scope);
            return;
        default:
            return;
        }
    }

    // The bind behind the first of the results of unknown type that
    // comes from one (NVL(:d, NULL), CASE ... THEN :d), for a result that
    // has no type of its own.
    static QString paramOfResults(const std::vector<ExprPtr>& args, std::size_t from, std::size_t step, const Expr* last = nullptr)
    {
        for (std::size_t i = from; i < args.size(); i += step)
            if (!args[i]->typeFromParam.isEmpty())
                return args[i]->typeFromParam;
        // last is the result the stride does not reach: DECODE's default or CASE's ELSE.
        return last ? last->typeFromParam : QString();
    }

    // A WITH entry in sight. defining is true while its own body is being analysed; the columns
    // are filled in once that is done.
    struct WithName {
        QString name;
        std::vector<OutColumn> columns;
        bool known = true;
        bool defining = false;
    };

    SchemaCatalog& catalog_;
    int depth_ = 0;
    std::vector<WithName> withs_; // the WITH entries in sight, innermost last
};

} // namespace

// Each statement gets a fresh Analyzer, so no WITH name or nesting depth carries over. The results
// are written into the statement itself.
void analyze(Statement& statement, SchemaCatalog& catalog)
{
    Analyzer(catalog).statement(statement);
}

} // namespace sql
