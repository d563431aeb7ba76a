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

} // namespace hostdb
