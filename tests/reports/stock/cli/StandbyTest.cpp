// Reports on a streaming standby: a hot standby takes no write at all, not
// even a TEMP table, and every break's CSV there is the primary's once the
// standby has replayed what the primary wrote. The standby is the test
// cluster's own (EST03_TEST_PG_STANDBY); without one the test skips, or
// fails under CI=true.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/cli/support/ServerFixture.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "hostdb/postgres/PgConnection.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace clitest;

namespace {

// The standby's connection string; empty (the test skipped, or failed
// under CI=true) when there is none.
QString standbyServer()
{
    const QString standby = qEnvironmentVariable("EST03_TEST_PG_STANDBY");
    if (standby.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
        ADD_FAILURE() << "EST03_TEST_PG_STANDBY is not set";
    return standby;
}

// Waits until the standby has replayed the primary's current WAL position.
bool caughtUp(const QString& primary, const QString& standby)
{
    hostdb::pg::Connection source(primary);
    const QString lsn = source.scalar(QStringLiteral("SELECT pg_current_wal_lsn()::text")).value_or(QString());
    hostdb::pg::Connection replica(standby);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        if (replica.scalar(QStringLiteral("SELECT pg_last_wal_replay_lsn() >= $1::pg_lsn"), {lsn}) == QStringLiteral("t"))
            return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(Standby, EveryBreaksCsvIsThePrimarys)
{
    if (pgTestServer().isEmpty())
        return;
    const QString standby = standbyServer();
    if (standby.isEmpty())
        GTEST_SKIP() << "EST03_TEST_PG_STANDBY is not set: no standby to test";
    QTemporaryDir dir;
    const double offset = (stocktest::fixtureToday() - db::dayNumberFromDateTime(QDateTime::currentDateTime())) * 86400.0;
    ServerFixture server(dir.path(), offset);
    ASSERT_TRUE(server.isValid());
    const QString replica = testsupport::withConnectionOption(
        testsupport::withConnectionOption(standby, QStringLiteral("dbname"), server.database().name()),
        QStringLiteral("user"), server.role());
    const QString standbyAdmin = testsupport::withConnectionOption(standby, QStringLiteral("dbname"), server.database().name());
    ASSERT_TRUE(caughtUp(server.database().conninfo(), standbyAdmin));
    {
        hostdb::pg::Connection check(standbyAdmin);
        ASSERT_EQ(check.scalar(QStringLiteral("SELECT pg_is_in_recovery()")), std::optional(QStringLiteral("t")));
    }

    const QProcessEnvironment env = serverJobEnvironment(dir.path(), server.passFile(), true);
    const Result list = runReportProgram({QStringLiteral("--list-breaks")}, env);
    ASSERT_EQ(list.status, 0);
    std::string differences;
    int cases = 0;
    for (const QString& line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts)) {
        const QString breakName = line.section(u'\t', 0, 0);
        for (const char* type : {"synthetic", "analytic-addressed"}) {
            QStringList arguments{"--break", breakName, "--type", QString::fromLatin1(type), "--format", "csv", "--quiet"};
            if (breakName == QLatin1String("slaughter-class"))
                arguments << "--classes" << "tendal";
            const Result onPrimary = runReportProgram(QStringList{"--db", server.loginConninfo()} + arguments, env);
            const Result onStandby = runReportProgram(QStringList{"--db", replica} + arguments, env);
            ++cases;
            const std::string command = arguments.join(u' ').toStdString();
            EXPECT_EQ(onPrimary.status, 0) << command << ": " << onPrimary.err.toStdString();
            if (onStandby.status != onPrimary.status || onStandby.out != onPrimary.out)
                differences += command + ": status " + std::to_string(onStandby.status) + ", "
                    + onStandby.err.trimmed().left(300).toStdString() + "\n";
        }
    }
    EXPECT_GT(cases, 0);
    EXPECT_TRUE(differences.empty()) << "on the standby:\n" << differences;
}

} // namespace
