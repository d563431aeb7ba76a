// What the label lists hold, against the labels themselves: under every row
// a break's summary would print, each list, opened as the report opens it,
// holds exactly the labels the independent computation finds, and the
// analytic and addressed lists of a row, taken together, hold each of the
// row's labels once. On the hand-made plant for every filter on its own,
// and on a generated plant of a few thousand labels for mixed filters.
#include "tests/reports/stock/core/support/LabelListBinding.h"

#include "reports/stock/core/StatementCatalogue.h"

#include <functional>
#include <gtest/gtest.h>

using namespace labellist;

namespace {

double day(int y, int m, int d, int hh = 0) { return db::dayNumberFromDate(QDate(y, m, d)) + hh / 24.0; }

RowKeys row(qint64 produto, const std::function<void(RowKeys&)>& set)
{
    RowKeys k;
    k.produto = produto;
    set(k);
    return k;
}

// Wrapped lists come by production date; plain lists carry no date.
bool inProductionOrder(db::Query& q)
{
    const int column = q.fieldIndex(QStringLiteral("DATA_PRODUCAO"));
    double previous = -1e9;
    for (q.first(); column >= 0 && !q.eof(); q.next()) {
        const double day = q.currentFloat(column);
        if (day < previous)
            return false;
        previous = day;
    }
    return true;
}

std::map<qint64, int> merged(std::map<qint64, int> a, const std::map<qint64, int>& b)
{
    for (const auto& [id, n] : b)
        a[id] += n;
    return a;
}

// Opens the analytic list and its addressed twin under one row, without and
// with "Agrupar Etiquetas Endereçadas", and compares each with the labels.
void checkRow(StockDatabase& stand, const ListSpec& analytic, const Filters& filters, const RowKeys& keys)
{
    const ListSpec* twin = addressedTwin(analytic);
    const bool byCaixa = !analytic.hasId || (twin && !twin->hasId);
    const LabelStock& stock = stand.stock();
    db::Query a(&stand.database());
    a.setText(stock::statementText(analytic.name));

    Filters all = filters;
    all.agruparEnderecadas = false;
    openList(a, analytic, all, keys);
    const auto everyLabel = stock.expected(analytic, all, keys, stand.today(), byCaixa);
    EXPECT_EQ(listedIds(a, byCaixa), everyLabel) << "every label";
    EXPECT_TRUE(inProductionOrder(a));
    if (analytic.joins != ListSpec::Joins::Lot) {
        for (const auto& [id, n] : everyLabel)
            EXPECT_EQ(n, 1) << "label " << id << " listed more than once";
    }
    if (!twin)
        return;

    Filters grouped = filters;
    grouped.agruparEnderecadas = true;
    db::Query e(&stand.database());
    e.setText(stock::statementText(twin->name));
    openList(a, analytic, grouped, keys);
    openList(e, *twin, grouped, keys);
    const auto notAddressed = listedIds(a, byCaixa);
    const auto addressed = listedIds(e, byCaixa);
    EXPECT_EQ(notAddressed, stock.expected(analytic, grouped, keys, stand.today(), byCaixa)) << "not addressed";
    EXPECT_EQ(addressed, stock.expected(*twin, grouped, keys, stand.today(), byCaixa)) << "addressed";
    EXPECT_EQ(merged(notAddressed, addressed), everyLabel) << "the two lists together";
}

QString describe(const RowKeys& k)
{
    QStringList parts{QStringLiteral("product %1").arg(k.produto)};
    auto add = [&](const char* name, const Opt& v) {
        if (v)
            parts << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(*v);
    };
    add("line", k.linha);
    add("contract", k.contrato);
    add("sif", k.sif);
    add("chamber", k.camara);
    add("warehouse", k.almoxarifado);
    if (k.dia)
        parts << QStringLiteral("day %1").arg(*k.dia);
    if (k.rastreabilidade)
        parts << QStringLiteral("trace %1").arg(*k.rastreabilidade);
    if (k.fornecedor)
        parts << QStringLiteral("supplier %1").arg(*k.fornecedor);
    return parts.join(QStringLiteral(", "));
}

// Every row (or every step-th row) of every break under these filters;
// returns how many rows were checked.
int checkEveryList(StockDatabase& stand, const Filters& f, int step = 1)
{
    int checked = 0;
    writeValueLists(f);
    for (const ListSpec& list : labelLists()) {
        if (!list.analytic)
            continue;
        const QList<RowKeys> rows = stand.stock().rows(list, f, stand.today());
        for (qsizetype i = 0; i < rows.size(); i += step) {
            SCOPED_TRACE(list.name.toStdString() + " under " + describe(rows[i]).toStdString());
            checkRow(stand, list, f, rows[i]);
            ++checked;
        }
    }
    return checked;
}

class FixtureStock : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stand = new StockDatabase(StockDatabase::Data::Fixture, day(2026, 3, 10, 9)); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* FixtureStock::stand = nullptr;

struct FilterCase {
    const char* name;
    std::function<void(Filters&)> set;
    bool anyStock = true; // the filters leave some labels in stock
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FixtureFilter : public FixtureStock, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FixtureFilter, ListsHoldTheRowsLabels)
{
    Filters f;
    GetParam().set(f);
    EXPECT_EQ(checkEveryList(*stand, f) > 0, GetParam().anyStock);
}

const FilterCase kFixtureFilters[] = {
    {"NoFilter", [](Filters&) {}},
    {"Company1", [](Filters& f) { f.empresa = 1; }},
    {"Company2", [](Filters& f) { f.empresa = 2; }},
    {"Line2AtBaseDate", [](Filters& f) {
         f.linha = 2;
         f.dataBase = day(2026, 3, 4, 12);
     }},
    {"Warehouse20", [](Filters& f) { f.almoxarifado = 20; }},
    {"FrozenAtBaseDate", [](Filters& f) {
         f.conservacao = 2;
         f.dataBase = day(2026, 3, 4, 12);
     }},
    {"MixChurrasco", [](Filters& f) { f.mix = QList<qint64>{1, 2}; }},
    {"Contract500", [](Filters& f) { f.contrato = 500; }},
    {"NoContract", [](Filters& f) { f.contrato = -1; }},
    {"Chamber101", [](Filters& f) { f.camara = 101; }},
    {"NoChamber", [](Filters& f) { f.camara = -1; }},
    {"ProductionPeriod", [](Filters& f) { f.periodo = std::pair(day(2026, 3, 1), day(2026, 3, 2)); }},
    {"PackingPeriod", [](Filters& f) { f.embalagem = std::pair(day(2026, 3, 2), day(2026, 3, 2, 23)); }},
    {"Sif1234", [](Filters& f) { f.sifs = QList<qint64>{1234}; }},
    {"SifListEmpty", [](Filters& f) { f.sifs = QList<qint64>{}; }, false},
    {"ReturnsAtBaseDate", [](Filters& f) {
         f.especies = QStringList{"DEV"};
         f.dataBase = day(2026, 3, 4, 12);
     }},
    {"SlaughterLot7001", [](Filters& f) { f.lotes = QList<qint64>{7001}; }},
    {"SlaughterLot7002", [](Filters& f) { f.lotes = QList<qint64>{7002}; }},
    {"NotBlocked", [](Filters& f) { f.producaoBloqueada = 1; }},
    {"OnlyBlocked", [](Filters& f) { f.producaoBloqueada = 2; }},
    {"AvailableForSale", [](Filters& f) { f.disponivelVenda = true; }},
    {"BaseDateBeforeExits", [](Filters& f) { f.dataBase = day(2026, 3, 3, 12); }},
    {"BaseDateAfterCancel", [](Filters& f) { f.dataBase = day(2026, 3, 4, 12); }},
    {"StockAgeUpToNineDays", [](Filters& f) {
         f.diaIni = 0;
         f.diaFim = 9;
     }},
    {"OnlyTendal", [](Filters& f) { f.desossa = f.miudo = f.subProduto = false; }},
    {"NoTendal", [](Filters& f) { f.tendal = false; }},
    {"SifBreak", [](Filters& f) { f.quebraSif = true; }},
};

INSTANTIATE_TEST_SUITE_P(EachFilterAlone, FixtureFilter, ::testing::ValuesIn(kFixtureFilters),
                         [](const auto& info) { return std::string(info.param.name); });

// Known answers of the hand-made plant, so that the independent computation
// is itself held to the plant's documented contents.
TEST_F(FixtureStock, KnownLabelsUnderKnownRows)
{
    struct Known {
        const char* list;
        std::function<void(Filters&)> set;
        RowKeys keys;
        std::map<qint64, int> ids;
    };
    const RowKeys carcass = row(4, [](RowKeys& k) { k.linha = 1; });
    const RowKeys picanhaInChamber = row(1, [](RowKeys& k) { k.camara = 101; });
    const RowKeys picanhaNoChamber = row(1, [](RowKeys&) {});
    const RowKeys alcatraReturn = row(2, [](RowKeys& k) {
        k.dia = day(2026, 3, 1);
        k.fornecedor = QStringLiteral("900  Cliente Alfa Supermercados");
    });
    const RowKeys picanhaTrace = row(1, [](RowKeys& k) {
        k.linha = 1;
        k.rastreabilidade = QStringLiteral("1234567");
    });
    const RowKeys picanhaDay = row(1, [](RowKeys& k) { k.dia = day(2026, 3, 2); });
    const Known known[] = {
        // 'G' label 7 was never released into stock.
        {"Q_LinhaAna", [](Filters&) {}, carcass, {{5, 1}, {6, 1}}},
        // The lot list restricts the label lists: 5 is of lot 7001, 6 of 7002.
        {"Q_LinhaAna", [](Filters& f) { f.lotes = QList<qint64>{7001}; }, carcass, {{5, 1}}},
        {"Q_LinhaAnaEnderecadas", [](Filters& f) { f.lotes = QList<qint64>{7001}; }, carcass, {{5, 1}}},
        {"Q_LinhaAna", [](Filters& f) { f.lotes = QList<qint64>{7002}; }, carcass, {{6, 1}}},
        {"Q_LinhaAna", [](Filters& f) { f.tendal = false; }, carcass, {}},
        {"Q_CamaraAna", [](Filters&) {}, picanhaInChamber, {{1, 1}}},
        {"Q_CamaraAna", [](Filters&) {}, picanhaNoChamber, {{2, 1}}},
        // Label 3 was shipped after the base date.
        {"Q_DataAnaFornecedor", [](Filters& f) { f.dataBase = day(2026, 3, 4, 12); }, alcatraReturn, {{3, 1}}},
        {"Q_RastreabilidadeAna", [](Filters&) {}, picanhaTrace, {{1, 1}, {2, 1}}},
        {"Q_LoteSeparacaoAna", [](Filters&) {}, picanhaDay, {{1, 1}}},
        {"Q_ProdutoAna", [](Filters& f) { f.producaoBloqueada = 1; }, picanhaDay, {{1, 1}}},
        {"qryLinhaAbateAnalitico", [](Filters&) {}, carcass, {{5, 1}, {6, 1}}},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.list);
        Filters f;
        k.set(f);
        writeValueLists(f);
        const ListSpec& list = labelList(k.list);
        db::Query q(&stand->database());
        q.setText(stock::statementText(list.name));
        openList(q, list, f, k.keys);
        EXPECT_EQ(listedIds(q, !list.hasId), k.ids);
        EXPECT_EQ(stand->stock().expected(list, f, k.keys, stand->today(), !list.hasId), k.ids);
    }
}

TEST_F(FixtureStock, TendalLabelShowsItsOwnWeightAndDateInOrder)
{
    const ListSpec& list = labelList("Q_LinhaAna");
    writeValueLists(Filters{});
    db::Query q(&stand->database());
    q.setText(stock::statementText(list.name));
    openList(q, list, Filters{}, row(4, [](RowKeys& k) { k.linha = 1; }));
    ASSERT_EQ(q.recordCount(), 2);
    QStringList columns;
    for (int i = 0; i < q.fieldCount(); ++i)
        columns << q.columnName(i);
    EXPECT_EQ(columns, QStringList({"ID", "PESO", "NUMERO_CAIXA", "DATA_PRODUCAO", "USUARIO"}));
    std::map<qint64, double> weights;
    for (q.first(); !q.eof(); q.next()) {
        weights[q.fieldByName("ID").asInteger()] = q.fieldByName("PESO").asFloat();
        EXPECT_EQ(q.fieldByName("DATA_PRODUCAO").asDayNumber(), day(2026, 3, 2));
        EXPECT_EQ(q.fieldByName("USUARIO").asString(), QStringLiteral("VORNA"));
    }
    EXPECT_EQ(weights, (std::map<qint64, double>{{5, 25.0}, {6, 110.0}}));
}

class SampleStock : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stand = new StockDatabase(StockDatabase::Data::Sample, day(2026, 6, 30, 10), 2000); }
    static void TearDownTestSuite()
    {
        delete stand;
        stand = nullptr;
    }
    static StockDatabase* stand;
};
StockDatabase* SampleStock::stand = nullptr;

const FilterCase kSampleFilters[] = {
    {"YoungStock", [](Filters& f) {
         f.diaIni = 0;
         f.diaFim = 20;
     }},
    {"Company1ForSaleNotBlocked", [](Filters& f) {
         f.empresa = 1;
         f.disponivelVenda = true;
         f.producaoBloqueada = 1;
     }},
    {"PastBaseDateWithSifs", [](Filters& f) {
         f.dataBase = day(2026, 5, 15, 18);
         f.sifs = QList<qint64>{1234, 2468};
         f.periodo = std::pair(day(2026, 4, 1), day(2026, 5, 15));
     }},
    {"SifBreakNoChamberProduction", [](Filters& f) {
         f.quebraSif = true;
         f.camara = -1;
         f.especies = QStringList{"PRD", "REC"};
         f.diaFim = 60;
     }},
    {"OnlyTendalWithContract", [](Filters& f) {
         f.desossa = f.miudo = f.subProduto = false;
         f.contrato = -1;
         f.embalagem = std::pair(day(2026, 6, 1), day(2026, 6, 30, 23));
     }},
};

// One test for the mixed cases: the generated plant is built once. A
// spread of rows keeps the run short; every list is opened.
TEST_F(SampleStock, ListsHoldTheRowsLabelsUnderMixedFilters)
{
    for (const FilterCase& c : kSampleFilters) {
        SCOPED_TRACE(c.name);
        Filters f;
        c.set(f);
        EXPECT_GT(checkEveryList(*stand, f, 30), 0);
    }
}

TEST_F(SampleStock, SlaughterLotsRestrictEveryList)
{
    // The lots of a few labels that carry one.
    Filters f;
    QList<qint64> lots;
    // Lots of labels still in stock, so that the lists have rows.
    for (const StockLabel& l : stand->stock().labels())
        if (l.loteAbate && l.cancelado == 0 && l.expedido == 0 && !lots.contains(*l.loteAbate) && lots.size() < 3)
            lots << *l.loteAbate;
    ASSERT_FALSE(lots.isEmpty());
    f.lotes = lots;
    EXPECT_GT(checkEveryList(*stand, f, 3), 0);
}

} // namespace
