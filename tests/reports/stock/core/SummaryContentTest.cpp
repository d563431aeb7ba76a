// The summary statements against the data: for every statement and every
// filter on its own, the rows the statement returns must carry the group
// totals computed in C++ from the labels, on the hand-made fixture and on a
// generated plant. A few known answers pin the computation itself.
#include "tests/reports/stock/core/support/StandInDatabase.h"
#include "tests/reports/stock/core/support/SummaryBinding.h"
#include "tests/reports/stock/core/support/SummaryStock.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>
#include <tuple>

using namespace stocktest;

namespace {

// A filter case picks its values from the labels, so one table serves the
// fixture and a generated plant alike.
struct FilterCase {
    const char* name;
    std::function<void(SummaryFilters&, const QList<Label>&, double today)> apply;
};

template <typename T, typename F>
T first(const QList<Label>& labels, F get)
{
    for (const Label& l : labels)
        if (const auto v = get(l))
            return *v;
    return T();
}

const QList<FilterCase>& filterCases()
{
    static const QList<FilterCase> cases{
        {"none", [](SummaryFilters&, const QList<Label>&, double) {}},
        {"company", [](SummaryFilters& f, const QList<Label>& ls, double) { f.empresa = first<qint64>(ls, [](const Label& l) { return l.empresa; }); }},
        {"company2", [](SummaryFilters& f, const QList<Label>&, double) { f.empresa = 2; }},
        {"line", [](SummaryFilters& f, const QList<Label>& ls, double) { f.linha = first<qint64>(ls, [](const Label& l) { return l.linha; }); }},
        {"warehouse", [](SummaryFilters& f, const QList<Label>& ls, double) { f.almoxarifado = ls.last().almoxarifado; }},
        {"conservation", [](SummaryFilters& f, const QList<Label>&, double) { f.conservacao = 2; }},
        {"product", [](SummaryFilters& f, const QList<Label>& ls, double) { f.produto = ls.first().codigoProduto.toLongLong(); }},
        {"mix", [](SummaryFilters& f, const QList<Label>& ls, double) { f.mix = QList<qint64>{ls.first().produto, ls.last().produto}; }},
        {"contract", [](SummaryFilters& f, const QList<Label>& ls, double) { f.contrato = first<qint64>(ls, [](const Label& l) { return l.contrato; }); }},
        {"noContract", [](SummaryFilters& f, const QList<Label>&, double) { f.contrato = -1; }},
        {"chamber", [](SummaryFilters& f, const QList<Label>& ls, double) { f.camara = first<qint64>(ls, [](const Label& l) { return l.codigoCamara; }); }},
        {"noChamber", [](SummaryFilters& f, const QList<Label>&, double) { f.camara = -1; }},
        {"productionPeriod", [](SummaryFilters& f, const QList<Label>& ls, double) {
             const double d = std::floor(ls.first().producao);
             f.periodo = std::pair{d - 1, d};
         }},
        {"packingPeriod", [](SummaryFilters& f, const QList<Label>& ls, double) {
             const double d = std::floor(ls.first().etiqueta);
             f.embalagem = std::pair{d, d + 1};
         }},
        {"sifList", [](SummaryFilters& f, const QList<Label>& ls, double) { f.sifs = QList<qint64>{first<qint64>(ls, [](const Label& l) { return l.sif; })}; }},
        {"sifListEmptyKey", [](SummaryFilters& f, const QList<Label>&, double) { f.sifs = QList<qint64>{}; }},
        {"movementKinds", [](SummaryFilters& f, const QList<Label>&, double) { f.especies = QStringList{"DEV", "REC"}; }},
        {"slaughterLots", [](SummaryFilters& f, const QList<Label>& ls, double) { f.lotes = QList<qint64>{first<qint64>(ls, [](const Label& l) { return l.loteAbate; })}; }},
        {"onlyNotBlocked", [](SummaryFilters& f, const QList<Label>&, double) { f.producaoBloqueada = 1; }},
        {"onlyBlocked", [](SummaryFilters& f, const QList<Label>&, double) { f.producaoBloqueada = 2; }},
        {"availableForSale", [](SummaryFilters& f, const QList<Label>&, double) { f.disponivelVenda = true; }},
        {"baseDate", [](SummaryFilters& f, const QList<Label>&, double today) { f.dataBase = std::floor(today) - 5 + 0.5; }},
        {"stockAge", [](SummaryFilters& f, const QList<Label>&, double) { f.diaIni = 7; f.diaFim = 12; }},
        {"onlyTendal", [](SummaryFilters& f, const QList<Label>&, double) { f.desossa = f.miudo = f.subProduto = false; }},
        {"withoutTendal", [](SummaryFilters& f, const QList<Label>&, double) { f.tendal = false; }},
        {"expiryBreak", [](SummaryFilters& f, const QList<Label>&, double) { f.quebra = 7; }},
        {"sifBreakAlphabetical", [](SummaryFilters& f, const QList<Label>&, double) { f.quebra = 8; f.ordemAlfabetica = true; }},
        {"synthetic", [](SummaryFilters& f, const QList<Label>&, double) { f.tipoRelatorio = 1; }},
    };
    return cases;
}

// Runs every filter case on one statement, re-opening one query as the
// window does, and compares each with the computed groups.
void checkEveryCase(StandInDatabase& stand, const SummaryStock& stock, const SummarySpec& summary, int* nonEmpty)
{
    db::Query q(&stand.database());
    for (const FilterCase& c : filterCases()) {
        SCOPED_TRACE(c.name);
        SummaryFilters f;
        c.apply(f, stock.labels(), stand.today());
        openSummary(q, summary.name, f);
        const Groups expected = stock.expected(summary, f, stand.today());
        EXPECT_EQ(actual(q, summary), expected);
        if (!expected.empty())
            ++*nonEmpty;
    }
}

const QList<SummarySpec> specs = summarySpecs();

class SummaryOnFixture : public ::testing::TestWithParam<SummarySpec> {
protected:
    static void SetUpTestSuite()
    {
        stand = new StandInDatabase(StandInDatabase::Data::Fixture, fixtureToday());
        stock = new SummaryStock(SummaryStock::load(stand->handle()));
    }
    static void TearDownTestSuite()
    {
        delete stock;
        delete stand;
    }
    static StandInDatabase* stand;
    static SummaryStock* stock;
};
StandInDatabase* SummaryOnFixture::stand = nullptr;
SummaryStock* SummaryOnFixture::stock = nullptr;

TEST_P(SummaryOnFixture, EachFilterOnItsOwnGivesTheComputedTotals)
{
    int nonEmpty = 0;
    checkEveryCase(*stand, *stock, GetParam(), &nonEmpty);
    EXPECT_GT(nonEmpty, 0) << "no case selected any label";
}

INSTANTIATE_TEST_SUITE_P(Summaries, SummaryOnFixture, ::testing::ValuesIn(specs),
                         [](const auto& info) { return info.param.name.toStdString(); });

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
    EXPECT_GT(nonEmpty, filterCases().size() / 2) << "too few cases selected labels";
}

INSTANTIATE_TEST_SUITE_P(Summaries, SummaryOnGeneratedPlant, ::testing::ValuesIn(specs),
                         [](const auto& info) { return info.param.name.toStdString(); });

// The two stock-age forms of the Tendal branch part only for a production
// time of day: label 6 made at 18:00 is seven days old by calendar days but
// falls outside the date range that ends at midnight seven days ago.
TEST(SummaryStockAge, TendalBranchUsesTheFormItsStatementNames)
{
    StandInDatabase stand(StandInDatabase::Data::Fixture, fixtureToday());
    sqlite3_exec(stand.handle(), "UPDATE vorna_pcp__lote_entrada SET data_producao = data_producao + 0.75 WHERE id = 6",
                 nullptr, nullptr, nullptr);
    const SummaryStock stock = SummaryStock::load(stand.handle());
    SummaryFilters f;
    f.diaIni = f.diaFim = 7;
    for (const auto& [name, key, boxes] : {std::tuple{"Q_Contrato", QStringList{"-", "4"}, 2},
                                           std::tuple{"Q_Linha", QStringList{"1", "4"}, 1}}) {
        SCOPED_TRACE(name);
        const SummarySpec& summary = summarySpec(name);
        db::Query q(&stand.database());
        openSummary(q, name, f);
        const Groups got = actual(q, summary);
        EXPECT_EQ(got, stock.expected(summary, f, stand.today()));
        ASSERT_TRUE(got.count(key));
        EXPECT_EQ(got.at(key).caixas, boxes);
    }
}

} // namespace
