// Oracle lexical rules: unquoted names fold to upper case, quoted names keep
// theirs, '' inside a text literal, /* */ and -- comments, numbers, bind
// parameters, the outer-join mark (+) and ||.
#pragma once

#include "platform/sql/SqlError.h"

#include <QString>
#include <vector>

namespace sql {

enum class Tok {
    Name,        // unquoted name, upper-cased
    QuotedName,  // "Name" as written
    String,      // text literal, quotes removed and '' undone
    Number,
    Param,       // :NAME, text holds NAME
    OuterMark,   // (+)
    Op,          // punctuation and operators, text holds it
    End,
};

struct Token {
    Tok kind = Tok::End;
    QString text;
    Pos pos;
    int offset = 0; // where the token starts in the source
    int endOffset = 0;

    bool is(Tok k, QStringView t) const { return kind == k && text == t; }
    bool isOp(QStringView t) const { return is(Tok::Op, t); }
    bool isWord(QStringView t) const { return is(Tok::Name, t); }
};

// Splits a statement into tokens; throws DbError on a lexical error. The
// messages never quote the source text, so a secret in it cannot leak.
std::vector<Token> tokenize(const QString& text);

} // namespace sql
