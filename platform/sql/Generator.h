// Prints an analyzed statement as SQLite text: one SQLite statement per
// Oracle statement, several for an anonymous block.
#pragma once

#include "platform/sql/Ast.h"

#include <QStringList>

namespace sql {

QStringList generate(const Statement& statement);

// A SET ROLE's role and password go to host_set_role as these parameters,
// never as literals: a statement's text shows in traces and plans.
inline constexpr const char* kRoleParameter = "ORA_SET_ROLE";
inline constexpr const char* kRolePasswordParameter = "ORA_SET_ROLE_PASSWORD";

} // namespace sql
