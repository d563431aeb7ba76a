// The expression half of the parser: Oracle's operator precedence, from
// loosest: OR, AND, NOT, comparisons (and LIKE, BETWEEN, IN, IS NULL),
// + - ||, * /, unary sign; calls, the keyword calls (TRIM ... FROM, CAST,
// EXTRACT, LISTAGG ... WITHIN GROUP), CASE and the scalar sub-query.
#include "platform/sql/ExpressionParser.h"

#include <QHash>
#include <algorithm>

namespace sql {

// The whole text is split into tokens up front, so looking ahead, as lookingAtTrimFrom() does, is
// a walk over toks_ that leaves pos_ alone.
ExpressionParser::ExpressionParser(const QString& text) : text_(text), toks_(tokenize(text)) {}

ExpressionParser::~ExpressionParser() = default;

// Words that end an expression or a FROM item, so they are never aliases.
const QSet<QString>& ExpressionParser::reservedWords()
{
    // primary() checks this set for unquoted names alone, so "ORDER" in double quotes is still
    // usable as a column. A new entry here also stops that word from starting an expression.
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

// Records a finished node's height, from its direct children's, and
// refuses the statement once the tree grows too deep: a flat chain of
// ten thousand terms is as deep for every later pass as ten thousand
// parentheses.
ExprPtr ExpressionParser::sealed(ExprPtr e)
{
    // Direct children are enough because their own heights were set when they were finished. The
    // left-leaning chain a + b + c + d grows by one per operator without deepening the parser's
    // recursion, so DepthGuard does not notice it and the height check has to.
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
    // A sub-query counts with its full height, so nesting cannot escape the limit by alternating
    // expressions and queries.
    if (e->query)
        below = std::max(below, queryHeight(*e->query));
    e->height = below + 1;
    checkNesting(e->height, e->pos);
    return e;
}

// One more than the tallest expression or nested query in q. Sub-queries inside expressions are
// already part of those expressions' heights, so the recursion follows just FROM sub-queries and
// WITH items. Clauses left out of the statement are null and are passed over by take().
int ExpressionParser::queryHeight(const Query& q)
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

// Does not return: namePart() and primary() end on this call without a value. An unquoted word
// from unsupportedWords() is reported as unsupported instead of unexpected, and a string is shown
// with its quotes back on.
void ExpressionParser::unexpected() const
{
    const Token& t = peek();
    if (t.kind == Tok::End)
        fail(QStringLiteral("Unexpected end of statement"), t.pos);
    if (t.kind == Tok::Name && unsupportedWords().contains(t.text))
        unsupported(t.text, t.pos);
    fail(QStringLiteral("Unexpected '%1'").arg(t.kind == Tok::String ? QStringLiteral("'") + t.text + u'\'' : t.text), t.pos);
}

const QSet<QString>& ExpressionParser::unsupportedWords()
{
    // Being listed here changes the message, not the grammar: unexpected() names the word as
    // unsupported, and primary() uses the set to refuse it as a column or function name.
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

void ExpressionParser::expect(QStringView op)
{
    if (!accept(op))
        unexpected();
}
void ExpressionParser::expectWord(QStringView w)
{
    if (!acceptWord(w))
        unexpected();
}

// A name part: an unquoted name (upper case) or a quoted one (as written).
QString ExpressionParser::namePart()
{
    // Reserved words pass too, as the test is on the token's kind alone. A caller that must refuse
    // them checks before calling, as primary() does; after a dot they are accepted.
    if (at(Tok::Name) || at(Tok::QuotedName))
        return next().text;
    unexpected();
}

std::vector<OrderItem> ExpressionParser::orderList()
{
    std::vector<OrderItem> out;
    // The list needs at least one term, since expr() fails on an empty one. ASC is read and
    // dropped because it is the default; without NULLS, o.nulls keeps its initial value, so the
    // default placement is left to later passes.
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

// The calls whose arguments are keywords: TRIM([LEADING|TRAILING|BOTH]
// [c] FROM s), CAST(x AS type), EXTRACT(field FROM d). False for a plain
// call of the same name (TRIM(s)).
bool ExpressionParser::keywordForm(Expr& e)
{
    // Called with the opening parenthesis already consumed. A false result must come before a
    // token is taken, because nameOrCall() then parses the same arguments as a plain call; a true
    // result means the closing parenthesis is consumed as well.
    const QString& name = e.parts.first();
    if (name == u"TRIM") {
        const bool side = atWord(u"LEADING") || atWord(u"TRAILING") || atWord(u"BOTH");
        if (side)
            e.text = next().text;
        else if (!lookingAtTrimFrom())
            return false;
        if (!side)
            e.text = QStringLiteral("BOTH");
        // The set stays null in TRIM(LEADING FROM s). The text to trim goes to args[0] and the set
        // to args[1], the reverse of the written order: TRIM('x' FROM s) gives s, then 'x', with
        // BOTH as the side.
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
bool ExpressionParser::lookingAtTrimFrom() const
{
    // level counts the parentheses opened since pos_, so a FROM inside them does not count: in
    // TRIM((SELECT a FROM t)) it is seen at level 1, and the call's own closing parenthesis then
    // takes level to -1 and ends the search. A comma at level 0 means an ordinary argument list.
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
void ExpressionParser::castType(Expr& e)
{
    // The position is kept before the name is read, so that an unsupported type is reported where
    // it starts.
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
    // Sizes are appended to args behind the cast value: CAST(x AS NUMBER(10, -2)) holds x, 10 and
    // -2, and a missing scale just leaves args shorter. INTEGER and DATE take no size, so a
    // parenthesis after them fails in keywordForm().
    if (sized && accept(u"(")) {
        auto size = [&] {
            // Literals such as 10.0 and 1e3 are refused even though their values are whole,
            // because the digits are kept as text and not evaluated.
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
            // The minus is put into the number's text and not into a Unary node, so the scale
            // stays a single Number argument. A negative precision was turned down above.
            const bool negative = accept(u"-");
            e.args.push_back(size());
            if (negative)
                e.args.back()->text.prepend(u'-');
        }
        // The length unit, as in VARCHAR2(10 BYTE), is accepted and dropped, so later passes
        // cannot tell the two units apart.
        if (type != u"NUMBER" && !acceptWord(u"CHAR"))
            acceptWord(u"BYTE");
        expect(u")");
    } else if (type == u"VARCHAR2") {
        fail(QStringLiteral("ORA-00906: missing left parenthesis"), peek().pos);
    }
}

// p is the operator's position, not the left operand's, so errors about the node point at the
// operator.
ExprPtr ExpressionParser::binary(const QString& op, ExprPtr l, ExprPtr r, Pos p)
{
    auto e = make(ExprKind::Binary, p);
    e->text = op;
    e->args.push_back(std::move(l));
    e->args.push_back(std::move(r));
    return sealed(std::move(e));
}

ExprPtr ExpressionParser::expr()
{
    // Parentheses, call arguments and CASE parts come back through here, so the guard bounds the
    // recursion before the stack runs out. The loop below groups to the left: a OR b OR c becomes
    // (a OR b) OR c.
    DepthGuard guard(*this);
    ExprPtr l = conjunction();
    while (atWord(u"OR")) {
        const Pos p = next().pos;
        l = binary(QStringLiteral("OR"), std::move(l), conjunction(), p);
    }
    return l;
}

ExprPtr ExpressionParser::conjunction()
{
    ExprPtr l = negation();
    // The AND of a BETWEEN does not arrive here, as comparison() has consumed it: a BETWEEN 1 AND
    // 2 AND b gives one Between and one AND.
    while (atWord(u"AND")) {
        const Pos p = next().pos;
        l = binary(QStringLiteral("AND"), std::move(l), negation(), p);
    }
    return l;
}

ExprPtr ExpressionParser::negation()
{
    if (atWord(u"NOT")) {
        // A run of NOTs recurses here without passing through expr(), so it needs a guard of its
        // own. The operand reaches down to a whole comparison: NOT a = b negates a = b, not a.
        DepthGuard guard(*this);
        auto e = make(ExprKind::Unary, next().pos);
        e->text = QStringLiteral("NOT");
        e->args.push_back(negation());
        return sealed(std::move(e));
    }
    return comparison();
}

// Reads one additive operand and at most one comparison after it. In a = b = c the second operator
// is left unread, and the caller fails on it unless it expects one there.
ExprPtr ExpressionParser::comparison()
{
    ExprPtr l = additive();
    const Token& t = peek();
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("^="),
                                    QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    if (t.kind == Tok::Op && ops.contains(t.text)) {
        next();
        // The three spellings of "not equal" fold into one, so later passes have just <> to
        // handle.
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
    // NOT is taken only when the next word shows it belongs to LIKE, IN or BETWEEN; otherwise it
    // stays unread for the caller to judge.
    if (atWord(u"NOT") && (peek(1).isWord(u"LIKE") || peek(1).isWord(u"IN") || peek(1).isWord(u"BETWEEN"))) {
        next();
        negated = true;
    }
    if (atWord(u"LIKE")) {
        auto e = make(ExprKind::Like, next().pos);
        e->negated = negated;
        // args holds the value, the pattern and, when written, the escape character, so the size
        // of args tells whether ESCAPE was given.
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
        // The bounds are read as additive expressions. Reading them with expr() would swallow the
        // AND between them as a logical operator.
        e->args.push_back(additive());
        expectWord(u"AND");
        e->args.push_back(additive());
        return sealed(std::move(e));
    }
    if (atWord(u"IN")) {
        const Pos p = next().pos;
        expect(u"(");
        // Just a SELECT or WITH directly after the parenthesis makes an InQuery. With a second
        // pair, IN ((SELECT ...)), the sub-query is read as a scalar element of an InList.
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
        // args[0] is the tested value and the candidates follow it, so a list of three gives four
        // args. An empty list fails in expr().
        e->args.push_back(std::move(l));
        do {
            e->args.push_back(expr());
        } while (accept(u","));
        expect(u")");
        return sealed(std::move(e));
    }
    return l;
}

// Concatenation shares its level with plus and minus and groups to the left: 'a' || 1 + 2 is read
// as ('a' || 1) + 2.
ExprPtr ExpressionParser::additive()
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

// The operands are unary(), so a sign binds tighter than the operator: -a * b is (-a) * b.
ExprPtr ExpressionParser::multiplicative()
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

ExprPtr ExpressionParser::unary()
{
    if (atOp(u"-") || atOp(u"+")) {
        // A run of signs such as - - - a recurses without reaching expr(), so it is guarded here
        // too. A sign becomes a Unary node and is not folded into a number behind it.
        DepthGuard guard(*this);
        const Token& t = next();
        auto e = make(ExprKind::Unary, t.pos);
        e->text = t.text;
        e->args.push_back(unary());
        return sealed(std::move(e));
    }
    return primary();
}

// Reads one operand: a literal, a parameter, a parenthesized expression or sub-query, CASE,
// EXISTS, a name or a call. Plain leaves are returned without sealed(), having no children to
// measure. The word tests apply to unquoted names, so a quoted "CASE" or "NULL" goes straight to
// nameOrCall().
ExprPtr ExpressionParser::primary()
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
            // Parentheses leave no node behind; the grouping lives in the shape of the tree. Code
            // that prints the tree must add parentheses again wherever precedence needs them: (a +
            // b) * c is a * node with a + node as its left child.
            ExprPtr inner = expr();
            if (atOp(u","))
                unsupported(QStringLiteral("expression list"), peek().pos);
            expect(u")");
            return inner;
        }
        unexpected();
    case Tok::OuterMark:
        // A mark that follows a column is consumed by nameOrCall(), so one seen here has no column
        // before it.
        fail(QStringLiteral("The outer-join mark (+) must follow a column"), t.pos);
    case Tok::Name:
        if (t.text == u"NULL") {
            next();
            return make(ExprKind::Null, t.pos);
        }
        if (t.text == u"CASE")
            return caseExpr();
        // Without a parenthesis behind it, EXISTS falls through and is read as an ordinary name.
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
            // A non-owning pointer to a node that the tree owns. Moving the ExprPtr keeps the
            // address valid, but destroying or replacing the node leaves a dangling entry in
            // rownums_.
            rownums_.push_back(e.get());
            return e;
        }
        if (t.text == u"PRIOR" || t.text == u"LEVEL" || t.text == u"CURSOR")
            unsupported(t.text, t.pos);
        // Must come after the words handled above: CASE and its like start an expression, while
        // the words in these sets cannot.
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

ExprPtr ExpressionParser::nameOrCall()
{
    const Pos p = peek().pos;
    QStringList parts;
    parts << namePart();
    // Stops in front of .* so that in t.* the star is left for the caller; otherwise namePart()
    // would fail on it.
    while (atOp(u".") && !peek(1).isOp(u"*")) {
        next();
        parts << namePart();
    }
    if (atOp(u"(")) {
        next();
        auto e = make(ExprKind::Call, p);
        e->parts = parts;
        // The parenthesis was just consumed, so pos_ - 2 is the name itself. A quoted "TRIM" or a
        // qualified x.TRIM is therefore parsed as a plain call, without the keyword syntax.
        if (parts.size() == 1 && toks_[pos_ - 2].kind == Tok::Name && keywordForm(*e))
            return sealed(std::move(e));
        if (accept(u"*")) {
            e->star = true;
        } else if (!atOp(u")")) {
            // ALL is the default and is dropped, so COUNT(ALL x) and COUNT(x) give the same node.
            if (acceptWord(u"DISTINCT"))
                e->distinct = true;
            else
                acceptWord(u"ALL");
            do {
                e->args.push_back(expr());
                // A keyword behind an argument means call syntax that is not handled here.
                // SUBSTRING(s FROM 2) is reported as FROM inside SUBSTRING() and not as a missing
                // parenthesis.
                if (atWord(u"FROM") || atWord(u"USING") || atWord(u"AS"))
                    unsupported(QStringLiteral("%1 inside %2()").arg(peek().text, parts.join(u'.')), peek().pos);
            } while (accept(u","));
        }
        expect(u")");
        // Has to come before the test for WITHIN below, which refuses the word after other calls,
        // and before OVER, which may follow the group: LISTAGG(...) WITHIN GROUP (...) OVER (...).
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
    // The mark is looked for after a plain name alone; behind a call it stays unread.
    if (at(Tok::OuterMark)) {
        next();
        e->outerMark = true;
    }
    return e;
}

std::unique_ptr<Window> ExpressionParser::window()
{
    auto w = std::make_unique<Window>();
    expect(u"(");
    // Both clauses are optional, so OVER () gives a Window with two empty lists; e->over being
    // non-null is what marks the call as a window function.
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
    // Refused and not skipped, since a frame changes which rows the function sees and so its
    // result.
    if (atWord(u"ROWS") || atWord(u"RANGE"))
        unsupported(QStringLiteral("window frame %1").arg(peek().text), peek().pos);
    expect(u")");
    return w;
}

ExprPtr ExpressionParser::caseExpr()
{
    // CASE x WHEN ... sets operand, CASE WHEN ... leaves it null. args holds the branches in
    // pairs, condition then result: two branches give four args, with conditions at 0 and 2.
    // elseExpr stays null without ELSE, where SQL yields NULL.
    auto e = make(ExprKind::Case, next().pos);
    if (!atWord(u"WHEN"))
        e->operand = expr();
    // The loop below would accept a CASE without a single WHEN, so that is refused here.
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

} // namespace sql
