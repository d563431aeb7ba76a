// The server routines and session facts of the host database, registered as
// SQLite functions on a connection. Every opener of the database calls
// installRoutines once per connection, before running statements.
#pragma once

#include "hostdb/Nls.h"

#include <QString>

struct sqlite3;

namespace hostdb {

// Registers host_sysdate(), host_user(), host_set_role(role, password),
// host_nls_parameter(name), host_to_number(text), host_to_date(text) and the
// host's routines under their embedded names (schema__package__routine).
// Calling it again on the same connection keeps the session as it is.
void installRoutines(sqlite3* db);

// Makes the connection's session user (what USER returns) this name; an
// empty name returns to the installation's user.
void setSessionUser(sqlite3* db, const QString& user);

// The connection's session conventions (NLS_DATE_FORMAT,
// NLS_NUMERIC_CHARACTERS), for tools that print values the way the session
// shows them.
Nls sessionConventions(sqlite3* db);

} // namespace hostdb
