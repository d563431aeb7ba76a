// The page header by filter: which caption and value pairs show, what they
// read, the option boxes, the title by report type, and that a second run
// of the same layout shows nothing of the first one's header.
#include "tests/reports/stock/layouts/support/Fixture.h"
#include "tests/reports/stock/layouts/support/PageChecks.h"
#include "tests/reports/stock/layouts/support/ScriptedRun.h"
#include "tests/reports/stock/layouts/support/StockRows.h"

#include "reports/stock/layouts/StockReport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace layouttest;
using stock::Break;

namespace {

// One row of the header table. shown and hidden hold whole page texts, compared for equality, so a
// caption and its value are listed as two entries, and an empty list checks nothing on its side.
struct HeaderCase {
    const char* name;
    stock::Layout layout;
    Break quebra;
    // Called once the run exists, with the run's own filters and state. Both are passed because
    // some header texts, such as the mix and the SIF codes, come from the run state and not from
    // the filters.
    std::function<void(stock::StockFilters&, stock::RunState&)> set;
    QStringList shown;
    QStringList hidden;
};

// Extra SELECT columns for the one data row, as an SQL fragment. Grupo gets family and group codes
// with their names; the other layouts used here, Linha and DataEmbalagem, share the line and date
// columns.
QString extraFor(stock::Layout layout)
{
    if (layout == stock::Layout::Grupo)
        return "1 CODIGO_FAMILIA, 'Bovinos' NOME_FAMILIA, 2 CODIGO_GRUPO, 'Cortes' NOME_GRUPO";
    return "1 SEQUENCIAL_LINHA, 'Linha A' DESCRICAO_LINHA, 46100 DATA_ETIQUETA, 46100 DATA_PRODUCAO";
}

// Both texts are expected in some cases and must be absent in others, so they are spelled once; a
// typo in a hidden list would otherwise pass unnoticed.
const QString kEstoqueEm = QStringLiteral("Estoque em:");
const QString kBloqueada = QString::fromUtf8("Listar Caixas com produção \"Bloqueada\"");

class PageHeader : public ::testing::TestWithParam<HeaderCase> {};

} // namespace

// Builds the report for one case on a single scripted row and compares the texts of its first
// page; the overlap check then covers the whole document.
TEST_P(PageHeader, ShowsThePairsOfTheFiltersInForce)
{
    const HeaderCase& c = GetParam();
    stock::StockFilters f;
    f.cmbQuebra = c.quebra;
    // The run takes its filters by value, so later changes to f would not reach it. That is why
    // the case's setter works on the run itself, and does so before the report is built.
    ScriptedRun run(c.layout, f);
    c.set(run.mutableFilters(), run.mutableState());
    StockRow row;
    row.extra = extraFor(c.layout);
    // Opens the main query at once, so the row is there before generate() reads it.
    run.setMain(stockRows({row}));
    auto report = stock::buildStockReport(run, Fixture::get().stand.database());
    report->generate();
    const QStringList texts = report->document().pages[0].texts();
    for (const QString& t : c.shown)
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    for (const QString& t : c.hidden)
        EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    // The overlaps are joined into one string, so a failure prints each of them and a pass
    // compares with the empty string.
    EXPECT_EQ(overlappingTexts(report->document()).join('\n').toStdString(), "");
}

// Each case starts from default filters and changes only what it tests; noFilter pins the texts
// those defaults give. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Filters, PageHeader,
    ::testing::Values(
        HeaderCase{"noFilter", stock::Layout::Linha, Break::Linha, [](auto&, auto&) {},
                   {kEstoqueEm, "0 - <Todas>", QString::fromUtf8("0 à 9999"), "<Todos>", kBloqueada,
                    QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)")},
                   {"Mix de Produto:", "Data Base:", QString::fromUtf8("Produção:"), "Embalagem:"}},
        HeaderCase{"productionPeriod", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) {
                       // On the Linha layout the production period takes the place of the stock
                       // date: "Produção:" shows with 01/03/2026 a 05/03/2026, and "Estoque em:"
                       // must be gone.
                       f.Chk_Periodo = true;
                       f.DT_Inicial = QDate(2026, 3, 1);
                       f.DT_Final = QDate(2026, 3, 5);
                   },
                   {QString::fromUtf8("Produção:"), "01/03/2026 a 05/03/2026"}, {kEstoqueEm}},
        HeaderCase{"productionPeriodPackingLayout", stock::Layout::DataEmbalagem, Break::DataEmbalagem,
                   [](stock::StockFilters& f, auto&) {
                       // The same period on the packing date layout keeps the "Estoque em:"
                       // caption beside the period. Whether "Produção:" shows is not checked here.
                       f.Chk_Periodo = true;
                       f.DT_Inicial = QDate(2026, 3, 1);
                       f.DT_Final = QDate(2026, 3, 5);
                   },
                   {kEstoqueEm, "01/03/2026 a 05/03/2026",
                    QString::fromUtf8("Estoque Físico por Data de Embalagem / Produção (Sintético)")},
                   {}},
        HeaderCase{"baseDate", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) {
                       // A base date also displaces "Estoque em:" on Linha; the family layout in
                       // the next case shows both captions.
                       f.ckbDataBase = true;
                       f.edtDataBase = QDate(2026, 2, 28);
                   },
                   {"Data Base:", "28/02/2026"}, {kEstoqueEm}},
        HeaderCase{"baseDateFamilyLayout", stock::Layout::Grupo, Break::FamiliaGrupo,
                   [](stock::StockFilters& f, auto&) {
                       f.ckbDataBase = true;
                       f.edtDataBase = QDate(2026, 2, 28);
                   },
                   {"Data Base:", "28/02/2026", kEstoqueEm}, {}},
        HeaderCase{"packingPeriod", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) {
                       // Unlike the production period, a packing period is an additional pair, so
                       // "Estoque em:" has to stay.
                       f.chk_dataEmbalagem = true;
                       f.DT_EmbalagemInicio = QDate(2026, 3, 2);
                       f.DT_EmbalagemFim = QDate(2026, 3, 3);
                   },
                   {"Embalagem:", "02/03/2026 a 03/03/2026", kEstoqueEm}, {}},
        HeaderCase{"mix", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, stock::RunState& s) {
                       // The filter and the text are set together: the box lives in the filters,
                       // the printed "12 - Mix Churrasco" in the run state.
                       f.ckbMixProduto = true;
                       s.cabecalhoMixProduto = "12 - Mix Churrasco";
                   },
                   {"Mix de Produto:", "12 - Mix Churrasco"}, {}},
        HeaderCase{"blockedNotListed", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) { f.grpbxProducaoBloqueada = stock::NaoListar; }, {},
                   {kBloqueada, QString::fromUtf8("Listar Caixas somente com produção \"Bloqueada\"")}},
        HeaderCase{"onlyBlocked", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) { f.grpbxProducaoBloqueada = stock::SomenteBloqueadas; },
                   {QString::fromUtf8("Listar Caixas somente com produção \"Bloqueada\"")}, {kBloqueada}},
        HeaderCase{"filtersWithDescriptions", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) {
                       // Code and description print as one text, "3 - Camara Resfriados", where
                       // the defaults give "0 - <Todas>". The two day limits are likewise joined
                       // to "2 à 30" instead of "0 à 9999".
                       f.edCamara = "3";
                       f.lblCamara = "Camara Resfriados";
                       f.EdtDiasEstoqueIni = "2";
                       f.EdtDiasEstoqueFim = "30";
                   },
                   {"3 - Camara Resfriados", QString::fromUtf8("2 à 30")}, {}},
        HeaderCase{"longSifList", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters&, stock::RunState& s) {
                       // Forty codes, 1000 to 1039, make a text of 238 characters with their
                       // separators. The list itself is not looked up; the case relies on the
                       // overlap check and on the option caption still being printed.
                       QStringList codes;
                       for (int i = 1000; i < 1040; ++i)
                           codes << QString::number(i);
                       s.cabecalhoSIF = codes.join(", ");
                   },
                   {"Listar Somente Caixas em Câmaras Disponíveis para Venda"}, {}},
        HeaderCase{"analytic", stock::Layout::Linha, Break::Linha,
                   [](stock::StockFilters& f, auto&) { f.rgTipoRelatorio = stock::Analitico; },
                   {QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests run under the suite name Filters/PageHeader, so this plain test can use
// the bare name beside them.
TEST(PageHeader, ASecondRunOfTheLayoutShowsNothingOfTheFirstRunsHeader)
{
    stock::StockFilters f;
    f.cmbQuebra = Break::Linha;
    // Each of these settings marks the first header: the analytic title, the base date pair and
    // the missing "Bloqueada" box. The checks at the end expect the opposite of all three.
    f.rgTipoRelatorio = stock::Analitico;
    f.ckbDataBase = true;
    f.edtDataBase = QDate(2026, 2, 28);
    f.grpbxProducaoBloqueada = stock::NaoListar;
    ScriptedRun run(stock::Layout::Linha, f);
    StockRow row;
    row.extra = extraFor(stock::Layout::Linha);
    run.setMain(stockRows({row}));
    auto report = stock::buildStockReport(run, Fixture::get().stand.database());
    report->generate();
    // Proves the first run really printed the pair; without this its absence later would mean
    // nothing.
    EXPECT_TRUE(report->document().pages[0].findText("Data Base:"));

    // Replacing the whole struct clears every filter, so the break has to be set again. The report
    // object is deliberately kept: a new one could not show anything left over from the first run.
    run.mutableFilters() = stock::StockFilters();
    run.mutableFilters().cmbQuebra = Break::Linha;
    report->generate();
    // Read again after the second generate(), so the checks below see the new page.
    const QStringList texts = report->document().pages[0].texts();
    EXPECT_FALSE(texts.contains("Data Base:"));
    EXPECT_TRUE(texts.contains(kEstoqueEm));
    EXPECT_TRUE(texts.contains(kBloqueada));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)")));
}
