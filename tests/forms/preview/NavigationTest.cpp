// The preview's navigation over a report of lines and contracts: the outline
// tree and its clicks, the text search with its marks and plain "not found"
// in the window's language, the thumbnails, and the first page shown while
// later pages still generate.
#include "forms/preview/OutlineTree.h"
#include "forms/preview/PageThumbnails.h"
#include "forms/preview/PreviewNavigation.h"
#include "forms/preview/SearchBar.h"
#include "forms/preview/U_Preview.h"

#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace forms;
using namespace report;

namespace {

// Lines L1 to L3, four contracts each, 25 rows of 5 mm to a contract: 300
// rows, about six pages. Line headers read "Linha L1", contract headers
// "Contrato C1-2", rows "Caixa 0001".
class NavigationTest : public ::testing::Test {
protected:
    // Builds the data, the two-level layout and the window, but leaves the window unattached and
    // hidden, so that a test can bind a language or set onProgress before generation starts.
    NavigationTest() : database("Navigation_Base"), query(&database), report("ppReport_Navegacao")
    {
        db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
        sqlite3_open(":memory:", &handle);
        database.attachHandle(handle);
        // Integer division makes the groups. For i = 130: 130 / 100 + 1 gives L2, 130 % 100 / 25 +
        // 1 gives contract C2-2, and the last four characters of '000131' give Caixa 0131.
        query.setText("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
                      " SELECT 'L' || (i / 100 + 1) AS LINHA, 'C' || (i / 100 + 1) || '-' || (i % 100 / 25 + 1) AS CONTRATO,"
                      " 'Caixa ' || substr('000' || (i + 1), -4) AS CAIXA FROM n");
        Layout& l = report.layout();
        l.pipeline = std::make_unique<Pipeline>("ppDBPipeline_Navegacao", &query);
        // The line group is added before the contract group, which makes it the outer one:
        // contracts appear under their line in the outline.
        Group& line = l.addGroup("ppGroupLinha");
        line.breakField = "LINHA";
        line.header.height = 6;
        line.header.add<Label>("ppLabelLinha", "Linha").setBounds(0, 0, 15, 5);
        line.header.add<DBText>("ppDBTextLinha", "LINHA").setBounds(16, 0, 30, 5);
        Group& contract = l.addGroup("ppGroupContrato");
        contract.breakField = "CONTRATO";
        contract.header.height = 6;
        contract.header.add<Label>("ppLabelContrato", "Contrato").setBounds(5, 0, 20, 5);
        contract.header.add<DBText>("ppDBTextContrato", "CONTRATO").setBounds(26, 0, 30, 5);
        l.detail.height = 5;
        l.detail.add<DBText>("ppDBTextCaixa", "CAIXA").setBounds(10, 0, 40, 5);
        // Looks up onProgress at each call, so a test can set it after construction; without one,
        // the answer is true and generation goes on.
        report.progress = [this](int pages) { return onProgress ? onProgress(pages) : true; };
        PreviewPrompts prompts;
        // Errors are collected in a list instead of opening a box that would wait for a user; the
        // tests then expect the list to be empty.
        prompts.showError = [this](QWidget*, const QString& m) { errors << m; };
        window = std::make_unique<TF_Preview>(nullptr, prompts);
        query.open();
    }
    // The window goes first, since it is attached to the report, which reads from the query. The
    // connection is closed once the query and the database have let go of it.
    ~NavigationTest() override
    {
        window.reset();
        query.close();
        database.close();
        sqlite3_close(handle);
    }
    // Attaches the report before showing the window. On return the tests use pageCount() and the
    // outline as complete.
    void showWindow()
    {
        window->attach(&report);
        window->resize(1100, 760);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }
    int page() const { return window->ppViewer1->absolutePageNo(); }
    // Counts from 1 like page(), so the two can be compared directly; -1 means that no page holds
    // the text, and the first page that does wins when there are several.
    int pageHolding(const QString& text) const
    {
        for (int i = 0; i < report.pageCount(); ++i)
            if (report.document().pages[std::size_t(i)].findText(text))
                return i + 1;
        return -1;
    }
    OutlineTree* tree() const { return window->Navigation->outline(); }
    SearchBar* bar() const { return window->Navigation->searchBar(); }
    // Ctrl+F goes to the page box, not to the search bar, so each search also checks that the
    // shortcut works from elsewhere in the window.
    void find(const QString& text)
    {
        QTest::keyClick(window->NumEdit1, Qt::Key_F, Qt::ControlModifier);
        bar()->edit()->setText(text);
        QTest::keyClick(bar()->edit(), Qt::Key_Return);
    }

    sqlite3* handle = nullptr;
    db::Database database;
    db::Query query;
    Report report;
    std::unique_ptr<TF_Preview> window;
    std::function<bool(int)> onProgress;
    QStringList errors;
};

TEST_F(NavigationTest, TheOutlineHoldsLinesWithTheirContractsAndClickingANodeShowsItsPage)
{
    showWindow();
    ASSERT_GE(report.pageCount(), 5);
    ASSERT_EQ(tree()->topLevelItemCount(), 3);
    // One string for each line with its contracts, so a failure prints the whole tree at once.
    QStringList shape;
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* line = tree()->topLevelItem(i);
        QStringList contracts;
        for (int c = 0; c < line->childCount(); ++c)
            contracts << line->child(c)->text(0);
        shape << line->text(0) + ": " + contracts.join(", ");
    }
    EXPECT_EQ(shape, QStringList({"Linha L1: Contrato C1-1, Contrato C1-2, Contrato C1-3, Contrato C1-4",
                                  "Linha L2: Contrato C2-1, Contrato C2-2, Contrato C2-3, Contrato C2-4",
                                  "Linha L3: Contrato C3-1, Contrato C3-2, Contrato C3-3, Contrato C3-4"}));
    EXPECT_EQ(window->Navigation->tabs()->currentIndex(), 0) << "a report with groups opens on its outline";

    QTreeWidgetItem* c33 = tree()->topLevelItem(2)->child(2);
    // An item out of view has its rectangle outside the viewport, and the click would miss it.
    tree()->scrollToItem(c33);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(c33).center());
    EXPECT_EQ(page(), pageHolding("C3-3"));
    EXPECT_EQ(window->NumEdit1->Value(), page()) << "the page box follows";

    window->SpeedButton3Click();
    // The first page opens with the headers of both L1 and C1-1; the innermost group, the
    // contract, is the one selected.
    EXPECT_EQ(tree()->currentItem(), tree()->topLevelItem(0)->child(0)) << "turning pages selects the group being read";
    window->SpeedButton6Click();
    QString running;
    // Keeps the last outline entry that starts before the last page. Page indexes count from 0, so
    // with six pages the entries on indexes 0 to 4 qualify, and a group that begins on the last
    // page itself is passed over.
    for (const OutlineEntry& e : report.document().outline)
        if (e.pageIndex < report.pageCount() - 1)
            running = e.text;
    EXPECT_EQ(tree()->currentItem()->text(0), running) << "the contract running at the top of the last page";
}

TEST_F(NavigationTest, SearchGoesFromMatchToMatchAndMarksThemOnThePage)
{
    showWindow();
    // Typed in lower case while the rows read "Caixa", so the search has to ignore case.
    find("caixa 015"); // Caixa 0150 to 0159: one contract, maybe two pages
    EXPECT_TRUE(bar()->isVisible());
    ASSERT_EQ(bar()->matchCount(), 10);
    EXPECT_EQ(bar()->status()->text(), QString::fromUtf8("Ocorrência 1 de 10"));
    EXPECT_EQ(page(), pageHolding("Caixa 0150"));
    EXPECT_FALSE(window->ppViewer1->highlights().empty());

    QTest::keyClick(bar()->edit(), Qt::Key_Return);
    // currentMatch() counts from 0 while the status text counts from 1. The index goes 0, 1, then
    // back to 0 and round to 9, which the status shows as 10 of 10.
    EXPECT_EQ(bar()->currentMatch(), 1);
    QTest::keyClick(bar()->edit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar()->edit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar()->currentMatch(), 9) << "going back from the first wraps to the last";
    EXPECT_EQ(page(), pageHolding("Caixa 0159"));
    EXPECT_EQ(bar()->status()->text(), QString::fromUtf8("Ocorrência 10 de 10"));

    // The search starts from the page in view.
    bar()->edit()->setText("Contrato");
    // Setting the text alone does not search. The view moves to the last page first, so Return
    // must find a "Contrato" there and not return to the one on page 1.
    window->SpeedButton6Click();
    QTest::keyClick(bar()->edit(), Qt::Key_Return);
    EXPECT_EQ(page(), report.pageCount());

    // Esc goes to the edit inside the bar. Closing the bar also clears the marks and hands the
    // focus back to the page box.
    QTest::keyClick(bar()->edit(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc in the search bar closes the bar, not the window";
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(window->ppViewer1->highlights().empty());
    EXPECT_TRUE(window->NumEdit1->hasFocus());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(NavigationTest, NotFoundIsSaidPlainlyInTheWindowsLanguage)
{
    ui::LanguageDispatcher languages;
    window->bindLanguage(&languages);
    showWindow();
    const int before = page();
    // No language has been chosen yet, so the first message comes in the dispatcher's starting
    // language, Portuguese.
    find("Caixa 9999");
    EXPECT_EQ(bar()->status()->text(), QString::fromUtf8("Texto não encontrado: \"Caixa 9999\""));
    EXPECT_EQ(page(), before);
    EXPECT_TRUE(window->ppViewer1->highlights().empty());

    // The message already on screen changes its language without a new search, and so do the tab
    // title and the placeholder.
    languages.setActiveLanguage(3);
    EXPECT_EQ(bar()->status()->text(), "Text not found: \"Caixa 9999\"");
    EXPECT_EQ(window->Navigation->tabs()->tabText(0), "Outline");
    EXPECT_EQ(bar()->edit()->placeholderText(), "Find in the report");
    languages.setActiveLanguage(2);
    // Here the search runs again after the switch, so a newly made message is checked as well as a
    // translated one.
    QTest::keyClick(bar()->edit(), Qt::Key_Return);
    EXPECT_EQ(bar()->status()->text(), "Texto no encontrado: \"Caixa 9999\"");
}

TEST_F(NavigationTest, ThumbnailsShowEveryPageAndClickingOneShowsIt)
{
    showWindow();
    PageThumbnails* thumbs = window->Navigation->thumbnails();
    // The thumbnails are on the second tab. It has to be in front and laid out before a click can
    // land on one of its items.
    window->Navigation->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(thumbs->model().rowCount(), report.pageCount());
    // Rows count from 0, so row 3 is page 4 and carries the label "4".
    const QModelIndex fourth = thumbs->model().index(3);
    EXPECT_EQ(thumbs->model().data(fourth, Qt::DisplayRole).toString(), "4");
    const QPixmap picture = thumbs->model().data(fourth, Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(picture.width(), ThumbnailModel::kWidth);
    // The picture keeps the proportions of an A4 page, 297 / 210 or about 1.414; the tolerance
    // covers rounding to whole pixels.
    EXPECT_NEAR(double(picture.height()) / picture.width(), 297.0 / 210.0, 0.02);
    thumbs->scrollTo(fourth);
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, thumbs->visualRect(fourth).center());
    EXPECT_EQ(page(), 4);
    // Moving on from page 4 by button must take the selection along to page 5, which is row 4.
    window->SpeedButton5Click();
    EXPECT_EQ(thumbs->currentIndex().row(), 4);
}

TEST_F(NavigationTest, TheFirstPageShowsWhileLaterPagesGenerateAndClosingCancels)
{
    std::vector<int> pagesShown;
    std::vector<int> thumbnailsShown;
    std::vector<int> linesInOutline;
    // Runs inside the generation, after each finished page, and notes what the window shows at
    // that moment. The viewer has to stay on page 1 while later pages arrive.
    onProgress = [&](int pages) {
        pagesShown.push_back(window->ppViewer1->pageCount());
        thumbnailsShown.push_back(window->Navigation->thumbnails()->model().rowCount());
        linesInOutline.push_back(tree()->topLevelItemCount());
        EXPECT_EQ(window->ppViewer1->absolutePageNo(), 1);
        EXPECT_FALSE(report.isGenerated());
        // The callback still returns true here, so it is the closing of the window that stops the
        // run, not the callback's answer.
        if (pages == 3)
            window->close();
        return true;
    };
    // showWindow() is not used: it insists on an active window, and this one may close itself at
    // page 3 before that wait is over.
    window->attach(&report);
    window->show();
    window->activateWindow();
    // Lets events run for up to 100 x 20 ms, about two seconds, and stops early once the window
    // has closed.
    for (int i = 0; i < 100 && window->isVisible(); ++i)
        QTest::qWait(20);
    // Ending at 3 shows that no further page was reported after the close, although the whole
    // report has at least five.
    EXPECT_EQ(pagesShown, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(thumbnailsShown, pagesShown) << "each page joins the thumbnails as it is finished";
    EXPECT_GE(linesInOutline.front(), 1);
    EXPECT_FALSE(report.isGenerated()) << "closing the window stopped the run";
    EXPECT_EQ(window->L_Status->text(), "Cancelado");
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
