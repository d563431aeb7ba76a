// The summary statements against the data: for every statement and every
// filter on its own, the rows the statement returns must carry the group
// totals computed in C++ from the labels, on the hand-made fixture and on a
// generated plant. A few known answers pin the computation itself.
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/ReportOpening.h"
#include "tests/reports/stock/core/support/SummaryStock.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <set>
#include <sqlite3.h>
#include <tuple>

using namespace stocktest;

namespace {

// A filter case picks its values from the labels, so one table serves the
// fixture and a generated plant alike. Fields hold what a user would type.
struct FilterCase {
    // Becomes the trace text, so a failure names the filter. apply receives the labels and the day
    // number of today, and sets the fields on filters that are otherwise at their defaults.
    const char* name;
    std::function<void(stock::StockFilters&, const SummaryStock&, double today)> apply;
};

template <typename T, typename F>
T first(const QList<Label>& labels, F get)
{
    // Skips labels that have no value for the field, so that a case does not filter by something
    // absent from the first label.
    for (const Label& l : labels)
        if (const auto v = get(l))
            return *v;
    // With no such label the default of T is used, which is 0 for the numeric fields.
    return T();
}

QString text(qint64 v) { return QString::number(v); }
// Drops the time of day, since a label's stamp can fall within the day while the filter fields
// hold plain dates.
QDate dateOf(double day) { return db::dateTimeFromDayNumber(std::floor(day)).date(); }

using F = stock::StockFilters;
using S = SummaryStock;

// Built on the first call and then shared by both suites, so the cases must not keep anything
// between runs.
const QList<FilterCase>& filterCases()
{
    static const QList<FilterCase> cases{
        {"none", [](F&, const S&, double) {}},
        {"company", [](F& f, const S& s, double) { f.edt_empresa = text(first<qint64>(s.labels(), [](const Label& l) { return l.empresa; })); }},
        {"company2", [](F& f, const S&, double) { f.edt_empresa = "2"; }},
        {"line", [](F& f, const S& s, double) { f.edLinha = s.lineCode(first<qint64>(s.labels(), [](const Label& l) { return l.linha; })); }},
        {"warehouse", [](F& f, const S& s, double) { f.Edt_Almoxarifado = text(s.labels().last().almoxarifado); }},
        {"conservation", [](F& f, const S&, double) { f.edtConservacao = "2"; }},
        {"product", [](F& f, const S& s, double) { f.EdtProduto = s.labels().first().codigoProduto; }},
        {"mix", [](F& f, const S&, double) {
             f.ckbMixProduto = true;
             f.edtMixProduto = "1";
         }},
        {"contract", [](F& f, const S& s, double) { f.edContrato = text(first<qint64>(s.labels(), [](const Label& l) { return l.contrato; })); }},
        {"noContract", [](F& f, const S&, double) { f.edContrato = "-1"; }},
        {"chamber", [](F& f, const S& s, double) { f.edCamara = text(first<qint64>(s.labels(), [](const Label& l) { return l.codigoCamara; })); }},
        {"noChamber", [](F& f, const S&, double) { f.edCamara = "-1"; }},
        {"productionPeriod", [](F& f, const S& s, double) {
             // The first label's production day is taken as the end of the period, so labels made
             // on its last day have to be counted.
             const QDate d = dateOf(s.labels().first().producao);
             f.Chk_Periodo = true;
             f.DT_Inicial = d.addDays(-1);
             f.DT_Final = d;
         }},
        {"packingPeriod", [](F& f, const S& s, double) {
             // The other way round from the production period: the label's day is the start and
             // the end lies one day later.
             const QDate d = dateOf(s.labels().first().etiqueta);
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = d;
             f.DT_EmbalagemFim = d.addDays(1);
         }},
        {"sifList", [](F& f, const S& s, double) { f.MemoSIF = text(first<qint64>(s.labels(), [](const Label& l) { return l.sif; })); }},
        {"sifListEmptyKey", [](F& f, const S&, double) { f.MemoSIF = "12,34"; }},
        {"movementKinds", [](F& f, const S&, double) { f.edtEspecieMovimento = "DEV\nREC"; }},
        {"slaughterLots", [](F& f, const S& s, double) { f.memoLoteAbate = text(first<qint64>(s.labels(), [](const Label& l) { return l.loteAbate; })); }},
        {"onlyNotBlocked", [](F& f, const S&, double) { f.grpbxProducaoBloqueada = stock::NaoListar; }},
        {"onlyBlocked", [](F& f, const S&, double) { f.grpbxProducaoBloqueada = stock::SomenteBloqueadas; }},
        {"availableForSale", [](F& f, const S&, double) { f.chkListarSomenteCaixasDisponivel = true; }},
        {"baseDate", [](F& f, const S&, double today) {
             // Counted back from the database's own today, so the case suits the fixture and the
             // generated plant, whose dates differ.
             f.ckbDataBase = true;
             f.edtDataBase = dateOf(today).addDays(-5);
         }},
        {"stockAge", [](F& f, const S&, double) {
             f.EdtDiasEstoqueIni = "7";
             f.EdtDiasEstoqueFim = "12";
         }},
        {"onlyTendal", [](F& f, const S&, double) { f.chkDesossa = f.chkMiudos = f.chkSubProduto = false; }},
        {"withoutTendal", [](F& f, const S&, double) { f.chkTendal = false; }},
        {"expiryBreak", [](F& f, const S&, double) { f.cmbQuebra = stock::Break::ProdutoValidade; }},
        {"sifBreakAlphabetical", [](F& f, const S&, double) {
             f.cmbQuebra = stock::Break::ProdutoSif;
             f.rgOrdenacao = stock::OrdemAlfabetica;
         }},
        {"synthetic", [](F& f, const S&, double) { f.rgTipoRelatorio = stock::Sintetico; }},
        {"analytic", [](F& f, const S&, double) { f.rgTipoRelatorio = stock::Analitico; }},
    };
    return cases;
}

// Runs every filter case on one statement, opened as its variant opens it,
// and compares each with the computed groups.
void checkEveryCase(StandInDatabase& stand, const SummaryStock& stock, const SummaryDefinition& summary, int* nonEmpty)
{
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.name);
        // New filters for each case, so that no filter stays on from the case before. The
        // parameter named stock does not get in the way of stock::, because a name before :: is
        // not looked up among variables.
        stock::StockFilters f;
        c.apply(f, stock, stand.today());
        auto report = openSummary(stand.database(), summary.name, f);
        const Groups expected = stock.expected(summary, f, stand.today());
        // Compares all groups at once, so a missing group, an extra one or a wrong total each fail
        // the case.
        EXPECT_EQ(actual(report->mainQuery(), summary), expected);
        // Two empty results agree as well and prove little, so the caller is told how many cases
        // expected any group.
        if (!expected.empty())
            ++*nonEmpty;
    }
}

const QList<SummaryDefinition> defs = summaryDefinitions();

// Holds the database and the labels read from it for one suite. Both are loaded once, because the
// cases only read, and are used again for every statement.
class SummaryOnFixture : public ::testing::TestWithParam<SummaryDefinition> {
protected:
    static void SetUpTestSuite()
    {
        stand = new StandInDatabase(StandInDatabase::Data::Fixture, fixtureToday());
        // Loaded from the same handle that the statements use, so both sides of the comparison
        // start from the same rows.
        stock = new SummaryStock(SummaryStock::load(stand->handle()));
    }
    static void TearDownTestSuite()
    {
        delete stock;
        delete stand;
    }
    // The generated-plant suite inherits these two pointers. gtest runs one suite to its end
    // before it sets up the next, so each suite fills them anew after the other has deleted its
    // objects.
    static StandInDatabase* stand;
    static SummaryStock* stock;
};
StandInDatabase* SummaryOnFixture::stand = nullptr;
SummaryStock* SummaryOnFixture::stock = nullptr;

TEST_P(SummaryOnFixture, EachFilterOnItsOwnGivesTheComputedTotals)
{
    int nonEmpty = 0;
    checkEveryCase(*stand, *stock, GetParam(), &nonEmpty);
    // Guards against a statement whose cases all compare nothing with nothing.
    EXPECT_GT(nonEmpty, 0) << "no case selected any label";
}

INSTANTIATE_TEST_SUITE_P(Summaries, SummaryOnFixture, ::testing::ValuesIn(defs),
                         [](const auto& info) { return info.param.name.toStdString(); });

// Only the setup differs: its SetUpTestSuite hides the one of SummaryOnFixture, while the teardown
// and the pointers are inherited.
class SummaryOnGeneratedPlant : public SummaryOnFixture {
protected:
    static void SetUpTestSuite()
    {
        stand = new StandInDatabase(StandInDatabase::Data::Sample, dayNumber(2026, 6, 15, 9), 2000, 23);
        stock = new SummaryStock(SummaryStock::load(stand->handle()));
    }
};

TEST_P(SummaryOnGeneratedPlant, EachFilterOnItsOwnGivesTheComputedTotals)
{
    int nonEmpty = 0;
    checkEveryCase(*stand, *stock, GetParam(), &nonEmpty);
    // More than half of the cases must select something. With the 29 cases above, 29 / 2 is 14 in
    // whole numbers, so at least 15 are needed.
    EXPECT_GT(nonEmpty, filterCases().size() / 2) << "too few cases selected labels";
}

INSTANTIATE_TEST_SUITE_P(Summaries, SummaryOnGeneratedPlant, ::testing::ValuesIn(defs),
                         [](const auto& info) { return info.param.name.toStdString(); });

// A product's stock of one production day makes one row under every break
// that groups by the production date, split further only by the columns the
// statement groups by besides it (packing day, supplier, separation lot,
// SIF, validity); a production date with a time of day would split it into
// one row per instant.
TEST(ProductionDateBreaks, OneRowPerProductAndDayOnTheGeneratedPlant)
{
    StandInDatabase stand(StandInDatabase::Data::Sample, dayNumber(2026, 6, 15, 9), 2000, 23);
    const struct {
        stock::Break quebra;
        const char* statement;
        // The columns that may split a product's day into several rows. The three breaks on
        // Q_Produto differ here because the break decides whether validity date or SIF joins the
        // grouping.
        QStringList alsoSplitBy;
    } breaks[] = {
        {stock::Break::DataProducao, "Q_Data", {"SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO"}},
        {stock::Break::DataEmbalagem, "Q_DataEmbalagem", {"SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO", "DATA_ETIQUETA"}},
        {stock::Break::DataFornecedor, "Q_DataFornecedor", {"SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO", "FORNECEDOR"}},
        {stock::Break::Produto, "Q_Produto", {"SEQUENCIAL_PRODUTO", "DIAS_VALIDADE"}},
        {stock::Break::ProdutoValidade, "Q_Produto", {"SEQUENCIAL_PRODUTO", "DATA_VALIDADE", "DIAS_VALIDADE"}},
        {stock::Break::ProdutoSif, "Q_Produto", {"SEQUENCIAL_PRODUTO", "CODIGO_SIF", "DIAS_VALIDADE"}},
        {stock::Break::LoteSeparacao, "Q_LoteSeparacao", {"ETIQUETA_LOTE", "SEQUENCIAL_PRODUTO"}},
    };
    for (const auto& b : breaks) {
        SCOPED_TRACE(stock::breakCaption(b.quebra).toStdString());
        stock::StockFilters f;
        f.cmbQuebra = b.quebra;
        auto report = openSummary(stand.database(), QString::fromLatin1(b.statement), f);
        db::Query& q = report->mainQuery();
        std::set<QStringList> keys;
        int rows = 0;
        for (q.first(); !q.eof(); q.next(), ++rows) {
            const double day = q.fieldByName("DATA_PRODUCAO").asDayNumber();
            // A fraction here would be a time of day left in the grouping column.
            EXPECT_EQ(day, std::floor(day)) << "row " << rows;
            // The key takes the whole day only, so two rows of one day at different times give the
            // same key. The set then holds fewer keys than there are rows.
            QStringList key{QString::number(std::floor(day))};
            for (const QString& column : b.alsoSplitBy)
                key << q.fieldByName(column).value().toText();
            keys.insert(key);
        }
        // Makes sure there are enough rows for a split to show; an empty result would pass the
        // next check.
        EXPECT_GT(rows, 20);
        EXPECT_EQ(int(keys.size()), rows);
    }
}

// The two stock-age forms of the Tendal branch part only for a production
// time of day: label 6 made at 18:00 is seven days old by calendar days but
// falls outside the date range that ends at midnight seven days ago.
TEST(SummaryStockAge, TendalBranchUsesTheFormItsStatementNames)
{
    StandInDatabase stand(StandInDatabase::Data::Fixture, fixtureToday());
    // Adds 0.75 of a day, 18 hours, to the production date of one lot. This comes before the load
    // below, so that the computed totals see the changed date too.
    sqlite3_exec(stand.handle(), "UPDATE vorna_pcp__lote_entrada SET data_producao = data_producao + 0.75 WHERE id = 6",
                 nullptr, nullptr, nullptr);
    const SummaryStock stock = SummaryStock::load(stand.handle());
    stock::StockFilters f;
    // Both bounds at 7 select a single day of age, where the two forms disagree about label 6.
    f.EdtDiasEstoqueIni = f.EdtDiasEstoqueFim = "7";
    // Q_Contrato counts calendar days and keeps label 6, which makes 2 boxes in its group. Q_Linha
    // uses the date range and loses it, which leaves 1.
    for (const auto& [name, key, boxes] : {std::tuple{"Q_Contrato", QStringList{"-", "4"}, 2},
                                           std::tuple{"Q_Linha", QStringList{"1", "4"}, 1}}) {
        SCOPED_TRACE(name);
        const SummaryDefinition& summary = summaryDefinition(name);
        auto report = openSummary(stand.database(), name, f);
        const Groups got = actual(report->mainQuery(), summary);
        // Agreement alone would not show which form was used, as both sides could follow the same
        // wrong one. The fixed box counts below settle it.
        EXPECT_EQ(got, stock.expected(summary, f, stand.today()));
        // Stops here when the group is missing, because at() below would throw.
        ASSERT_TRUE(got.count(key));
        EXPECT_EQ(got.at(key).caixas, boxes);
    }
}

} // namespace
