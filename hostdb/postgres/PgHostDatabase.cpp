/*
 * Fills a PostgreSQL database from a SQLite file built for the occasion. createServerDatabase
 * checks the target, builds the plant and hands both handles to moveToServer, which derives the
 * server's objects from the file's own catalogue. The whole load is one transaction on one
 * Connection, so an exception on the way leads to ROLLBACK and goes on to the caller. The order
 * inside counts: tables, views, rows, keys and indexes, routines, and last the grants, which reach
 * only what exists by then.
 */
#include "hostdb/postgres/PgHostDatabase.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgCopy.h"
#include "hostdb/postgres/PgRoutines.h"
#include "hostdb/postgres/PgSchema.h"
#include "hostdb/postgres/PgSecurity.h"

#include "hostdb/Fixture.h"
#include "hostdb/Routines.h"
#include "hostdb/Schema.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace hostdb::pg {

namespace {

// The schemas the host objects live in, from the stand-in's declarations.
QStringList hostSchemas()
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the check: sqlite3_open_v2 normally leaves a handle to close even when it
    // fails.
    SqliteHandle db(raw);
    if (!raw)
        throw db::DbError(-1, QStringLiteral("Cannot open a memory database"));
    createSchema(raw);
    return schemasOf(readTables(raw));
}

void refuseNonEmpty(Connection& conn)
{
    // string_agg over no rows is NULL, so no value means that none of the schemas exists. A schema
    // counts even when it is empty.
    const auto found = conn.scalar(QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace "
                                                  "WHERE nspname = ANY (string_to_array($1, ','))"),
                                   {hostSchemas().join(u',')});
    if (found)
        throw db::DbError(-1, QStringLiteral("The database already holds the host schemas (%1); it is left as it is").arg(*found));
}

// The plant as populateDatabase makes it, without what only the file needs
// (indexes, conversion triggers, column catalogue, statistics).
SqliteHandle buildPlant(const QString& path, const CreateOptions& options)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK)
        throw db::DbError(rc, QStringLiteral("Cannot make the temporary plant file %1").arg(path));
    // A crash may cost this file, since it can simply be built again. A negative cache_size is in
    // KiB: 262144 KiB are 256 MiB.
    execScript(raw, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;"
                                   " PRAGMA temp_store = MEMORY;"));
    installRoutines(raw);
    createSchema(raw);
    {
        Transaction tx(raw);
        writeInstallSettings(raw, options.settings);
        tx.commit();
    }
    switch (options.data) {
    case CreateOptions::Data::Sample:
        generateSampleData(raw, options.sample);
        // The offset in seconds from the real date to the sample's: a sample day ten days back
        // gives -10 * 86400 = -864000.
        setClockOffset(raw, double(QDate::currentDate().daysTo(options.sample.today)) * 86400.0);
        break;
    case CreateOptions::Data::Fixture: buildFixture(raw); break;
    case CreateOptions::Data::None: break;
    }
    return db;
}

qint64 moveToServer(sqlite3* plant, Connection& conn, const ServerCreateOptions& options)
{
    const QList<TableDef> tables = readTables(plant);
    // SET LOCAL ends with the transaction, so the session's own settings come back by themselves.
    conn.exec(QStringLiteral("BEGIN; SET LOCAL synchronous_commit = off; SET LOCAL maintenance_work_mem = '256MB';"));
    QString ddl;
    for (const QString& schema : schemasOf(tables))
        ddl += QStringLiteral("CREATE SCHEMA %1;\n").arg(schema);
    for (const TableDef& t : tables)
        ddl += createTableSql(t);
    conn.exec(ddl);
    // After all the tables, because the server resolves a view's names when it creates the view.
    for (const QString& view : createViewSql(plant))
        conn.exec(view);
    qint64 rows = 0;
    for (const TableDef& t : tables)
        rows += copyTable(plant, conn.handle(), t);
    // The server authenticates the module itself: no password hash stays.
    conn.exec(QStringLiteral("DELETE FROM est03.host_setting WHERE name IN ('role_name', 'role_password_hash');"));
    // Adding keys after the rows builds each index once; a duplicate row fails here and takes the
    // whole load with it.
    QString keys;
    for (const TableDef& t : tables)
        keys += addKeysSql(t);
    conn.exec(keys);
    conn.exec(createIndexSql());
    installServerRoutines(conn, tables);
    Roles roles;
    // The name is quoted later, so its case counts: VORNA_USER becomes vorna_user, which an
    // unquoted SET ROLE VORNA_USER also finds.
    roles.group = options.plant.settings.roleName.toLower();
    roles.login = options.loginRole;
    roles.loginPassword = options.plant.settings.rolePassword;
    grantModuleRights(conn, tables, roles);
    conn.exec(QStringLiteral("ANALYZE;"));
    conn.exec(QStringLiteral("COMMIT;"));
    return rows;
}

} // namespace

ServerCreateResult createServerDatabase(const QString& conninfo, const ServerCreateOptions& options)
{
    Connection conn(conninfo);
    refuseNonEmpty(conn);
    ServerCreateResult result;
    QElapsedTimer timer;
    timer.start();
    // Declared before the plant, so that the file is closed before its folder is removed.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw db::DbError(-1, QStringLiteral("Cannot make a temporary folder for the plant: %1").arg(folder.errorString()));
    const SqliteHandle plant = buildPlant(folder.filePath(QStringLiteral("plant.db")), options.plant);
    result.plantMs = timer.restart();
    try {
        result.rows = moveToServer(plant.get(), conn, options);
    } catch (...) {
        // A failed statement has already aborted the transaction; ending it
        // here leaves the database as it was.
        try {
            // A failing ROLLBACK, say on a lost connection, is swallowed so that the caller gets
            // the first error.
            conn.exec(QStringLiteral("ROLLBACK;"));
        } catch (const db::DbError&) {
        }
        throw;
    }
    result.serverMs = timer.elapsed();
    return result;
}

} // namespace hostdb::pg
