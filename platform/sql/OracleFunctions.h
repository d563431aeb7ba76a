// The adapter's own SQLite functions (ora_*) that keep Oracle's meaning of
// the built-ins the translated statements call.
#pragma once

struct sqlite3;

namespace sql {

// Registers every ora_* function on the connection; returns false (and
// leaves the connection's error message) when SQLite refuses one.
bool registerOracleFunctions(sqlite3* connection);

} // namespace sql
