// The multiple-selection lookup: marked rows come back as texts.
#include "tests/lookup/LookupFixture.h"

#include "lookup/PesquisaMultiplaSelecao5.h"
#include "platform/ui/Application.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lookup;
using namespace lookup_testing;

namespace {

// The dialog's answer has three forms: a list of texts, an empty list for OK with nothing marked,
// and nullopt for a cancel.
class MultipleSelectionTest : public LookupTest {
protected:
    TF_PesquisaMultiplaSelecao5 dialog;
    std::optional<QStringList> open()
    {
        return dialog.Open(kItems, 1, 2, 3, pgWordSearchMultiplaSelecao);
    }
    // Marks the whole row through its first cell. ClearAndSelect drops the earlier marks, while
    // Select adds to them.
    void mark(int row, QItemSelectionModel::SelectionFlags how)
    {
        dialog.DBGrid1->selectionModel()->setCurrentIndex(dialog.DataSource1.index(row, 0),
                                                          how | QItemSelectionModel::Rows);
    }
};

TEST_F(MultipleSelectionTest, OkWithOneMarkedRow)
{
    whileShown([&](QDialog&) {
        mark(1, QItemSelectionModel::ClearAndSelect);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    // Rows count from 0 and the result column from 1: row 1 is 'Pão d''Alho', whose first column
    // holds 2.
    EXPECT_EQ(open(), QStringList{"2"});
}

TEST_F(MultipleSelectionTest, SelecionarTudoReturnsEveryRowInGridOrder)
{
    whileShown([&](QDialog&) {
        // One row is marked beforehand, so the button has to extend an existing selection to all
        // five.
        mark(3, QItemSelectionModel::ClearAndSelect);
        QTest::mouseClick(dialog.B_SelecionarTudo, Qt::LeftButton);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(open(), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(MultipleSelectionTest, SeveralMarkedRowsInGridOrderNoneIsAnEmptyListCancelIsNothing)
{
    whileShown([&](QDialog&) {
        // The marks are set in the order 4, 0, 2, yet the codes come back as 1, 3, 5: the grid's
        // order counts, not the order of marking.
        mark(4, QItemSelectionModel::ClearAndSelect);
        mark(0, QItemSelectionModel::Select);
        mark(2, QItemSelectionModel::Select);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(open(), (QStringList{"1", "3", "5"}));

    // No row is marked at opening, and OK does not fall back on the current row.
    whileShown([&](QDialog&) { QTest::mouseClick(dialog.B_OK, Qt::LeftButton); });
    EXPECT_EQ(open(), QStringList{});

    whileShown([&](QDialog&) { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); });
    EXPECT_EQ(open(), std::nullopt);
}

TEST_F(MultipleSelectionTest, ASearchFindingOneRowClosesWithIt)
{
    whileShown([&](QDialog&) {
        // Only 'Alcatra' matches, in spite of its capital letter, so Enter closes the dialog
        // without OK.
        dialog.Panel1->Word_Search->setText(QStringLiteral("alcatra"));
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(open(), QStringList{"3"});
}

TEST_F(MultipleSelectionTest, ARejectedSearchReachesTheHandlerAndTheDialogStaysOpen)
{
    bool openAfterFailure = false;
    whileShown([&](QDialog&) {
        // The table disappears after the rows were listed, so it is the F3 search that fails and
        // not the opening.
        exec(QStringLiteral("DROP TABLE lookup_item"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        openAfterFailure = dialog.isVisible();
    });
    // The dialog is still open when the steps end, which whileShown answers as a cancel.
    EXPECT_EQ(open(), std::nullopt);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(openAfterFailure);
}

} // namespace
