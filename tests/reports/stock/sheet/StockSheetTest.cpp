// Every break and report type of the stock report on the stand-in fixture,
// written as a spreadsheet through the layouts the window prints with: the
// frozen captions and the auto-filter over them, one row per main-query row
// at the innermost outline level, label rows one level deeper in the
// analytic types, and grand totals whose formulas recompute to the sums of
// the rows and equal the independent computation of the stock tests.
#include "reports/stock/sheet/SheetPlan.h"
#include "reports/stock/output/Output.h"
#include "tests/platform/xlsx/XlsxContents.h"
#include "tests/reports/stock/layouts/support/Fixture.h"
#include "tests/reports/stock/layouts/support/FixtureRun.h"

#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/report/Layout.h"
#include "platform/xlsx/Workbook.h"
#include "reports/stock/core/Variants.h"
#include "reports/stock/layouts/StockReport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace layouttest;
using stock::Break;
using xlsx_test::Cell;

namespace {

struct SheetCase {
    Break quebra;
    stock::TipoRelatorio tipo;
    bool agrupar;
};

// Two cases per break: a summary without grouping and an analytic report, grouped except for
// CamaraEndereco.
std::vector<SheetCase> allCases()
{
    std::vector<SheetCase> out;
    for (int i = 0; i < stock::kBreakCount; ++i) {
        const Break q = static_cast<Break>(i);
        out.push_back({q, stock::Sintetico, false});
        out.push_back({q, stock::Analitico, q != Break::CamaraEndereco});
    }
    return out;
}

// Test names may hold only ASCII letters, digits and underscores, so spaces, punctuation and
// accented letters are dropped from the caption. The suffix keeps the two cases of one break
// distinct.
std::string caseName(const ::testing::TestParamInfo<SheetCase>& info)
{
    return QString(stock::breakCaption(info.param.quebra)).remove(QRegularExpression("[^A-Za-z]")).toStdString()
        + (info.param.tipo == stock::Sintetico ? "_Sintetico" : "_Analitico");
}

// Copies the reference first, because remove() changes the string in place; AB12 gives 12.
int rowNumber(const QString& ref) { return QString(ref).remove(QRegularExpression("[A-Z]")).toInt(); }

class StockSheet : public ::testing::TestWithParam<SheetCase> {
protected:
    void SetUp() override { db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil); }
    QTemporaryDir dir;
};

// The file is written through the output path first. A second layout built over the same run then
// supplies the plan it is compared with, so columns and group count are not hard-coded per break.
TEST_P(StockSheet, StructureAndTotalsFollowTheReport)
{
    const SheetCase c = GetParam();
    const stock::StockFilters filters = filtersFor(c.quebra, c.tipo, c.agrupar);
    db::Database& database = Fixture::get().stand.database();
    stock::StockRun run(openFixtureRun(filters), database);
    stock::PreparedReport* prepared = &run.prepared();
    const QString path = dir.filePath("estoque.xlsx");
    stock::output::Job job{run};
    ASSERT_TRUE(stock::output::writeReport(*stock::output::formatNamed("xlsx"), job, path));

    // What the layout says the sheet must hold.
    const std::unique_ptr<report::Report> report = stock::buildStockReport(*prepared, database);
    report::Layout& layout = report->layout();
    const stock::SheetPlan plan = stock::planLayoutSheet(layout, layout.pipeline.get(), {});
    const int groups = int(layout.groups().size());
    ASSERT_FALSE(plan.columns.empty());

    db::Query& main = prepared->mainQuery();
    std::map<QString, double> sums;
    int mainRows = 0;
    // first() rewinds the query wherever it was left standing. The sums taken here are the
    // reference for both the cached totals and the formulas.
    for (main.first(); !main.eof(); main.next(), ++mainRows)
        for (const stock::SheetColumn& col : plan.columns)
            if (col.total)
                sums[col.field] += main.fieldByName(col.field).asFloat();

    xlsx_test::XlsxContents x(path);
    const auto cells = x.cells();
    const xlsx_test::SheetStructure st = x.structure();
    ASSERT_FALSE(st.frozenAt.isEmpty());
    // The frozen cell is the first one below the captions, so the caption row is the one above it;
    // reference() takes a zero-based row, hence the further minus one.
    const int captionRow = rowNumber(st.frozenAt) - 1;
    for (int i = 0; i < int(plan.columns.size()); ++i)
        EXPECT_EQ(cells.value(xlsx::Sheet::reference(captionRow - 1, i)).value, plan.columns[std::size_t(i)].caption);
    int totalRow = -1;
    // TOTAL can also be a column-group heading above the captions, so only rows below them count.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->value == "TOTAL" && rowNumber(it.key()) > captionRow)
            totalRow = rowNumber(it.key());
    ASSERT_GT(totalRow, captionRow);
    EXPECT_EQ(st.autoFilter, QStringLiteral("A%1:%2%3").arg(captionRow).arg(xlsx::Sheet::columnName(int(plan.columns.size()) - 1)).arg(totalRow));

    int detailRows = 0, labelRows = 0;
    // Group headings take levels 0 to groups - 1, so with two groups the product rows are at 2 and
    // the label rows at 3.
    for (int level : st.rowLevels) {
        detailRows += level == groups ? 1 : 0;
        labelRows += level == groups + 1 ? 1 : 0;
    }
    EXPECT_EQ(detailRows, mainRows) << "one row per main-query row, at the innermost level";
    // Only the summary type has a fixed number of list rows, namely none.
    if (c.tipo == stock::Sintetico) {
        EXPECT_EQ(labelRows, 0);
    }

    std::optional<stocktest::Groups> expected;
    // An invalid_argument leaves expected empty; the totals are then still checked against the
    // rows, and only the independent comparison is left out.
    try {
        expected = Fixture::get().stock.expected(stocktest::summaryDefinition(prepared->variant().mainQuery), summaryFor(filters),
                                                 Fixture::get().stand.today());
    } catch (const std::invalid_argument&) {
    }
    for (int i = 0; i < int(plan.columns.size()); ++i) {
        const stock::SheetColumn& col = plan.columns[std::size_t(i)];
        if (!col.total)
            continue;
        const Cell total = cells.value(xlsx::Sheet::reference(totalRow - 1, i));
        // A fatal check, because the recomputation below needs a formula to work on.
        ASSERT_FALSE(total.formula.isEmpty()) << col.field.toStdString();
        EXPECT_NEAR(total.value.toDouble(), sums[col.field], 1e-6) << col.field.toStdString();
        EXPECT_NEAR(xlsx_test::subtotalOf(cells, total.formula), sums[col.field], 1e-6) << col.field.toStdString();
        if (expected && (col.field == "CAIXAS" || col.field == "PESO")) {
            double independent = 0;
            // Adds up every group of the independent computation, since the grand total does not
            // depend on how the break divides the stock.
            for (const auto& [key, t] : *expected)
                independent += col.field == "CAIXAS" ? double(t.caixas) : t.peso;
            EXPECT_NEAR(total.value.toDouble(), independent, 1e-6) << col.field.toStdString();
        }
    }
}

// Runs the one test body for every break and type, each reported under its own name from caseName.
INSTANTIATE_TEST_SUITE_P(EveryBreak, StockSheet, ::testing::ValuesIn(allCases()), caseName);

} // namespace
