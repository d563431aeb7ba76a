// The engine over the sample stock report: groups and their sums, blank and
// suppressed values, four-column label lists, page breaks, keep-together,
// page-number restarts, breaks on printed text and band events.
#include "tests/platform/report/SampleReport.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Drives the layout engine through the sample report and checks the pages it leaves. A test
// adjusts groups, bands or controls, adds rows and labels, calls run() and then reads texts by
// column position or by page. The column constants are distances from the page's left edge, margin
// included, because that is how text items are placed. Rows are mostly one kilo each, so a sum
// also tells how many rows were counted.
constexpr double kBoxes = SampleReport::kMargin + 85.2;   // "Não Endereçadas" boxes column
constexpr double kKilos = SampleReport::kMargin + 173.3;  // total kilos column
constexpr double kCode = SampleReport::kMargin;           // product code column

// Puts the same boxes, pieces and kilos in the first and the total columns and leaves the middle
// ones at zero. Pieces are fixed at 10, so the average is kilos / 10: 1234.5 kilos give 123.45.
SampleRow row(int order, const QString& product, double kilos, double boxesNotAddressed = 1)
{
    return {order, product, {boxesNotAddressed, 10, kilos, 0, 0, 0, boxesNotAddressed, 10, kilos, kilos / 10}};
}

QStringList pageNumbers(const Document& doc)
{
    // Keeps the pages' order, so the list shows where numbering restarts.
    QStringList out;
    for (const Page& p : doc.pages)
        for (const QString& t : p.texts())
            if (t.startsWith(QStringLiteral("Página ")))
                out << t;
    return out;
}

} // namespace

TEST(ReportLayout, GroupFootersAndSummaryCarryTheSumsOfTheirRows)
{
    SampleReport s;
    s.addRow(row(1, "A1", 1234.5));
    s.addRow(row(1, "A2", 1000));
    s.addRow(row(2, "B1", 0.25));
    const Document& doc = s.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Detail values, then the footer of order 1, then the detail of order 2, its footer, the summary.
    EXPECT_EQ(textsAtLeft(doc.pages[0], kKilos),
              QStringList({"Kg", "1.234,500", "1.000,000", "2.234,500", "0,250", "0,250", "2.234,750"}));
    EXPECT_EQ(doc.pages[0].texts().filter("OV ").size(), 2);
}

TEST(ReportLayout, ZeroValuesPrintBlank)
{
    SampleReport s;
    s.addRow(row(1, "A1", 5, 0));
    s.addRow(row(1, "A2", 5, 3));
    // none
    const Document& doc = s.run();
    // Only the second row, the group sum and the grand total show boxes.
    EXPECT_EQ(textsAtLeft(doc.pages[0], kBoxes), QStringList({"Cx", "3", "3", "3"}));
}

TEST(ReportLayout, RepeatedValuesAreSuppressedUntilTheirGroupBreaks)
{
    SampleReport s;
    auto& code = s.layout().control<DBText>("ppDBTextCol0");
    code.suppressRepeated = true;
    code.suppressResetGroup = s.group().name();
    // The second "A" repeats and stays blank; the fourth row prints because "B" came between. The
    // last "A" repeats too, but the change to order 2 resets the memory, so it prints again.
    for (auto [order, product] : std::initializer_list<std::pair<int, const char*>>{{1, "A"}, {1, "A"}, {1, "B"}, {1, "A"}, {2, "A"}})
        s.addRow(row(order, product, 1));
    const Document& doc = s.run();
    EXPECT_EQ(textsAtLeft(doc.pages[0], kCode), QStringList({"Produto", "A", "B", "A", "A"}));
}

TEST(ReportLayout, LabelsPrintFourToALineUnderTheirRow)
{
    SampleReport s;
    s.addRow(row(1, "A1", 1));
    s.addLabels("A1", 10);
    const Document& doc = s.run();
    const Page& page = doc.pages[0];
    const TextItem* title = page.findText("Etiquetas");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->rect.top(), page.findText("A1")->rect.top());
    EXPECT_EQ(page.texts().filter("Etiqueta").size(), 5); // the title and one caption per column

    // Keyed by the top edge, so the map sorts the lines from top to bottom: ten labels make lines
    // of 4, 4 and 2.
    std::map<double, QStringList> lines;
    for (int n = 1001; n <= 1010; ++n) {
        const TextItem* t = page.findText(QString::number(n));
        ASSERT_NE(t, nullptr) << n;
        // The number cell sits 22 mm inside its column, so subtracting that leaves the column's
        // own left edge.
        lines[t->rect.top()] << QString::number(t->rect.left() - 22, 'f', 3);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.begin()->second, QStringList({"6.350", "55.674", "104.999", "154.323"}));
    EXPECT_EQ(lines.rbegin()->second.size(), 2);
    EXPECT_TRUE(page.findText("16/03/2023")); // day 45001, "dd/mm/yyyy"
}

TEST(ReportLayout, APageBreakReprintsThePageHeaderAndTheOpenGroupHeader)
{
    SampleReport s;
    // Zero-padded to three digits, so that no product code is the beginning of another.
    for (int i = 0; i < 120; ++i)
        s.addRow(row(1, QStringLiteral("P%1").arg(i, 3, 10, QChar('0')), 1));
    const Document& doc = s.run();
    ASSERT_GE(doc.pageCount(), 2);
    for (const Page& p : doc.pages) {
        EXPECT_TRUE(p.findText("Estoque Físico por Contrato (Sintético)"));
        EXPECT_TRUE(p.findText("OV 1"));
    }
    // No row is lost or doubled across the break.
    int rows = 0;
    for (const Page& p : doc.pages)
        rows += int(textsAtLeft(p, kCode).size()) - 1; // less the caption
    EXPECT_EQ(rows, 120);
    EXPECT_EQ(pageNumbers(doc).value(0), "Página 1");
    EXPECT_TRUE(doc.pages[0].findText("05/03/2024 14:30"));
}

TEST(ReportLayout, HeaderReprintCanBeSwitchedOff)
{
    SampleReport s;
    // The header still prints where the group starts; only the copy on later pages goes away.
    s.group().reprintHeaderOnNewPage = false;
    for (int i = 0; i < 120; ++i)
        s.addRow(row(1, QStringLiteral("P%1").arg(i), 1));
    const Document& doc = s.run();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pages[1].findText("OV 1"));
}

// Rows of 5.6 mm (down to the label list) in a body of 260 mm.
class KeepTogether : public ::testing::TestWithParam<bool> {};

TEST_P(KeepTogether, AGroupThatDoesNotFitStartsOnTheNextPage)
{
    SampleReport s;
    s.group().keepTogether = GetParam();
    // With a header of 7.9 mm and a footer of 6.1 mm, 40 rows take 224 + 14 = 238 mm. The 22 mm
    // left over hold the start of the second group, but not its 168 + 14 = 182 mm.
    for (int i = 0; i < 40; ++i)
        s.addRow(row(1, QStringLiteral("A%1").arg(i), 1));
    for (int i = 0; i < 30; ++i)
        s.addRow(row(2, QStringLiteral("B%1").arg(i), 1));
    const Document& doc = s.run();
    ASSERT_EQ(doc.pageCount(), 2);
    const bool secondStartsOnPageOne = doc.pages[0].findText("OV 2") != nullptr;
    EXPECT_EQ(secondStartsOnPageOne, !GetParam());
    if (GetParam()) {
        // Thirty rows and the column caption.
        EXPECT_EQ(textsAtLeft(doc.pages[1], kCode).size(), 31u);
        EXPECT_EQ(textsAtLeft(doc.pages[0], kKilos).last(), "40,000"); // the first group's footer
    }
}

INSTANTIATE_TEST_SUITE_P(Report, KeepTogether, ::testing::Bool());

TEST(ReportLayout, KeepTogetherLetsAGroupLongerThanAPageRun)
{
    SampleReport s;
    s.group().keepTogether = true;
    s.addRow(row(1, "A", 1));
    // 150 rows need 840 mm, more than any page offers. The group still starts on a fresh page,
    // then runs on instead of being moved again.
    for (int i = 0; i < 150; ++i)
        s.addRow(row(2, QStringLiteral("B%1").arg(i), 1));
    const Document& doc = s.run();
    EXPECT_EQ(pageOf(doc, "OV 2"), 1);
    EXPECT_EQ(pageOf(doc, "B149"), doc.pageCount() - 1);
    EXPECT_EQ(textsAtLeft(doc.pages.back(), kKilos).last(), "151,000");
}

TEST(ReportLayout, PageNumbersRestartWhereTheGroupBreaks)
{
    SampleReport s;
    s.group().resetPageNumber = true;
    // 80 rows need two pages, and the second has room to spare for the next group. The third page
    // therefore comes from the restart, not from lack of space.
    for (int i = 0; i < 80; ++i)
        s.addRow(row(1, QStringLiteral("A%1").arg(i), 1));
    s.addRow(row(2, "B", 1));
    const Document& doc = s.run();
    EXPECT_EQ(pageNumbers(doc), QStringList({"Página 1", "Página 2", "Página 1"}));
    EXPECT_EQ(pageOf(doc, "OV 2"), 2);
}

TEST(ReportLayout, AFooterPushedToANewPageCanGoWithoutTheHeader)
{
    for (bool reprint : {true, false}) {
        SampleReport s;
        s.group().reprintHeaderAboveFooter = reprint;
        s.labels().visible = false;
        s.layout().detail.dynamic = false;
        s.layout().detail.height = 4;
        // 8 mm of header and 63 rows of 4 mm make 260 mm, which leaves nothing for the footer.
        // Hiding the labels and fixing the detail height keeps this sum exact.
        s.group().header.height = 8;
        // A body of 260 mm: the group header and 63 rows fill it exactly.
        for (int i = 0; i < 63; ++i)
            s.addRow(row(1, QStringLiteral("A%1").arg(i), 1));
        const Document& doc = s.run();
        ASSERT_EQ(doc.pageCount(), 2) << reprint;
        EXPECT_TRUE(doc.pages[1].findText("63,000")) << reprint;
        EXPECT_EQ(doc.pages[1].findText("OV 1") != nullptr, reprint);
    }
}

TEST(ReportLayout, AGroupCanBreakOnTheTextAControlPrints)
{
    SampleReport s;
    auto& rounded = s.group().header.add<DBText>("ppDBTextRounded", "PESO");
    rounded.setBounds(100, 1, 30, 5);
    rounded.displayFormat = "#,0";
    // Takes the place of the break on the order number: 5.2 and 4.9 both print "5" and stay in one
    // group, while 7 starts another.
    s.group().breakControl = "ppDBTextRounded";
    // Orders differ, but their weights print the same until 7.
    s.addRow(row(1, "A", 5.2));
    s.addRow(row(2, "B", 4.9));
    s.addRow(row(3, "C", 7));
    const Document& doc = s.run();
    EXPECT_EQ(textsAtLeft(doc.pages[0], SampleReport::kMargin + 100), QStringList({"5", "7"}));
}

TEST(ReportLayout, AnOuterBreakBreaksTheInnerGroups)
{
    SampleReport s;
    Group& inner = s.layout().addGroup("ppGroupInner");
    inner.breakField = "CODIGO_PRODUTO";
    inner.header.height = 4;
    inner.header.add<Label>("ppLabelInner", "inner").setBounds(0, 0, 20, 4);
    s.addRow(row(1, "A", 1));
    s.addRow(row(1, "A", 1));
    // The product is still "A", so only the change of order can make the inner header print a
    // second time.
    s.addRow(row(2, "A", 1));
    const Document& doc = s.run();
    EXPECT_EQ(doc.pages[0].texts().count("inner"), 2);
}

TEST(ReportLayout, ChangesMadeByBandEventsStayUntilChangedAgain)
{
    SampleReport s;
    int rowsSeen = 0;
    // A copy of the sample's own handler, taken before it is replaced; without calling it the
    // label query would not follow the row.
    auto reopen = s.layout().detail.beforePrint;
    s.layout().detail.beforePrint = [&](Band& b) {
        reopen(b);
        // Only the first row asks for the labels and renames their title.
        if (rowsSeen++ == 0) {
            s.labels().child().control<Label>("ppLblEtiquetasContrato").caption = "Não Endereçadas";
            s.layout().control<CheckBox>("ppchkListarCaixasDiponivelContrato").checked = true;
        } else {
            s.labels().visible = false;
        }
    };
    s.addRow(row(1, "A", 1));
    s.addRow(row(1, "B", 1));
    s.addLabels("A", 1);
    s.addLabels("B", 1);
    const Document& doc = s.run();
    EXPECT_TRUE(doc.pages[0].findText("Não Endereçadas"));
    EXPECT_TRUE(doc.pages[0].findText("1001"));
    EXPECT_EQ(doc.pages[0].texts().count("1001"), 1); // B's list is hidden
    EXPECT_FALSE(s.labels().visible);
    EXPECT_EQ(s.labels().child().control<Label>("ppLblEtiquetasContrato").caption, "Não Endereçadas");
}

TEST(ReportLayout, LongLabelListsContinueOnTheNextPageUnderTheirCaptions)
{
    SampleReport s;
    s.addRow(row(1, "A", 1));
    s.addLabels("A", 400); // 100 lines of 3.2 mm
    const Document& doc = s.run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[1].texts().count("Produção"), 4);
    EXPECT_TRUE(doc.pages[1].findText("1400"));
    EXPECT_EQ(pageOf(doc, "1001"), 0);
}

// A list cell that suppresses repeated values prints its value again at the
// top of the page a line overflows onto when told to, and only then.
TEST(ReportLayout, AListValueReprintsOnThePageItsLineOverflowsOntoWhenTold)
{
    SampleReport s;
    s.addRow(row(1, "A", 1));
    // With a single day on all labels, each date after the first is a repeat, so any second
    // printing must come from the page change.
    s.addLabels("A", 400, true); // 100 lines, every label of one day
    auto& date = s.labels().child().control<DBText>("ppDBTextData");
    date.suppressRepeated = true;
    const QString day = QDate(1899, 12, 30).addDays(45001).toString("dd/MM/yyyy");
    // Both passes use the same report; run() re-opens the main query, so the second starts again
    // from the first row.
    for (bool reprint : {false, true}) {
        SCOPED_TRACE(reprint ? "reprinted" : "not reprinted");
        date.reprintOnNewPage = reprint;
        const Document& doc = s.run();
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].texts().count(day), 1);
        EXPECT_EQ(doc.pages[1].texts().count(day), reprint ? 1 : 0);
        EXPECT_TRUE(doc.pages[1].findText("1400")); // the numbers print on either page
    }
}

TEST(ReportLayout, ProgressCanCancelTheRun)
{
    SampleReport s;
    for (int i = 0; i < 200; ++i)
        s.addRow(row(1, QStringLiteral("P%1").arg(i), 1));
    std::vector<int> seen;
    // Returning false stops generation: the call with 1 goes on and the call with 2 ends it, which
    // is why exactly these two are recorded.
    s.report.progress = [&](int pages) {
        seen.push_back(pages);
        return pages < 2;
    };
    // run() would throw on a cancelled report, so the query is opened and generate() called
    // directly.
    s.main.open();
    EXPECT_EQ(s.report.generate(), GenerateStatus::Cancelled);
    EXPECT_EQ(seen, std::vector<int>({1, 2}));
    EXPECT_FALSE(s.report.isGenerated());
}

TEST(ReportLayout, PagesHandedOutAsTheyAreDoneMatchTheRetainedOnes)
{
    // Keep-together rolls pages back, so pages must only go out once final.
    auto build = [](SampleReport& s) {
        s.group().keepTogether = true;
        // Groups grow from 19 to 39 rows. The largest takes 218.4 + 14 = 232.4 mm and fits a page,
        // but even the two smallest need 263.2 mm together, more than the 260 mm body, so each
        // later group has to move.
        for (int g = 1; g <= 6; ++g)
            for (int i = 0; i < 15 + g * 4; ++i)
                s.addRow(row(g, QStringLiteral("G%1R%2").arg(g).arg(i), 1));
    };
    SampleReport retained;
    build(retained);
    const Document& whole = retained.run();

    SampleReport streamed;
    build(streamed);
    streamed.main.open();
    std::vector<QStringList> pages;
    Document doc;
    GenerateOptions options;
    options.pageDone = [&](const Document& d, int index) {
        // The index must equal the number of pages received so far, so pages arrive in order, once
        // each and without gaps.
        EXPECT_EQ(index, int(pages.size()));
        // The texts are copied during the callback because the page's items are emptied
        // afterwards.
        pages.push_back(d.pages[std::size_t(index)].texts());
    };
    // The same moment as the sample's fixed clock; otherwise the printed date in the footers would
    // differ between the two runs.
    options.printDateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    ASSERT_EQ(generatePages(streamed.layout(), doc, options), GenerateStatus::Completed);
    ASSERT_EQ(int(pages.size()), whole.pageCount());
    for (int i = 0; i < whole.pageCount(); ++i)
        EXPECT_EQ(pages[std::size_t(i)], whole.pages[std::size_t(i)].texts()) << i;
    EXPECT_TRUE(doc.pages.back().items.empty()); // released once handed out
}
