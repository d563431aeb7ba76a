// The sessions the adapter's functions follow, by connection. The module
// and the host program may each hold a copy of this code, so a session is
// found through SQLite (host_session_source()) rather than shared memory.
#include "platform/sql/OracleSession.h"
#include "platform/sql/FunctionSupport.h"

#include "platform/db/Value.h"

#include <QDateTime>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace sql {

namespace {

std::mutex registryMutex;

std::unordered_map<sqlite3*, std::shared_ptr<const SessionSource>>& registry()
{
    static std::unordered_map<sqlite3*, std::shared_ptr<const SessionSource>> all;
    return all;
}

std::shared_ptr<const SessionSource> sourceOf(sqlite3* db)
{
    std::lock_guard lock(registryMutex);
    auto it = registry().find(db);
    return it == registry().end() ? nullptr : it->second;
}

// ora_session_probe(host_session_source()): takes the session the host
// hands over. It lives as long as the connection, so it is not owned here.
void sessionProbe(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* source = static_cast<const SessionSource*>(sqlite3_value_pointer(argv[0], kSessionSourceType));
    if (source)
        setSessionSource(sqlite3_context_db_handle(ctx), std::shared_ptr<const SessionSource>(source, [](const SessionSource*) {}));
    sqlite3_result_int(ctx, source ? 1 : 0);
}

} // namespace

Nls detachedNls()
{
    return Nls{QStringLiteral(".,"), QStringLiteral("DD/MM/YYYY")};
}

Nls sessionNls(sqlite3* db)
{
    const auto source = sourceOf(db);
    return source && source->nls ? source->nls() : detachedNls();
}

double sessionToday(sqlite3* db)
{
    const auto source = sourceOf(db);
    if (source && source->clock)
        return source->clock();
    return db::dayNumberFromDateTime(QDateTime::currentDateTime());
}

void setSessionSource(sqlite3* db, std::shared_ptr<const SessionSource> source)
{
    std::lock_guard lock(registryMutex);
    registry()[db] = std::move(source);
}

void forgetSession(sqlite3* db)
{
    std::lock_guard lock(registryMutex);
    registry().erase(db);
}

bool registerSessionProbe(sqlite3* db)
{
    // Not deterministic: each call hands a session over. The guard keeps a
    // failure of the registry (out of memory) from unwinding through SQLite.
    return fn::registerFunction(db, "ora_session_probe", 1, sessionProbe, false);
}

bool findHostSession(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ora_session_probe(host_session_source())", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return sourceOf(db) != nullptr; // no host session on this connection
    }
    const bool found = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
    sqlite3_finalize(stmt);
    return found || sourceOf(db) != nullptr;
}

} // namespace sql
