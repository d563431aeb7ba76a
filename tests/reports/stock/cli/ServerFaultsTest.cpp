// est03-report when the server fails it: not there, no such database, a
// login without rights, its statement_timeout, a restart in the middle of a
// report. Each ends with one clear message and exit status 5, leaves no
// output file and never hangs.
#include "tests/reports/stock/cli/support/CliProcess.h"
#include "tests/reports/stock/cli/support/ServerFixture.h"
#include "tests/reports/stock/core/support/StandInDatabase.h"

#include "hostdb/postgres/PgConnection.h"
#include "hostdb/postgres/PgHostDatabase.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace clitest;

namespace {

// Runs the report program as a process against servers that fail it, and judges it by exit status,
// stderr and whether the output file exists. The fixture skips the tests when there is no test
// server, gives each a temporary folder and builds the command line, so a test chooses only the
// connection string, environment and extra arguments. Faults already there at the start go through
// run(); the restart test starts the process itself, because it has to act while the report is
// running.
constexpr int kFailed = 5;

QString socketFolder(const QString& conninfo)
{
    for (const QString& part : conninfo.split(u' ', Qt::SkipEmptyParts))
        if (part.startsWith(u"host="))
            return part.mid(5);
    return {};
}

class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pgTestServer().isEmpty())
            GTEST_SKIP();
        out = dir.filePath(QStringLiteral("out.csv"));
    }
    Result run(const QString& conninfo, const QProcessEnvironment& env, const QStringList& more = {})
    {
        return runReportProgram(QStringList{"--db", conninfo, "--break", "line", "--format", "csv", "-o", out} + more, env);
    }
    // Strips each variable beginning with PG, since libpq fills settings that the connection
    // string leaves out from variables such as PGHOST or PGPASSFILE. keys() returns a list of its
    // own, so removing from env does not disturb the loop.
    QProcessEnvironment bareEnvironment() const
    {
        QProcessEnvironment env = jobEnvironment(dir.path(), true);
        for (const QString& name : env.keys())
            if (name.startsWith(QLatin1String("PG")))
                env.remove(name);
        return env;
    }

    QTemporaryDir dir;
    QString out;
};

TEST_F(ServerFaults, UnreachableServerOrDatabaseIsOneMessage)
{
    const QString server = pgTestServer();
    // The first string names a folder that is never created, which libpq takes as a socket
    // directory because the path begins with a slash; the second reaches a live server and asks
    // for a missing database. Both must give the same message.
    const struct {
        const char* name;
        QString conninfo;
        const char* message;
    } cases[] = {
        {"no server", QStringLiteral("host=%1 user=postgres dbname=postgres").arg(dir.filePath("nowhere")),
         "ORA-12541: Cannot connect to the database server"},
        {"no such database", testsupport::withConnectionOption(server, QStringLiteral("dbname"), QStringLiteral("s_no_such_db")),
         "ORA-12541: Cannot connect to the database server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.conninfo, bareEnvironment());
        EXPECT_EQ(r.status, kFailed);
        EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
        // trimmed() drops the closing newline, so a newline still found means a second line of
        // message.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(ServerFaults, LoginWithoutRightsAndStatementTimeoutEndTheRun)
{
    // A difference in days times 86400 gives seconds: a fixture day 10 days behind the clock
    // yields -864000.
    const double offset = (stocktest::fixtureToday() - db::dayNumberFromDateTime(QDateTime::currentDateTime())) * 86400.0;
    ServerFixture plant(dir.path(), offset);
    ASSERT_TRUE(plant.isValid());

    // A login of its own with no grant: it may connect, and nothing more.
    const QString stranger = QStringLiteral("s_stranger_%1").arg(::getpid());
    hostdb::pg::Connection admin(plant.database().conninfo());
    // Roles belong to the whole cluster, not to one database, so the name carries the process id
    // and a leftover of the same name is dropped first.
    admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'stranger-pw'").arg(stranger));
    QFile pass(dir.filePath(QStringLiteral("pgpass-stranger")));
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    // libpq ignores a password file that group or others can read, so the mode is narrowed to the
    // owner, and that before the password is written.
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    pass.write(QStringLiteral("*:*:*:%1:stranger-pw\n").arg(stranger).toUtf8());
    pass.close();
    const Result denied = run(testsupport::withConnectionOption(plant.database().conninfo(), QStringLiteral("user"), stranger),
                              serverJobEnvironment(dir.path(), pass.fileName(), true));
    EXPECT_EQ(denied.status, kFailed);
    EXPECT_TRUE(denied.err.contains("permission denied")) << denied.err.toStdString();
    EXPECT_EQ(denied.err.trimmed().count('\n'), 0) << denied.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    admin.exec(QStringLiteral("DROP ROLE %1").arg(stranger));

    // The module's own login, with a limit no report meets.
    const QString limited = testsupport::withConnectionOption(plant.loginConninfo(), QStringLiteral("options"),
                                                              QStringLiteral("-c statement_timeout=1"));
    const Result timedOut = run(limited, serverJobEnvironment(dir.path(), plant.passFile(), true),
                                {"--type", "analytic-addressed"});
    EXPECT_EQ(timedOut.status, kFailed);
    EXPECT_TRUE(timedOut.err.contains("statement timeout")) << timedOut.err.toStdString();
    // PostgreSQL reports a timeout and a cancel request under the same SQLSTATE, 57014, so telling
    // them apart takes more than the code.
    EXPECT_FALSE(timedOut.err.contains("user requested cancel")) << timedOut.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A cluster of the test's own, which it may restart.
class OwnCluster {
public:
    OwnCluster() : folder_(QStringLiteral("/tmp/est03-s-%1").arg(::getpid()))
    {
        ok_ = script(QStringLiteral("start")) && QFile::exists(folder_ + QStringLiteral("/data/postmaster.pid"));
    }
    ~OwnCluster() { script(QStringLiteral("stop")); }
    bool ok() const { return ok_; }
    bool restart() const { return script(QStringLiteral("restart")); }
    QString conninfo() const { return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(folder_); }

private:
    // waitForFinished() is false both when the script cannot start and after two minutes;
    // exitCode() means something only after a normal exit.
    bool script(const QString& command) const
    {
        QProcess p;
        p.start(QStringLiteral(EST03_SOURCE_DIR "/scripts/pg-cluster"), {command, folder_});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString folder_;
    bool ok_ = false;
};

TEST_F(ServerFaults, RestartInTheMiddleOfAReportIsAnErrorAndNoFile)
{
    // Declared first and so destroyed last, after the connections and the report process that use
    // it.
    OwnCluster cluster;
    ASSERT_TRUE(cluster.ok()) << "cannot start a cluster of the test's own";
    hostdb::pg::ServerCreateOptions options;
    options.plant.data = hostdb::CreateOptions::Data::Fixture;
    options.plant.settings.rolePassword = QString::fromLatin1(kPassword);
    options.loginRole = QStringLiteral("s_restart");
    hostdb::pg::createServerDatabase(cluster.conninfo(), options);

    // Another session holds the labels, so the report stops at its first
    // statement on them: the restart comes while it runs.
    hostdb::pg::Connection holder(cluster.conninfo());
    // No COMMIT follows, so the lock lasts until the restart ends this session. ACCESS EXCLUSIVE
    // conflicts even with the lock a plain SELECT takes.
    holder.exec(QStringLiteral("BEGIN; LOCK TABLE vorna_pcp.lote_entrada IN ACCESS EXCLUSIVE MODE"));
    QProcess report;
    report.setProcessEnvironment(bareEnvironment());
    report.start(reportProgram(), {"--db", cluster.conninfo(), "--break", "line", "--format", "csv", "-o", out, "--quiet"});
    ASSERT_TRUE(report.waitForStarted());
    hostdb::pg::Connection watcher(cluster.conninfo());
    QElapsedTimer clock;
    clock.start();
    bool waiting = false;
    // Ends on a lock wait seen, after 60 seconds, or when the report exits early; the last two
    // leave waiting false.
    while (!waiting && clock.elapsed() < 60000 && report.state() == QProcess::Running) {
        waiting = watcher.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"))
            != QStringLiteral("0");
        QThread::msleep(20);
    }
    ASSERT_TRUE(waiting) << "the report never reached the held table: " << report.readAllStandardError().toStdString();
    ASSERT_TRUE(cluster.restart());
    ASSERT_TRUE(report.waitForFinished(60000)) << "the report hangs after the restart";
    const QByteArray err = report.readAllStandardError();
    EXPECT_EQ(report.exitCode(), kFailed) << err.toStdString();
    EXPECT_TRUE(err.startsWith("ORA-03113")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
