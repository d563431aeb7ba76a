// The layouts' special behaviours and their handlers, each on the smallest
// rows that show it: label lists four to a line, which lists print for a
// report type, blank zeros, suppressed repeats, keep-together, page
// numbers restarting, the supplier's synthetic-only subtotals, the
// chamber-and-address totals, and the page header by filter.
#include "tests/reports/stock/layouts/support/Fixture.h"
#include "tests/reports/stock/layouts/support/PageChecks.h"
#include "tests/reports/stock/layouts/support/ScriptedRun.h"
#include "tests/reports/stock/layouts/support/StockRows.h"

#include "reports/stock/layouts/HeaderTexts.h"
#include "reports/stock/layouts/StockReport.h"

#include <gtest/gtest.h>
#include <set>

using namespace layouttest;
using stock::Break;

namespace {

// Each test writes its rows as SQL text, picks a layout and a break through filters(), and gives
// both to a ScriptedRun. The rows, and the label lists where a case has them, must be set before
// the report is generated, since generating is what prints them. The checks then look at the
// finished document: how often a text occurs, on which pages, and at what position. Expected
// numbers are literals worked out by hand from the scripted rows, so a changed row means new
// figures in the checks below it. The header-text test stands apart and calls stock::headerTexts
// on a filter record without printing.
stock::StockFilters filters(Break quebra, stock::TipoRelatorio tipo = stock::Sintetico, bool agrupar = false)
{
    stock::StockFilters f;
    f.cmbQuebra = quebra;
    f.rgTipoRelatorio = tipo;
    f.chkAgruparEnderecadas = agrupar;
    return f;
}

// Builds and generates; the chamber-and-address layouts read the user on the stand-in.
std::unique_ptr<report::Report> generate(ScriptedRun& run)
{
    auto report = stock::buildStockReport(run, Fixture::get().stand.database());
    report->generate();
    return report;
}

// Matches whole texts, not substrings, and returns a text as many times as it was printed. The
// pointers lead into doc, so they hold only while that document lives and is not generated again.
std::vector<const report::TextItem*> textsIn(const report::Document& doc, const QStringList& wanted)
{
    std::vector<const report::TextItem*> out;
    for (const report::Page& p : doc.pages)
        for (const report::PageItem& item : p.items)
            if (const auto* t = std::get_if<report::TextItem>(&item); t && wanted.contains(t->text))
                out.push_back(t);
    return out;
}

// A piece of a SELECT list, value then column name, added to a StockRow through its extra field to
// supply the columns a layout's group header needs.
const QString kLinha = QStringLiteral("1 SEQUENCIAL_LINHA, 'Linha Bovinos' DESCRICAO_LINHA");
const QString kProduto = QStringLiteral(
    "'%code' N_CODIGO_PRODUTO, 46100 DATA_PRODUCAO, 12 CODIGO_SIF, 5 QTDE_DIAS, 0 DIAS_VALIDADE,"
    " 46130 DATA_VALIDADE");

} // namespace

TEST(LabelLists, FortyLabelsPrintTenLinesOfFourUnderTheirRow)
{
    ScriptedRun run(stock::Layout::Linha, filters(Break::Linha, stock::Analitico));
    StockRow row;
    row.extra = kLinha;
    run.setMain(stockRows({row}));
    run.setLists(labelRows(40, 5001));
    auto report = generate(run);
    QStringList numbers;
    for (int n = 5001; n <= 5040; ++n)
        numbers << QString::number(n);
    // Positions are rounded to a tenth of a unit, so that floating-point noise cannot make two
    // lines out of one. The page is not part of the key: two lines at the same height on different
    // pages would count as one.
    std::set<double> lines, columns;
    for (const report::TextItem* t : textsIn(report->document(), numbers)) {
        lines.insert(std::round(t->rect.top() * 10));
        columns.insert(std::round(t->rect.left() * 10));
    }
    // The sets hide duplicates, so the number of texts is checked as well: 40 labels on 10 heights
    // and 4 left edges, four to a line.
    EXPECT_EQ(textsIn(report->document(), numbers).size(), 40u);
    EXPECT_EQ(lines.size(), 10u);
    EXPECT_EQ(columns.size(), 4u);
    // One row was scripted, so the lists are reopened once for it, not once for each line of four.
    EXPECT_EQ(run.reopened, 1);
}

// The expected figures for two rows that both get the same lists, three labels in the first and
// two in the second. With one list printed, labelNumbers is 2 x 3 = 6; with both it is 2 x (3 + 2)
// = 10; with none it is 0.
struct ListCase {
    const char* name;
    stock::Layout layout;
    Break quebra;
    stock::TipoRelatorio tipo;
    bool agrupar;
    QString extra;
    int etiquetas;      // times "Etiquetas" prints over two rows
    int naoEnderecadas; // times "Não Endereçadas" prints, column heading included
    int enderecadas;    // times "Endereçadas" prints, column heading included
    int reopened;
    int labelNumbers;   // label numbers printed
};

class DetailHandler : public ::testing::TestWithParam<ListCase> {};

TEST_P(DetailHandler, PrintsTheListsOfTheReportTypeReopenedOncePerRow)
{
    const ListCase& c = GetParam();
    ScriptedRun run(c.layout, filters(c.quebra, c.tipo, c.agrupar));
    StockRow first, second;
    second.code = "1002";
    first.extra = second.extra = c.extra;
    run.setMain(stockRows({first, second}));
    // The two lists number their labels in separate ranges, 7001 to 7003 and 8001 to 8002, so a
    // number found on the page tells which list it came from.
    run.setLists(labelRows(3, 7001), labelRows(2, 8001));
    auto report = generate(run);
    const report::Document& doc = report->document();
    EXPECT_EQ(countOf(doc, "Etiquetas"), c.etiquetas);
    // The shorter caption is contained in the longer one, so these counts rely on countOf
    // comparing whole texts; otherwise a printed "Não Endereçadas" would also add to the
    // "Endereçadas" count.
    EXPECT_EQ(countOf(doc, QString::fromUtf8("Não Endereçadas")), c.naoEnderecadas);
    EXPECT_EQ(countOf(doc, QString::fromUtf8("Endereçadas")), c.enderecadas);
    EXPECT_EQ(run.reopened, c.reopened);
    EXPECT_EQ(int(textsIn(doc, {"7001", "7002", "7003", "8001", "8002"}).size()), c.labelNumbers);
    // The helper's findings are joined and compared with an empty string, so that a failure shows
    // the offending texts themselves.
    EXPECT_EQ(overlappingTexts(doc).join('\n').toStdString(), "");
}

// Grouping changes the line layout from one list captioned "Etiquetas" to two captioned lists: 1
// column heading + 2 rows = 3 of each caption. The chamber layout expects the same figures with
// grouping as the line layout without it. The product layout has no such column headings, and
// prints "Endereçadas" twice, once per row, with all 10 numbers but no "Não Endereçadas". The
// closing lambda turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, DetailHandler,
    ::testing::Values(
        ListCase{"lineSynthetic", stock::Layout::Linha, Break::Linha, stock::Sintetico, false, kLinha, 0, 1, 1, 0, 0},
        ListCase{"lineAnalytic", stock::Layout::Linha, Break::Linha, stock::Analitico, false, kLinha, 2, 1, 1, 2, 6},
        ListCase{"lineGrouped", stock::Layout::Linha, Break::Linha, stock::Analitico, true, kLinha, 0, 3, 3, 2, 10},
        ListCase{"chamberGrouped", stock::Layout::Camara, Break::Camara, stock::Analitico, true,
                 "1 ID_CAMARA, 'Camara 01' DESCRICAO_CAMARA", 2, 1, 1, 2, 6},
        ListCase{"productGrouped", stock::Layout::Produto, Break::Produto, stock::Analitico, true, kProduto, 0, 0, 2, 2,
                 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridLayouts, ZeroQuantitiesPrintBlankExceptTheTraceabilityAverage)
{
    StockRow row;
    row.caixasEnd = row.pesoEnd = 0;
    row.pesoNaoEnd = 0;
    row.caixasNaoEnd = 0;
    row.media = 0;
    row.extra = kLinha;
    ScriptedRun line(stock::Layout::Linha, filters(Break::Linha));
    line.setMain(stockRows({row}));
    // The report is a temporary that lives to the end of this statement; the list of texts is
    // kept, not a reference into the document.
    const QStringList lineTexts = allTexts(generate(line)->document());
    for (const char* zero : {"0", "0,000", "0,00"})
        EXPECT_FALSE(lineTexts.contains(zero)) << zero;

    // The same zero row is reused with a traceability code added, so the one "0,0" expected below
    // can come only from a figure that is zero and still printed, while the weights stay blank.
    row.extra = kLinha + ", 'R-01' RASTREABILIDADE";
    ScriptedRun trace(stock::Layout::Rastreabilidade, filters(Break::Rastreabilidade));
    trace.setMain(stockRows({row}));
    auto report = generate(trace);
    EXPECT_EQ(countOf(report->document(), "0,0"), 1);
    EXPECT_FALSE(allTexts(report->document()).contains("0,000"));
    EXPECT_TRUE(report->layout().page.landscape);
    EXPECT_EQ(textsOutsidePrintableArea(report->document(), report->layout().page).join('\n').toStdString(), "");
}

TEST(GridLayouts, AProductPrintsOnceForItsRunOfDatesAndAgainUnderTheNextLine)
{
    auto rowOf = [](const char* code, const char* name, int line, int day) {
        StockRow r;
        r.code = code;
        r.description = name;
        // The first arg() fills both places marked %1, so the line's number and its description
        // always agree.
        r.extra = QStringLiteral("%1 SEQUENCIAL_LINHA, 'Linha %1' DESCRICAO_LINHA, %2 DATA_PRODUCAO").arg(line).arg(day);
        return r;
    };
    ScriptedRun run(stock::Layout::Data, filters(Break::DataProducao));
    run.setMain(stockRows({rowOf("7", "Picanha", 1, 46100), rowOf("7", "Picanha", 1, 46101),
                           rowOf("8", "Alcatra", 1, 46100), rowOf("7", "Picanha", 2, 46100)}));
    auto report = generate(run);
    EXPECT_EQ(countOf(report->document(), "Picanha"), 2);
    EXPECT_EQ(countOf(report->document(), "Alcatra"), 1);
}

TEST(GridLayouts, AGroupThatDoesNotFitTheRestOfThePageStartsOnTheNext)
{
    QList<StockRow> rows;
    for (int g = 1; g <= 6; ++g)
        for (int p = 0; p < 6; ++p) {
            StockRow r;
            // Codes stay distinct across groups: group 3 has 300 to 305.
            r.code = QString::number(g * 100 + p);
            r.extra = QStringLiteral("1 CODIGO_FAMILIA, 'Bovinos' NOME_FAMILIA, %1 CODIGO_GRUPO, 'Grupo %1' NOME_GRUPO").arg(g);
            rows << r;
        }
    ScriptedRun run(stock::Layout::Grupo, filters(Break::FamiliaGrupo));
    run.setMain(stockRows(rows));
    // Built here and not through generate(), because the paper height has to be changed before the
    // first printing.
    auto report = stock::buildStockReport(run, Fixture::get().stand.database());
    report->layout().page.paperHeight = 140; // a short page, so that groups meet its end
    // Prints the same report anew on each call, so a change to the layout between two calls takes
    // effect. A group counts as split when its name is found on more than one page.
    auto splitGroups = [&] {
        report->generate();
        int split = 0;
        for (int g = 1; g <= 6; ++g)
            split += pagesWith(report->document(), QStringLiteral("Grupo %1").arg(g)).size() > 1;
        return split;
    };
    EXPECT_EQ(splitGroups(), 0);
    // Without several pages no group would ever meet a page end, and zero splits would prove
    // nothing.
    EXPECT_GT(report->pageCount(), 2);
    report->layout().groups()[1]->keepTogether = false;
    EXPECT_GT(splitGroups(), 0) << "the rows must be able to split a group, or the case shows nothing";
}

TEST(GridLayouts, PageNumbersStartAgainAtEveryNomenclature)
{
    QList<StockRow> rows;
    for (const char* n : {"0201.30.00", "0206.29.90"})
        for (int p = 0; p < 2; ++p) {
            StockRow r;
            r.extra = QStringLiteral("'%1' NOMENCLATURA, 1 SEQUENCIAL_LINHA, 'Linha A' DESCRICAO_LINHA").arg(n);
            rows << r;
        }
    ScriptedRun run(stock::Layout::Nomenclatura, filters(Break::Nomenclatura));
    run.setMain(stockRows(rows));
    auto report = generate(run);
    // An ASSERT, because the last check reads pages[1] and must not run on a shorter document.
    ASSERT_EQ(report->pageCount(), 2);
    EXPECT_EQ(pagesWith(report->document(), QString::fromUtf8("Página 1")), QList<int>({0, 1}));
    EXPECT_EQ(pagesWith(report->document(), "0201.30.00"), QList<int>({0}));
    EXPECT_EQ(pagesWith(report->document(), "0206.29.90"), QList<int>({1}));
    EXPECT_TRUE(report->document().pages[1].findText("TOTAL"));
}

// Product 7 weighs 1.5 + 2.25 = 3.75, and product 8 adds 4 for a line total of 7.75. The synthetic
// type prints 3,750 once and 7,750 twice; the analytic type has no subtotals, so 7,750 is left
// once, as the grand total. The code "7" prints once when repeats are suppressed and twice when
// they are not.
TEST(GridLayouts, SupplierSubtotalsAndSuppressedRepeatsBelongToTheSyntheticType)
{
    auto rowOf = [](const char* code, double kilos, int seq) {
        StockRow r;
        r.code = code;
        r.pesoNaoEnd = kilos;
        r.pesoEnd = 0;
        // The second argument sets both the date offset and the supplier, 6, 9 and 16 for the
        // three weights, so the two rows of product 7 differ in date and supplier.
        r.extra = QStringLiteral("1 SEQUENCIAL_LINHA, 'Linha A' DESCRICAO_LINHA, %1 SEQUENCIAL_PRODUTO,"
                                 " 46100 + %2 DATA_PRODUCAO, 'Fornecedor %2' FORNECEDOR")
                      .arg(seq)
                      .arg(int(kilos * 4));
        return r;
    };
    const QList<StockRow> rows{rowOf("7", 1.5, 7), rowOf("7", 2.25, 7), rowOf("8", 4, 8)};
    for (stock::TipoRelatorio tipo : {stock::Sintetico, stock::Analitico}) {
        ScriptedRun run(stock::Layout::DataFornecedor, filters(Break::DataFornecedor, tipo));
        run.setMain(stockRows(rows));
        auto report = generate(run);
        const bool synthetic = tipo == stock::Sintetico;
        const report::Document& doc = report->document();
        EXPECT_EQ(countOf(doc, "3,750"), synthetic ? 1 : 0) << "product subtotal, type " << tipo;
        EXPECT_EQ(countOf(doc, "7,750"), synthetic ? 2 : 1) << "line subtotal and grand total, type " << tipo;
        EXPECT_EQ(countOf(doc, "7"), synthetic ? 1 : 2) << "product code, type " << tipo;
    }
}

TEST(ChamberAndAddress, TheSyntheticChamberTotalIsTheSumOfTheRowsItsGroupPrinted)
{
    // Two chambers of one name print as one group; each row carries its own chamber's totals.
    const QString rows = QStringLiteral(
        "SELECT %1 SEQ, 'Camara Fria 1' DESCRICAO_CAMARA, '%2' CODIGO_PRODUTO, 'Produto %2' DESCRICAO_PRODUTO,"
        " %3 CAIXAS, %3 QUANTIDADE, %4 PESO, %4 / %3 MEDIA, %3 TOTAL_CAIXA_CAMARA, %3 TOTAL_QUANTIDADE_CAMARA,"
        " %4 TOTAL_PESO_CAMARA, %4 / %3 TOTAL_MEDIA_CAMARA, 5 TOTAL_GERAL_CAIXA, 5 TOTAL_GERAL_QUANTIDADE,"
        " 50 TOTAL_GERAL_PESO, 10 TOTAL_GERAL_MEDIA");
    ScriptedRun run(stock::Layout::CamaraEnderecoSintetico, filters(Break::CamaraEndereco));
    // The rows are 2 boxes of 24 and 3 boxes of 26, and the grand totals in the text are their
    // sums: 5 boxes, weight 50, average 50 / 5 = 10. ORDER BY fixes the print order, which UNION
    // ALL alone does not promise.
    run.setMain(rows.arg(1).arg(11).arg(2).arg(24) + " UNION ALL " + rows.arg(2).arg(12).arg(3).arg(26)
                + " ORDER BY SEQ");
    auto report = generate(run);
    const report::Document& doc = report->document();
    EXPECT_EQ(countOf(doc, QString::fromUtf8("Câmara:")), 2); // the filter summary and one group header
    EXPECT_EQ(countOf(doc, "50,000"), 2); // the chamber footer and the grand total
    EXPECT_EQ(countOf(doc, "10,00"), 2);
    // The single "26,000" is the second row's own weight. A footer that took the last row's
    // TOTAL_PESO_CAMARA, instead of adding up, would print it a second time.
    EXPECT_EQ(countOf(doc, "26,000"), 1); // the second chamber's own total is not the footer's
    EXPECT_TRUE(doc.pages[0].findText("( 0 ) - <Todas>"));
    EXPECT_EQ(overlappingTexts(doc).join('\n').toStdString(), "");
}

TEST(ChamberAndAddress, AddressAndPalletPrintOncePerRunAndAgainAfterAProductBreak)
{
    const QString row = QStringLiteral(
        "SELECT %1 SEQ, 'Camara 01' DESCRICAO_CAMARA, '%2' CODIGO_PRODUTO, '%2 - Produto %2' DESCRICAO_CODIGO_PRODUTO,"
        " '%3' DESCRICAO_ENDERECO, '%4' DESCRICAO_PALLET, 46100 DATA_PRODUCAO, 46130 DATA_VALIDADE,"
        " %1 + 9000 NUMERO_CAIXA, 10 QUANTIDADE, 5.5 PESO");
    ScriptedRun run(stock::Layout::CamaraEnderecoAnalitico, filters(Break::CamaraEndereco, stock::Analitico));
    // Rows 1 and 2 share address and pallet, so R01-C01 prints once. Row 3 moves to R02-C01, and
    // row 4 keeps that address but changes product, so R02-C01 prints twice. Box numbers start at
    // 9001 and cannot be mistaken for the box counts checked below.
    run.setMain(row.arg(1).arg(11).arg("R01-C01").arg("P-31") + " UNION ALL " + row.arg(2).arg(11).arg("R01-C01").arg("P-31")
                + " UNION ALL " + row.arg(3).arg(11).arg("R02-C01").arg("P-32") + " UNION ALL "
                + row.arg(4).arg(12).arg("R02-C01").arg("P-32") + " ORDER BY SEQ");
    auto report = generate(run);
    const report::Document& doc = report->document();
    EXPECT_EQ(countOf(doc, "R01-C01"), 1);
    EXPECT_EQ(countOf(doc, "P-31"), 1);
    EXPECT_EQ(countOf(doc, "R02-C01"), 2);
    EXPECT_EQ(countOf(doc, "4"), 2);       // boxes of the chamber and of the report
    EXPECT_EQ(countOf(doc, "3"), 1);       // boxes of the first product
    EXPECT_EQ(countOf(doc, "22,000"), 2);  // weight of the chamber and of the report
    // Three boxes of 5.5 for the first product; the fourth box, of the other product, brings
    // chamber and report to 22.
    EXPECT_EQ(countOf(doc, "16,500"), 1);
}

TEST(HeaderTexts, TheStructuredAddressKeepsThePlaceholdersOfEmptyParts)
{
    stock::StockFilters f;
    f.Pnl_EstruturaEnderecoVisible = true;
    f.Edt_CamaraRua = "A1";
    const stock::HeaderTexts t = stock::headerTexts(f, {});
    // Compared character by character, so the doubled spaces around the placeholders are part of
    // the expected text.
    EXPECT_EQ(t.endereco, QString::fromUtf8("Rua: A1 Coluna:  <Todas>  Nível:  <Todos>  Apto:  <Todos> "));
    EXPECT_EQ(t.empresa, "( 0 ) - <Todas>");
    // Edt_CamaraRua still holds "A1" here: the visibility flag alone decides whether the
    // structured parts or the code and description are used.
    f.Pnl_EstruturaEnderecoVisible = false;
    f.Edt_Endereco = "15";
    f.Lbl_Endereco = "Doca 3";
    EXPECT_EQ(stock::headerTexts(f, {}).endereco, "15 - Doca 3");
}
