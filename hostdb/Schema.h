// Building the host objects in an empty database file: tables and the stock
// view first, then, after any bulk load, indexes, the triggers that convert
// text put into NUMBER and DATE columns, and the column-type catalogue.
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace hostdb {

void createSchema(sqlite3* db);
void finishSchema(sqlite3* db);

// The tables that get text-conversion triggers (every host table).
QStringList convertedTables(sqlite3* db);

// Gives the connection its own copy of each session-private table (the
// value lists, VORNA.CLAUSULA_IN): a temporary table of the same name and
// columns, with its conversion triggers, which shadows the shared one for
// this connection alone, as a session-private table would on the host's
// server. Does nothing before the schema exists, or a second time.
void createSessionTables(sqlite3* db);

} // namespace hostdb
