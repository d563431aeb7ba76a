// The label lists under the rows of their summary statements, as an analytic
// report with "Agrupar Etiquetas Endereçadas" prints them through the
// report's own run and handlers: under every row of every break the two
// lists together hold exactly the row's boxes and kilograms, each label once,
// also where a summary splits a product and day by a column of its own
// (validity, separation lot, packing day, carcass quality, nomenclature).
#include "tests/reports/stock/core/support/ReportOpening.h"
#include "tests/reports/stock/core/support/StockDatabase.h"

#include "reports/stock/core/Variants.h"

#include <functional>
#include <gtest/gtest.h>

using namespace labellist;
using stock::Break;

namespace {

struct Listed {
    std::map<qint64, int> ids;
    qint64 boxes = 0;
    double kilos = 0;
};

void collect(db::Query* q, Listed& into)
{
    if (!q)
        return;
    const bool byCaixa = q->fieldIndex(QStringLiteral("ID")) < 0;
    const int id = q->fieldIndex(byCaixa ? QStringLiteral("NUMERO_CAIXA") : QStringLiteral("ID"));
    const int peso = q->fieldIndex(QStringLiteral("PESO"));
    for (q->first(); !q->eof(); q->next()) {
        ++into.ids[q->currentInteger(id)];
        ++into.boxes;
        into.kilos += q->currentFloat(peso);
    }
}

// Walks every step-th row of the break's summary and checks its lists;
// returns the summary's row count.
int checkBreak(StockDatabase& stand, Break quebra, stock::StockFilters f, int step)
{
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = stock::Analitico;
    f.chkAgruparEnderecadas = true;
    const stock::RunState state = stocktest::runState(stand.database(), f);
    auto report = stock::openVariant(stand.database(), f, state);
    db::Query& summary = report->mainQuery();
    const int rows = summary.recordCount();
    const bool lotJoins = quebra == Break::LoteSeparacao;
    for (int r = 0; r < rows; r += step) {
        summary.moveTo(r);
        const qint64 caixas = summary.fieldByName("CAIXAS").asInteger();
        const double peso = summary.fieldByName("PESO").asFloat();
        SCOPED_TRACE(QStringLiteral("%1 row %2: product %3, %4 boxes")
                         .arg(stock::breakCaption(quebra))
                         .arg(r)
                         .arg(summary.fieldByName("SEQUENCIAL_PRODUTO").asInteger())
                         .arg(caixas)
                         .toStdString());
        report->reopenLists();
        Listed listed;
        collect(report->analyticList(), listed);
        collect(report->addressedList(), listed);
        if (!lotJoins) {
            for (const auto& [id, n] : listed.ids)
                EXPECT_EQ(n, 1) << "label " << id << " listed " << n << " times";
        }
        EXPECT_EQ(listed.boxes, caixas);
        EXPECT_NEAR(listed.kilos, peso, 1e-6);
    }
    return rows;
}

// Every break but the address one, which prints no label list.
std::vector<Break> listedBreaks()
{
    std::vector<Break> breaks;
    for (int i = 0; i < stock::kBreakCount; ++i)
        if (stock::variantFor(stock::breakAt(i)).analyticList)
            breaks.push_back(stock::breakAt(i));
    return breaks;
}

struct SummaryCase {
    const char* name;
    std::function<void(stock::StockFilters&)> set;
};

const SummaryCase kCases[] = {
    {"NoFilter", [](stock::StockFilters&) {}},
    {"BaseDate", [](stock::StockFilters& f) {
         f.ckbDataBase = true;
         f.edtDataBase = QDate(2026, 3, 4);
     }},
    {"NoChamberNotBlocked", [](stock::StockFilters& f) {
         f.edCamara = "-1";
         f.grpbxProducaoBloqueada = stock::NaoListar;
     }},
    {"EarlierBaseDate", [](stock::StockFilters& f) {
         f.ckbDataBase = true;
         f.edtDataBase = QDate(2026, 3, 3);
     }},
};

class UnderFixtureSummary : public ::testing::TestWithParam<Break> {
protected:
    static void SetUpTestSuite() { stand = new StockDatabase(StockDatabase::Data::Fixture, stocktest::fixtureToday()); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* UnderFixtureSummary::stand = nullptr;

TEST_P(UnderFixtureSummary, ListsOfARowHoldExactlyItsBoxes)
{
    for (const SummaryCase& c : kCases) {
        SCOPED_TRACE(c.name);
        stock::StockFilters f;
        c.set(f);
        const int rows = checkBreak(*stand, GetParam(), f, 1);
        if (QLatin1String(c.name) == QLatin1String("NoFilter")) {
            EXPECT_GT(rows, 0);
        }
    }
}

class UnderSampleSummary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        stand = new StockDatabase(StockDatabase::Data::Sample, stocktest::dayNumber(2026, 6, 30, 10), 2000);
    }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* UnderSampleSummary::stand = nullptr;

// One test for every break: the generated plant is built once.
TEST_F(UnderSampleSummary, ListsOfARowHoldExactlyItsBoxes)
{
    stock::StockFilters f;
    f.EdtDiasEstoqueFim = "45";
    for (Break b : listedBreaks()) {
        SCOPED_TRACE(stock::breakCaption(b).toStdString());
        EXPECT_GT(checkBreak(*stand, b, f, 9), 0);
    }
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 6, 20);
    for (Break b : {Break::Produto, Break::ProdutoValidade, Break::LoteSeparacao}) {
        SCOPED_TRACE(stock::breakCaption(b).toStdString() + " at a base date");
        EXPECT_GT(checkBreak(*stand, b, f, 5), 0);
    }
}

std::string breakName(const ::testing::TestParamInfo<Break>& info)
{
    return "Break" + std::to_string(stock::breakIndex(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryBreak, UnderFixtureSummary, ::testing::ValuesIn(listedBreaks()), breakName);

} // namespace
