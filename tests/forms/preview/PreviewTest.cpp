// The preview window over a report of several pages: generation on the first
// focus of the page box, the navigation keys of the page box, the zoom list,
// the menu shortcuts and the failure of a page number that is no integer.
#include "forms/preview/U_Preview.h"

#include "platform/db/Database.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace forms;

using namespace report;

namespace {

// Three hundred numbered rows of 5 mm, 56 to an A4 page: six pages.
class PreviewTest : public ::testing::Test {
protected:
    // Builds the chain from the bottom up: SQLite handle, database, query, pipeline, detail band,
    // window. The window gets just the prompts here; the report reaches it in showWindow(), which
    // lets a test look at the report before any page exists.
    PreviewTest() : database("Preview_Base"), query(&database), report("ppReport_Test")
    {
        db::FormatSettings::current().locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
        sqlite3_open(":memory:", &handle);
        database.attachHandle(handle);
        // The recursion adds its last row from i = 299, giving 300. At 56 rows a page, five pages
        // take 280 and the sixth takes the remaining 20.
        query.setText("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT i AS N FROM n");
        Layout& l = report.layout();
        l.pipeline = std::make_unique<Pipeline>("ppDBPipeline_Test", &query);
        l.detail.height = 5;
        l.detail.add<DBText>("ppDBTextN", "N").setBounds(0, 0, 30, 5);
        // The count tells the tests whether generation ran again.
        report.progress = [this](int) {
            ++progressCalls;
            return true;
        };
        PreviewPrompts prompts;
        prompts.showError = [this](QWidget*, const QString& m) { errors << m; };
        // Stands in for the print dialog: it accepts, sends page 1 to a PDF in the temporary
        // directory, and so needs neither a user nor a printer.
        prompts.printDialog = [this](QWidget*, QPrinter& printer, PageRange& range) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("printed.pdf"));
            range = {1, 1};
            return true;
        };
        window = std::make_unique<TF_Preview>(nullptr, prompts);
    }
    ~PreviewTest() override
    {
        // The window goes first because it works on the report. The query is closed before the
        // handle, since sqlite3_close() refuses a connection that still has unfinalised
        // statements.
        window.reset();
        query.close();
        database.close();
        sqlite3_close(handle);
    }
    void showWindow()
    {
        // Attached before showing, because the page box takes the focus on showing and that
        // triggers generation.
        window->attach(&report);
        // The size decides how much of a page fits, and with it the scroll ranges the tests rely
        // on.
        window->resize(979, 692);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }
    // Keys go to the page box even where the effect is on the viewer, because the box handles
    // navigation.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(window->NumEdit1, Qt::Key(key), mods);
    }
    QScrollBar* vbar() { return window->ppViewer1->verticalScrollBar(); }
    int page() { return window->ppViewer1->absolutePageNo(); }

    QTemporaryDir dir;
    sqlite3* handle = nullptr;
    db::Database database;
    db::Query query;
    Report report;
    std::unique_ptr<TF_Preview> window;
    int progressCalls = 0;
    int printDialogs = 0;
    QStringList errors;
};

TEST_F(PreviewTest, PagesAreGeneratedOnceWhenThePageBoxFirstGetsTheFocus)
{
    EXPECT_FALSE(report.isGenerated());
    showWindow();
    EXPECT_TRUE(window->NumEdit1->hasFocus());
    EXPECT_TRUE(window->Executed);
    ASSERT_EQ(report.pageCount(), 6);
    EXPECT_EQ(progressCalls, 6); // progress was reported page by page
    EXPECT_EQ(window->L_Status->text(), "Página 1 de 6");
    // Leaves the page box and enters it again; a second generation would raise the count above 6.
    window->AdrockComboBox1->setFocus();
    window->NumEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(progressCalls, 6);
}

TEST_F(PreviewTest, PageDownScrollsTenLinesThenTurnsToTheTopOfTheNextPage)
{
    showWindow();
    // Steps are read from the scroll bar, so the test holds for whatever step the viewer uses.
    const int step = vbar()->singleStep();
    // With a shorter range the first PageDown would stop at the maximum and the ten-line check
    // would fail.
    ASSERT_GT(vbar()->maximum(), 10 * step);
    press(Qt::Key_PageDown);
    EXPECT_EQ(vbar()->value(), 10 * step);
    // The last press of this loop may move less than ten lines, being stopped at the maximum.
    // Reaching the bottom does not turn the page; it takes one more press.
    while (vbar()->value() != vbar()->maximum())
        press(Qt::Key_PageDown);
    EXPECT_EQ(page(), 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vbar()->value(), 0);
    EXPECT_EQ(window->NumEdit1->Value(), 2);
}

TEST_F(PreviewTest, CtrlEndThenPageUpGoesToTheBottomOfThePreviousPage)
{
    showWindow();
    // The last page is shown from its top, so the next PageUp has nothing left to scroll and turns
    // back at once, landing at the bottom of page 5. The press after that scrolls ten lines within
    // page 5.
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(vbar()->value(), 0);
    press(Qt::Key_PageUp);
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    press(Qt::Key_PageUp);
    EXPECT_EQ(vbar()->value(), vbar()->maximum() - 10 * vbar()->singleStep());
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
}

TEST_F(PreviewTest, HomeEndAndTheArrowsScrollThePage)
{
    showWindow();
    window->AdrockComboBox1->setCurrentText("150%");
    // The handler is called directly after the text is set, standing in for a choice made by the
    // user.
    window->AdrockComboBox1Change();
    QScrollBar* h = window->ppViewer1->horizontalScrollBar();
    // At 150% the page is wider than the viewport; without a horizontal range the Left and Right
    // checks would prove nothing.
    ASSERT_GT(h->maximum(), 0);
    // Without Ctrl, End and Home stay on the current page, which the last check confirms.
    press(Qt::Key_End);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    press(Qt::Key_Up);
    EXPECT_EQ(vbar()->value(), vbar()->maximum() - vbar()->singleStep());
    press(Qt::Key_Home);
    EXPECT_EQ(vbar()->value(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(vbar()->value(), vbar()->singleStep());
    press(Qt::Key_Right);
    EXPECT_EQ(h->value(), h->singleStep());
    press(Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(page(), 1);
}

TEST_F(PreviewTest, TypingAPageNumberAndEnterGoesThere)
{
    showWindow();
    QTest::keyClicks(window->NumEdit1, "3");
    press(Qt::Key_Return);
    EXPECT_EQ(page(), 3);
    // Exactly "3" means the typed digit replaced what the box held instead of being added to it.
    EXPECT_EQ(window->NumEdit1->text(), "3");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PreviewTest, APageNumberThatIsNoIntegerFailsAndTheViewerStays)
{
    showWindow();
    // Set directly rather than typed, so the key filter has no say and the conversion on Enter
    // meets the fraction.
    window->NumEdit1->setText("2,5");
    press(Qt::Key_Enter);
    EXPECT_EQ(page(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("2,5"));
}

TEST_F(PreviewTest, TheZoomListHasItsNineItemsAndNormalSizeIsOneHundredPercent)
{
    showWindow();
    QStringList items;
    for (int i = 0; i < window->AdrockComboBox1->count(); ++i)
        items << window->AdrockComboBox1->itemText(i);
    EXPECT_EQ(items, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"}));
    EXPECT_EQ(window->AdrockComboBox1->currentIndex(), 0);

    PageViewer* v = window->ppViewer1;
    EXPECT_EQ(v->zoomMode(), PageViewer::ZoomMode::PageWidth);
    // Puts the focus on the list first, so finding it on the page box afterwards shows that the
    // handler moved it. Returns the resulting scale for comparison.
    auto choose = [&](const QString& item) {
        window->AdrockComboBox1->setFocus();
        window->AdrockComboBox1->setCurrentText(item);
        window->AdrockComboBox1Change();
        QApplication::processEvents();
        EXPECT_TRUE(window->NumEdit1->hasFocus()) << item.toStdString();
        return v->pixelsPerMm();
    };
    // Serves as the 100% reference: 50% must give half this scale and 150% one and a half times
    // it.
    const double normal = choose("Tamanho Normal");
    EXPECT_DOUBLE_EQ(choose("100%"), normal);
    EXPECT_DOUBLE_EQ(choose("50%"), normal / 2);
    EXPECT_DOUBLE_EQ(choose("150%"), normal * 1.5);
    const double whole = choose("Página Inteira");
    EXPECT_EQ(v->zoomMode(), PageViewer::ZoomMode::WholePage);
    // An A4 page is 297 mm high; at this scale its full height has to fit the viewport.
    EXPECT_LE(297 * whole, v->viewport()->height());
    const double width = choose("Largura da Página");
    // The 210 mm page width fills the viewport less 60 pixels, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(210 * width, v->viewport()->width() - 60, 1.0);
}

TEST_F(PreviewTest, MenuShortcutsPrintMoveTheFocusAndClose)
{
    showWindow();
    // A line edit normally takes Ctrl+Z as undo; here the window's shortcut has to win.
    QTest::keyClick(window->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window->AdrockComboBox1->hasFocus());
    QTest::keyClick(window->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(window->NumEdit1->hasFocus());
    QTest::keyClick(window->NumEdit1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("printed.pdf")));
    EXPECT_FALSE(report.printDialog); // the window's answer was lent for the one print
    QTest::keyClick(window->NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PreviewTest, TheArrowButtonsNavigate)
{
    showWindow();
    // The order matters: last page, one back to 5, first page, one forward to 2.
    window->SpeedButton6->click();
    EXPECT_EQ(page(), 6);
    window->SpeedButton4->click();
    EXPECT_EQ(page(), 5);
    window->SpeedButton3->click();
    EXPECT_EQ(page(), 1);
    window->SpeedButton5->click();
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(window->L_Status->text(), "Página 2 de 6");
}

} // namespace
