// The Oracle lexer.
#include "platform/sql/Lexer.h"

namespace sql {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c)
{
    if (c.unicode() < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#';
    return c.isLetterOrNumber();
}

// Upper case in one allocation, with a fast path for ASCII names.
QString upperName(QStringView name)
{
    QString out(name.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() >= 128)
            return name.toString().toUpper();
        d[i] = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    return out;
}

class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        out.reserve(std::size_t(s_.size() / 5 + 16)); // about one token per five characters
        for (;;) {
            skipSpaceAndComments();
            Token t;
            t.pos = pos();
            t.offset = i_;
            if (i_ >= s_.size()) {
                t.endOffset = i_;
                out.push_back(t);
                return out;
            }
            lexOne(t);
            t.endOffset = i_;
            out.push_back(std::move(t));
        }
    }

private:
    QChar at(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

    // q'[...]': the text between a delimiter and its closing twin followed
    // by a quote, taken as written; brackets close with their pair.
    void quoted(Token& t)
    {
        advance(); // q
        advance(); // '
        const QChar open = s_[i_];
        if (open.isSpace())
            fail(QStringLiteral("A quoted literal needs a delimiter"), t.pos);
        const QChar close = open == u'[' ? QChar(u']') : open == u'{' ? QChar(u'}') : open == u'(' ? QChar(u')')
                          : open == u'<' ? QChar(u'>') : open;
        advance();
        for (;;) {
            if (i_ >= s_.size())
                fail(QStringLiteral("Unterminated text literal"), t.pos);
            if (s_[i_] == close && at(i_ + 1) == u'\'') {
                advance();
                advance();
                break;
            }
            t.text += s_[i_];
            advance();
        }
        t.kind = Tok::String;
    }
    Pos pos() const { return {line_, int(i_ - lineStart_) + 1}; }

    void advance()
    {
        if (s_[i_] == u'\n') {
            ++line_;
            lineStart_ = i_ + 1;
        }
        ++i_;
    }

    void skipSpaceAndComments()
    {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                advance();
            } else if (c == u'-' && at(i_ + 1) == u'-') {
                while (i_ < s_.size() && s_[i_] != u'\n')
                    advance();
            } else if (c == u'/' && at(i_ + 1) == u'*') {
                const Pos start = pos();
                advance();
                advance();
                while (i_ < s_.size() && !(s_[i_] == u'*' && at(i_ + 1) == u'/'))
                    advance();
                if (i_ >= s_.size())
                    fail(QStringLiteral("Unterminated comment"), start);
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void lexOne(Token& t)
    {
        const QChar c = s_[i_];
        if ((c == u'q' || c == u'Q') && at(i_ + 1) == u'\'' && i_ + 2 < s_.size()) {
            quoted(t);
            return;
        }
        if (isNameStart(c)) {
            const qsizetype start = i_;
            while (i_ < s_.size() && isNameChar(s_[i_]))
                advance();
            t.kind = Tok::Name;
            t.text = upperName(QStringView(s_).mid(start, i_ - start));
            return;
        }
        if (c == u'"') {
            advance();
            while (i_ < s_.size()) {
                if (s_[i_] == u'"') {
                    if (at(i_ + 1) != u'"')
                        break;
                    advance();
                }
                t.text += s_[i_];
                advance();
            }
            if (i_ >= s_.size())
                fail(QStringLiteral("Unterminated quoted name"), t.pos);
            advance();
            if (t.text.isEmpty())
                fail(QStringLiteral("Empty quoted name"), t.pos);
            t.kind = Tok::QuotedName;
            return;
        }
        if (c == u'\'') {
            advance();
            for (;;) {
                if (i_ >= s_.size())
                    fail(QStringLiteral("Unterminated text literal"), t.pos);
                if (s_[i_] == u'\'') {
                    advance();
                    if (at(i_) != u'\'')
                        break;
                }
                t.text += s_[i_];
                advance();
            }
            t.kind = Tok::String;
            return;
        }
        if (c.isDigit() || (c == u'.' && at(i_ + 1).isDigit())) {
            const qsizetype start = i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                advance();
            if (at(i_) == u'.' && at(i_ + 1) != u'.') {
                advance();
                while (i_ < s_.size() && s_[i_].isDigit())
                    advance();
            }
            if ((at(i_) == u'e' || at(i_) == u'E')
                && (at(i_ + 1).isDigit() || ((at(i_ + 1) == u'+' || at(i_ + 1) == u'-') && at(i_ + 2).isDigit()))) {
                advance();
                advance();
                while (i_ < s_.size() && s_[i_].isDigit())
                    advance();
            }
            t.kind = Tok::Number;
            t.text = s_.mid(start, i_ - start);
            return;
        }
        if (c == u':') {
            advance();
            const qsizetype start = i_;
            while (i_ < s_.size() && isNameChar(s_[i_]))
                advance();
            if (i_ == start)
                fail(QStringLiteral("A colon must start a parameter name"), t.pos);
            t.kind = Tok::Param;
            t.text = upperName(QStringView(s_).mid(start, i_ - start));
            return;
        }
        if (c == u'(') {
            // (+) may hold blanks between its three characters.
            qsizetype k = i_ + 1;
            while (k < s_.size() && s_[k].isSpace() && s_[k] != u'\n')
                ++k;
            if (at(k) == u'+') {
                qsizetype m = k + 1;
                while (m < s_.size() && s_[m].isSpace() && s_[m] != u'\n')
                    ++m;
                if (at(m) == u')') {
                    while (i_ <= m)
                        advance();
                    t.kind = Tok::OuterMark;
                    t.text = QStringLiteral("(+)");
                    return;
                }
            }
        }
        // Operators share static strings: a statement holds thousands of them.
        static const QString twoChar[] = {QStringLiteral("||"), QStringLiteral("<>"), QStringLiteral("!="),
                                          QStringLiteral("^="), QStringLiteral("<="), QStringLiteral(">=")};
        for (const QString& op : twoChar) {
            if (c == op[0] && at(i_ + 1) == op[1]) {
                advance();
                advance();
                t.kind = Tok::Op;
                t.text = op;
                return;
            }
        }
        static const QString oneChar = QStringLiteral("(),;.+-*/=<>");
        static const QString oneCharOps[] = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","),
                                             QStringLiteral(";"), QStringLiteral("."), QStringLiteral("+"),
                                             QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                             QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        if (const qsizetype k = oneChar.indexOf(c); k >= 0) {
            advance();
            t.kind = Tok::Op;
            t.text = oneCharOps[k];
            return;
        }
        fail(QStringLiteral("Unexpected character"), t.pos);
    }

    const QString& s_;
    qsizetype i_ = 0;
    int line_ = 1;
    qsizetype lineStart_ = 0;
};

} // namespace

std::vector<Token> tokenize(const QString& text)
{
    return Lexer(text).run();
}

} // namespace sql
