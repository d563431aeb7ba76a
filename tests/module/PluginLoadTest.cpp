// The built library loaded the way a host loads it: dlopen, the three
// exports in their order, dlclose.
#include "est03.h"

#include "hostdb/HostDatabase.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(PluginLoad, HostDrivesTheExportsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("host.db");
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("PLUGIN-TEST-PW");
    options.data = hostdb::CreateOptions::Data::Fixture;
    hostdb::createDatabase(path, options);
    hostdb::SqliteHandle db = hostdb::openDatabase(path);

    void* library = dlopen(EST03_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<int (*)(Est03Error*, const Est03Connection*, void*)>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<int (*)(Est03Error*, unsigned char)>(dlsym(library, "Ex_F_REstoqueGeral"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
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
    // The host's connection is still its own and still open.
    EXPECT_EQ(sqlite3_exec(db.get(), "select 1", nullptr, nullptr, nullptr), SQLITE_OK);
}

} // namespace
