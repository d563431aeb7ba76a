// Creation runs with the journal off and a large cache: the file is a
// temporary one until the final rename, so a crash only leaves it behind.
#include "hostdb/HostDatabase.h"
#include "hostdb/Fixture.h"
#include "hostdb/Routines.h"
#include "hostdb/Schema.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>

namespace hostdb {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

SqliteHandle openFile(const QString& path, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    SqliteHandle handle(raw);
    if (rc != SQLITE_OK) {
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw db::DbError(rc, QStringLiteral("Cannot open database file '%1': %2").arg(path, message));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    installRoutines(raw);
    return handle;
}

} // namespace

SqliteHandle openDatabase(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' does not exist").arg(path));
    return openFile(path, SQLITE_OPEN_READWRITE);
}

void populateDatabase(sqlite3* db, const CreateOptions& options)
{
    installRoutines(db);
    createSchema(db);
    {
        Transaction tx(db);
        writeInstallSettings(db, options.settings);
        tx.commit();
    }
    switch (options.data) {
    case CreateOptions::Data::Sample: generateSampleData(db, options.sample); break;
    case CreateOptions::Data::Fixture: buildFixture(db); break;
    case CreateOptions::Data::None: break;
    }
    finishSchema(db);
    createSessionTables(db);
}

void createDatabase(const QString& path, const CreateOptions& options)
{
    if (QFileInfo::exists(path))
        throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Database file '%1' already exists").arg(path));
    const QString temporary = path + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        {
            SqliteHandle handle = openFile(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            execScript(handle.get(), QStringLiteral(
                "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;"
                " PRAGMA temp_store = MEMORY;"));
            populateDatabase(handle.get(), options);
            execScript(handle.get(), QStringLiteral("PRAGMA journal_mode = DELETE;"));
        }
        if (!QFile::rename(temporary, path))
            throw db::DbError(SQLITE_CANTOPEN, QStringLiteral("Cannot move the new database to '%1'").arg(path));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

} // namespace hostdb
