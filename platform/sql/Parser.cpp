// The parser. Oracle's operator precedence, from loosest: OR, AND, NOT,
// comparisons (and LIKE, BETWEEN, IN, IS NULL), + - ||, * /, unary sign.
#include "platform/sql/Parser.h"

#include "platform/sql/Nesting.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace sql {

namespace {

// Words that end an expression or a FROM item, so they are never aliases.
const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("FETCH"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("MINUS"), QStringLiteral("INTERSECT"),
        QStringLiteral("CONNECT"), QStringLiteral("START"), QStringLiteral("AND"), QStringLiteral("OR"),
        QStringLiteral("NOT"), QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("INNER"), QStringLiteral("OUTER"),
        QStringLiteral("CROSS"), QStringLiteral("NATURAL"), QStringLiteral("SELECT"), QStringLiteral("AS"),
        QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("FOR"), QStringLiteral("MODEL"),
        QStringLiteral("PIVOT"), QStringLiteral("UNPIVOT"), QStringLiteral("FETCH"), QStringLiteral("OFFSET"),
        QStringLiteral("WITH"), QStringLiteral("RETURNING"), QStringLiteral("LOG"), QStringLiteral("USING"),
        QStringLiteral("PARTITION"), QStringLiteral("SAMPLE"), QStringLiteral("ESCAPE"), QStringLiteral("DESC"),
        QStringLiteral("ASC"), QStringLiteral("NULLS"), QStringLiteral("BY"), QStringLiteral("DISTINCT"),
    };
    return words;
}

class Parser {
public:
    explicit Parser(const QString& text) : text_(text), toks_(tokenize(text)) {}

    StatementPtr statement()
    {
        StatementPtr s = oneStatement(false);
        refuseStrayRownum();
        accept(u";");
        if (!at(Tok::End)) {
            // Text after a SET ROLE may be part of its password: never quote it.
            if (s->kind == Statement::Kind::SetRole)
                fail(QStringLiteral("SET ROLE takes a single role and password"), peek().pos);
            unexpected();
        }
        return s;
    }

private:
    // Counts the parser's own recursion; the loops that build chains
    // (a + b + c ...) recurse no deeper, so sealed() bounds what they build.
    struct DepthGuard : NestingGuard {
        explicit DepthGuard(Parser& p) : NestingGuard(p.depth_, p.peek().pos) {}
    };

    // Records a finished node's height, from its direct children's, and
    // refuses the statement once the tree grows too deep: a flat chain of
    // ten thousand terms is as deep for every later pass as ten thousand
    // parentheses.
    ExprPtr sealed(ExprPtr e)
    {
        int below = 0;
        for (const ExprPtr& a : e->args)
            below = std::max(below, a->height);
        if (e->operand)
            below = std::max(below, e->operand->height);
        if (e->elseExpr)
            below = std::max(below, e->elseExpr->height);
        if (e->withinGroup)
            for (const OrderItem& o : e->withinGroup->orderBy)
                below = std::max(below, o.expr->height);
        if (e->over) {
            for (const ExprPtr& p : e->over->partitionBy)
                below = std::max(below, p->height);
            for (const OrderItem& o : e->over->orderBy)
                below = std::max(below, o.expr->height);
        }
        if (e->query)
            below = std::max(below, queryHeight(*e->query));
        e->height = below + 1;
        checkNesting(e->height, e->pos);
        return e;
    }

    static int queryHeight(const Query& q)
    {
        int below = 0;
        auto take = [&](const ExprPtr& e) {
            if (e)
                below = std::max(below, e->height);
        };
        for (const SelectCore& c : q.branches) {
            for (const SelectItem& item : c.items)
                take(item.expr);
            for (const TableRef& t : c.from) {
                take(t.on);
                if (t.subquery)
                    below = std::max(below, queryHeight(*t.subquery));
            }
            take(c.where);
            for (const ExprPtr& g : c.groupBy)
                take(g);
            take(c.having);
        }
        for (const OrderItem& o : q.orderBy)
            take(o.expr);
        for (const WithItem& w : q.with)
            below = std::max(below, queryHeight(*w.query));
        return below + 1;
    }

    const Token& peek(int k = 0) const
    {
        const std::size_t i = std::min(pos_ + std::size_t(k), toks_.size() - 1);
        return toks_[i];
    }
    const Token& next() { const Token& t = toks_[pos_]; if (pos_ + 1 < toks_.size()) ++pos_; return t; }
    bool at(Tok k) const { return peek().kind == k; }
    bool atOp(QStringView op) const { return peek().isOp(op); }
    bool atWord(QStringView w) const { return peek().isWord(w); }
    bool accept(QStringView op) { if (atOp(op)) { next(); return true; } return false; }
    bool acceptWord(QStringView w) { if (atWord(w)) { next(); return true; } return false; }

    [[noreturn]] void unexpected() const
    {
        const Token& t = peek();
        if (t.kind == Tok::End)
            fail(QStringLiteral("Unexpected end of statement"), t.pos);
        if (t.kind == Tok::Name && unsupportedWords().contains(t.text))
            unsupported(t.text, t.pos);
        fail(QStringLiteral("Unexpected '%1'").arg(t.kind == Tok::String ? QStringLiteral("'") + t.text + u'\'' : t.text), t.pos);
    }

    static const QSet<QString>& unsupportedWords()
    {
        static const QSet<QString> words = {
            QStringLiteral("CONNECT"), QStringLiteral("START"), QStringLiteral("PRIOR"), QStringLiteral("MODEL"),
            QStringLiteral("PIVOT"), QStringLiteral("UNPIVOT"), QStringLiteral("FETCH"), QStringLiteral("OFFSET"),
            QStringLiteral("RETURNING"), QStringLiteral("FOR"), QStringLiteral("MERGE"),
            QStringLiteral("DECLARE"), QStringLiteral("IF"), QStringLiteral("LOOP"), QStringLiteral("WHILE"),
            QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("NATURAL"), QStringLiteral("USING"),
            QStringLiteral("SAMPLE"), QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
            QStringLiteral("GRANT"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("EXCEPTION"),
        };
        return words;
    }

    void expect(QStringView op)
    {
        if (!accept(op))
            unexpected();
    }
    void expectWord(QStringView w)
    {
        if (!acceptWord(w))
            unexpected();
    }

    // A name part: an unquoted name (upper case) or a quoted one (as written).
    QString namePart()
    {
        if (at(Tok::Name) || at(Tok::QuotedName))
            return next().text;
        unexpected();
    }

    // ---- statements ----

    StatementPtr oneStatement(bool inBlock)
    {
        const Token& t = peek();
        if (t.isWord(u"SELECT") || t.isWord(u"WITH") || t.isOp(u"(")) {
            auto s = std::make_unique<Statement>(Statement::Kind::Select, t.pos);
            s->query = query();
            return s;
        }
        if (t.isWord(u"INSERT"))
            return insert();
        if (t.isWord(u"UPDATE"))
            return update();
        if (t.isWord(u"DELETE"))
            return remove();
        if (t.isWord(u"BEGIN") && !inBlock)
            return block();
        if (t.isWord(u"SET") && peek(1).isWord(u"ROLE") && !inBlock)
            return setRole();
        if (t.isWord(u"NULL") && inBlock) {
            next();
            return std::make_unique<Statement>(Statement::Kind::Null, t.pos);
        }
        if (inBlock && (t.kind == Tok::Name || t.kind == Tok::QuotedName) && !unsupportedWords().contains(t.text)) {
            auto s = std::make_unique<Statement>(Statement::Kind::Call, t.pos);
            s->call = primary();
            if (s->call->kind != ExprKind::Name && s->call->kind != ExprKind::Call)
                unsupported(QStringLiteral("statement in a block"), t.pos);
            return s;
        }
        if (t.kind == Tok::Name)
            unsupported(QStringLiteral("%1 statement").arg(t.text), t.pos);
        unexpected();
    }

    StatementPtr block()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Block, next().pos);
        while (!atWord(u"END")) {
            if (at(Tok::End))
                unexpected();
            s->body.push_back(oneStatement(true));
            expect(u";");
        }
        next();
        return s;
    }

    // SET ROLE name IDENTIFIED BY password. Nothing after IDENTIFIED is ever
    // quoted in an error.
    StatementPtr setRole()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::SetRole, next().pos);
        next();
        if (!at(Tok::Name) && !at(Tok::QuotedName))
            fail(QStringLiteral("SET ROLE needs a role name"), peek().pos);
        s->role = next().text;
        const Pos after = peek().pos;
        if (!acceptWord(u"IDENTIFIED") || !acceptWord(u"BY"))
            unsupported(QStringLiteral("SET ROLE without IDENTIFIED BY"), after);
        const Token& pw = peek();
        if (pw.kind == Tok::Name || pw.kind == Tok::QuotedName || pw.kind == Tok::Number) {
            // Role passwords keep their case, so take the characters as typed.
            s->password = pw.kind == Tok::QuotedName ? pw.text : text_.mid(pw.offset, pw.endOffset - pw.offset);
            next();
        } else {
            fail(QStringLiteral("SET ROLE needs a password after IDENTIFIED BY"), pw.pos);
        }
        if (!atOp(u";") && !at(Tok::End))
            fail(QStringLiteral("SET ROLE takes a single role and password"), peek().pos);
        return s;
    }

    void tableName(TableRef& t)
    {
        t.pos = peek().pos;
        t.name << namePart();
        while (accept(u".")) {
            t.name << namePart();
        }
        if (atOp(u"@"))
            unsupported(QStringLiteral("database link"), peek().pos);
    }

    void optionalAlias(TableRef& t)
    {
        if ((at(Tok::Name) && !reservedWords().contains(peek().text)) || at(Tok::QuotedName))
            t.alias = next().text;
    }

    StatementPtr insert()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Insert, next().pos);
        expectWord(u"INTO");
        tableName(s->table);
        optionalAlias(s->table);
        if (accept(u"(")) {
            do {
                s->columns << namePart();
            } while (accept(u","));
            expect(u")");
        }
        if (acceptWord(u"VALUES")) {
            expect(u"(");
            do {
                s->values.push_back(expr());
            } while (accept(u","));
            expect(u")");
        } else if (atWord(u"SELECT") || atWord(u"WITH") || atOp(u"(")) {
            s->query = query();
        } else {
            unexpected();
        }
        return s;
    }

    StatementPtr update()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Update, next().pos);
        tableName(s->table);
        optionalAlias(s->table);
        expectWord(u"SET");
        do {
            Assignment a;
            a.pos = peek().pos;
            a.column = namePart();
            if (accept(u".")) // alias.column
                a.column = namePart();
            if (atOp(u"("))
                unsupported(QStringLiteral("multi-column SET"), peek().pos);
            expect(u"=");
            a.value = expr();
            s->sets.push_back(std::move(a));
        } while (accept(u","));
        if (acceptWord(u"WHERE"))
            s->where = expr();
        return s;
    }

    StatementPtr remove()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::Delete, next().pos);
        acceptWord(u"FROM");
        tableName(s->table);
        optionalAlias(s->table);
        if (acceptWord(u"WHERE"))
            s->where = expr();
        return s;
    }

    // ---- queries ----

    QueryPtr query()
    {
        const Pos guardPos = peek().pos;
        DepthGuard guard(*this);
        auto q = std::make_unique<Query>();
        if (acceptWord(u"WITH"))
            withList(*q);
        branch(*q);
        for (;;) {
            if (acceptWord(u"UNION")) {
                q->setOps << (acceptWord(u"ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
            } else if (acceptWord(u"MINUS")) {
                q->setOps << QStringLiteral("EXCEPT");
            } else if (acceptWord(u"INTERSECT")) {
                q->setOps << QStringLiteral("INTERSECT");
            } else {
                break;
            }
            branch(*q);
        }
        if (atWord(u"ORDER")) {
            next();
            expectWord(u"BY");
            q->orderBy = orderList();
        }
        if (atWord(u"FETCH")) {
            // FETCH FIRST|NEXT n ROW|ROWS ONLY, after the ORDER BY.
            next();
            if (!acceptWord(u"FIRST"))
                expectWord(u"NEXT");
            if (peek().kind != Tok::Number || peek().text.contains(u'.') || peek().text.contains(u'e', Qt::CaseInsensitive))
                unsupported(QStringLiteral("FETCH FIRST without a whole number of rows"), peek().pos);
            q->limit = peek().text;
            next();
            if (!acceptWord(u"ROWS"))
                expectWord(u"ROW");
            expectWord(u"ONLY");
        }
        if (atWord(u"FOR") || atWord(u"FETCH") || atWord(u"OFFSET"))
            unsupported(peek().text, peek().pos);
        checkNesting(queryHeight(*q), guardPos);
        return q;
    }

    // One branch of a set operation; a parenthesised query counts as one
    // only when it is a plain SELECT.
    void branch(Query& q)
    {
        if (atOp(u"(")) {
            const Pos p = next().pos;
            QueryPtr inner = query();
            expect(u")");
            if (inner->branches.size() != 1 || !inner->orderBy.empty() || !inner->limit.isEmpty())
                unsupported(QStringLiteral("nested set operation"), p);
            if (!inner->with.empty())
                unsupported(QStringLiteral("WITH inside a parenthesised branch"), p);
            q.branches.push_back(std::move(inner->branches.front()));
            return;
        }
        q.branches.push_back(select());
    }

    SelectCore select()
    {
        SelectCore c;
        c.pos = peek().pos;
        expectWord(u"SELECT");
        if (acceptWord(u"DISTINCT") || acceptWord(u"UNIQUE"))
            c.distinct = true;
        else
            acceptWord(u"ALL");
        do {
            c.items.push_back(selectItem());
        } while (accept(u","));
        if (acceptWord(u"INTO"))
            unsupported(QStringLiteral("SELECT INTO"), toks_[pos_ - 1].pos);
        expectWord(u"FROM");
        fromList(c);
        if (acceptWord(u"WHERE")) {
            c.where = expr();
            takeRownumLimit(c, c.where);
        }
        if (atWord(u"CONNECT") || atWord(u"START"))
            unsupported(QStringLiteral("hierarchical query (%1)").arg(peek().text), peek().pos);
        if (atWord(u"GROUP")) {
            next();
            expectWord(u"BY");
            do {
                c.groupBy.push_back(expr());
            } while (accept(u","));
        }
        if (acceptWord(u"HAVING"))
            c.having = expr();
        return c;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        item.pos = peek().pos;
        const int start = peek().offset;
        if (atOp(u"*")) {
            next();
            return item;
        }
        if ((at(Tok::Name) || at(Tok::QuotedName)) && peek(1).isOp(u".") && peek(2).isOp(u"*")) {
            item.starQualifier = next().text;
            next();
            next();
            return item;
        }
        item.expr = expr();
        item.sourceText = text_.mid(start, toks_[pos_ - 1].endOffset - start);
        if (acceptWord(u"AS")) {
            if (!at(Tok::Name) && !at(Tok::QuotedName))
                unexpected();
        }
        if (at(Tok::QuotedName)) {
            item.alias = next().text;
            item.aliasQuoted = true;
        } else if (at(Tok::Name) && !reservedWords().contains(peek().text)) {
            item.alias = next().text;
        } else if (toks_[pos_ - 1].isWord(u"AS")) {
            item.alias = next().text; // a reserved word is still an alias after AS
        }
        return item;
    }

    void fromList(SelectCore& c)
    {
        c.from.push_back(fromItem(JoinKind::Comma));
        for (;;) {
            if (accept(u",")) {
                c.from.push_back(fromItem(JoinKind::Comma));
                continue;
            }
            JoinKind kind;
            const Pos p = peek().pos;
            if (acceptWord(u"JOIN") || (acceptWord(u"INNER") && (expectWord(u"JOIN"), true))) {
                kind = JoinKind::Inner;
            } else if (acceptWord(u"LEFT")) {
                acceptWord(u"OUTER");
                expectWord(u"JOIN");
                kind = JoinKind::Left;
            } else if (acceptWord(u"CROSS")) {
                expectWord(u"JOIN");
                kind = JoinKind::Cross;
            } else if (atWord(u"RIGHT") || atWord(u"FULL") || atWord(u"NATURAL")) {
                unsupported(QStringLiteral("%1 JOIN").arg(peek().text), p);
            } else {
                return;
            }
            TableRef t = fromItem(kind);
            if (kind != JoinKind::Cross) {
                if (atWord(u"USING"))
                    unsupported(QStringLiteral("JOIN ... USING"), peek().pos);
                expectWord(u"ON");
                t.on = expr();
            }
            c.from.push_back(std::move(t));
        }
    }

    TableRef fromItem(JoinKind join)
    {
        TableRef t;
        t.join = join;
        t.pos = peek().pos;
        if (accept(u"(")) {
            t.subquery = query();
            expect(u")");
        } else {
            tableName(t);
        }
        optionalAlias(t);
        return t;
    }

    std::vector<OrderItem> orderList()
    {
        std::vector<OrderItem> out;
        do {
            OrderItem o;
            o.expr = expr();
            if (acceptWord(u"DESC"))
                o.descending = true;
            else
                acceptWord(u"ASC");
            if (acceptWord(u"NULLS")) {
                if (acceptWord(u"FIRST"))
                    o.nulls = OrderItem::Nulls::First;
                else if (acceptWord(u"LAST"))
                    o.nulls = OrderItem::Nulls::Last;
                else
                    unexpected();
            }
            out.push_back(std::move(o));
        } while (accept(u","));
        return out;
    }

    // WITH name [(columns)] AS (query) [, ...]
    void withList(Query& q)
    {
        do {
            WithItem w;
            w.pos = peek().pos;
            if (atWord(u"FUNCTION") || atWord(u"PROCEDURE"))
                unsupported(QStringLiteral("WITH %1").arg(peek().text), w.pos);
            w.name = namePart();
            if (accept(u"(")) {
                do {
                    w.columns << namePart();
                } while (accept(u","));
                expect(u")");
            }
            expectWord(u"AS");
            expect(u"(");
            w.query = query();
            expect(u")");
            if (atWord(u"SEARCH") || atWord(u"CYCLE"))
                unsupported(QStringLiteral("recursive WITH (%1)").arg(peek().text), peek().pos);
            q.with.push_back(std::move(w));
        } while (accept(u","));
    }

    // Oracle numbers the rows that pass the WHERE before it groups or sorts
    // them; the plain limits (ROWNUM <= n, ROWNUM < n, ROWNUM = 1, AND-ed
    // with the rest) say how many of them the block keeps, and come out of
    // the WHERE. Any other ROWNUM stays behind and is refused.
    void takeRownumLimit(SelectCore& c, ExprPtr& w)
    {
        if (rownums_.empty() || !w)
            return;
        if (w->kind == ExprKind::Binary && w->text == u"AND") {
            takeRownumLimit(c, w->args[0]);
            takeRownumLimit(c, w->args[1]);
            if (!w->args[0] || !w->args[1])
                w = std::move(w->args[0] ? w->args[0] : w->args[1]);
            return;
        }
        if (w->kind != ExprKind::Binary || !c.rownumLimit.isEmpty())
            return;
        auto isRownum = [](const Expr& x) { return x.kind == ExprKind::Name && x.parts.size() == 1 && x.parts[0] == u"ROWNUM"; };
        QString op = w->text;
        const Expr* rownum = w->args[0].get();
        const Expr* bound = w->args[1].get();
        if (!isRownum(*rownum)) {
            std::swap(rownum, bound);
            static const QHash<QString, QString> mirrored = {{QStringLiteral(">="), QStringLiteral("<=")},
                                                             {QStringLiteral(">"), QStringLiteral("<")},
                                                             {QStringLiteral("="), QStringLiteral("=")}};
            op = mirrored.value(op);
        }
        if (!isRownum(*rownum) || bound->kind != ExprKind::Number)
            return;
        bool ok = false;
        const double n = bound->text.toDouble(&ok);
        if (!ok || n > 1e15)
            return;
        double rows;
        if (op == u"<=")
            rows = std::floor(n);
        else if (op == u"<")
            rows = std::ceil(n) - 1;
        else if (op == u"=" && n == 1)
            rows = 1;
        else
            return;
        c.rownumLimit = QString::number(qint64(std::max(rows, 0.0)));
        c.rownumPos = w->pos;
        std::erase(rownums_, rownum);
        w.reset();
    }

    void refuseStrayRownum() const
    {
        if (!rownums_.empty())
            unsupported(QStringLiteral("ROWNUM other than WHERE ROWNUM <= n"), rownums_.front()->pos);
    }

    // The calls whose arguments are keywords: TRIM([LEADING|TRAILING|BOTH]
    // [c] FROM s), CAST(x AS type), EXTRACT(field FROM d). False for a plain
    // call of the same name (TRIM(s)).
    bool keywordForm(Expr& e)
    {
        const QString& name = e.parts.first();
        if (name == u"TRIM") {
            const bool side = atWord(u"LEADING") || atWord(u"TRAILING") || atWord(u"BOTH");
            if (side)
                e.text = next().text;
            else if (!lookingAtTrimFrom())
                return false;
            if (!side)
                e.text = QStringLiteral("BOTH");
            ExprPtr set;
            if (!atWord(u"FROM"))
                set = expr();
            expectWord(u"FROM");
            e.args.push_back(expr());
            if (set)
                e.args.push_back(std::move(set));
            expect(u")");
            return true;
        }
        if (name == u"EXTRACT") {
            e.text = namePart();
            expectWord(u"FROM");
            e.args.push_back(expr());
            expect(u")");
            return true;
        }
        if (name == u"CAST") {
            if (atWord(u"MULTISET"))
                unsupported(QStringLiteral("CAST(MULTISET ...)"), peek().pos);
            e.args.push_back(expr());
            expectWord(u"AS");
            castType(e);
            expect(u")");
            return true;
        }
        return false;
    }

    // TRIM(c FROM s): an expression at this level followed by FROM.
    bool lookingAtTrimFrom() const
    {
        int level = 0;
        for (std::size_t i = pos_; i < toks_.size(); ++i) {
            const Token& t = toks_[i];
            if (t.kind == Tok::End)
                return false;
            if (t.isOp(u"("))
                ++level;
            else if (t.isOp(u")") && --level < 0)
                return false;
            else if (level == 0 && (t.isOp(u",")))
                return false;
            else if (level == 0 && t.isWord(u"FROM"))
                return true;
        }
        return false;
    }

    // The target type of CAST: NUMBER[(p[, s])], INTEGER, VARCHAR2(n),
    // CHAR[(n)], DATE; the synonyms fold to these.
    void castType(Expr& e)
    {
        const Pos p = peek().pos;
        QString type = namePart();
        static const QHash<QString, QString> synonyms = {
            {QStringLiteral("INT"), QStringLiteral("INTEGER")}, {QStringLiteral("SMALLINT"), QStringLiteral("INTEGER")},
            {QStringLiteral("DECIMAL"), QStringLiteral("NUMBER")}, {QStringLiteral("NUMERIC"), QStringLiteral("NUMBER")},
            {QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR2")}, {QStringLiteral("CHARACTER"), QStringLiteral("CHAR")},
        };
        type = synonyms.value(type, type);
        static const QSet<QString> known = {QStringLiteral("NUMBER"), QStringLiteral("INTEGER"), QStringLiteral("VARCHAR2"),
                                            QStringLiteral("CHAR"), QStringLiteral("DATE")};
        if (!known.contains(type))
            unsupported(QStringLiteral("CAST to %1").arg(type), p);
        e.text = type;
        const bool sized = type == u"NUMBER" || type == u"VARCHAR2" || type == u"CHAR";
        if (sized && accept(u"(")) {
            auto size = [&] {
                if (peek().kind != Tok::Number || peek().text.contains(u'.') || peek().text.contains(u'e', Qt::CaseInsensitive))
                    unsupported(QStringLiteral("CAST size that is no whole number"), peek().pos);
                auto n = make(ExprKind::Number, peek().pos);
                n->text = next().text;
                return n;
            };
            if (type == u"NUMBER" && atOp(u"-"))
                unsupported(QStringLiteral("CAST precision that is no whole number"), peek().pos);
            e.args.push_back(size());
            if (type == u"NUMBER" && accept(u",")) {
                const bool negative = accept(u"-");
                e.args.push_back(size());
                if (negative)
                    e.args.back()->text.prepend(u'-');
            }
            if (type != u"NUMBER" && !acceptWord(u"CHAR"))
                acceptWord(u"BYTE");
            expect(u")");
        } else if (type == u"VARCHAR2") {
            fail(QStringLiteral("ORA-00906: missing left parenthesis"), peek().pos);
        }
    }

    // ---- expressions ----

    ExprPtr make(ExprKind k, Pos p) { return std::make_unique<Expr>(k, p); }

    ExprPtr binary(const QString& op, ExprPtr l, ExprPtr r, Pos p)
    {
        auto e = make(ExprKind::Binary, p);
        e->text = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return sealed(std::move(e));
    }

    ExprPtr expr()
    {
        DepthGuard guard(*this);
        ExprPtr l = conjunction();
        while (atWord(u"OR")) {
            const Pos p = next().pos;
            l = binary(QStringLiteral("OR"), std::move(l), conjunction(), p);
        }
        return l;
    }

    ExprPtr conjunction()
    {
        ExprPtr l = negation();
        while (atWord(u"AND")) {
            const Pos p = next().pos;
            l = binary(QStringLiteral("AND"), std::move(l), negation(), p);
        }
        return l;
    }

    ExprPtr negation()
    {
        if (atWord(u"NOT")) {
            DepthGuard guard(*this);
            auto e = make(ExprKind::Unary, next().pos);
            e->text = QStringLiteral("NOT");
            e->args.push_back(negation());
            return sealed(std::move(e));
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        ExprPtr l = additive();
        const Token& t = peek();
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("^="),
                                        QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        if (t.kind == Tok::Op && ops.contains(t.text)) {
            next();
            QString op = t.text;
            if (op == u"!=" || op == u"^=")
                op = QStringLiteral("<>");
            if (atWord(u"ANY") || atWord(u"SOME") || atWord(u"ALL"))
                unsupported(QStringLiteral("comparison with %1").arg(peek().text), peek().pos);
            return binary(op, std::move(l), additive(), t.pos);
        }
        if (atWord(u"IS")) {
            auto e = make(ExprKind::IsNull, next().pos);
            e->negated = acceptWord(u"NOT");
            expectWord(u"NULL");
            e->args.push_back(std::move(l));
            return sealed(std::move(e));
        }
        bool negated = false;
        if (atWord(u"NOT") && (peek(1).isWord(u"LIKE") || peek(1).isWord(u"IN") || peek(1).isWord(u"BETWEEN"))) {
            next();
            negated = true;
        }
        if (atWord(u"LIKE")) {
            auto e = make(ExprKind::Like, next().pos);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            if (acceptWord(u"ESCAPE"))
                e->args.push_back(additive());
            return sealed(std::move(e));
        }
        if (atWord(u"BETWEEN")) {
            auto e = make(ExprKind::Between, next().pos);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            expectWord(u"AND");
            e->args.push_back(additive());
            return sealed(std::move(e));
        }
        if (atWord(u"IN")) {
            const Pos p = next().pos;
            expect(u"(");
            if (atWord(u"SELECT") || atWord(u"WITH")) {
                auto e = make(ExprKind::InQuery, p);
                e->negated = negated;
                e->args.push_back(std::move(l));
                e->query = query();
                expect(u")");
                return sealed(std::move(e));
            }
            auto e = make(ExprKind::InList, p);
            e->negated = negated;
            e->args.push_back(std::move(l));
            do {
                e->args.push_back(expr());
            } while (accept(u","));
            expect(u")");
            return sealed(std::move(e));
        }
        return l;
    }

    ExprPtr additive()
    {
        ExprPtr l = multiplicative();
        for (;;) {
            const Token& t = peek();
            if (!(t.isOp(u"+") || t.isOp(u"-") || t.isOp(u"||")))
                return l;
            next();
            l = binary(t.text, std::move(l), multiplicative(), t.pos);
        }
    }

    ExprPtr multiplicative()
    {
        ExprPtr l = unary();
        for (;;) {
            const Token& t = peek();
            if (!(t.isOp(u"*") || t.isOp(u"/")))
                return l;
            next();
            l = binary(t.text, std::move(l), unary(), t.pos);
        }
    }

    ExprPtr unary()
    {
        if (atOp(u"-") || atOp(u"+")) {
            DepthGuard guard(*this);
            const Token& t = next();
            auto e = make(ExprKind::Unary, t.pos);
            e->text = t.text;
            e->args.push_back(unary());
            return sealed(std::move(e));
        }
        return primary();
    }

    ExprPtr primary()
    {
        DepthGuard guard(*this);
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Number: {
            auto e = make(ExprKind::Number, t.pos);
            e->text = next().text;
            return e;
        }
        case Tok::String: {
            // '' is NULL in Oracle.
            auto e = make(t.text.isEmpty() ? ExprKind::Null : ExprKind::String, t.pos);
            e->text = next().text;
            return e;
        }
        case Tok::Param: {
            auto e = make(ExprKind::Param, t.pos);
            e->text = next().text;
            return e;
        }
        case Tok::Op:
            if (t.isOp(u"(")) {
                next();
                if (atWord(u"SELECT") || atWord(u"WITH")) {
                    auto e = make(ExprKind::Subquery, t.pos);
                    e->query = query();
                    expect(u")");
                    return sealed(std::move(e));
                }
                ExprPtr inner = expr();
                if (atOp(u","))
                    unsupported(QStringLiteral("expression list"), peek().pos);
                expect(u")");
                return inner;
            }
            unexpected();
        case Tok::OuterMark:
            fail(QStringLiteral("The outer-join mark (+) must follow a column"), t.pos);
        case Tok::Name:
            if (t.text == u"NULL") {
                next();
                return make(ExprKind::Null, t.pos);
            }
            if (t.text == u"CASE")
                return caseExpr();
            if (t.text == u"EXISTS" && peek(1).isOp(u"(")) {
                auto e = make(ExprKind::Exists, next().pos);
                expect(u"(");
                e->query = query();
                expect(u")");
                return sealed(std::move(e));
            }
            if (t.text == u"ROWNUM") {
                auto e = make(ExprKind::Name, next().pos);
                e->parts << t.text;
                rownums_.push_back(e.get());
                return e;
            }
            if (t.text == u"PRIOR" || t.text == u"LEVEL" || t.text == u"CURSOR")
                unsupported(t.text, t.pos);
            if (reservedWords().contains(t.text) || unsupportedWords().contains(t.text))
                unexpected();
            return nameOrCall();
        case Tok::QuotedName:
            return nameOrCall();
        case Tok::End:
            unexpected();
        }
        unexpected();
    }

    ExprPtr nameOrCall()
    {
        const Pos p = peek().pos;
        QStringList parts;
        parts << namePart();
        while (atOp(u".") && !peek(1).isOp(u"*")) {
            next();
            parts << namePart();
        }
        if (atOp(u"(")) {
            next();
            auto e = make(ExprKind::Call, p);
            e->parts = parts;
            if (parts.size() == 1 && toks_[pos_ - 2].kind == Tok::Name && keywordForm(*e))
                return sealed(std::move(e));
            if (accept(u"*")) {
                e->star = true;
            } else if (!atOp(u")")) {
                if (acceptWord(u"DISTINCT"))
                    e->distinct = true;
                else
                    acceptWord(u"ALL");
                do {
                    e->args.push_back(expr());
                    if (atWord(u"FROM") || atWord(u"USING") || atWord(u"AS"))
                        unsupported(QStringLiteral("%1 inside %2()").arg(peek().text, parts.join(u'.')), peek().pos);
                } while (accept(u","));
            }
            expect(u")");
            if (parts.size() == 1 && parts.first() == u"LISTAGG" && acceptWord(u"WITHIN")) {
                expectWord(u"GROUP");
                expect(u"(");
                expectWord(u"ORDER");
                expectWord(u"BY");
                e->withinGroup = std::make_unique<Window>();
                e->withinGroup->orderBy = orderList();
                expect(u")");
            }
            if (atWord(u"KEEP") || atWord(u"WITHIN"))
                unsupported(peek().text, peek().pos);
            if (acceptWord(u"OVER"))
                e->over = window();
            return sealed(std::move(e));
        }
        auto e = make(ExprKind::Name, p);
        e->parts = parts;
        if (at(Tok::OuterMark)) {
            next();
            e->outerMark = true;
        }
        return e;
    }

    std::unique_ptr<Window> window()
    {
        auto w = std::make_unique<Window>();
        expect(u"(");
        if (acceptWord(u"PARTITION")) {
            expectWord(u"BY");
            do {
                w->partitionBy.push_back(expr());
            } while (accept(u","));
        }
        if (acceptWord(u"ORDER")) {
            expectWord(u"BY");
            w->orderBy = orderList();
        }
        if (atWord(u"ROWS") || atWord(u"RANGE"))
            unsupported(QStringLiteral("window frame %1").arg(peek().text), peek().pos);
        expect(u")");
        return w;
    }

    ExprPtr caseExpr()
    {
        auto e = make(ExprKind::Case, next().pos);
        if (!atWord(u"WHEN"))
            e->operand = expr();
        if (!atWord(u"WHEN"))
            unexpected();
        while (acceptWord(u"WHEN")) {
            e->args.push_back(expr());
            expectWord(u"THEN");
            e->args.push_back(expr());
        }
        if (acceptWord(u"ELSE"))
            e->elseExpr = expr();
        expectWord(u"END");
        return sealed(std::move(e));
    }

    const QString& text_;
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<const Expr*> rownums_; // ROWNUMs not (yet) taken as a block's limit
};

} // namespace

StatementPtr parseStatement(const QString& text)
{
    return Parser(text).statement();
}

} // namespace sql
