// What the adapter's functions read of the session that runs them: its NLS
// conventions and the database's clock. The host database supplies both
// through the SQL function host_session_source(), which hands over a
// SessionSource as an SQLite pointer value; a connection without one keeps
// the adapter's own conventions and reads the machine's clock.
//
// Nothing here registers a function with a destructor: the adapter may live
// in a module that is unloaded before the host closes its connection.
#pragma once

#include "platform/sql/OracleFormats.h"

#include <functional>
#include <memory>

struct sqlite3;

namespace sql {

struct SessionSource {
    std::function<Nls()> nls;
    std::function<double()> clock; // the database's SYSDATE, as a day number
};

// The pointer type host_session_source() tags its result with.
inline constexpr const char* kSessionSourceType = "est03.session_source";

// The conventions and clock of the session of a connection.
Nls sessionNls(sqlite3* db);
double sessionToday(sqlite3* db);

// Makes the connection's conversions follow the given session.
void setSessionSource(sqlite3* db, std::shared_ptr<const SessionSource> source);
// Forgets what was known of a connection (its handle may be a new one).
void forgetSession(sqlite3* db);
// Asks the connection for its host session (host_session_source()) and
// follows it when there is one; true when the connection has a session.
bool findHostSession(sqlite3* db);
// Registers the function findHostSession uses; part of the ora_* set.
bool registerSessionProbe(sqlite3* db);

// Conventions of a connection that has no session: "." as the decimal
// character and the module's short date format.
Nls detachedNls();

} // namespace sql
