// The report-filter lookup: active and inactive rows, ticks in the query's
// local cache, and its parameter record.
#include "tests/lookup/LookupFixture.h"

#include "lookup/PesquisaGlobal5Report.h"

#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lookup;
using namespace lookup_testing;

namespace {

// The limit on codigo leaves out the row without a description: codes 1 and 2 are active, 3 and 4
// inactive.
const QString kFourRows = QStringLiteral(
    "select codigo \"Código\", descricao \"Descrição\", ativo from lookup_item where codigo <= 4");
// The same rows with a leading 0 column that holds the ticks. Codes therefore move one column to
// the right.
const QString kFourRowsTicked = QStringLiteral(
    "select 0 sel, codigo \"Código\", descricao \"Descrição\", ativo from lookup_item where codigo <= 4");

class ReportFilterTest : public LookupTest {
protected:
    TF_PesquisaGlobal5Report dialog;

    QStringList column(int c)
    {
        QStringList texts;
        for (int row = 0; row < dialog.DataSource1.rowCount(); ++row)
            texts << dialog.DataSource1.index(row, c).data().toString();
        return texts;
    }
    // A cell without a colour of its own gives a default brush, which is black, so it counts as
    // not red.
    bool red(int row)
    {
        return dialog.DataSource1.index(row, 1).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red;
    }
    // Sets the check state through the model, as a click on the box in column 0 would.
    void tick(int row) { dialog.DataSource1.setData(dialog.DataSource1.index(row, 0), Qt::Checked, Qt::CheckStateRole); }
    // The parameter record is filled before each call, because Open resets it when it is done.
    std::optional<QStringList> open(const QString& sql, bool ticks)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = ticks;
        return dialog.Open();
    }
};

TEST_F(ReportFilterTest, ActiveRowsAtShowingAllWithInativosAndTheInactiveInRed)
{
    QStringList atShow, both;
    std::vector<bool> redRows;
    whileShown([&](QDialog&) {
        atShow = column(0);
        // Only chkAtivos is checked at showing, so this click adds the inactive rows to the active
        // ones and the list is read again without a search key.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        both = column(0);
        for (int row = 0; row < 4; ++row)
            redRows.push_back(red(row));
        // Without ticks the current row is the answer: row 2 of the four holds code 3.
        dialog.DBGrid1->setCurrentIndex(dialog.DataSource1.index(2, 1));
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    const auto chosen = open(kFourRows, false);
    EXPECT_EQ(atShow, (QStringList{"1", "2"}));
    EXPECT_EQ(both, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(redRows, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(chosen, QStringList{"3"});
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty()); // reset after use
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReportFilterTest, BothBoxesUncheckedIsRefusedAndTheListStays)
{
    QStringList after;
    whileShown([&](QDialog&) {
        // chkInativos is already unchecked, so this click would leave neither situation chosen.
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        after = column(0);
    });
    EXPECT_EQ(open(kFourRows, false), std::nullopt);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].type, ui::MessageType::Information);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // The refusal comes before any new query, or at least leaves the rows of the last one in
    // place: both active rows are still listed.
    EXPECT_EQ(after, (QStringList{"1", "2"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReportFilterTest, TickedRowsComeBackInQueryOrderAndASearchClearsTheTicks)
{
    // Starts at -1, so that a count of 0 proves the steps ran.
    int tickedAfterSearch = -1;
    whileShown([&](QDialog&) {
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        tick(3);
        tick(0);
        // The box is empty, so the search finds the same four rows again, but the ticks set above
        // are gone.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        tickedAfterSearch = 0;
        for (int row = 0; row < dialog.DataSource1.rowCount(); ++row)
            tickedAfterSearch += dialog.DataSource1.isTicked(row) ? 1 : 0;
        // The rows are ticked from the bottom up to show that the result follows the query. Rows 3
        // and 0 are ticked, the inversion leaves 1 and 2, and the last tick adds 3, which gives
        // codes 2, 3 and 4.
        tick(3);
        tick(0);
        QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton); // 1 and 2 now
        tick(3);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    const auto chosen = open(kFourRowsTicked, true);
    EXPECT_EQ(tickedAfterSearch, 0);
    EXPECT_EQ(chosen, (QStringList{"2", "3", "4"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// In tick mode the answer is normally the ticked rows; a search with a single hit returns that row
// without a tick.
TEST_F(ReportFilterTest, ASearchFindingOneRowClosesWithItEvenUnticked)
{
    whileShown([&](QDialog&) {
        dialog.Panel1->Word_Search->setText(QStringLiteral("picanha"));
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(open(kFourRowsTicked, true), QStringList{"1"});
}

// The closing on one row belongs to a search, not to the first listing. lookup_unico has one
// active row, 7, and must wait for OK.
TEST_F(ReportFilterTest, OneActiveRowAtShowingStaysOpenUntilOk)
{
    bool openWithOneRow = false;
    whileShown([&](QDialog&) {
        openWithOneRow = dialog.isVisible() && dialog.DataSource1.rowCount() == 1;
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(open(QStringLiteral("select codigo, descricao, ativo from lookup_unico"), false), QStringList{"7"});
    EXPECT_TRUE(openWithOneRow);
}

TEST_F(ReportFilterTest, AFailingSearchReachesTheHandlerAndABadStatementThrows)
{
    // ATIVO only inside another name: the filter is on, and the search fails.
    bool openAfterFailure = false;
    whileShown([&](QDialog&) { openAfterFailure = dialog.isVisible(); });
    // The column alias contains ATIVO, but there is no column of that name to filter on. The error
    // goes to the handler, the dialog stays up, and whileShown then cancels it.
    EXPECT_EQ(open(QStringLiteral("select codigo, descricao motivo_ativo from lookup_item"), false), std::nullopt);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(openAfterFailure);

    dialog.parametrosPesquisa.Sql = QStringLiteral("select nada from lookup_item");
    // Moved away from 2 on purpose, so that the check below can see the reset.
    dialog.parametrosPesquisa.DefaultField = 1;
    // A statement that cannot run at all leaves Open as an exception instead of going to the
    // handler, and the parameter record is reset even on that way out.
    EXPECT_THROW(dialog.Open(), std::exception);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, 2);
}

} // namespace
