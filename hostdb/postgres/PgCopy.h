// Moving a table's rows from the SQLite file to the server with COPY FROM
// STDIN in text format: day numbers become timestamps in whole seconds, an
// empty text becomes NULL (the host database keeps no empty texts), blobs
// become bytea.
#pragma once

#include "hostdb/postgres/PgSchema.h"

#include <QByteArray>

struct pg_conn;
struct sqlite3;

namespace hostdb::pg {

// A day number (days since 1899-12-30, the fraction the time of day) as
// "YYYY-MM-DD HH:MM:SS", rounded to the nearest second.
QByteArray timestampText(double day);

// Copies every row of the table, which must have been created in the
// running transaction; returns the number of rows.
qint64 copyTable(sqlite3* source, pg_conn* target, const TableDef& table);

} // namespace hostdb::pg
