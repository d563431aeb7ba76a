// How the adapter reports a statement it cannot take: a DbError whose
// message names the construct and where it stands in the source text.
#pragma once

#include <QString>

namespace sql {

struct Pos {
    int line = 1;
    int column = 1;
};

// Throws db::DbError(SQLITE_ERROR) with "<what> (line L, column C)".
[[noreturn]] void fail(const QString& what, Pos pos);
// Throws for a construct the adapter does not translate.
[[noreturn]] void unsupported(const QString& construct, Pos pos);

} // namespace sql
