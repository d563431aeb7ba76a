// Kept statements of a connection's routines. A statement handed out is
// marked in use until it comes back, so a routine re-entered from its own
// statement never steps a statement that is already stepping.
#include "hostdb/StatementCache.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace hostdb {

StatementCache::~StatementCache()
{
    for (const Entry& e : std::as_const(entries_))
        sqlite3_finalize(e.stmt);
}

Statement StatementCache::statement(const QString& sql)
{
    const auto it = entries_.find(sql);
    if (it != entries_.end() && !it->inUse) {
        it->inUse = true;
        return Statement(db_, it->stmt, this);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    ++prepares_;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        throwError(db_, sql);
    }
    if (closed_ || it != entries_.end())
        return Statement(db_, raw, nullptr); // this use only
    entries_.insert(sql, Entry{raw, true});
    return Statement(db_, raw, this);
}

void StatementCache::giveBack(sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->stmt == stmt) {
            it->inUse = false;
            return;
        }
    }
    sqlite3_finalize(stmt); // dropped by close() while in use
}

void StatementCache::close()
{
    closed_ = true;
    // One in use is finalized when it comes back (giveBack no longer finds it).
    for (const Entry& e : std::as_const(entries_)) {
        if (!e.inUse)
            sqlite3_finalize(e.stmt);
    }
    entries_.clear();
}

} // namespace hostdb
