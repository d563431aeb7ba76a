// The in-memory stand-in with a frozen server clock.
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "platform/db/Value.h"
#include "hostdb/HostDatabase.h"
#include "module/data/QueryHelpers.h"
#include "platform/sql/OracleTranslator.h"

#include <sqlite3.h>

namespace stocktest {

namespace {
// The value comes through the user-data pointer at call time, so a query sees whatever the
// pointed-to double holds then; no SQL argument is needed.
void frozenSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, *static_cast<double*>(sqlite3_user_data(ctx)));
}
} // namespace

double dayNumber(int year, int month, int day, double hour)
{
    // The hour becomes a fraction of a day: hour 6 adds 0.25, hour 12 adds 0.5.
    return db::dayNumberFromDate(QDate(year, month, day)) + hour / 24.0;
}

StandInDatabase::StandInDatabase(Data data, double today, qint64 labels, quint64 seed) : today_(today)
{
    sqlite3_open(":memory:", &db_);
    hostdb::CreateOptions options;
    options.settings.rolePassword = QStringLiteral("STATEMENT-TEST-PW");
    if (data == Data::Fixture) {
        options.data = hostdb::CreateOptions::Data::Fixture;
    } else {
        options.data = hostdb::CreateOptions::Data::Sample;
        options.sample.labels = labels;
        options.sample.seed = seed;
        options.sample.today = db::dateTimeFromDayNumber(today).date();
    }
    hostdb::populateDatabase(db_, options);
    // SQLite keeps the address of today_, not its value, so the member must stay in place as long
    // as the connection is open; the class forbids copying for that to hold.
    sqlite3_create_function(db_, "host_sysdate", 0, SQLITE_UTF8, &today_, frozenSysdate, nullptr, nullptr);

    database_ = std::make_unique<db::Database>(QString::fromLatin1(module::kDatabaseName));
    database_->setTranslator(std::make_shared<sql::OracleTranslator>());
    database_->attachHandle(db_);
}

StandInDatabase::~StandInDatabase()
{
    // The wrapper holds the raw handle it was given by attachHandle, so it is let go before the
    // connection closes.
    database_.reset();
    sqlite3_close(db_);
}

} // namespace stocktest
