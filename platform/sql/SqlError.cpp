// Error helpers of the adapter.
#include "platform/sql/SqlError.h"

#include "platform/db/DbError.h"

namespace sql {

void fail(const QString& what, Pos pos)
{
    // The value of SQLITE_ERROR.
    constexpr int kSqliteError = 1;
    throw db::DbError(kSqliteError, QStringLiteral("%1 (line %2, column %3)").arg(what).arg(pos.line).arg(pos.column));
}

void unsupported(const QString& construct, Pos pos)
{
    // fail() does not return, so neither does this function, as its declaration promises to
    // callers.
    fail(QStringLiteral("Unsupported construct: %1").arg(construct), pos);
}

} // namespace sql
