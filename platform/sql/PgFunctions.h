// The Oracle built-ins on PostgreSQL, as data: the server function each one
// calls (PostgreSQL's own, orafce's in schema oracle, or the adapter's
// est03.ora_*), and what each argument must be converted to.
#pragma once

#include <QStringView>

namespace sql {

struct PgFunction {
    const char16_t* oracle;
    const char16_t* pg;   // the function called; empty for those the generator writes itself
    // One letter per argument, the last repeated: t text, n number,
    // i whole number, d date, a as it is.
    const char16_t* args;
    bool emptyIsNull;     // the result passes nullif(…, ''): Oracle has no empty text
};

// The entry for an upper-case Oracle name, or null for one PostgreSQL
// cannot give Oracle's meaning of.
const PgFunction* findPgFunction(QStringView oracleName);

} // namespace sql
