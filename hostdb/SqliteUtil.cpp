// SQLite helpers of the stand-in. A statement handle lives in a unique_ptr
// whose deleter finalizes it (or hands it back to the cache it came from),
// so every path frees it.
#include "hostdb/SqliteUtil.h"
#include "hostdb/StatementCache.h"

#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace hostdb {

// Wraps the SQLite calls so that a failed prepare, bind, step or script becomes a db::DbError with
// the extended code and the connection's message. A Statement is prepared, bound, stepped and read
// in that order, and can be reset for another round. Transaction brackets such work and undoes it
// when it is left without a commit.
void throwError(sqlite3* db, const QString& context)
{
    throw db::DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), context);
}

void execScript(sqlite3* db, const QString& script)
{
    char* error = nullptr;
    const QByteArray utf8 = script.toUtf8();
    if (sqlite3_exec(db, utf8.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the buffer that sqlite3_exec
        // allocated.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw db::DbError(sqlite3_extended_errcode(db), message);
    }
}

void StatementRelease::operator()(sqlite3_stmt* s) const
{
    if (cache)
        cache->giveBack(s);
    else
        sqlite3_finalize(s);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    // Ownership passes before the result is checked, so the throw below cannot leak a handle.
    stmt_.reset(raw);
    if (rc != SQLITE_OK)
        throwError(db, sql);
}

// Parameters count from 1, while the columns read after a step count from 0. Each bind returns the
// statement so that calls can be chained.
Statement& Statement::bind(int index, std::nullptr_t)
{
    if (sqlite3_bind_null(stmt_.get(), index) != SQLITE_OK)
        throwError(db_);
    return *this;
}

Statement& Statement::bind(int index, qint64 v)
{
    if (sqlite3_bind_int64(stmt_.get(), index, v) != SQLITE_OK)
        throwError(db_);
    return *this;
}

Statement& Statement::bind(int index, double v)
{
    if (sqlite3_bind_double(stmt_.get(), index, v) != SQLITE_OK)
        throwError(db_);
    return *this;
}

Statement& Statement::bind(int index, const QString& v)
{
    // A null QString is stored as SQL NULL, an empty one that is not null as ''.
    if (v.isNull())
        return bind(index, nullptr);
    const QByteArray utf8 = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone when this method returns.
    if (sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throwError(db_);
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& v)
{
    if (sqlite3_bind_blob(stmt_.get(), index, v.constData(), int(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throwError(db_);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Code and message are read before the reset, a further SQLite call that could change them.
    const int code = sqlite3_extended_errcode(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_reset(stmt_.get());
    throw db::DbError(code, message, QString::fromUtf8(sqlite3_sql(stmt_.get())));
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

// Bindings survive a reset: a parameter that is not bound again keeps its last value.
void Statement::reset() { sqlite3_reset(stmt_.get()); }

// Tells NULL from zero, since integer and real give 0 for both. Ask before reading the column, as
// a conversion leaves its type undefined.
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL; }
qint64 Statement::integer(int col) const { return sqlite3_column_int64(stmt_.get(), col); }
double Statement::real(int col) const { return sqlite3_column_double(stmt_.get(), col); }

QString Statement::text(int col) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
    // The byte count is taken after the conversion to UTF-8, and keeps text behind an embedded
    // zero character.
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt_.get(), col)) : QString();
}

// SQLite transactions do not nest: a second BEGIN throws here, and as the object was never
// constructed, its destructor does not roll back the outer one.
Transaction::Transaction(sqlite3* db) : db_(db) { execScript(db, QStringLiteral("BEGIN")); }

Transaction::~Transaction()
{
    // Calls SQLite directly because execScript could throw, which a destructor must not do.
    if (!done_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    execScript(db_, QStringLiteral("COMMIT"));
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    done_ = true;
}

} // namespace hostdb
