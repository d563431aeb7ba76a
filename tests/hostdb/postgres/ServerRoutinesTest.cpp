// The server's routines give what the stand-in's give, call by call, on the
// same fixture.
#include "tests/hostdb/postgres/ServerPlant.h"

#include "hostdb/SqliteUtil.h"
#include "hostdb/postgres/PgHostDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace hostdb::pg;
using namespace hostdb::pg::test;

namespace {

// One server database and one file serve all tests of the suite, while each test gets a connection
// of its own. Session state therefore starts fresh in each test, but rows written to permanent
// tables stay for the tests that follow.
class ServerRoutines : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without a server the static pointers stay null, and so does server_ in SetUp; each test
        // checks server_ first and returns.
        if (qEnvironmentVariable("EST03_TEST_PG").isEmpty())
            return;
        scratch_ = new PgScratchDatabase(QStringLiteral("c_"));
        role_ = new ScratchRole;
        ServerCreateOptions options;
        options.plant = fixtureOptions();
        options.loginRole = role_->name();
        createServerDatabase(scratch_->conninfo(), options);
        // The static raw pointer takes over ownership from here; TearDownTestSuite deletes it.
        file_ = makeFilePlant(fixtureOptions()).release();
    }
    // The database goes before the role, which holds rights in it. Deleting the null pointers of a
    // run without a server does nothing.
    static void TearDownTestSuite()
    {
        delete file_;
        delete scratch_;
        delete role_;
    }
    void SetUp() override
    {
        if (pgTestServer().isEmpty())
            return;
        server_ = std::make_unique<Connection>(scratch_->conninfo());
    }

    // The call in the stand-in's names; {D:text} is a date.
    static QString forFile(QString call)
    {
        // {D:2026-03-02} becomes (julianday('2026-03-02') - 2415018.5), which is 46083: the file
        // keeps dates as day numbers, with the time of day as the fraction.
        static const QRegularExpression date(QStringLiteral("\\{D:([^}]*)\\}"));
        return call.replace(date, QStringLiteral("(julianday('\\1') - 2415018.5)"));
    }
    static QString forServer(QString call)
    {
        static const QRegularExpression date(QStringLiteral("\\{D:([^}]*)\\}"));
        // The date marker turns into a timestamp literal, and the names into the server's form, as
        // the direct calls below spell them: vorna.pkg_vorna__get_empresa().
        return mapNames(call.replace(date, QStringLiteral("timestamp '\\1'")));
    }
    // A null gives nullopt, the same as no row at all, so it compares equal to a null from the
    // server but not to an empty text. Other results are compared as text.
    std::optional<QString> onFile(const QString& call)
    {
        hostdb::Statement s(file_->db.get(), QStringLiteral("SELECT ") + forFile(call));
        if (!s.step() || s.isNull(0))
            return std::nullopt;
        return s.text(0);
    }
    std::optional<QString> onServer(const QString& call) { return server_->scalar(QStringLiteral("SELECT ") + forServer(call)); }

    static inline PgScratchDatabase* scratch_ = nullptr;
    static inline ScratchRole* role_ = nullptr;
    static inline FilePlant* file_ = nullptr;
    std::unique_ptr<Connection> server_;
};

TEST_F(ServerRoutines, AgreeWithTheStandIn)
{
    if (!server_)
        return;
    // Each call is written once, in the file's names, and run on both sides. The list leans on the
    // edges: null arguments, codes that are too short, text without digits, companies and
    // references that may not exist. A new routine or case needs only a line here.
    const char* const calls[] = {
        "vorna__so_numero('KIT-7A 12')",
        "vorna__so_numero('abc')",
        "vorna__so_numero(NULL)",
        "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, '123456789')",
        "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, '1234')",
        "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(2, 'AB-1')",
        "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(NULL, 'X9')",
        "vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, NULL)",
        "vorna_pcp__pkg_lote_separacao__etiqueta_lote({D:2026-03-02 13:45:00}, '1002', 7, 'DDMMYY-PPPP-SSS')",
        "vorna_pcp__pkg_lote_separacao__etiqueta_lote({D:2026-03-02}, 'KIT-7A', 12345, 'YYYY/MM/DD P S')",
        "vorna_pcp__pkg_lote_separacao__etiqueta_lote({D:1999-12-31}, '2001', NULL, NULL)",
        "vorna_pcp__pkg_lote_separacao__etiqueta_lote(NULL, '2001', 1, NULL)",
        "vorna__pkg_erro__mensagem_erro('UNIQUE constraint failed: vorna_mat__camara.codigo_camara')",
        "vorna__pkg_erro__mensagem_erro('ORA-00054: resource busy')",
        "vorna__pkg_erro__mensagem_erro('no such table: vorna_pcp__lote_entrada')",
        "vorna__pkg_erro__mensagem_erro('ORA-00942: table or view does not exist')",
        "vorna__pkg_erro__mensagem_erro('ORA-01722: invalid number')",
        "vorna__permissao_empresa(1)",
        "vorna__permissao_empresa(3)",
        "vorna__permissao_empresa(NULL)",
        "vorna_pcp__numero_referencia_cliente(500)",
        "vorna_pcp__numero_referencia_cliente(999)",
        "vorna__pkg_vorna__get_empresa()",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // The file's answer is the expected value, so a routine changed on one side alone shows up
        // here.
        EXPECT_EQ(onServer(QString::fromLatin1(call)), onFile(QString::fromLatin1(call)));
    }
}

TEST_F(ServerRoutines, SessionStateIsTheSessionsOwn)
{
    if (!server_)
        return;
    server_->exec(QStringLiteral("SELECT vorna.pkg_vorna__set_empresa(2)"));
    EXPECT_EQ(onServer(QStringLiteral("vorna__pkg_vorna__get_empresa()")), QStringLiteral("2"));
    // A second session on the same database must still see company 1, which shows that set_empresa
    // changed only the session that called it.
    Connection other(scratch_->conninfo());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT vorna.pkg_vorna__get_empresa()")), QStringLiteral("1"));
    // Setting null must stick: the value reads back as null and does not fall back to 1.
    server_->exec(QStringLiteral("SELECT vorna.pkg_vorna__set_empresa(NULL)"));
    EXPECT_EQ(onServer(QStringLiteral("vorna__pkg_vorna__get_empresa()")), std::nullopt);

    // The private value list: made once, seen by its session alone.
    server_->exec(QStringLiteral("SELECT est03.open_session(); SELECT est03.open_session();"
                                 "INSERT INTO pg_temp.clausula_in (chave, numero) VALUES (1, 10)"));
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT count(*) FROM pg_temp.clausula_in")), QStringLiteral("1"));
    // The list lives in pg_temp, which is separate for each session, so this one must open its own
    // before it can count. The permanent vorna.clausula_in must stay empty as well.
    other.exec(QStringLiteral("SELECT est03.open_session()"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM pg_temp.clausula_in")), QStringLiteral("0"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM vorna.clausula_in")), QStringLiteral("0"));

    // The clock: whole seconds, the fixture's day, one value per statement.
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT est03.host_sysdate()::date")), QStringLiteral("2026-03-09"));
    // The inner query sleeps for 1.1 seconds, longer than the clock's step of one second. A clock
    // read anew at each call would give two different values within the statement.
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT est03.host_sysdate() = (SELECT est03.host_sysdate() FROM pg_sleep(1.1))")),
              QStringLiteral("t"));
    // The opened session reads the offset from its own setting; one that
    // never opened reads the installation's.
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT current_setting('est03.clock_offset_seconds') <> ''")), QStringLiteral("t"));
    // This connection never calls est03.open_session, yet it must arrive at the same day.
    Connection unopened(scratch_->conninfo());
    EXPECT_EQ(unopened.scalar(QStringLiteral("SELECT est03.host_sysdate()::date")), QStringLiteral("2026-03-09"));
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT est03.host_user()")), QStringLiteral("VORNA"));
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT est03.host_nls_parameter('nls_date_format')")),
              QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
}

TEST_F(ServerRoutines, AccountingInconsistenciesAreRecordedOnce)
{
    if (!server_)
        return;
    // Starts from empty tables, adds two errors and records them twice. If the second call
    // recorded them again, the joined list would read a,a,b,b.
    server_->exec(QStringLiteral(
        "SELECT vorna_fis.pkg_inconsistencia_contabil__zera_inconsistencia();"
        "INSERT INTO vorna_fis.ctb_online_erro (codigo_empresa, chave, descricao_erro) VALUES (1, 10, 'a'), (1, 11, 'b');"
        "SELECT vorna_fis.pkg_inconsistencia_contabil__grava_inconsistencia();"
        "SELECT vorna_fis.pkg_inconsistencia_contabil__grava_inconsistencia();"));
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT string_agg(descricao_erro, ',' ORDER BY chave) FROM vorna_fis.inconsistencia_contabilizacao")),
              QStringLiteral("a,b"));
    // Clears both tables, the source and the record, which also leaves the shared database without
    // this test's rows. Counts cannot be negative, so a sum of 0 means that both are empty.
    server_->exec(QStringLiteral("SELECT vorna_fis.pkg_inconsistencia_contabil__zera_inconsistencia()"));
    EXPECT_EQ(server_->scalar(QStringLiteral("SELECT (SELECT count(*) FROM vorna_fis.ctb_online_erro) + "
                                             "(SELECT count(*) FROM vorna_fis.inconsistencia_contabilizacao)")),
              QStringLiteral("0"));
}

} // namespace
