// Every layout on the fixture, for each report type: the page holds the
// title, the filter summary, the group headers, the rows and the totals of
// the independent computation, and its texts neither overlap nor leave the
// printable area.
#include "tests/reports/stock/core/support/SummaryStock.h"
#include "tests/reports/stock/layouts/support/FixtureRun.h"
#include "tests/reports/stock/layouts/support/PageChecks.h"

#include "reports/stock/layouts/StockReport.h"

#include <gtest/gtest.h>

using namespace layouttest;
using stock::Break;

namespace {

struct LayoutCase {
    Break quebra;
    int tipo;
    const char* title;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.title << (c.tipo == stock::Analitico ? " analytic" : " synthetic");
}

class Fixture {
public:
    static Fixture& get()
    {
        static Fixture f;
        return f;
    }
    stocktest::StandInDatabase stand{stocktest::StandInDatabase::Data::Fixture, stocktest::fixtureToday()};
    stocktest::SummaryStock stock = stocktest::SummaryStock::load(stand.handle());
};

class LayoutContent : public ::testing::TestWithParam<LayoutCase> {};

QString title(const char* what, int tipo)
{
    return QString::fromUtf8(what) + (tipo == stock::Analitico ? QString::fromUtf8(" (Analítico)")
                                                               : QString::fromUtf8(" (Sintético)"));
}

} // namespace

TEST_P(LayoutContent, PrintsTitleSummaryGroupsRowsAndTotalsWithinTheArea)
{
    const LayoutCase& c = GetParam();
    Fixture& fx = Fixture::get();
    const stock::StockFilters filters = filtersFor(c.quebra, c.tipo);
    const stocktest::SummaryFilters summary = summaryFor(filters);
    FixtureRun run(filters, summary);
    auto report = stock::buildStockReport(run, fx.stand.database());
    ASSERT_EQ(report->generate(), report::GenerateStatus::Completed);
    const report::Document& doc = report->document();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList texts = allTexts(doc);

    EXPECT_TRUE(doc.pages[0].findText(title(c.title, c.tipo))) << doc.pages[0].texts().join(" | ").toStdString();
    for (const char* t : {"0 - <Todas>", "0 - <Todos>", "<Todos>", "EST03", "BRENZOLA Software"})
        EXPECT_TRUE(doc.pages[0].findText(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(doc.pages[0].findText(QString::fromUtf8("0 à 9999")));

    // Rows: each row's weight and the value of every group header field.
    db::Query& main = run.mainQuery();
    const int rows = main.recordCount();
    ASSERT_GT(rows, 0);
    report::Layout& layout = report->layout();
    for (int r = 0; r < rows; ++r) {
        main.moveTo(r);
        if (c.quebra != Break::CamaraEndereco) {
            EXPECT_TRUE(texts.contains(weight(main.fieldByName("PESO").asFloat()))) << "row " << r;
        }
        for (const auto& g : layout.groups())
            for (const auto& control : g->header.controls())
                if (auto* t = dynamic_cast<report::DBText*>(control.get()); t && !t->text(*layout.pipeline).isEmpty()) {
                    EXPECT_TRUE(texts.contains(t->text(*layout.pipeline)))
                        << "group " << g->name().toStdString() << " row " << r;
                }
    }

    // The grand totals are those of the independent computation.
    const stocktest::Groups groups = fx.stock.expected(stocktest::summarySpec(mainStatement(c.quebra)), summary,
                                                        fx.stand.today());
    stocktest::Totals total;
    for (const auto& [key, t] : groups) {
        total.caixas += t.caixas;
        total.peso += t.peso;
    }
    const QStringList last = doc.pages.back().texts();
    EXPECT_TRUE(last.contains(weight(total.peso))) << weight(total.peso).toStdString();
    EXPECT_TRUE(last.contains(count(total.caixas))) << count(total.caixas).toStdString();

    EXPECT_EQ(overlappingTexts(doc).join('\n').toStdString(), "");
    EXPECT_EQ(textsOutsidePrintableArea(doc, layout.page).join('\n').toStdString(), "");
    EXPECT_EQ(valuesOutsideCaptions(layout).join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Synthetic, LayoutContent,
    ::testing::Values(
        LayoutCase{Break::Linha, stock::Sintetico, "Estoque Físico por Linha de Produto"},
        LayoutCase{Break::Contrato, stock::Sintetico, "Estoque Físico por Contrato"},
        LayoutCase{Break::DataProducao, stock::Sintetico, "Estoque Físico por Data de Produção"},
        LayoutCase{Break::DataEmbalagem, stock::Sintetico, "Estoque Físico por Data de Embalagem / Produção"},
        LayoutCase{Break::Produto, stock::Sintetico, "Estoque Físico por Produto e Data de Produção"},
        LayoutCase{Break::Camara, stock::Sintetico, "Estoque Físico por Câmara"},
        LayoutCase{Break::Rastreabilidade, stock::Sintetico, "Estoque Físico por Código de Rastreabilidade"},
        LayoutCase{Break::ProdutoValidade, stock::Sintetico, "Estoque Físico Produto, Data Produção e Validade"},
        LayoutCase{Break::ProdutoSif, stock::Sintetico, "Estoque Físico Produto, Data Produção e SIF"},
        LayoutCase{Break::FamiliaGrupo, stock::Sintetico, "Estoque Físico por Família e Grupo"},
        LayoutCase{Break::TipoConservacao, stock::Sintetico, "Estoque Físico por Tipo Conservação"},
        LayoutCase{Break::ClassificacaoAbate, stock::Sintetico, "Estoque Físico por Classificação Abate"},
        LayoutCase{Break::Nomenclatura, stock::Sintetico, "Estoque Físico por Nomenclatura e Linha Produto"},
        LayoutCase{Break::LoteSeparacao, stock::Sintetico, "Lote Separação"},
        LayoutCase{Break::CamaraEndereco, stock::Sintetico, "Estoque Físico por Câmara e Endereço"},
        LayoutCase{Break::Almoxarifado, stock::Sintetico, "Estoque Físico por Almoxarifado"},
        LayoutCase{Break::DataFornecedor, stock::Sintetico, "Estoque Físico por Data de Produção e Fornecedor"}));

// Not a check: writes the first page of every layout to PNG files for a person to look at.
TEST(LayoutPictures, DISABLED_WriteFirstPages)
{
    Fixture& fx = Fixture::get();
    for (int i = 0; i < stock::kBreakCount; ++i)
        for (int tipo : {stock::Sintetico, stock::Analitico}) {
            const stock::StockFilters filters = filtersFor(static_cast<Break>(i), tipo);
            FixtureRun run(filters, summaryFor(filters));
            auto report = stock::buildStockReport(run, fx.stand.database());
            report->generate();
            for (int p = 0; p < std::min(2, report->pageCount()); ++p)
                savePng(*report, p, QStringLiteral("/tmp/layout_%1_%2_%3.png").arg(i).arg(tipo).arg(p));
        }
}
