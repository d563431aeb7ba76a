// The host routines give what the module relies on: the current company per
// connection, the user's wording of errors, the accounting inconsistencies,
// company permission per user, contract references, product-code digits,
// traceability codes by company parameter and separation-lot labels.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Formats.h"
#include "hostdb/Routines.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

#include <gtest/gtest.h>

namespace hostdb::test {
namespace {

// GoogleTest builds a new Routines object for each test, so the database file and its connection
// are set up again every time. The tests below rely on that: they change the session's company and
// user, clear the inconsistencies and overwrite a mask, and none of them puts things back.
class Routines : public ::testing::Test {
protected:
    // Must stay declared before conn, whose initializer calls file.connect(). Members are
    // destroyed in reverse order, so the connection is also released before the file object it
    // came from.
    FixtureFile file;
    SqliteHandle conn = file.connect();
    sqlite3* h() { return conn.get(); }
};

TEST_F(Routines, CurrentCompanyIsKeptPerConnectionAndUsableInConditions)
{
    // Opened before the company is changed. If set_empresa kept its value in the process or in the
    // database, this connection would read 2 further down instead of the default 1.
    auto other = file.connect();
    EXPECT_EQ(integerOf(h(), QStringLiteral("SELECT vorna__pkg_vorna__get_empresa() FROM dual")), 1); // installation default
    exec(h(), QStringLiteral("SELECT vorna__pkg_vorna__set_empresa(2)"));
    EXPECT_EQ(integerOf(h(), QStringLiteral("SELECT vorna__pkg_vorna__get_empresa()")), 2);
    EXPECT_EQ(integerOf(other.get(), QStringLiteral("SELECT vorna__pkg_vorna__get_empresa()")), 1);
    // The routine is used inside a WHERE clause here. The company was set to 2 above, so the name
    // expected is that of company 2.
    EXPECT_EQ(textOf(h(), QStringLiteral("SELECT razao_social FROM vorna_fis__empresa"
                                         " WHERE codigo_empresa = vorna__pkg_vorna__get_empresa()")),
              QStringLiteral("açougue são joão ltda"));

    // The module binds the company as a number; text in the session's form works too.
    Statement set(h(), QStringLiteral("SELECT vorna__pkg_vorna__set_empresa(?)"));
    // The company is 2 at this point, so reading 1 afterwards proves that the bound 1.0 was
    // accepted and stored as a whole company number.
    set.bind(1, 1.0).run();
    EXPECT_EQ(integerOf(h(), QStringLiteral("SELECT vorna__pkg_vorna__get_empresa()")), 1);
    EXPECT_FALSE(errorOf(h(), QStringLiteral("SELECT vorna__pkg_vorna__set_empresa('x')")).isEmpty());
}

TEST_F(Routines, ErrorWordingNamesKnownFailuresAndPassesOthersThrough)
{
    // The first raw text comes from a real key violation on company 1 rather than from a literal,
    // so the case follows whatever wording the engine and its wrapper produce.
    const QString duplicate = errorOf(h(), QStringLiteral("INSERT INTO vorna_fis__empresa VALUES (1, 'Outra', NULL)"));
    ASSERT_FALSE(duplicate.isEmpty());
    // A missing table is named back in its Oracle form: vorna_ven__produto_x becomes
    // VORNA_VEN.PRODUTO_X, with the double underscore turned into a dot and the letters into
    // capitals. The last case matches no known failure and must come back unchanged.
    const struct {
        QString raw;
        QString expected;
    } cases[] = {
        {duplicate, QStringLiteral("Este registro já existe: já há um registro cadastrado com a mesma chave.")},
        {QStringLiteral("ORA-00001: unique constraint (VORNA.PK_X) violated"),
         QStringLiteral("Este registro já existe: já há um registro cadastrado com a mesma chave.")},
        {QStringLiteral("database is locked"),
         QStringLiteral("O banco de dados está ocupado por outra operação. Aguarde alguns instantes e tente novamente.")},
        {QStringLiteral("no such table: vorna_ven__produto_x"),
         QStringLiteral("O objeto VORNA_VEN.PRODUTO_X não existe no banco de dados.")},
        {QStringLiteral("Erro CTB_ONLINE: conta 3.1 sem saldo"), QStringLiteral("Erro CTB_ONLINE: conta 3.1 sem saldo")},
    };
    Statement wording(h(), QStringLiteral("SELECT vorna__pkg_erro__mensagem_erro(?) mensagem FROM dual"));
    for (const auto& c : cases) {
        wording.bind(1, c.raw);
        ASSERT_TRUE(wording.step());
        EXPECT_EQ(wording.text(0), c.expected) << c.raw.toStdString();
        // SQLite refuses new bindings on a statement that has been stepped but not reset, so the
        // next turn's bind depends on this call.
        wording.reset();
    }
    // NULL in gives NULL out, not some general error sentence.
    EXPECT_TRUE(isNullOf(h(), QStringLiteral("SELECT vorna__pkg_erro__mensagem_erro(NULL)")));
}

TEST_F(Routines, InconsistenciesAreRecordedOnceThenCleared)
{
    const QString count = QStringLiteral("SELECT count(*) FROM vorna_fis__inconsistencia_contabilizacao");
    EXPECT_EQ(integerOf(h(), count), 0);
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
    // The repeated call must not record the same documents again. The two rows counted next are
    // different documents, NF 123 and DEV 124.
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
    EXPECT_EQ(integerOf(h(), count), 2);
    // The ordered subquery fixes the order in which group_concat meets the rows; without it the
    // order of the joined text would be left to SQLite.
    EXPECT_EQ(textOf(h(), QStringLiteral("SELECT group_concat(especie || ':' || documento, ',') FROM"
                                         " (SELECT * FROM vorna_fis__inconsistencia_contabilizacao ORDER BY chave)")),
              QStringLiteral("NF:123,DEV:124"));
    // Clearing does more than empty the table: grava_inconsistencia filled it at the start of the
    // test, but called again after this it leaves the count at 0.
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__zera_inconsistencia()"));
    EXPECT_EQ(integerOf(h(), count), 0);
    exec(h(), QStringLiteral("SELECT vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
    EXPECT_EQ(integerOf(h(), count), 0); // the run's record went with it
}

TEST_F(Routines, CompanyPermissionFollowsTheSessionUser)
{
    // The routine is evaluated for each company row, and the same text runs again after the user
    // changes. An answer remembered from the first user would still give "1,2" then.
    const QString allowed = QStringLiteral(
        "SELECT group_concat(codigo_empresa) FROM vorna_fis__empresa WHERE vorna__permissao_empresa(codigo_empresa) = 1");
    EXPECT_EQ(textOf(h(), allowed), QStringLiteral("1,2"));
    EXPECT_EQ(integerOf(h(), QStringLiteral("SELECT vorna__permissao_empresa(3)")), 0);
    // A NULL company is answered with 0, a plain refusal, whereas the error-wording and digit
    // routines return NULL for NULL.
    EXPECT_EQ(integerOf(h(), QStringLiteral("SELECT vorna__permissao_empresa(NULL)")), 0);
    setSessionUser(h(), QStringLiteral("consulta"));
    EXPECT_EQ(textOf(h(), allowed), QStringLiteral("1"));
}

TEST_F(Routines, ContractReferenceAndProductDigits)
{
    EXPECT_EQ(textOf(h(), QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente(500)")), QStringLiteral("REF-ABC-1234567"));
    // Order 0 and the unknown order 999 both give NULL without raising an error. Labels can carry
    // order 0, as the sample plant's do, so it is an ordinary input.
    EXPECT_TRUE(isNullOf(h(), QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente(0)")));
    EXPECT_TRUE(isNullOf(h(), QStringLiteral("SELECT vorna_pcp__numero_referencia_cliente(999)")));

    const struct {
        // SQL source, quotes included, so one table covers text, a bare number and NULL. The
        // result is compared as text: '0451' keeps its leading zero, and 'ABC', which has no
        // digits, gives NULL, not an empty string.
        const char* argument;
        const char* digits; // null: SQL NULL
    } cases[] = {{"'KIT-7A'", "7"}, {"'1001'", "1001"}, {"'0451'", "0451"}, {"1001", "1001"}, {"'ABC'", nullptr}, {"NULL", nullptr}};
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("SELECT vorna__so_numero(%1)").arg(QLatin1String(c.argument));
        if (c.digits)
            EXPECT_EQ(textOf(h(), sql), QLatin1String(c.digits)) << c.argument;
        else
            EXPECT_TRUE(isNullOf(h(), sql)) << c.argument;
    }
}

TEST_F(Routines, TraceabilityCodeFollowsTheCompanyParameterAlsoAfterItChanges)
{
    const QString company1 = QStringLiteral("SELECT vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, '1234567')");
    EXPECT_EQ(textOf(h(), company1), QStringLiteral("12.345-67"));
    EXPECT_EQ(textOf(h(), QStringLiteral("SELECT vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(2, '1234567')")),
              QStringLiteral("1234567"));
    EXPECT_TRUE(isNullOf(h(), QStringLiteral("SELECT vorna_pcp__pkg_parametros__reformata_cod_rastreabilidade(1, NULL)")));

    // Changed here, then by another connection: the cached mask must not survive either.
    exec(h(), QStringLiteral("UPDATE vorna_pcp__parametros SET mascara_rastreabilidade = '#-######' WHERE codigo_empresa = 1"));
    // Each # takes the next character and other mask characters are copied, so '#-######' turns
    // 1234567 into 1-234567.
    EXPECT_EQ(textOf(h(), company1), QStringLiteral("1-234567"));
    auto other = file.connect();
    // SQLite's update hooks and change counters on h() do not see writes made by another
    // connection, so this is a separate case from the update above. Without a mask the code comes
    // back as it was given.
    exec(other.get(), QStringLiteral("UPDATE vorna_pcp__parametros SET mascara_rastreabilidade = NULL WHERE codigo_empresa = 1"));
    EXPECT_EQ(textOf(h(), company1), QStringLiteral("1234567"));
}

TEST_F(Routines, SeparationLotLabels)
{
    const double day = db::dayNumberFromDate(QDate(2026, 3, 2));
    // Letter runs in the format set the width of each part. In the third row 12B is reduced to its
    // digits, 12, PPPPP pads that to 00012, and SS writes sequence 3 as 03. With no format the
    // label is the date as DD/MM/YYYY, the code and a three-digit sequence.
    const struct {
        const char* code;
        int sequence;
        const char* format; // null: no format
        const char* expected;
    } cases[] = {
        {"1001", 3, "DDMMYY-PPPP-SSS", "020326-1001-003"},
        {"1001", 3, nullptr, "02/03/2026-1001-003"},
        {"12B", 3, "YYYYMMDD/PPPPP/SS", "20260302/00012/03"},
        {"123456", 12, "PPPP.S", "123456.12"}, // runs pad, never cut
    };
    for (const auto& c : cases) {
        Statement label(h(), QStringLiteral("SELECT vorna_pcp__pkg_lote_separacao__etiqueta_lote(?, ?, ?, ?)"));
        label.bind(1, day).bind(2, c.code).bind(3, c.sequence);
        // The null case is bound through a literal nullptr, so a null const char* is not handed to
        // bind as if it were text.
        if (c.format)
            label.bind(4, c.format);
        else
            label.bind(4, nullptr);
        ASSERT_TRUE(label.step());
        EXPECT_EQ(label.text(0), QLatin1String(c.expected)) << c.code << " " << (c.format ? c.format : "null");
    }
    // As the lot statement calls it, over the fixture's joins.
    EXPECT_EQ(textOf(h(), QStringLiteral(
                  "SELECT vorna_pcp__pkg_lote_separacao__etiqueta_lote(s.data_lote, v.codigo_produto, s.sequencia_lote,"
                  " d.formatacao_lote) FROM vorna__v_posicao_etiqueta v"
                  " JOIN vorna_pcp__producao_automatica pa ON pa.id_lote_entrada = v.id"
                  " JOIN vorna_pcp__pre_etiqueta t ON t.id_pre_etiqueta = pa.id_pre_etiqueta"
                  " JOIN vorna_pcp__lote_separacao s ON s.id_lote_separacao = t.id_lote_separacao"
                  " JOIN vorna_pcp__item_tabela_pcp it ON it.id_tabela_pcp = t.id_tabela_pcp"
                  "  AND it.sequencial_produto = t.sequencial_produto"
                  " JOIN vorna_ven__ordem_venda ov ON ov.id_ordem_venda = it.id_ordem_venda"
                  " JOIN vorna_pec__destino_abate d ON d.id_destino_abate = ov.id_destino_abate")),
              QStringLiteral("020326-1001-003"));
}

} // namespace
} // namespace hostdb::test
