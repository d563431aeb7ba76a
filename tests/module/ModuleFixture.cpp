/*
 * Builds an in-memory host database for each test and drives the module's life around it. The
 * database fills itself on construction, SetUp starts the module without connecting it, and
 * startAndSync hands over the SQLite handle, which the fixture still owns. TearDown calls LibExit
 * and then unload, unless a test did so itself and cleared started. The database is closed after
 * TearDown, when the fixture's members are destroyed.
 */
#include "tests/module/ModuleFixture.h"

#include "platform/db/DbError.h"
#include "hostdb/HostDatabase.h"
#include "platform/ui/Application.h"

#include <sqlite3.h>

namespace testing_support {

namespace {
double frozenClock = 0;
void fixedSysdate(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, frozenClock); }
}

FixtureDatabase::FixtureDatabase()
{
    sqlite3_open(":memory:", &db_);
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("FIXTURE-ROLE-PW");
    options.data = hostdb::CreateOptions::Data::Fixture;
    hostdb::populateDatabase(db_, options);
}

FixtureDatabase::~FixtureDatabase() { sqlite3_close(db_); }

void FixtureDatabase::exec(const QString& sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed, and freed before the
        // throw.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw db::DbError(1, text, sql);
    }
}

// Gives the first column of the first row, or -1 when there is no row or the statement does not
// compile.
qint64 FixtureDatabase::count(const QString& sql) const
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr);
    qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

void FixtureDatabase::freezeServerClock(double dayNumber)
{
    // Registering the same name again replaces the function, so a test may freeze the clock
    // repeatedly.
    frozenClock = dayNumber;
    sqlite3_create_function(db_, "host_sysdate", 0, SQLITE_UTF8, nullptr, fixedSysdate, nullptr, nullptr);
}

void ModuleTest::SetUp()
{
    module::startUp(module::Factories{}, hostDir.path());
    started = true;
}

void ModuleTest::TearDown()
{
    module::setLocalClock(nullptr);
    if (started) {
        module::LibExit();
        module::unload();
    }
}

void ModuleTest::startAndSync() { module::DBSync(database.handle()); }

} // namespace testing_support
