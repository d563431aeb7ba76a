// Server errors as DbError. The message keeps the server's own text behind
// the "ORA-nnnnn: " prefix the host database would give for that SQLSTATE,
// and the code is that number (0 when the SQLSTATE has none). A message
// that already starts with "ORA-" (raised by our own server routines) is
// kept as it is.
#pragma once

#include "platform/db/DbError.h"

struct pg_conn;
struct pg_result;

namespace db {

// The host database's error number for a SQLSTATE; 0 when there is none.
int oracleErrorForSqlState(const QByteArray& sqlState);

// The error of a failed command: from its result, or from the connection
// when there is none (a lost connection, say).
DbError pgError(pg_conn* connection, const pg_result* result, const QString& statement);

// Throws the command's error, after clearing its result, when the result's
// status is not `expected` (a libpq ExecStatusType); else the result stays
// the caller's to read and clear.
void requireStatus(pg_conn* connection, pg_result* result, int expected, const QString& statement);

// A DbError with the prefix for that error number.
DbError oracleError(int oracleCode, const QString& message, const QString& statement = {});

} // namespace db
