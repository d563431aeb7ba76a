// Per-connection state of the stand-in: what an Oracle session keeps in
// package variables and session settings (current company, NLS, enabled
// role, user) and the server clock fixed for the running statement.
#pragma once

#include "hostdb/Nls.h"
#include "hostdb/StatementCache.h"

#include "platform/sql/OracleSession.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {

struct Session {
    explicit Session(sqlite3* connection) : db(connection), statements(connection) {}

    sqlite3* db;
    // The statements the routines run, prepared once per connection; the
    // trace hook finalizes them when the connection closes.
    StatementCache statements;
    std::optional<double> company;   // unset: the installation's default
    bool companyLoaded = false;
    QString user;                    // empty: the installation's user
    QString role;                    // enabled by host_set_role
    Nls nls;                         // read through sessionNls()
    bool nlsLoaded = false;

    // Server clock: refreshed when a top-level statement starts running, so
    // that every call within one statement execution sees one value.
    bool clockStale = true;
    double clockValue = 0;
    sqlite3_stmt* clockOwner = nullptr;
    // Above 0 while the stand-in runs statements of its own inside a call;
    // those must not move the clock of the statement that made the call.
    int innerDepth = 0;

    // What the adapter's conversions read of this session.
    sql::SessionSource source;

    // Counts top-level statement executions (see the trace hook).
    quint64 statementSerial = 0;
    // Told of every statement the connection starts, inner ones too. The
    // session owns the connection's trace hook: whoever wants to watch
    // statements (a benchmark, a test) sets this instead of a hook of its own.
    std::function<void(sqlite3_stmt*)> statementObserver;

    // What routines called once per row read from tables, kept while the
    // database is unchanged (see refreshCaches).
    QHash<qint64, std::optional<QString>> masks;   // traceability mask by company
    std::optional<QString> installationUser;
    qint64 cacheDataVersion = -1;
    qint64 cacheChanges = -1;
    quint64 cacheCheckedIn = 0;
};

// The session of a connection on which installRoutines ran, or null.
Session* sessionOf(sqlite3* db);

// Creates the session of a connection (once) and hooks its clock refresh
// and its close (sqlite3_trace_v2: a trace hook set on the connection after
// this one replaces it, and the connection then stays open after close).
Session& attachSession(sqlite3* db);

// An installation setting (host_setting) read with the session's kept
// statement, as a statement run inside a call.
std::optional<QString> sessionSetting(Session& session, const char* name);

// The session's NLS conventions: the installation's until the session sets
// them again (SET_NLS_PARAMETERS); the host database's defaults where the
// installation has none.
Nls& sessionNls(Session& session);
void loadInstallationNls(Session& session);

// Drops the cached table reads when this connection (total changes) or
// another one (data_version) has changed the database since they were
// taken. Checked once per statement execution: within one, nothing changes
// under the statement's snapshot, and the routines run once per row.
void refreshCaches(Session& session);

// The current server clock of the session, as a day number.
double serverClock(Session& session);

// Runs f with innerDepth raised, so statements it starts don't move the clock.
template <typename F>
auto withInnerStatements(Session& s, F&& f)
{
    struct Guard {
        Session& s;
        explicit Guard(Session& session) : s(session) { ++s.innerDepth; }
        ~Guard() { --s.innerDepth; }
    } guard(s);
    return f();
}

} // namespace hostdb
