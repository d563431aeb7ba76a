// est03-hostdb as an operator runs it: output that cannot be written and a
// disk that fills up make it fail without leaving a partial file, created
// files are private and land where a symbolic link points, leftovers of a
// killed create are cleaned up, and bad arguments say what is wrong.
#include "tests/support/SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs est03-hostdb as a child process and judges it by its exit code, its two output streams and
// the files it leaves. runCli does the launching and folds the outcome into a CliRun, with -1 as
// the exit code of a run that did not end normally; its optional arguments choose the working
// directory, a small disk and a file for standard output. One fixture database is created for the
// whole suite and the tests only query it, while files a test creates go to its own directory or
// to a SmallDisk.
struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// Blocks until the program ends, for at most 120 seconds. With stdoutFile set, the output goes to
// that file and out stays empty.
CliRun runCli(const QStringList& args, const QString& workingDir = {}, const testsupport::SmallDisk* disk = nullptr,
           const QString& stdoutFile = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any value the caller's environment holds, so each run sees the same role password.
    env.insert(QStringLiteral("EST03_ROLE_PASSWORD"), QStringLiteral("CLI-TEST-PW-7"));
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    // Has to happen before start(), as it prepares the process that is about to be launched.
    if (disk)
        disk->prepare(p);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(EST03_HOSTDB_CLI), args);
    // A program that reads standard input then sees its end at once instead of waiting until the
    // timeout.
    p.closeWriteChannel();
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(p.waitForFinished(120000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Hidden brings in dot-named temporaries such as those of create, and System brings in broken
// links, so neither kind of leftover is overlooked.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

class HostDbCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixtureDir = new QTemporaryDir;
        const CliRun r = runCli({QStringLiteral("create"), fixtureDir->filePath("fixture.db"), QStringLiteral("--fixture")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Deleting the QTemporaryDir also removes the directory and the database in it.
    static void TearDownTestSuite() { delete fixtureDir; }
    static QString fixture() { return fixtureDir->filePath("fixture.db"); }
    static QTemporaryDir* fixtureDir;
    // New for each test, as gtest builds a new fixture object every time.
    QTemporaryDir dir;
};
QTemporaryDir* HostDbCli::fixtureDir = nullptr;

TEST_F(HostDbCli, SqlOutputThatCannotBeWrittenFails)
{
    const QStringList args{QStringLiteral("sql"), fixture(), QStringLiteral("--raw"), QStringLiteral("SELECT * FROM sqlite_schema")};
    // /dev/full opens normally and fails each write for lack of space, so this reaches the write
    // error and not an error on opening.
    const CliRun full = runCli(args, {}, nullptr, QStringLiteral("/dev/full"));
    EXPECT_NE(full.exitCode, 0);
    EXPECT_TRUE(full.err.contains(QStringLiteral("No space left"))) << full.err.toStdString();

    QProcess closed; // standard output closed before the program starts
    // The first argument after the script becomes $0, here the program, and the rest become $@.
    // >&- closes standard output, and exec replaces the shell, so the exit code is the program's
    // own.
    closed.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"), QStringLiteral(EST03_HOSTDB_CLI)} + args);
    ASSERT_TRUE(closed.waitForFinished(60000));
    EXPECT_NE(closed.exitCode(), 0);
    EXPECT_TRUE(closed.readAllStandardError().contains("cannot write the output"));

    // The counter-check: the same query into an ordinary file succeeds, so the failures above come
    // from the output alone.
    const CliRun fine = runCli(args, {}, nullptr, dir.filePath("rows.tsv"));
    EXPECT_EQ(fine.exitCode, 0) << fine.err.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath("rows.tsv")).size(), 100);
}

TEST_F(HostDbCli, SqlOutputOnAFullDiskFails)
{
    testsupport::SmallDisk disk(16 * 1024);
    // Only the output lies on the small disk; the fixture database is elsewhere, so the rows are
    // what fills it.
    const QString rows = disk.filePath("rows.tsv");
    // Far more text than the disk holds: every schema entry, many times.
    const CliRun r = runCli({QStringLiteral("sql"), fixture(), QStringLiteral("--raw"),
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) SELECT * FROM n, sqlite_schema")},
                         {}, &disk, rows);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the output"))) << r.err.toStdString();
}

TEST_F(HostDbCli, CreateOnAFullDiskLeavesNoFile)
{
    // Must stay smaller than what a create at scale 3000 writes, or the disk would never fill.
    testsupport::SmallDisk disk(256 * 1024);
    const CliRun r = runCli({QStringLiteral("create"), disk.filePath("big.db"), QStringLiteral("--scale"), QStringLiteral("3000")}, {}, &disk);
    EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_EQ(filesIn(disk.path()), QStringList()) << "neither the database nor its temporary may stay";
}

TEST_F(HostDbCli, CreateMakesAPrivateFileWhereALinkPoints)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    // The link is made before its target exists, so create has to follow a link that still points
    // at nothing.
    ASSERT_TRUE(QFile::link(dir.filePath("real/host.db"), dir.filePath("link.db")));
    const CliRun r = runCli({QStringLiteral("create"), dir.filePath("link.db"), QStringLiteral("--empty")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Still a link: create wrote to the target and did not put a regular file in the link's place.
    EXPECT_TRUE(QFileInfo(dir.filePath("link.db")).isSymLink());
    EXPECT_EQ(filesIn(dir.filePath("real")), QStringList{"host.db"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("real/host.db")).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const CliRun again = runCli({QStringLiteral("create"), dir.filePath("link.db"), QStringLiteral("--empty")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already exists"))) << again.err.toStdString();
}

TEST_F(HostDbCli, CreateRemovesAKilledCreatesLeftovers)
{
    QProcess gone; // a process that has ended: its id names no running create
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished());
    // QProcess reports 0 when no process is running; 999999 is then used in its place.
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    const QString stale = dir.filePath(QStringLiteral(".est03-create-%1-0badf00d.tmp").arg(deadPid));
    // The test's own process outlives the create below, so its id marks a file whose owner is
    // still running.
    const QString live = dir.filePath(QStringLiteral(".est03-create-%1-0badf00d.tmp").arg(QCoreApplication::applicationPid()));
    for (const QString& f : {stale, live}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a database");
    }
    // The new database goes into the same directory as both leftovers, which is where create looks
    // for them.
    const CliRun r = runCli({QStringLiteral("create"), dir.filePath("new.db"), QStringLiteral("--empty")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(live)) << "a running create's file is not touched";
}

TEST_F(HostDbCli, AFileColonPathIsAPlainName)
{
    // SQLite can read such a name as a URI, and mode=memory would then leave no file at all. The
    // name is relative, so the working directory decides where it lands.
    const CliRun r = runCli({QStringLiteral("create"), QStringLiteral("file:plain.db?mode=memory"), QStringLiteral("--empty")}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList{"file:plain.db?mode=memory"});
    // A second process finds the schema again, so the first one really stored it under that name.
    const CliRun q = runCli({QStringLiteral("sql"), QStringLiteral("file:plain.db?mode=memory"), QStringLiteral("--raw"), QStringLiteral("SELECT count(*) > 0 FROM sqlite_schema")},
                         dir.path());
    EXPECT_EQ(q.exitCode, 0) << q.err.toStdString();
    EXPECT_TRUE(q.out.contains(QStringLiteral("\n1\n"))) << q.out.toStdString();
}

// Numbers and dates print as the session converts them, never in a fixed form.
TEST_F(HostDbCli, SqlPrintsValuesInTheSessionsConventions)
{
    const QString file = dir.filePath(QStringLiteral("nls.db"));
    ASSERT_EQ(runCli({QStringLiteral("create"), file, QStringLiteral("--empty")}).exitCode, 0);
    // The first numeric character is the decimal one: 12.5 prints as 12,5 under ",." and as 12.5
    // under ".,". -1/4 gives a fraction, not an integer division's 0, and the text x.y keeps its
    // point in both cases.
    const struct {
        const char* numericCharacters;
        const char* dateFormat;
        const char* row;
    } cases[] = {
        {",.", "DD/MM/YYYY HH24:MI:SS", "12,5\t-0,25\t3\t02/03/2026 12:00:00\tx.y\n"},
        {".,", "YYYY-MM-DD", "12.5\t-0.25\t3\t2026-03-02\tx.y\n"},
    };
    for (const auto& c : cases) {
        const struct {
            const char* name;
            const char* value;
        } settings[] = {{"nls_numeric_characters", c.numericCharacters}, {"nls_date_format", c.dateFormat}};
        // Both settings are stored in the database by runs of their own, and the query after the
        // loop picks them up in a new session.
        for (const auto& s : settings) {
            const CliRun set = runCli({QStringLiteral("sql"), file, QStringLiteral("--raw"),
                                       QStringLiteral("UPDATE host_setting SET value = '%1' WHERE name = '%2'")
                                           .arg(QLatin1String(s.value), QLatin1String(s.name))});
            ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        }
        const CliRun r = runCli({QStringLiteral("sql"), file,
                                 QStringLiteral("SELECT 12.5 N, -1/4 Q, 3 I, TO_DATE('02/03/2026 12:00', 'DD/MM/YYYY HH24:MI') D,"
                                                " 'x.y' T FROM DUAL")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Only the end is compared, since other output may come before the row.
        EXPECT_TRUE(r.out.endsWith(QString::fromLatin1(c.row))) << c.numericCharacters << ": " << r.out.toStdString();
    }
}

TEST_F(HostDbCli, BadArgumentsSayWhatIsWrong)
{
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"sql", fixture(), "--bind", "P_DATA:date=31/02/2026", "SELECT 1 FROM DUAL"}, "is not a date"},
        {{"sql", fixture(), "--bind", "P_N:number=12abc", "SELECT 1 FROM DUAL"}, "is not a number"},
        {{"sql", fixture(), "--bind", "P_N:money=1", "SELECT 1 FROM DUAL"}, "unknown type"},
        {{"sql", fixture(), "--bind", "P-N=1", "SELECT 1 FROM DUAL"}, "may hold only"},
        {{"sql", fixture(), "--bind", "novalue", "SELECT 1 FROM DUAL"}, "needs NAME=VALUE"},
        {{"create", dir.filePath("x.db"), "--fixture", "--empty"}, "exclude each other"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        // Exactly 2, not merely non-zero, so that a crash, reported as -1, does not pass for a
        // refusal.
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // The contradictory create was refused before it made a file.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));
}

} // namespace
