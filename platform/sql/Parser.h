// Recursive-descent parser of the Oracle statements the module runs:
// queries, INSERT, UPDATE, DELETE, anonymous blocks and SET ROLE.
#pragma once

#include "platform/sql/Ast.h"
#include "platform/sql/Lexer.h"

namespace sql {

// Parses one statement (a trailing ';' is allowed); throws DbError naming
// the construct, line and column of what it cannot take.
StatementPtr parseStatement(const QString& text);

} // namespace sql
