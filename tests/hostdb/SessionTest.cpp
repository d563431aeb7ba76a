// Session facts: the role password checked against the stored salted hash
// (and never echoed), the database user per connection, and the server
// clock with its offset, fixed for the length of one statement.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Routines.h"
#include "hostdb/Settings.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hostdb::test {
namespace {

class Session : public ::testing::Test {
protected:
    FixtureFile file;
    SqliteHandle conn = file.connect();

    QString setRole(const QString& role, const QString& password)
    {
        try {
            Statement s(conn.get(), QStringLiteral("SELECT host_set_role(?, ?)"));
            s.bind(1, role).bind(2, password).run();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(Session, RolePasswordRightAndWrong)
{
    EXPECT_EQ(setRole(QStringLiteral("VORNA_USER"), testRolePassword()), QString());
    EXPECT_EQ(setRole(QStringLiteral("vorna_user"), testRolePassword()), QString());

    const QString wrong = QStringLiteral("Chute-Errado-987");
    const QString refusal = setRole(QStringLiteral("VORNA_USER"), wrong);
    EXPECT_TRUE(refusal.contains(QLatin1String("ORA-01979"))) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(wrong));
    EXPECT_FALSE(setRole(QStringLiteral("VORNA_USER"), QString()).isEmpty());
    EXPECT_FALSE(setRole(QStringLiteral("VORNA_USER"), testRolePassword() + u' ').isEmpty());
    const QString otherRole = setRole(QStringLiteral("DBA"), testRolePassword());
    EXPECT_FALSE(otherRole.isEmpty());
    EXPECT_FALSE(otherRole.contains(testRolePassword()));
}

TEST_F(Session, TheDatabaseKeepsOnlyASaltedHash)
{
    const QString stored = *readSetting(conn.get(), setting::RolePasswordHash);
    EXPECT_FALSE(stored.contains(testRolePassword()));
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(*) FROM host_setting WHERE instr(value, '%1') > 0")
                                      .arg(testRolePassword())),
              0);
    setRolePassword(conn.get(), testRolePassword());
    EXPECT_NE(*readSetting(conn.get(), setting::RolePasswordHash), stored); // a fresh salt
    EXPECT_EQ(setRole(QStringLiteral("VORNA_USER"), testRolePassword()), QString());
}

TEST_F(Session, UserIsTheInstallationsUnlessTheConnectionSetsItsOwn)
{
    auto other = file.connect();
    EXPECT_EQ(textOf(conn.get(), QStringLiteral("SELECT host_user()")), QStringLiteral("VORNA"));
    setSessionUser(conn.get(), QStringLiteral("consulta"));
    EXPECT_EQ(textOf(conn.get(), QStringLiteral("SELECT host_user()")), QStringLiteral("CONSULTA"));
    EXPECT_EQ(textOf(other.get(), QStringLiteral("SELECT host_user()")), QStringLiteral("VORNA"));
    // The installation's user changed by another connection reaches this one.
    writeSetting(conn.get(), setting::DatabaseUser, QStringLiteral("PLANTA2"));
    EXPECT_EQ(textOf(other.get(), QStringLiteral("SELECT host_user()")), QStringLiteral("PLANTA2"));
}

TEST_F(Session, ServerClockRunsAtTheStoredOffset)
{
    const double before = db::dayNumberFromDateTime(QDateTime::currentDateTime());
    setClockOffset(conn.get(), 3 * 3600.0);
    const double server = realOf(conn.get(), QStringLiteral("SELECT host_sysdate()"));
    const double after = db::dayNumberFromDateTime(QDateTime::currentDateTime());
    const double second = 1.0 / 86400;
    EXPECT_GE(server, before + 0.125 - second);
    EXPECT_LE(server, after + 0.125 + second);

    auto other = file.connect(); // the offset belongs to the database, not the connection
    EXPECT_NEAR(realOf(other.get(), QStringLiteral("SELECT host_sysdate()")), server, 5 * second);
}

void sleepMs(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QThread::msleep(unsigned(sqlite3_value_int(argv[0])));
    sqlite3_result_int(ctx, 1);
}

// Three rows 0.7 s apart span more than a second, so a clock read per call
// would give at least two values.
TEST_F(Session, ServerClockGivesOneValuePerStatementExecution)
{
    sqlite3_create_function(conn.get(), "test_sleep", 1, SQLITE_UTF8, nullptr, sleepMs, nullptr, nullptr);
    const QString rows = QStringLiteral("(SELECT test_sleep(700) s FROM (VALUES (1), (2), (3)))");
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(DISTINCT host_sysdate() + s * 0) FROM %1").arg(rows)), 1);
    // Calls inside the statement's triggers keep the statement's clock too.
    exec(conn.get(), QStringLiteral("CREATE TEMP TABLE fired (s); CREATE TEMP TABLE seen (at);"
                                  "CREATE TEMP TRIGGER record AFTER INSERT ON fired BEGIN INSERT INTO seen VALUES (host_sysdate()); END;"));
    exec(conn.get(), QStringLiteral("INSERT INTO fired SELECT s FROM %1").arg(rows));
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(DISTINCT at) FROM seen")), 1);
    EXPECT_EQ(integerOf(conn.get(), QStringLiteral("SELECT count(*) FROM seen")), 3);

    // The next execution reads the clock again.
    const double first = realOf(conn.get(), QStringLiteral("SELECT at FROM seen LIMIT 1"));
    QThread::msleep(1100);
    Statement again(conn.get(), QStringLiteral("SELECT host_sysdate()"));
    ASSERT_TRUE(again.step());
    const double a = again.real(0);
    again.reset();
    QThread::msleep(1100);
    ASSERT_TRUE(again.step());
    EXPECT_GT(a, first);
    EXPECT_GT(again.real(0), a); // the same prepared statement, run again
}

} // namespace
} // namespace hostdb::test
