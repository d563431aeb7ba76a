// The parser's token cursor and its expression half, below the statement
// half (Parser.cpp) that adds statements and queries. A sub-query inside an
// expression is parsed by the statement half through query().
#pragma once

#include "platform/sql/Ast.h"
#include "platform/sql/Lexer.h"
#include "platform/sql/Nesting.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace sql {

class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text);
    virtual ~ExpressionParser();
    ExpressionParser(const ExpressionParser&) = delete;
    ExpressionParser& operator=(const ExpressionParser&) = delete;

protected:
    // Counts the parser's own recursion; the loops that build chains
    // (a + b + c ...) recurse no deeper, so sealed() bounds what they build.
    struct DepthGuard : NestingGuard {
        explicit DepthGuard(ExpressionParser& p) : NestingGuard(p.depth_, p.peek().pos) {}
    };

    // A query, wherever an expression holds one (sub-queries, IN, EXISTS).
    virtual QueryPtr query() = 0;

    // Words that end an expression or a FROM item, so they are never aliases.
    static const QSet<QString>& reservedWords();
    // Words of constructs the adapter does not take: an error names them.
    static const QSet<QString>& unsupportedWords();

    // Records a finished node's height and refuses a tree grown too deep.
    ExprPtr sealed(ExprPtr e);
    static int queryHeight(const Query& q);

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
    [[noreturn]] void unexpected() const;
    void expect(QStringView op);
    void expectWord(QStringView w);
    // A name part: an unquoted name (upper case) or a quoted one (as written).
    QString namePart();

    ExprPtr make(ExprKind k, Pos p) { return std::make_unique<Expr>(k, p); }
    ExprPtr expr();
    ExprPtr primary();
    std::vector<OrderItem> orderList();

    const QString& text_;
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<const Expr*> rownums_; // ROWNUMs not (yet) taken as a block's limit

private:
    ExprPtr binary(const QString& op, ExprPtr l, ExprPtr r, Pos p);
    ExprPtr conjunction();
    ExprPtr negation();
    ExprPtr comparison();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr nameOrCall();
    std::unique_ptr<Window> window();
    ExprPtr caseExpr();
    bool keywordForm(Expr& e);
    bool lookingAtTrimFrom() const;
    void castType(Expr& e);
};

} // namespace sql
