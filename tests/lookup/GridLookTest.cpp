// How a lookup's grid shows a result: every cell and title whole, the grid
// filled to the window's width, numbers to the right, Down from the search
// box into the grid, and an empty result said in the grid.
#include "tests/lookup/LookupFixture.h"

#include "lookup/PesquisaGlobal5.h"
#include "module/DataModuleLibrary.h"
#include "module/Lifecycle.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lookup;
using namespace lookup_testing;

namespace {

// The literal holds UTF-8 bytes, so it goes through QString::fromUtf8 before it joins the SQL. It
// has no single quote, which lets it stand inside a quoted SQL text as it is.
const char* const kLong = "Costela bovina desossada resfriada embalada a vácuo em peças de 1,5 kg";

class GridLookTest : public LookupTest {
protected:
    void SetUp() override
    {
        // The base comes first: it opens the database that exec writes to.
        LookupTest::SetUp();
        // The two rows pull the columns in different ways. In the description column the cell of
        // the second row is far longer than the title, while the title peso_liquido_em_quilos is
        // longer than 12345.25, so both the title and the cell check have something to catch.
        exec(QString::fromUtf8("CREATE TABLE lookup_longo (codigo NUMBER(10), descricao_do_produto VARCHAR2(200),"
                               " peso_liquido_em_quilos NUMBER(12,3));"
                               "INSERT INTO lookup_longo VALUES (12, 'Picanha', 1.5), (1234567, '%1', 12345.25);")
                 .arg(QString::fromUtf8(kLong)));
    }
    // Blocks until the dialog is answered, so whileShown has to be called before it.
    db::Value open() { return dialog.Open(QStringLiteral("select * from lookup_longo"), 1, 2, 3, pgWordSearch); }

    // Every visible cell and title fits its column; the columns fill the
    // grid when their contents leave room.
    void expectWholeCellsAndFilled(QTableView& grid)
    {
        const QHeaderView* header = grid.horizontalHeader();
        const QFontMetrics fm(grid.font());
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            if (grid.isColumnHidden(c))
                continue;
            // The size hint covers the title with its margins, so an equal width is enough here.
            EXPECT_GE(grid.columnWidth(c), header->sectionSizeHint(c)) << "title of column " << c << " clipped";
            for (int r = 0; r < grid.model()->rowCount(); ++r) {
                const QString text = grid.model()->index(r, c).data().toString();
                // Strictly greater, because a cell also needs some room beyond the bare width of
                // its text.
                EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(text)) << "cut: " << text.toStdString();
            }
        }
        // The viewport leaves out the frame and a vertical scroll bar, so it is the width the
        // columns really have. The header's length is the sum of its sections, and hidden ones add
        // nothing to it.
        const int viewport = grid.viewport()->width();
        if (header->length() <= viewport)
            EXPECT_EQ(header->length(), viewport) << "the last column stretches to the grid's edge";
        else
            EXPECT_TRUE(grid.horizontalScrollBar()->isVisible()) << "a wider result scrolls instead of cutting";
    }

    // Built with the fixture object, so before SetUp has opened the database, and destroyed after
    // TearDown has closed it.
    TF_PesquisaGlobal5 dialog;
};

TEST_F(GridLookTest, LongDescriptionWholeAndGridFilledInAWideAndANarrowWindow)
{
    // The same dialog is opened once per width. The helper accepts either outcome, a filled grid
    // or a scrolling one, so no width is tied to a branch that depends on the font.
    for (const int width : {1400, 420}) {
        whileShown([&](QDialog& d) {
            d.resize(width, 400);
            // Runs the event loop for a moment, so that the layout and the columns have followed
            // the resize before they are measured.
            QTest::qWait(20);
            QTableView& grid = *dialog.DBGrid1;
            EXPECT_FALSE(grid.wordWrap());
            expectWholeCellsAndFilled(grid);
        });
        open();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

TEST_F(GridLookTest, NumbersRightTextLeft)
{
    whileShown([&](QDialog&) {
        // Asks the model and masks out the vertical flags, so that right combined with vertically
        // centred still compares equal to AlignRight.
        const auto align = [&](int column) {
            return Qt::Alignment(dialog.DataSource1.index(0, column).data(Qt::TextAlignmentRole).toInt())
                   & Qt::AlignHorizontal_Mask;
        };
        // Columns 0 and 2 are NUMBER in lookup_longo and column 1 is VARCHAR2.
        EXPECT_EQ(align(0), Qt::AlignRight);
        EXPECT_EQ(align(1), Qt::AlignLeft);
        EXPECT_EQ(align(2), Qt::AlignRight);
    });
    open();
}

// The tool bar shows its buttons again whatever the button said; a hidden
// one must be hidden through the bar.
TEST_F(GridLookTest, TheHiddenTableButtonStaysHidden)
{
    // Both start with the value the test does not expect, so it fails if the steps never run.
    bool tableShown = true, searchShown = false;
    whileShown([&](QDialog&) {
        tableShown = dialog.B_Tabela->isVisible();
        searchShown = dialog.searchButton->isVisible();
    });
    open();
    EXPECT_FALSE(tableShown);
    EXPECT_TRUE(searchShown);
}

TEST_F(GridLookTest, DownFromTheSearchBoxGoesToTheGridsFirstRow)
{
    whileShown([&](QDialog&) {
        QLineEdit* box = dialog.Panel1->Word_Search;
        box->setFocus();
        // Clears the current cell, so that row 0 below can only come from the Down key.
        dialog.DBGrid1->setCurrentIndex({});
        QTest::keyClick(box, Qt::Key_Down);
        // The dialog's own focusWidget is asked because it remembers the focused child even when
        // the window is not the active one.
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        EXPECT_EQ(dialog.DBGrid1->currentIndex().row(), 0);
        EXPECT_TRUE(box->text().isEmpty());
    });
    open();
}

TEST_F(GridLookTest, AnEmptyResultIsSaidInTheGridInTheModulesLanguage)
{
    const struct {
        int language;
        const char* text;
    } cases[] = {{1, "Nenhum registro encontrado."}, {2, "Ningún registro encontrado."}, {3, "No records found."}};
    for (const auto& c : cases) {
        // The language is shared state of the data module, so it is set before the dialog is shown
        // and put back to 1 after the loop for the tests that follow.
        module::dataModule().siLangDispatcher_Main.setActiveLanguage(c.language);
        QString said;
        bool shownBefore = true;
        whileShown([&](QDialog&) {
            // The label is a child of the grid, found by its object name; it is there while rows
            // are listed and is merely hidden.
            shownBefore = dialog.DBGrid1->findChild<QLabel*>(QStringLiteral("lblNenhumRegistro"))->isVisible();
            dialog.Panel1->Word_Search->setText(QStringLiteral("nada disso"));
            QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
            auto* label = dialog.DBGrid1->findChild<QLabel*>(QStringLiteral("lblNenhumRegistro"));
            // A hidden label leaves the text empty, so the comparison after Open fails on it too.
            if (label->isVisible())
                said = label->text();
        });
        open();
        EXPECT_FALSE(shownBefore) << "rows were listed";
        EXPECT_EQ(said, QString::fromUtf8(c.text));
    }
    module::dataModule().siLangDispatcher_Main.setActiveLanguage(1);
}

} // namespace
