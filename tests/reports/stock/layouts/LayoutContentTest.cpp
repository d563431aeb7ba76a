// Every layout on the fixture, for each report type: the page holds the
// title, the filter summary, the group headers, the rows and the totals of
// the independent computation; the analytic types list every box once; and
// the texts neither overlap nor leave the printable area, with each
// column's values under its caption. On a generated plant too, whose stored
// texts are longer and whose dates are many.
#include "tests/reports/stock/layouts/support/Fixture.h"
#include "tests/reports/stock/layouts/support/FixtureRun.h"
#include "tests/reports/stock/layouts/support/PageChecks.h"

#include "reports/stock/core/Variants.h"
#include "reports/stock/layouts/StockReport.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace layouttest;
using stock::Break;

namespace {

// Checks complete layouts over combinations of break, report type and grouping, listed once by
// allCases() and shared by two parameterized suites. The first prints from the fixture and
// compares the pages with the query's own rows and with totals that SummaryStock computes
// separately. The second prints from the generated plant and looks at fit alone: overlaps, the
// printable area and cut dates. Both open a run, build the report from it and generate before
// reading the document; anything hooked into the layout must be in place before generating. Two
// further tests cover the product layout's movable columns and write sample pictures.
struct LayoutCase {
    Break quebra;
    stock::TipoRelatorio tipo;
    bool agrupar;
};

// The switch has no default, so a compiler that warns about unhandled enumerators will point out a
// new break without a title. Break::None falls through to an empty title.
const char* titleOf(Break quebra)
{
    switch (quebra) {
    case Break::Linha: return "Estoque Físico por Linha de Produto";
    case Break::Contrato: return "Estoque Físico por Contrato";
    case Break::DataProducao: return "Estoque Físico por Data de Produção";
    case Break::DataEmbalagem: return "Estoque Físico por Data de Embalagem / Produção";
    case Break::Produto: return "Estoque Físico por Produto e Data de Produção";
    case Break::Camara: return "Estoque Físico por Câmara";
    case Break::Rastreabilidade: return "Estoque Físico por Código de Rastreabilidade";
    case Break::ProdutoValidade: return "Estoque Físico Produto, Data Produção e Validade";
    case Break::ProdutoSif: return "Estoque Físico Produto, Data Produção e SIF";
    case Break::FamiliaGrupo: return "Estoque Físico por Família e Grupo";
    case Break::TipoConservacao: return "Estoque Físico por Tipo Conservação";
    case Break::ClassificacaoAbate: return "Estoque Físico por Classificação Abate";
    case Break::Nomenclatura: return "Estoque Físico por Nomenclatura e Linha Produto";
    case Break::LoteSeparacao: return "Lote Separação";
    case Break::CamaraEndereco: return "Estoque Físico por Câmara e Endereço";
    case Break::Almoxarifado: return "Estoque Físico por Almoxarifado";
    case Break::DataFornecedor: return "Estoque Físico por Data de Produção e Fornecedor";
    case Break::None: break;
    }
    return "";
}

// Seven layouts print the stock-age caption without its colon.
QString diasEstoqueCaption(Break quebra)
{
    switch (quebra) {
    case Break::Linha:
    case Break::Camara:
    case Break::FamiliaGrupo:
    case Break::TipoConservacao:
    case Break::ClassificacaoAbate:
    case Break::Nomenclatura:
    case Break::Almoxarifado: return QStringLiteral("Dias Estoque");
    default: return QStringLiteral("Dias Estoque:");
    }
}

QString title(Break quebra, stock::TipoRelatorio tipo)
{
    return QString::fromUtf8(titleOf(quebra))
        + (tipo == stock::Analitico ? QString::fromUtf8(" (Analítico)") : QString::fromUtf8(" (Sintético)"));
}

// Each break gives three cases, synthetic, analytic and analytic grouped, except the
// chamber-and-address break, which gives two. Grouping is not combined with the synthetic type.
// The cast relies on the breaks being numbered from 0 without gaps.
std::vector<LayoutCase> allCases()
{
    std::vector<LayoutCase> out;
    for (int i = 0; i < stock::kBreakCount; ++i) {
        const Break q = static_cast<Break>(i);
        out.push_back({q, stock::Sintetico, false});
        out.push_back({q, stock::Analitico, false});
        if (q != Break::CamaraEndereco)
            out.push_back({q, stock::Analitico, true});
    }
    return out;
}

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info)
{
    // Indexed by breakIndex(), so the order must follow the enumeration, and a new break needs its
    // name at the matching place or the lookup reads a wrong entry or past the end. The names are
    // plain ASCII because GoogleTest accepts only letters, digits and underscores, as in
    // "Linha_Analitico_Agrupado".
    static const char* const names[] = {"Linha", "Contrato", "DataProducao", "DataEmbalagem", "Produto", "Camara",
                                        "Rastreabilidade", "ProdutoValidade", "ProdutoSif", "FamiliaGrupo",
                                        "TipoConservacao", "ClassificacaoAbate", "Nomenclatura", "LoteSeparacao",
                                        "CamaraEndereco", "Almoxarifado", "DataFornecedor"};
    const LayoutCase& c = info.param;
    return std::string(names[stock::breakIndex(c.quebra)]) + (c.tipo == stock::Sintetico ? "_Sintetico" : "_Analitico")
        + (c.agrupar ? "_Agrupado" : "");
}

// Counts the labels the lists print, cell by cell.
int countListedLabels(report::Layout& layout, std::shared_ptr<int> counter)
{
    // The return value is the number of lists found in the detail band, not of labels. The labels
    // are added to counter later, while the report is being generated.
    int lists = 0;
    for (const auto& c : layout.detail.controls())
        if (auto* sub = dynamic_cast<report::SubReport*>(c.get())) {
            ++lists;
            // Assigning beforePrint replaces a handler already set on the list's detail band. Each
            // handler holds its own share of the counter, which therefore lives as long as the
            // layout may call it.
            sub->child().detail.beforePrint = [counter](report::Band&) { ++*counter; };
        }
    return lists;
}

class LayoutContent : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(LayoutContent, PrintsTitleSummaryGroupsRowsAndTotalsWithinTheArea)
{
    const LayoutCase& c = GetParam();
    Fixture& fx = Fixture::get();
    const stock::StockFilters filters = filtersFor(c.quebra, c.tipo, c.agrupar);
    auto run = openFixtureRun(filters);
    auto report = stock::buildStockReport(*run, fx.stand.database());
    auto listed = std::make_shared<int>(0);
    // The hooks must be set before generate(), or the count would stay at 0.
    const bool hasLists = countListedLabels(report->layout(), listed) > 0;
    ASSERT_EQ(report->generate(), report::GenerateStatus::Completed);
    const report::Document& doc = report->document();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList texts = allTexts(doc);

    EXPECT_TRUE(doc.pages[0].findText(title(c.quebra, c.tipo))) << doc.pages[0].texts().join(" | ").toStdString();
    for (const char* t : {"0 - <Todas>", "0 - <Todos>", "<Todos>", "0 à 9999", "EST03", "BRENZOLA Software"})
        EXPECT_TRUE(doc.pages[0].findText(QString::fromUtf8(t))) << t;
    const QString diasEstoque = diasEstoqueCaption(c.quebra);
    // The absence of the other spelling is checked too, so that a layout moved to the wrong group
    // in diasEstoqueCaption() fails.
    const QString otherForm = diasEstoque.endsWith(u':') ? diasEstoque.chopped(1) : diasEstoque + u':';
    EXPECT_TRUE(doc.pages[0].findText(diasEstoque)) << diasEstoque.toStdString();
    EXPECT_FALSE(doc.pages[0].findText(otherForm)) << otherForm.toStdString();

    // Rows: each row's weight, and the value of every group header field.
    db::Query& main = run->mainQuery();
    const int rows = main.recordCount();
    ASSERT_GT(rows, 0);
    report::Layout& layout = report->layout();
    for (int r = 0; r < rows; ++r) {
        // The document is finished by now, so moving the query's cursor no longer affects what was
        // printed. It puts the pipeline on row r, and the header fields below then give the text
        // they have for that row.
        main.moveTo(r);
        EXPECT_TRUE(texts.contains(weight(main.fieldByName("PESO").asFloat()))) << "row " << r;
        for (const auto& g : layout.groups())
            for (const auto& control : g->header.controls()) {
                auto* t = dynamic_cast<report::DBText*>(control.get());
                // Empty fields are passed over, as an empty value need not appear among the
                // printed texts.
                if (t && !t->text(*layout.pipeline).isEmpty()) {
                    EXPECT_TRUE(texts.contains(t->text(*layout.pipeline)))
                        << "group " << g->name().toStdString() << " row " << r;
                }
            }
    }

    // The grand totals are those of the independent computation.
    const QString statement = QString::fromLatin1(stock::variantFor(c.quebra).mainQuery);
    // The variant's main query name is also the key of its summary definition. The expected groups
    // are computed from the labels under the same filters and the fixture's own date, not from the
    // printed rows.
    const stocktest::Groups groups = fx.stock.expected(stocktest::summaryDefinition(statement), filters, fx.stand.today());
    stocktest::Totals total;
    for (const auto& [key, t] : groups) {
        total.caixas += t.caixas;
        total.peso += t.peso;
    }
    // Only the last page is searched, since that is where the grand totals belong; the same figure
    // on an earlier page does not count.
    const QStringList last = doc.pages.back().texts();
    EXPECT_TRUE(last.contains(weight(total.peso))) << weight(total.peso).toStdString();
    EXPECT_TRUE(last.contains(count(total.caixas))) << count(total.caixas).toStdString();

    // The analytic type lists every box once, under its row; the synthetic one none.
    if (hasLists) {
        // Layouts without lists are left out. For the others each list cell printed adds one, so
        // the analytic count must equal the total of boxes: a box missing or listed twice shifts
        // it. When grouped, the cells of both lists add up to that same total.
        EXPECT_EQ(*listed, c.tipo == stock::Analitico ? total.caixas : 0);
    }

    EXPECT_EQ(overlappingTexts(doc).join('\n').toStdString(), "");
    EXPECT_EQ(textsOutsidePrintableArea(doc, layout.page).join('\n').toStdString(), "");
    // This check takes the layout, not the document: it compares where the columns are designed to
    // stand.
    EXPECT_EQ(valuesOutsideCaptions(layout).join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LayoutContent, ::testing::ValuesIn(allCases()), caseName);

// The stored values of a generated plant (long descriptions, suppliers,
// every production and packing day) at the designed widths: no text runs
// into another or off the printable area, and no date or date and time is
// cut by its column.
class LayoutOnGeneratedPlant : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutOnGeneratedPlant, NoTextTouchesAnotherAndNoDateIsCut)
{
    const LayoutCase& c = GetParam();
    auto run = openRun(GeneratedPlant::get().stand.database(), filtersFor(c.quebra, c.tipo, c.agrupar));
    // An empty result would pass the fit checks below without having tested anything.
    ASSERT_GT(run->mainQuery().recordCount(), 0);
    auto report = stock::buildStockReport(*run, GeneratedPlant::get().stand.database());
    ASSERT_EQ(report->generate(), report::GenerateStatus::Completed);
    const report::Document& doc = report->document();
    EXPECT_EQ(overlappingTexts(doc).join('\n').toStdString(), "");
    EXPECT_EQ(textsOutsidePrintableArea(doc, report->layout().page).join('\n').toStdString(), "");
    // The pattern is not anchored, so it also finds the date inside a text that holds date and
    // time.
    static const QRegularExpression date(QStringLiteral("\\d\\d/\\d\\d/\\d{4}"));
    EXPECT_EQ(cutTexts(doc, date).join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LayoutOnGeneratedPlant, ::testing::ValuesIn(allCases()), caseName);

// Three breaks share one layout. Without extra columns the days stand at 112.1 and 134.1; the SIF
// column moves them right by 14.8 and 16.2, the validity column by 21.6 and 23.0. Changing a
// column's width or place means changing these positions as well.
TEST(ProductLayout, TheBreakChoosesTheSifAndValidityColumnsAndClosesUpTheDays)
{
    struct Case {
        Break quebra;
        bool sif, validade;
        double diasProducao, diasValidade;
    };
    for (const Case& c : {Case{Break::Produto, false, false, 112.1, 134.1}, Case{Break::ProdutoValidade, false, true, 133.7, 157.1},
                          Case{Break::ProdutoSif, true, false, 126.9, 150.3}}) {
        auto run = openFixtureRun(filtersFor(c.quebra));
        auto report = stock::buildStockReport(*run, Fixture::get().stand.database());
        report->generate();
        report::Layout& layout = report->layout();
        const QStringList texts = allTexts(report->document());
        // The list is searched for a whole text equal to "SIF", so the report title, which ends in
        // that word for one of the breaks, is not taken for the column caption.
        EXPECT_EQ(texts.contains("SIF"), c.sif) << stock::breakIndex(c.quebra);
        EXPECT_EQ(texts.contains("Data Validade"), c.validade) << stock::breakIndex(c.quebra);
        // The tolerance allows for floating-point noise only; the position must be the designed
        // one.
        EXPECT_NEAR(layout.findControl("ppQtdeDias")->left, c.diasProducao, 1e-9);
        EXPECT_NEAR(layout.findControl("ppDiasValidade")->left, c.diasValidade, 1e-9);
        EXPECT_EQ(valuesOutsideCaptions(layout).join('\n').toStdString(), "");
    }
}

// Not a check: writes the first pages of every layout to PNG files for a person to look at.
TEST(LayoutPictures, DISABLED_WriteFirstPages)
{
    // GoogleTest skips tests whose name starts with DISABLED_ unless told to run them with
    // --gtest_also_run_disabled_tests.
    for (const LayoutCase& c : allCases()) {
        auto run = openFixtureRun(filtersFor(c.quebra, c.tipo, c.agrupar));
        auto report = stock::buildStockReport(*run, Fixture::get().stand.database());
        report->generate();
        // At most two pages per case. The file name carries break, type, grouping and page, and
        // the "g" keeps a grouped case from overwriting the analytic one of the same break.
        for (int p = 0; p < std::min(2, report->pageCount()); ++p)
            savePng(*report, p,
                    QStringLiteral("/tmp/layout_%1_%2%3_%4.png")
                        .arg(stock::breakIndex(c.quebra))
                        .arg(c.tipo)
                        .arg(c.agrupar ? "g" : "")
                        .arg(p));
    }
}
