// The server routines and session facts on the server: the orafce
// extension, est03's session functions, the adapter's est03.ora_* functions, the host's routines in PL/pgSQL
// (embedded sql/*.sql) and est03.open_session(), whose private value-list
// table copies the shared one's columns.
#pragma once

#include "hostdb/postgres/PgSchema.h"

namespace hostdb::pg {

class Connection;

void installServerRoutines(Connection& conn, const QList<TableDef>& tables);

} // namespace hostdb::pg
