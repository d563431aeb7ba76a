// The statement half of the parser: INSERT, UPDATE, DELETE, anonymous
// blocks, SET ROLE and queries (WITH, set operations, SELECT blocks, joins,
// ORDER BY, FETCH FIRST, the WHERE ROWNUM limit).
#include "platform/sql/Parser.h"

#include "platform/sql/ExpressionParser.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace sql {

namespace {

// Parses one statement by recursive descent over the token list, with names, primaries and
// expressions coming from the base class. statement() hands the first token to oneStatement(),
// whose helpers each fill one Statement and leave the closing ';' to their caller. Queries run
// through query(), branch() and select(); query() overrides a base method and calls itself again
// for WITH items and FROM sub-queries. ROWNUM uses collect in rownums_ while expressions are read;
// select() takes out those that form a row limit, and statement() refuses the rest once everything
// is parsed. Errors leave by exception, so a half-built tree is never returned.
class Parser final : public ExpressionParser {
public:
    using ExpressionParser::ExpressionParser;

    StatementPtr statement()
    {
        StatementPtr s = oneStatement(false);
        // Only after the whole statement is read is it known which ROWNUMs were taken as limits:
        // each SELECT block removes its own from rownums_ once its WHERE is parsed.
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

    // ---- statements ----

    StatementPtr oneStatement(bool inBlock)
    {
        // t still means the statement's first token after next() has moved on, so t.pos below is
        // the statement's start.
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
        // Comes after the statement keywords, or SELECT and its like would be read as procedure
        // names. A bare name counts as a call without arguments; any other kind of primary is
        // refused.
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

    // Each inner statement needs its own ';', the last one too. BEGIN NULL; END; gives a body of
    // one, and the final ';' is left for statement(). BEGIN END gives an empty body.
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

    // SET ROLE name [IDENTIFIED BY password]. Nothing after IDENTIFIED is
    // ever quoted in an error. Without a password the database decides
    // whether the session may take the role (the embedded one never lets it).
    StatementPtr setRole()
    {
        auto s = std::make_unique<Statement>(Statement::Kind::SetRole, next().pos);
        next();
        if (!at(Tok::Name) && !at(Tok::QuotedName))
            fail(QStringLiteral("SET ROLE needs a role name"), peek().pos);
        s->role = next().text;
        if (atOp(u";") || at(Tok::End))
            return s;
        // Saved before acceptWord() can move on, so the error points at the word after the role
        // name even when IDENTIFIED was there and only BY is absent.
        const Pos after = peek().pos;
        if (!acceptWord(u"IDENTIFIED") || !acceptWord(u"BY"))
            fail(QStringLiteral("SET ROLE takes a single role, then IDENTIFIED BY and its password"), after);
        const Token& pw = peek();
        // A password of digits alone arrives as a number token, so that kind is taken too.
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

    // Collects every dotted part, so hr.emp gives two. No limit is set on the number of parts
    // here; a catalog lookup such as PgCatalog's finds names of one or two parts.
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

    // A reserved word is left unread, so the keyword after a table, such as SET or WHERE, still
    // reaches the caller. A quoted name is an alias whatever it spells.
    void optionalAlias(TableRef& t)
    {
        if ((at(Tok::Name) && !reservedWords().contains(peek().text)) || at(Tok::QuotedName))
            t.alias = next().text;
    }

    // columns stays empty when no column list is written. Afterwards either values or query is
    // filled, never both.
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
            // In SET e.sal = 1 this first holds e, then the part after the dot replaces it, so the
            // qualifier is dropped and only sal is kept.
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
        // The result is ignored on purpose: Oracle allows DELETE emp as well as DELETE FROM emp.
        acceptWord(u"FROM");
        tableName(s->table);
        optionalAlias(s->table);
        if (acceptWord(u"WHERE"))
            s->where = expr();
        return s;
    }

    // ---- queries ----

    QueryPtr query() override
    {
        // Kept for the nesting check at the end, which reports the start of the query rather than
        // the token where parsing stopped.
        const Pos guardPos = peek().pos;
        DepthGuard guard(*this);
        auto q = std::make_unique<Query>();
        if (acceptWord(u"WITH"))
            withList(*q);
        branch(*q);
        // setOps[i] stands between branches[i] and branches[i + 1], so there is one operator fewer
        // than branches. a UNION ALL b MINUS c gives three branches and the operators UNION ALL,
        // EXCEPT; the list is flat and holds no grouping.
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
        // ORDER BY and FETCH are read here and not in select(), because after a set operation they
        // apply to the combined rows and not to the last branch.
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
            // The digits are kept as text, so forms that would need evaluating are refused: 10.0
            // and 1e3 fail although both are whole numbers.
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
        // The parentheses are dropped and only the inner SELECT block moves into q. An inner ORDER
        // BY, row limit, WITH or second branch would be lost in that move, which is why each is
        // refused below. Doubled parentheses unwrap one level at a time.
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
        // UNIQUE is Oracle's older word for DISTINCT. ALL is the default, so it is read and leaves
        // no trace in the block.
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
            // The limit is taken while the WHERE is still this block's own tree. When ROWNUM <= 5
            // was the whole condition, c.where is null afterwards, as if no WHERE had been
            // written.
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
        // A plain * leaves expr null and starQualifier empty; t.* sets starQualifier and leaves
        // expr null as well. Readers of the item have to test for this before using expr.
        if (atOp(u"*")) {
            next();
            return item;
        }
        // Looks three tokens ahead because expr() would take the name and the dot and then meet
        // the star.
        if ((at(Tok::Name) || at(Tok::QuotedName)) && peek(1).isOp(u".") && peek(2).isOp(u"*")) {
            item.starQualifier = next().text;
            next();
            next();
            return item;
        }
        item.expr = expr();
        // Taken before the alias is read, so a + b total keeps just a + b, with the spacing as
        // typed.
        item.sourceText = text_.mid(start, toks_[pos_ - 1].endOffset - start);
        if (acceptWord(u"AS")) {
            if (!at(Tok::Name) && !at(Tok::QuotedName))
                unexpected();
        }
        // Without AS, a reserved word ends the item: the FROM after the last column must stay for
        // select() to find.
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
            // The comma expression makes JOIN compulsory after INNER: expectWord() throws if it is
            // absent, and otherwise the condition is true.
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
                // Whatever cannot continue the list ends it, and select() then decides whether
                // that token is a valid next clause.
                return;
            }
            TableRef t = fromItem(kind);
            // CROSS JOIN takes no condition, so its on stays null, as it does for comma items.
            // INNER and LEFT must have an ON.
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
        // A parenthesis in FROM always opens a sub-query; a parenthesised join fails in query(),
        // which wants a SELECT.
        if (accept(u"(")) {
            t.subquery = query();
            expect(u")");
        } else {
            tableName(t);
        }
        optionalAlias(t);
        return t;
    }


    // WITH name [(columns)] AS (query) [, ...]
    void withList(Query& q)
    {
        do {
            WithItem w;
            w.pos = peek().pos;
            // Checked before namePart(), which could otherwise take the word as the name of the
            // WITH item.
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
        // Only AND is split. Below an OR the limit would not hold for every row, so a ROWNUM there
        // stays in the tree and in rownums_.
        if (w->kind == ExprKind::Binary && w->text == u"AND") {
            takeRownumLimit(c, w->args[0]);
            takeRownumLimit(c, w->args[1]);
            // A term that was taken out is null, and the AND shrinks to the other one: ROWNUM <= 5
            // AND a = 1 becomes a = 1. The surviving child is released before the old AND node is
            // destroyed.
            if (!w->args[0] || !w->args[1])
                w = std::move(w->args[0] ? w->args[0] : w->args[1]);
            return;
        }
        // One limit per block. In ROWNUM <= 5 AND ROWNUM <= 3 the first is taken; the second stays
        // and is refused at the end.
        if (w->kind != ExprKind::Binary || !c.rownumLimit.isEmpty())
            return;
        auto isRownum = [](const Expr& x) { return x.kind == ExprKind::Name && x.parts.size() == 1 && x.parts[0] == u"ROWNUM"; };
        QString op = w->text;
        const Expr* rownum = w->args[0].get();
        const Expr* bound = w->args[1].get();
        // Turns the comparison round so that ROWNUM is on the left: 10 >= ROWNUM becomes ROWNUM <=
        // 10. An operator absent from the table gives an empty op, which matches no case further
        // down.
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
        // Up to 1e15 a double holds every whole number exactly, and the conversion to qint64 below
        // cannot overflow.
        if (!ok || n > 1e15)
            return;
        double rows;
        // ROWNUM <= 2.5 keeps floor(2.5) = 2 rows; ROWNUM < 2.5 keeps ceil(2.5) - 1 = 2, and
        // ROWNUM < 3 also 2. ROWNUM = 2 is not taken, since Oracle never gives a row for it.
        if (op == u"<=")
            rows = std::floor(n);
        else if (op == u"<")
            rows = std::ceil(n) - 1;
        else if (op == u"=" && n == 1)
            rows = 1;
        else
            return;
        // ROWNUM < 0 computes to -1, which is written as 0: a block without rows.
        c.rownumLimit = QString::number(qint64(std::max(rows, 0.0)));
        c.rownumPos = w->pos;
        // Must come before the reset: rownum points into the tree that w owns, and a pointer left
        // in rownums_ would be read by refuseStrayRownum() after the node is gone.
        std::erase(rownums_, rownum);
        w.reset();
    }

    // Only a SELECT's WHERE ever gives up its ROWNUMs, so one in a select list, an ON condition or
    // the WHERE of an UPDATE or DELETE ends here. The first one left is reported.
    void refuseStrayRownum() const
    {
        if (!rownums_.empty())
            unsupported(QStringLiteral("ROWNUM other than WHERE ROWNUM <= n"), rownums_.front()->pos);
    }
};

} // namespace

StatementPtr parseStatement(const QString& text)
{
    return Parser(text).statement();
}

} // namespace sql
