// est03-hostdb create and sql on a server: what an operator types and reads.
#include "tests/hostdb/postgres/ServerPlant.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace hostdb::pg::test;

namespace {

// An exitCode of -1 marks a run without a normal exit, so a crash cannot pass for the 0 or 1 that
// the tests expect.
struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the command line tool to its end and keeps its two output streams apart, so a test can
// check that an error went to one and nothing to the other. The input is handed over whole before
// waiting.
CliRun runCli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool gets the role's password through its environment, since the create calls below pass
    // none as an argument.
    env.insert(QStringLiteral("EST03_ROLE_PASSWORD"), QStringLiteral("CLI-TEST-PW-7"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(EST03_HOSTDB_CLI), args);
    p.write(input);
    // Ends the tool's standard input. Without it a command that reads its script from there would
    // wait for more until the time limit.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ServerCli, CreatesThenRunsPlainPostgresText)
{
    ScratchRole role;
    PgScratchDatabase scratch(QStringLiteral("c_"));
    if (!scratch.isValid())
        return;
    const QString target = scratch.conninfo();
    const CliRun created = runCli({QStringLiteral("create"), target, QStringLiteral("--fixture"), QStringLiteral("--login-role"), role.name()});
    // ASSERT, because all later steps work on the database made here.
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QLatin1String("fixture"))) << created.out.toStdString();

    // The server splits the script: a dollar-quoted body keeps its ";".
    const CliRun rows = runCli({QStringLiteral("sql"), target, QStringLiteral("--raw")},
                               "SELECT codigo_produto, descricao_produto FROM vorna.v_posicao_etiqueta WHERE codigo_produto = '1001' LIMIT 1;\n"
                               "DO $$ BEGIN PERFORM 1; PERFORM 2; END $$;\n"
                               "DELETE FROM vorna.vorna_session WHERE name = 'none';\n"
                               "SELECT E'a\\tb' AS t, NULL AS n, '\\x0102'::bytea AS b;\n");
    EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
    // Each statement leaves its mark in order: the SELECT a header and a row, the DO block "--
    // done", the DELETE its count of 0. In the last row the tab inside the text is printed as
    // backslash and t, so it cannot be taken for a column break; the null is an empty cell and the
    // two-byte value only its size.
    EXPECT_EQ(rows.out, QStringLiteral("codigo_produto\tdescricao_produto\n1001\tPicanha Resfriada\n"
                                       "-- done\n-- 0 row(s) changed\nt\tn\tb\na\\tb\t\t<blob 2 bytes>\n"));

    // The Oracle form prints every row, as on a file.
    const CliRun oracle = runCli({QStringLiteral("sql"), target, QStringLiteral("SELECT CODIGO_EMPRESA FROM VORNA_FIS.EMPRESA ORDER BY 1")});
    EXPECT_EQ(oracle.exitCode, 0) << oracle.err.toStdString();
    // Without --raw the header keeps the upper case of the Oracle text, where the raw query above
    // shows PostgreSQL's lower case.
    EXPECT_EQ(oracle.out, QStringLiteral("CODIGO_EMPRESA\n1\n2\n"));

    const CliRun failed = runCli({QStringLiteral("sql"), target, QStringLiteral("--raw"), QStringLiteral("SELECT * FROM vorna.nothing")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QLatin1String("vorna.nothing"))) << failed.err.toStdString();

    // The same arguments as the first create, which succeeded, so only the state of the database
    // can make this one fail.
    const CliRun again = runCli({QStringLiteral("create"), target, QStringLiteral("--fixture"), QStringLiteral("--login-role"), role.name()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QLatin1String("already holds"))) << again.err.toStdString();
}

TEST(ServerCli, ABadServerIsAClearErrorThatKeepsThePasswordOut)
{
    // Neither run in this test needs a server: the first names a missing socket folder and the
    // second a URI option that is not known.
    const CliRun r = runCli({QStringLiteral("create"), QStringLiteral("host=/tmp/est03-no-such-folder dbname=x password=SeCrEt-99"),
                             QStringLiteral("--fixture")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("Cannot connect to the PostgreSQL server"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("SeCrEt-99")));
    EXPECT_TRUE(r.out.isEmpty());

    const CliRun uri = runCli({QStringLiteral("sql"), QStringLiteral("postgresql:///x?bogus=1"), QStringLiteral("--raw"), QStringLiteral("SELECT 1")});
    EXPECT_EQ(uri.exitCode, 1);
    EXPECT_TRUE(uri.err.contains(QLatin1String("Invalid PostgreSQL connection string"))) << uri.err.toStdString();
}

} // namespace
