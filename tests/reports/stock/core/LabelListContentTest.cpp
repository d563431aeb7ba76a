// What the label lists hold, against the labels themselves: each list is
// opened by its handler under every row of its summary, as the report opens
// it, and holds the labels the independent computation finds for the row's
// keys; the analytic and addressed lists of a row, taken together, hold
// each of the row's labels once. Where a summary splits one set of keys into
// several rows, those rows' lists together hold the computed labels. On the
// hand-made plant for every filter on its own, and on a generated plant of
// a few thousand labels for mixed filters.
#include "tests/reports/stock/core/support/ReportOpening.h"
#include "tests/reports/stock/core/support/StockDatabase.h"

#include "reports/stock/core/Variants.h"

#include <functional>
#include <gtest/gtest.h>

using namespace labellist;
using stock::StockFilters;

namespace {

// Puts every analytic label list through checkList, which opens the list's summary, turns a row
// into RowKeys, opens the list and its addressed twin under that row and counts the ids each
// holds. Those counts are gathered per set of keys and compared with what LabelStock::expected
// returns for the filters of the opened report. Filter cases are functions applied to default
// StockFilters. A row step of 1 asks for equal counts, while a larger step only checks that the
// listed labels were expected.
double day(int y, int m, int d, int hh = 0) { return db::dayNumberFromDate(QDate(y, m, d)) + hh / 24.0; }

// A null column gives an empty key, so a row without a chamber or contract stays distinct from one
// whose code is 0.
Opt integerOf(db::Query& q, const char* column)
{
    const db::Field f = q.fieldByName(QLatin1String(column));
    return f.isNull() ? Opt() : Opt(f.asInteger());
}

std::optional<QString> textOf(db::Query& q, const char* column)
{
    const db::Field f = q.fieldByName(QLatin1String(column));
    return f.isNull() || f.asString().isEmpty() ? std::nullopt : std::optional<QString>(f.value().toText());
}

// The keys the computation knows, read from the summary's current row.
RowKeys keysOfRow(db::Query& q, const ListDefinition& list, bool quebraSif)
{
    // Starts with every optional key empty and fills just those the list is keyed by. Columns that
    // split the summary further, such as validity, aren't read here, so several rows can give
    // equal keys and checkList has to merge their lists.
    RowKeys k;
    k.produto = q.fieldByName("SEQUENCIAL_PRODUTO").asInteger();
    if (list.keyLinha)
        k.linha = integerOf(q, "SEQUENCIAL_LINHA");
    if (list.keyContrato)
        k.contrato = integerOf(q, "ID_ORDEM_VENDA");
    if (list.keyDia)
        k.dia = q.fieldByName("DATA_PRODUCAO").asDayNumber();
    if (list.keySif && quebraSif)
        k.sif = integerOf(q, "CODIGO_SIF");
    if (list.keyCamara)
        k.camara = integerOf(q, "CODIGO_CAMARA");
    if (list.keyRastreabilidade)
        k.rastreabilidade = textOf(q, "RASTREABILIDADE_ORIGINAL");
    if (list.keyAlmoxarifado)
        k.almoxarifado = integerOf(q, "CODIGO_ALMOXARIFADO");
    if (list.keyFornecedor)
        k.fornecedor = textOf(q, "FORNECEDOR");
    return k;
}

// Wrapped lists come by production date; plain lists carry no date.
bool inProductionOrder(db::Query& q)
{
    const int column = q.fieldIndex(QStringLiteral("DATA_PRODUCAO"));
    // Far below any real day number, so the first label can't fail. Equal dates pass as well,
    // since only a step back counts, and a list without the column passes because the loop body
    // never runs.
    double previous = -1e9;
    for (q.first(); column >= 0 && !q.eof(); q.next()) {
        const double day = q.currentFloat(column);
        if (day < previous)
            return false;
        previous = day;
    }
    return true;
}

// Adds up the counts per id in its own copy of the first map. Merging {5: 1} with {5: 1, 6: 1}
// gives {5: 2, 6: 1}, so a label present in both inputs shows as 2 instead of being hidden by the
// merge.
std::map<qint64, int> merged(std::map<qint64, int> a, const std::map<qint64, int>& b)
{
    for (const auto& [id, n] : b)
        a[id] += n;
    return a;
}

// Serves as the trace text and also as the sort order of the keys in checkList, where two RowKeys
// with the same text are one entry. A key added to RowKeys must therefore be written here too, or
// rows that differ only in it would be merged. Empty keys are left out, which keeps a row without
// a chamber apart from chamber 0.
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

// Every step-th row of the list's summary; returns how many rows were checked.
int checkList(StockDatabase& stand, const ListDefinition& analytic, const StockFilters& filters, int step)
{
    const ListDefinition* twin = addressedTwin(analytic);
    // Both lists must be counted by the same number to be compared. If either one lacks an ID
    // column, both are read by box number, so a list with IDs is counted by box when its twin has
    // none.
    const bool byCaixa = !analytic.hasId || (twin && !twin->hasId);
    const LabelStock& stock = stand.stock();
    StockFilters all = filters;
    all.chkAgruparEnderecadas = false;
    auto report = stocktest::openSummary(stand.database(), stock::summaryOfList(analytic.name), all);
    // The break that prints the summary, which the lists read too.
    all = report->filters();
    StockFilters grouped = all;
    grouped.chkAgruparEnderecadas = true;
    // Read after the report has settled the break, because quebraSif decides below whether the SIF
    // code belongs to the keys.
    const Filters reading = stock.read(all);

    // The lists read the run state of the summary's own run.
    const stock::RunState state = stocktest::runState(stand.database(), all);
    db::Query& summary = report->mainQuery();
    db::Query a(&stand.database());
    db::Query e(&stand.database());
    // Counts per set of keys over all visited rows. The captureless lambda converts to the
    // function pointer that the map takes as its comparator, so RowKeys needs no ordering of its
    // own.
    std::map<RowKeys, std::map<qint64, int>, bool (*)(const RowKeys&, const RowKeys&)> unions(
        [](const RowKeys& x, const RowKeys& y) { return describe(x) < describe(y); });
    int checked = 0;
    const int rows = summary.recordCount();
    for (int r = 0; r < rows; r += step) {
        summary.moveTo(r);
        const RowKeys keys = keysOfRow(summary, analytic, reading.quebraSif);
        SCOPED_TRACE(analytic.name.toStdString() + " under " + describe(keys).toStdString());
        stocktest::openList(a, analytic.name, all, state, summary);
        const auto everyLabel = stocktest::listedIds(a, byCaixa);
        EXPECT_TRUE(inProductionOrder(a));
        // Lists with lot joins are exempt from the once-only check. Their repeats are kept as
        // counts and still compared with the computation below.
        if (analytic.joins != ListDefinition::Joins::Lot) {
            for (const auto& [id, n] : everyLabel)
                EXPECT_EQ(n, 1) << "label " << id << " listed more than once";
        }
        auto& seen = unions[keys];
        seen = merged(seen, everyLabel);
        ++checked;
        if (!twin)
            continue;
        stocktest::openList(a, analytic.name, grouped, state, summary);
        stocktest::openList(e, twin->name, grouped, state, summary);
        const auto notAddressed = stocktest::listedIds(a, byCaixa);
        const auto addressed = stocktest::listedIds(e, byCaixa);
        // The sum below would not show this for a lot list: a label counted 2 in everyLabel could
        // come once from each of the two lists.
        for (const auto& [id, n] : notAddressed)
            EXPECT_FALSE(addressed.count(id)) << "label " << id << " in both lists";
        EXPECT_EQ(merged(notAddressed, addressed), everyLabel) << "the two lists together";
    }
    // With every row visited, each set of keys' rows hold its labels.
    if (step == 1) {
        // Full equality can be asked only here, where no row was skipped: missing labels, extra
        // ones and wrong counts all fail.
        for (const auto& [keys, ids] : unions) {
            SCOPED_TRACE(analytic.name.toStdString() + " under " + describe(keys).toStdString());
            EXPECT_EQ(ids, stock.expected(analytic, reading, keys, stand.today(), byCaixa));
        }
    } else {
        // Skipped rows may hold labels of the same keys, so a missing label can't be told and only
        // the listed ones are checked. The [] on the returned map gives 0 for an id it doesn't
        // hold, so a label that was not expected fails as 0 against 1.
        for (const auto& [keys, ids] : unions)
            for (const auto& [id, n] : ids)
                EXPECT_GE(stock.expected(analytic, reading, keys, stand.today(), byCaixa)[id], n) << id;
    }
    return checked;
}

// Addressed lists are left to checkList, which opens them as twins. The sum is above 0 as soon as
// one list's summary has a row.
int checkEveryList(StockDatabase& stand, const StockFilters& f, int step = 1)
{
    int checked = 0;
    for (const ListDefinition& list : labelLists())
        if (list.analytic)
            checked += checkList(stand, list, f, step);
    return checked;
}

// Holds one hand-made plant for a whole suite. FixtureFilter inherits the same static pointer, but
// GoogleTest sets up and tears down each suite by itself, one after the other, so every suite
// builds a fresh plant and the pointer is null between them.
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

// A named change to default filters. The name becomes part of the GoogleTest name in the
// parameterised suite, so it has to be unique there and made of letters, digits or underscores.
struct FilterCase {
    const char* name;
    std::function<void(StockFilters&)> set;
    bool anyStock = true; // the filters leave some labels in stock
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the one from FixtureStock.
class FixtureFilter : public FixtureStock, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FixtureFilter, ListsHoldTheRowsLabels)
{
    StockFilters f;
    GetParam().set(f);
    // Compared both ways: a case meant to leave stock must reach at least one row, and a case
    // marked false must reach none under any list.
    EXPECT_EQ(checkEveryList(*stand, f) > 0, GetParam().anyStock);
}

void baseDate(StockFilters& f, const QDate& date)
{
    f.ckbDataBase = true;
    f.edtDataBase = date;
}

const FilterCase kFixtureFilters[] = {
    {"NoFilter", [](StockFilters&) {}},
    {"Company1", [](StockFilters& f) { f.edt_empresa = "1"; }},
    {"Company2", [](StockFilters& f) { f.edt_empresa = "2"; }},
    {"Line20AtBaseDate", [](StockFilters& f) {
         f.edLinha = "20";
         baseDate(f, QDate(2026, 3, 4));
     }},
    {"Warehouse20", [](StockFilters& f) { f.Edt_Almoxarifado = "20"; }},
    {"FrozenAtBaseDate", [](StockFilters& f) {
         f.edtConservacao = "2";
         baseDate(f, QDate(2026, 3, 4));
     }},
    {"MixChurrasco", [](StockFilters& f) {
         f.ckbMixProduto = true;
         f.edtMixProduto = "1";
     }},
    {"Contract500", [](StockFilters& f) { f.edContrato = "500"; }},
    {"NoContract", [](StockFilters& f) { f.edContrato = "-1"; }},
    {"Chamber101", [](StockFilters& f) { f.edCamara = "101"; }},
    {"NoChamber", [](StockFilters& f) { f.edCamara = "-1"; }},
    {"ProductionPeriod", [](StockFilters& f) {
         f.Chk_Periodo = true;
         f.DT_Inicial = QDate(2026, 3, 1);
         f.DT_Final = QDate(2026, 3, 2);
     }},
    {"PackingPeriodOfOneDay", [](StockFilters& f) {
         f.chk_dataEmbalagem = true;
         f.DT_EmbalagemInicio = f.DT_EmbalagemFim = QDate(2026, 3, 2);
     }},
    {"Sif1234", [](StockFilters& f) { f.MemoSIF = "1234"; }},
    {"SifListOfNoCode", [](StockFilters& f) { f.MemoSIF = "12,34"; }, false},
    {"ReturnsAtBaseDate", [](StockFilters& f) {
         f.edtEspecieMovimento = "DEV";
         baseDate(f, QDate(2026, 3, 4));
     }},
    {"SlaughterLot7001", [](StockFilters& f) { f.memoLoteAbate = "7001"; }},
    {"SlaughterLot7002", [](StockFilters& f) { f.memoLoteAbate = "7002"; }},
    {"NotBlocked", [](StockFilters& f) { f.grpbxProducaoBloqueada = stock::NaoListar; }},
    {"OnlyBlocked", [](StockFilters& f) { f.grpbxProducaoBloqueada = stock::SomenteBloqueadas; }},
    {"AvailableForSale", [](StockFilters& f) { f.chkListarSomenteCaixasDisponivel = true; }},
    {"BaseDateBeforeExits", [](StockFilters& f) { baseDate(f, QDate(2026, 3, 3)); }},
    {"BaseDateAfterCancel", [](StockFilters& f) { baseDate(f, QDate(2026, 3, 5)); }},
    {"StockAgeUpToNineDays", [](StockFilters& f) { f.EdtDiasEstoqueFim = "9"; }},
    {"OnlyTendal", [](StockFilters& f) { f.chkDesossa = f.chkMiudos = f.chkSubProduto = false; }},
    {"NoTendal", [](StockFilters& f) { f.chkTendal = false; }},
    {"SifBreak", [](StockFilters& f) { f.cmbQuebra = stock::Break::ProdutoSif; }},
    {"ValidityBreak", [](StockFilters& f) { f.cmbQuebra = stock::Break::ProdutoValidade; }},
};

INSTANTIATE_TEST_SUITE_P(EachFilterAlone, FixtureFilter, ::testing::ValuesIn(kFixtureFilters),
                         [](const auto& info) { return std::string(info.param.name); });

// The summary row with these keys, the list opened under it.
std::map<qint64, int> listUnder(StockDatabase& stand, const ListDefinition& list, const StockFilters& f, const RowKeys& keys,
                                db::Query& q)
{
    // The opened list goes back through q, which stays open on it after the return, so a caller
    // can read more of its columns than the ids.
    auto report = stocktest::openSummary(stand.database(), stock::summaryOfList(list.name), f);
    const stock::RunState state = stocktest::runState(stand.database(), f);
    db::Query& summary = report->mainQuery();
    const StockFilters& printed = report->filters();
    for (summary.first(); !summary.eof(); summary.next()) {
        if (keysOfRow(summary, list, printed.cmbQuebra == stock::Break::ProdutoSif) == keys) {
            stocktest::openList(q, list.name, printed, state, summary);
            return stocktest::listedIds(q, !list.hasId);
        }
    }
    ADD_FAILURE() << "no summary row " << describe(keys).toStdString();
    return {};
}

// Keys the function doesn't set stay empty, and that is a request in itself: on a list keyed by
// chamber, an unset camara matches the row whose chamber is null.
RowKeys row(qint64 produto, const std::function<void(RowKeys&)>& set)
{
    RowKeys k;
    k.produto = produto;
    set(k);
    return k;
}

// Known answers of the hand-made plant, so that the independent computation
// is itself held to the plant's documented contents.
TEST_F(FixtureStock, KnownLabelsUnderKnownRows)
{
    struct Known {
        const char* list;
        std::function<void(StockFilters&)> set;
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
    // Labels 1 and 2 show how the keys divide a product: the chamber list gives 1 under chamber
    // 101 and 2 under no chamber, while the trace list, asked by line and trace number, gives both
    // under one row.
    const Known known[] = {
        // 'G' label 7 was never released into stock.
        {"Q_LinhaAna", [](StockFilters&) {}, carcass, {{5, 1}, {6, 1}}},
        // The lot list restricts the label lists: 5 is of lot 7001, 6 of 7002.
        {"Q_LinhaAna", [](StockFilters& f) { f.memoLoteAbate = "7001"; }, carcass, {{5, 1}}},
        {"Q_LinhaAna", [](StockFilters& f) { f.memoLoteAbate = "7002"; }, carcass, {{6, 1}}},
        {"Q_CamaraAna", [](StockFilters&) {}, picanhaInChamber, {{1, 1}}},
        {"Q_CamaraAna", [](StockFilters&) {}, picanhaNoChamber, {{2, 1}}},
        // Label 3 was shipped after the base date.
        {"Q_DataAnaFornecedor", [](StockFilters& f) { baseDate(f, QDate(2026, 3, 4)); }, alcatraReturn, {{3, 1}}},
        {"Q_RastreabilidadeAna", [](StockFilters&) {}, picanhaTrace, {{1, 1}, {2, 1}}},
        {"Q_LoteSeparacaoAna", [](StockFilters&) {}, picanhaDay, {{1, 1}}},
        {"Q_ProdutoAna", [](StockFilters& f) { f.grpbxProducaoBloqueada = stock::NaoListar; }, picanhaDay, {{1, 1}}},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.list);
        StockFilters f;
        k.set(f);
        const ListDefinition& list = labelList(k.list);
        db::Query q(&stand->database());
        // The opened list and the computation are each held to the same literal answer, so an
        // error common to both can't pass by mere agreement.
        EXPECT_EQ(listUnder(*stand, list, f, k.keys, q), k.ids);
        EXPECT_EQ(stand->stock().expected(list, stand->stock().read(f), k.keys, stand->today(), !list.hasId), k.ids);
    }
}

TEST_F(FixtureStock, TendalLabelShowsItsOwnWeightAndDateInOrder)
{
    const ListDefinition& list = labelList("Q_LinhaAna");
    db::Query q(&stand->database());
    listUnder(*stand, list, StockFilters{}, row(4, [](RowKeys& k) { k.linha = 1; }), q);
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
    // The two labels are of one product, so differing weights show that PESO isn't a single figure
    // for the product. Comparing doubles exactly works because 25.0 and 110.0 have exact binary
    // forms.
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
    {"YoungStock", [](StockFilters& f) { f.EdtDiasEstoqueFim = "20"; }},
    {"Company1ForSaleNotBlocked", [](StockFilters& f) {
         f.edt_empresa = "1";
         f.chkListarSomenteCaixasDisponivel = true;
         f.grpbxProducaoBloqueada = stock::NaoListar;
     }},
    {"PastBaseDateWithSifs", [](StockFilters& f) {
         baseDate(f, QDate(2026, 5, 15));
         f.MemoSIF = "1234\n2468";
         f.Chk_Periodo = true;
         f.DT_Inicial = QDate(2026, 4, 1);
         f.DT_Final = QDate(2026, 5, 15);
     }},
    {"SifBreakNoChamberProduction", [](StockFilters& f) {
         f.cmbQuebra = stock::Break::ProdutoSif;
         f.edCamara = "-1";
         f.edtEspecieMovimento = "PRD\nREC";
         f.EdtDiasEstoqueFim = "60";
     }},
    {"OnlyTendalWithoutContract", [](StockFilters& f) {
         f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
         f.edContrato = "-1";
         f.chk_dataEmbalagem = true;
         f.DT_EmbalagemInicio = QDate(2026, 6, 1);
         f.DT_EmbalagemFim = QDate(2026, 6, 30);
     }},
};

// One test for the mixed cases: the generated plant is built once. A
// spread of rows keeps the run short; every list is opened.
TEST_F(SampleStock, ListsHoldTheRowsLabelsUnderMixedFilters)
{
    for (const FilterCase& c : kSampleFilters) {
        SCOPED_TRACE(c.name);
        StockFilters f;
        c.set(f);
        // Rows 0, 30, 60 and so on are visited, so checkList uses its one-sided comparison: what
        // is listed must be expected.
        EXPECT_GT(checkEveryList(*stand, f, 30), 0);
    }
}

TEST_F(SampleStock, SlaughterLotsRestrictEveryList)
{
    // Lots of labels still in stock, so that the lists have rows.
    QStringList lots;
    for (const StockLabel& l : stand->stock().labels())
        if (l.loteAbate && l.cancelado == 0 && l.expedido == 0 && !lots.contains(QString::number(*l.loteAbate))
            && lots.size() < 3)
            lots << QString::number(*l.loteAbate);
    ASSERT_FALSE(lots.isEmpty());
    StockFilters f;
    f.memoLoteAbate = lots.join('\n');
    // A step of 1 visits each row and so asks for full equality with the computation.
    EXPECT_GT(checkEveryList(*stand, f, 1), 0);
}

} // namespace
