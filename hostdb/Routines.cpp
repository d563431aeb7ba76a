// installRoutines: the one entry every opener of the database calls. A
// second call on the same connection changes nothing.
#include "hostdb/Routines.h"
#include "hostdb/Schema.h"
#include "hostdb/Session.h"

namespace hostdb {

void installSessionRoutines(Session& s);
void installHostRoutines(Session& s);

void installRoutines(sqlite3* db)
{
    if (sessionOf(db))
        return;
    Session& session = attachSession(db);
    installSessionRoutines(session);
    installHostRoutines(session);
    createSessionTables(db);
}

} // namespace hostdb
