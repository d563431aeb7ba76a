// The sample plant is the same for the same seed and holds every situation
// the report must meet: the four classes and 'G' labels, blocked, cancelled
// and shipped stock, exits spread over the year, the base-date guard's
// labels, lots, separation lots, returns and receipts.
#include "tests/hostdb/HostDbTestSupport.h"

#include "hostdb/Fixture.h"
#include "hostdb/Routines.h"
#include "hostdb/SqliteUtil.h"

#include "platform/db/Value.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hostdb::test {
namespace {

SqliteHandle samplePlant(std::uint64_t seed, std::int64_t labels)
{
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    SqliteHandle db(raw);
    CreateOptions options;
    options.settings.rolePassword = testRolePassword();
    options.sample = {labels, seed, QDate(2026, 6, 30)};
    populateDatabase(db.get(), options);
    return db;
}

QString labelDigest(sqlite3* db)
{
    return textOf(db, QStringLiteral(
        "SELECT count(*) || ':' || sum(id * 7 + coalesce(peso, 0) * 13 + data_producao + coalesce(id_camara, 0)"
        " + coalesce(data_movimentacao_saida, 0) + coalesce(id_item_tabela_pcp, 0) + length(coalesce(tipo_classificacao, 'x')))"
        " FROM vorna__v_posicao_etiqueta"));
}

TEST(SampleData, SameSeedSamePlantOtherSeedOtherPlant)
{
    auto a = samplePlant(5, 3000);
    auto b = samplePlant(5, 3000);
    auto c = samplePlant(6, 3000);
    EXPECT_EQ(labelDigest(a.get()), labelDigest(b.get()));
    EXPECT_NE(labelDigest(a.get()), labelDigest(c.get()));
}

class SamplePlant : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new SqliteHandle(samplePlant(11, 20000)); }
    static void TearDownTestSuite() { delete db_; db_ = nullptr; }
    static qint64 count(const char* where)
    {
        return integerOf(db_->get(), QStringLiteral("SELECT count(*) FROM vorna__v_posicao_etiqueta v WHERE %1")
                                         .arg(QLatin1String(where)));
    }
    static SqliteHandle* db_;
};
SqliteHandle* SamplePlant::db_ = nullptr;

TEST_F(SamplePlant, HoldsEveryKindOfLabelTheReportMeets)
{
    const char* present[] = {
        "tipo = 'E' AND tipo_classificacao = 'CCO'", "tipo = 'E' AND tipo_classificacao = 'CSO'",
        "tipo = 'E' AND tipo_classificacao = 'MIU'", "tipo = 'E' AND tipo_classificacao = 'SUB'",
        "tipo = 'G' AND liberado_entrada = 1 AND liberado_saida = 0", "tipo = 'G' AND liberado_entrada = 0",
        "bloqueado = 1", "bloqueado IS NULL", "cancelado = 1", "expedido = 1",
        "cancelado = 0 AND expedido = 0 AND id_camara IS NULL", "id_endereco_almoxarifado IS NOT NULL AND id_pallet IS NOT NULL",
        "numero_lote_abate IS NOT NULL", "id_ordem_venda = 0", "id_ordem_venda > 0",
        "especie_movimento = 'DEV' AND id_item_lote_devolucao IS NOT NULL",
        "especie_movimento = 'REC' AND id_item_recepcao_produto IS NOT NULL",
        "id IN (SELECT id_lote_entrada FROM vorna_pcp__producao_automatica)",
        "id_camara IN (SELECT id_camara FROM vorna_mat__camara WHERE nao_disponivel_venda = 1)",
        "id_camara IN (SELECT id_camara FROM vorna_mat__camara WHERE posicao_rua IS NOT NULL)",
        "id_item_tabela_pcp IN (SELECT id_item_tabela_pcp FROM vorna_pcp__item_tabela_pcp WHERE rastreabilidade IS NULL)",
        "peso IS NULL", "codigo_sif = 337",
    };
    for (const char* where : present)
        EXPECT_GT(count(where), 0) << where;
    // Codes with letters would break every statement that turns codes into numbers.
    EXPECT_EQ(count("codigo_produto GLOB '*[^0-9]*'"), 0);
    EXPECT_GT(integerOf(db_->get(), QStringLiteral("SELECT count(*) FROM vorna_ven__produto WHERE codigo_produto GLOB '*[A-Z]*'")), 0);
    EXPECT_EQ(count("1"), 20000);
}

TEST_F(SamplePlant, PastBaseDateFindsStockThatHasSinceLeft)
{
    const double today = db::dayNumberFromDate(QDate(2026, 6, 30));
    // Exits spread over the year.
    EXPECT_GT(count(QStringLiteral("data_movimentacao_saida < %1").arg(today - 180).toLatin1().constData()), 0);
    EXPECT_GT(count(QStringLiteral("data_movimentacao_saida > %1").arg(today - 10).toLatin1().constData()), 0);
    // Stock at a base date 30 days back that is gone today.
    EXPECT_GT(count(QStringLiteral("(expedido = 1 OR cancelado = 1) AND data_etiqueta <= %1 AND data_movimentacao_saida > %1")
                        .arg(today - 30).toLatin1().constData()),
              0);
}

TEST_F(SamplePlant, RecentLabelsWithoutExitDateSitInTwoWarehouses)
{
    const double today = db::dayNumberFromDate(QDate(2026, 6, 30));
    const char* noExit = "expedido + cancelado > 0 AND data_movimentacao_saida IS NULL";
    EXPECT_GE(count(noExit), 3);
    EXPECT_EQ(count(QStringLiteral("%1 AND data_producao < %2").arg(QLatin1String(noExit)).arg(today - 100).toLatin1().constData()), 0);
    EXPECT_EQ(integerOf(db_->get(), QStringLiteral("SELECT count(DISTINCT codigo_almoxarifado) FROM vorna__v_posicao_etiqueta WHERE %1")
                                        .arg(QLatin1String(noExit))),
              2);
    // One of them holds ordinary stock too, and no company's default warehouse
    // is among them, so a default base-date run is allowed.
    EXPECT_GT(count("codigo_almoxarifado = 3 AND data_movimentacao_saida IS NOT NULL"), 0);
    EXPECT_EQ(integerOf(db_->get(), QStringLiteral("SELECT count(*) FROM vorna_ven__parametros WHERE almoxarifado_padrao IN (3, 6)")), 0);
}

// Each condition of the statements that the sample must decide both ways.
TEST_F(SamplePlant, DecidesEveryPathBothWays)
{
    const struct {
        const char* path;
        const char* one;
        const char* other;
    } paths[] = {
        {"packed on its production day or a later one", "CAST(data_etiqueta AS INTEGER) = data_producao",
         "CAST(data_etiqueta AS INTEGER) > data_producao"},
        {"a shipped carcass label released or not", "tipo = 'G' AND expedido = 1 AND liberado_saida = 1",
         "tipo = 'G' AND expedido = 1 AND liberado_saida = 0"},
        {"an unshipped carcass label released or not", "tipo = 'G' AND expedido = 0 AND liberado_saida = 1",
         "tipo = 'G' AND expedido = 0 AND liberado_saida = 0"},
        {"left without an exit date, shipped or cancelled", "data_movimentacao_saida IS NULL AND expedido = 1",
         "data_movimentacao_saida IS NULL AND cancelado = 1"},
        {"stock past or within its validity", "cancelado = 0 AND expedido = 0 AND data_validade < %1",
         "cancelado = 0 AND expedido = 0 AND data_validade >= %1"},
    };
    const double now = realOf(db_->get(), QStringLiteral("SELECT host_sysdate()"));
    for (const auto& p : paths) {
        EXPECT_GT(count(QString::fromLatin1(p.one).arg(now).toLatin1().constData()), 0) << p.path;
        EXPECT_GT(count(QString::fromLatin1(p.other).arg(now).toLatin1().constData()), 0) << p.path;
    }
    // A class of products spread over lines, and a line holding two classes.
    EXPECT_GT(integerOf(db_->get(), QStringLiteral(
                  "SELECT count(*) FROM (SELECT v.tipo_classificacao FROM vorna__v_posicao_etiqueta v, vorna_ven__produto p "
                  "WHERE p.codigo_produto = v.codigo_produto AND v.tipo = 'E' GROUP BY v.tipo_classificacao HAVING count(DISTINCT p.sequencial_linha) > 1)")),
              1);
}

// A production date is a day; the packing instant keeps its time of day.
// Anything else splits every report that groups by the production date.
TEST_F(SamplePlant, ProductionDatesAreDaysAndPackingHasATimeOfDay)
{
    EXPECT_EQ(count("data_producao <> CAST(data_producao AS INTEGER)"), 0);
    EXPECT_GT(count("data_etiqueta > CAST(data_etiqueta AS INTEGER)"), count("1") / 2);
    FixtureFile fixture;
    const SqliteHandle db = fixture.connect();
    EXPECT_EQ(integerOf(db.get(), QStringLiteral("SELECT count(*) FROM vorna__v_posicao_etiqueta"
                                                 " WHERE data_producao <> CAST(data_producao AS INTEGER)")),
              0);
}

// The database's clock reads the plant's today at creation, whatever the machine's date.
TEST_F(SamplePlant, ClockReadsThePlantsToday)
{
    const QDate clock = db::dateTimeFromDayNumber(realOf(db_->get(), QStringLiteral("SELECT host_sysdate()"))).date();
    EXPECT_LE(std::abs(clock.daysTo(QDate(2026, 6, 30))), 1);
}

// The fixture's clock reads its today whatever the machine's date, and its
// stock lies on both sides of expiry then, one label expiring that very day.
TEST(FixturePlant, ClockReadsItsTodayWithStockOnBothSidesOfExpiry)
{
    FixtureFile fixture;
    const SqliteHandle db = fixture.connect();
    const double now = realOf(db.get(), QStringLiteral("SELECT host_sysdate()"));
    EXPECT_NEAR(now, fixtureToday(), 600.0 / 86400.0);
    const struct {
        const char* side;
        const char* where;
    } sides[] = {
        {"expired", "data_validade < CAST(%1 AS INTEGER)"},
        {"expiring on the clock's day", "CAST(data_validade AS INTEGER) = CAST(%1 AS INTEGER)"},
        {"still valid", "data_validade >= CAST(%1 AS INTEGER) + 1"},
    };
    for (const auto& s : sides) {
        const QString where = QString::fromLatin1(s.where).arg(now, 0, 'f', 6);
        EXPECT_GT(integerOf(db.get(), QStringLiteral("SELECT count(*) FROM vorna__v_posicao_etiqueta"
                                                     " WHERE cancelado = 0 AND expedido = 0 AND %1").arg(where)),
                  0)
            << s.side;
    }
}

TEST_F(SamplePlant, CompaniesHaveLogosParametersAndPermissions)
{
    EXPECT_EQ(integerOf(db_->get(), QStringLiteral(
                  "SELECT count(*) FROM vorna_fis__empresa WHERE hex(substr(logotipo, 1, 8)) = '89504E470D0A1A0A'")),
              3);
    EXPECT_EQ(integerOf(db_->get(), QStringLiteral(
                  "SELECT count(*) FROM vorna_fis__empresa WHERE vorna__permissao_empresa(codigo_empresa) = 1")),
              3);
    EXPECT_EQ(textOf(db_->get(), QStringLiteral(
                  "SELECT group_concat(codigo_empresa || '=' || imprime_lote_abate_testeira) FROM vorna_pcp__parametros")),
              QStringLiteral("1=1,2=0"));
}

} // namespace
} // namespace hostdb::test
