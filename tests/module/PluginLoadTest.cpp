// The built library loaded the way a host loads it: dlopen, the three
// exports in their order, dlclose; on a database file and on a PostgreSQL
// server.
#include "est03.h"

#include "hostdb/HostDatabase.h"
#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"
#include "tests/support/PgServer.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

struct Exports {
    void* library = nullptr;
    int (*dbSync)(Est03Error*, const Est03Connection*, void*) = nullptr;
    int (*open)(Est03Error*, unsigned char) = nullptr;
    void (*libExit)() = nullptr;
};

Exports loadLibrary()
{
    Exports e;
    e.library = dlopen(EST03_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!e.library)
        return e;
    e.dbSync = reinterpret_cast<decltype(e.dbSync)>(dlsym(e.library, "DBSync"));
    e.open = reinterpret_cast<decltype(e.open)>(dlsym(e.library, "Ex_F_REstoqueGeral"));
    e.libExit = reinterpret_cast<decltype(e.libExit)>(dlsym(e.library, "LibExit"));
    return e;
}

// Whether the library is still mapped after its last dlclose; when it is,
// it lets go of the reference this takes.
bool stillLoaded()
{
    void* again = dlopen(EST03_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (again)
        dlclose(again);
    return again != nullptr;
}

// The window remembers its place in the user's settings: the tests give it
// a folder of their own, so that no run writes the real ones.
void useOwnSettings(const QTemporaryDir& dir) { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }

TEST(PluginLoad, HostDrivesTheExportsInOrder)
{
    QTemporaryDir dir;
    useOwnSettings(dir);
    const QString path = dir.filePath("host.db");
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("PLUGIN-TEST-PW");
    options.data = hostdb::CreateOptions::Data::Fixture;
    hostdb::createDatabase(path, options);
    hostdb::SqliteHandle db = hostdb::openDatabase(path);

    const auto [library, dbSync, open, libExit] = loadLibrary();
    ASSERT_NE(library, nullptr) << dlerror();
    ASSERT_TRUE(dbSync && open && libExit);
    EXPECT_EQ(dlsym(library, "_ZN2db5QueryC1EPNS_8DatabaseE"), nullptr) << "only the three exports are visible";

    Est03Error error{};
    const Est03Connection wrong{99, db.get()};
    EXPECT_EQ(dbSync(&error, &wrong, nullptr), 1);
    EXPECT_STRNE(error.message, "");

    const Est03Connection connection{EST03_DRIVER_SQLITE3, db.get()};
    ASSERT_EQ(dbSync(&error, &connection, nullptr), 0) << error.message;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.get(), "select count(*) from vorna__vorna_session where name like '*BDE*%'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0) << "the session rows were consumed";
    sqlite3_finalize(s);

    EXPECT_EQ(open(&error, 0), 0) << error.message; // non-modal: returns at once
    libExit();
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_FALSE(stillLoaded()) << "the library is unloaded at its dlclose";
    // The host's connection is still its own and still open.
    EXPECT_EQ(sqlite3_exec(db.get(), "select 1", nullptr, nullptr, nullptr), SQLITE_OK);
}

struct PgCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};

// Drops a login role when it goes, after the databases that grant it rights.
struct DroppedRole {
    QString server, name;
    ~DroppedRole()
    {
        if (name.isEmpty())
            return;
        hostdb::pg::Connection admin(server);
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quoteIdentifier(name)));
    }
};

// The host on a server: its login role (named after the database, as roles
// belong to the whole cluster) with the password from a password file, the
// module's role taken and the session rows written before DBSync.
TEST(PluginLoad, HostOnAServerHandsOverItsConnection)
{
    const QString server = pgTestServer();
    if (server.isEmpty())
        return;
    const QTemporaryDir settings;
    useOwnSettings(settings);
    const QString password = QStringLiteral("PLUGIN-TEST-PW");
    DroppedRole dropped{server, {}};
    {
        PgScratchDatabase scratch(QStringLiteral("d_plugin_"));
        ASSERT_TRUE(scratch.isValid());
        const QString role = dropped.name = scratch.name();
        hostdb::pg::ServerCreateOptions options;
        options.plant.settings.rolePassword = password;
        options.plant.data = hostdb::CreateOptions::Data::Fixture;
        options.loginRole = role;
        hostdb::pg::createServerDatabase(scratch.conninfo(), options);
        hostdb::pg::Connection admin(scratch.conninfo());
        const QString company = admin.scalar(QStringLiteral("select min(codigo_empresa) from vorna_fis.empresa")).value_or(QString());

        QTemporaryDir dir;
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        QFile file(passFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QStringLiteral("*:*:*:%1:%2\n").arg(role, password).toUtf8());
        file.close();
        const QString login = testsupport::withConnectionOption(
            testsupport::withConnectionOption(scratch.conninfo(), QStringLiteral("user"), role), QStringLiteral("passfile"),
            passFile);
        std::unique_ptr<PGconn, PgCloser> conn(PQconnectdb(login.toUtf8().constData()));
        ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
        ASSERT_EQ(testsupport::execScript(conn.get(), QStringLiteral(
            "SET ROLE vorna_user;"
            "insert into vorna.vorna_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1);"
            "insert into vorna.vorna_session (name, c_value, n_value) values ('*BDE*DEFAULT COMPANY', '%1', 2);").arg(company)),
                  QString());

        const auto [library, dbSync, open, libExit] = loadLibrary();
        ASSERT_NE(library, nullptr) << dlerror();
        ASSERT_TRUE(dbSync && open && libExit);
        Est03Error error{};
        const Est03Connection connection{EST03_DRIVER_LIBPQ, conn.get()};
        ASSERT_EQ(dbSync(&error, &connection, nullptr), 0) << error.message;
        EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from vorna.vorna_session where name like '*BDE*%'")),
                  QStringLiteral("0"))
            << "the session rows were consumed";

        EXPECT_EQ(open(&error, 0), 0) << error.message; // non-modal: returns at once
        libExit();
        EXPECT_EQ(dlclose(library), 0);
        // Nothing of the module stays mapped: what it frees at unload is
        // freed now, while the host's application still exists.
        EXPECT_FALSE(stillLoaded()) << "the library stays mapped after dlclose";
        // The host's connection is still its own, still open, still in its role.
        EXPECT_EQ(PQstatus(conn.get()), CONNECTION_OK);
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), "select current_user, count(*) from vorna_ven.produto"),
                                                        &PQclear);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "vorna_user");
        conn.reset();
    }
}

} // namespace
