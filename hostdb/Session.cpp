// Session registry and the statement-scoped server clock.
//
// The clock must give one value per statement execution, also when a
// statement calls it once per row for a million rows. Flagging the function
// deterministic and counting on SQLite to factor constants out would hold
// only where the code generator factors (not in every trigger, subquery or
// default); instead a statement trace hook marks the clock stale whenever a
// top-level statement starts, and the function reads the machine clock once
// after that. Trigger subprograms report themselves as "-- TRIGGER name"
// under the statement that fired them and keep its clock; statements the
// stand-in runs inside a call keep it too.
#include "hostdb/Session.h"
#include "hostdb/RoutineCall.h"
#include "hostdb/Settings.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/Value.h"
#include "platform/sql/OracleSession.h"

#include <QDateTime>
#include <cstring>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace hostdb {

namespace {

std::mutex registryMutex;
std::unordered_map<sqlite3*, Session*>& registry()
{
    static std::unordered_map<sqlite3*, Session*> sessions;
    return sessions;
}

int traceStatement(unsigned type, void* context, void* p, void* x)
{
    auto* session = static_cast<Session*>(context);
    if (type == SQLITE_TRACE_CLOSE) {
        // Before SQLite looks for unfinalized statements: the kept ones
        // must not hold the connection open.
        session->statements.close();
        return 0;
    }
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const char* text = static_cast<const char*>(x);
    if (session->statementObserver)
        session->statementObserver(stmt);
    if (session->innerDepth > 0)
        return 0;
    if (stmt == session->clockOwner && text && std::strncmp(text, "-- TRIGGER ", 11) == 0)
        return 0;
    session->clockOwner = stmt;
    session->clockStale = true;
    ++session->statementSerial;
    return 0;
}

// The session dies with its connection: SQLite calls this when it drops the
// function that carries the session (on close, or on a new registration).
void destroySession(Session* session)
{
    {
        std::lock_guard lock(registryMutex);
        auto it = registry().find(session->db);
        if (it != registry().end() && it->second == session)
            registry().erase(it);
    }
    delete session;
}

void sessionAnchor(RoutineCall& c) { c.setNull(); }

void sessionSource(RoutineCall& c) { c.setPointer(&c.session().source, sql::kSessionSourceType); }

} // namespace

Session* sessionOf(sqlite3* db)
{
    std::lock_guard lock(registryMutex);
    auto it = registry().find(db);
    return it == registry().end() ? nullptr : it->second;
}

Session& attachSession(sqlite3* db)
{
    if (Session* existing = sessionOf(db))
        return *existing;
    auto owned = std::make_unique<Session>(db);
    {
        std::lock_guard lock(registryMutex);
        registry()[db] = owned.get();
    }
    Session* session = owned.release();
    // A function of its own owns the session, so that closing the
    // connection frees it; a failed registration has freed it already.
    registerRoutine(*session, "host_session_anchor", 0, sessionAnchor, false, destroySession);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, traceStatement, session);
    // The adapter's conversions on this connection follow this session.
    session->source.nls = [session] { return sessionNls(*session); };
    session->source.clock = [session] { return serverClock(*session); };
    registerRoutine(*session, "host_session_source", 0, sessionSource);
    return *session;
}

std::optional<QString> sessionSetting(Session& session, const char* name)
{
    return withInnerStatements(session, [&]() -> std::optional<QString> {
        Statement q = session.statements.statement(QStringLiteral("SELECT value FROM host_setting WHERE name = ?"));
        q.bind(1, QString::fromLatin1(name));
        if (!q.step() || q.isNull(0))
            return std::nullopt;
        return q.text(0);
    });
}

void loadInstallationNls(Session& session)
{
    try {
        if (const auto numeric = sessionSetting(session, setting::NlsNumericCharacters))
            session.nls.numericCharacters = *numeric;
        if (const auto format = sessionSetting(session, setting::NlsDateFormat))
            session.nls.dateFormat = *format;
        session.nlsLoaded = true;
    } catch (const std::exception&) {
        // A database still without its settings table: the defaults, for now.
    }
}

Nls& sessionNls(Session& session)
{
    if (!session.nlsLoaded)
        loadInstallationNls(session);
    return session.nls;
}

void refreshCaches(Session& s)
{
    if (s.cacheCheckedIn == s.statementSerial && s.statementSerial != 0)
        return;
    const qint64 dataVersion = withInnerStatements(s, [&] {
        Statement version = s.statements.statement(QStringLiteral("PRAGMA data_version"));
        return version.step() ? version.integer(0) : -1;
    });
    const qint64 changes = sqlite3_total_changes64(s.db);
    if (dataVersion != s.cacheDataVersion || changes != s.cacheChanges) {
        s.masks.clear();
        s.installationUser.reset();
        s.cacheDataVersion = dataVersion;
        s.cacheChanges = changes;
    }
    s.cacheCheckedIn = s.statementSerial;
}

double serverClock(Session& session)
{
    if (session.clockStale) {
        double offsetSeconds = 0;
        if (const auto offset = sessionSetting(session, setting::ClockOffsetSeconds))
            offsetSeconds = offset->toDouble();
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second())); // whole seconds, as SYSDATE
        session.clockValue = db::dayNumberFromDateTime(now) + offsetSeconds / 86400.0;
        session.clockStale = false;
    }
    return session.clockValue;
}

} // namespace hostdb
