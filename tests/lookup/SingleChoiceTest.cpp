// The newest single-choice lookup on the stand-in database.
#include "tests/lookup/LookupFixture.h"

#include "lookup/PesquisaGlobal5.h"
#include "platform/ui/Application.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace lookup;
using namespace lookup_testing;

namespace {

// Keeps one dialog for the whole test, so that several tests can open it twice and see that
// nothing of the first showing is left over.
class SingleChoiceTest : public LookupTest {
protected:
    TF_PesquisaGlobal5 dialog;

    // Returns column 1, the code, and searches column 2, the description. The comparison is a
    // position in ComboBox2 counted from 1.
    db::Value open(int defaultOperator = 3) { return dialog.Open(kItems, 1, 2, defaultOperator, pgWordSearch); }
    // Sets the text without key events, so a search starts only with the key or click that
    // follows.
    void type(const QString& text) { dialog.Panel1->Word_Search->setText(text); }
    QStringList gridColumn(int column)
    {
        QStringList texts;
        for (int row = 0; row < dialog.DataSource1.rowCount(); ++row)
            texts << dialog.DataSource1.index(row, column).data().toString();
        return texts;
    }
};

struct OneMatch {
    const char* name;
    const char* text;
    int comparison; // 1-based in ComboBox2
    qint64 code;
};

// Takes the parameter interface alone, because SingleChoiceTest already derives from the test
// class and a second one would be ambiguous.
class OneMatchTest : public SingleChoiceTest, public ::testing::WithParamInterface<OneMatch> {};

// Quotes are data, accented letters meet the database's Upper, and the
// pattern characters stay wildcards; one row closes the dialog with it.
TEST_P(OneMatchTest, EnterInTheBoxClosesWithTheOnlyRow)
{
    // No OK is pressed in the steps: the search itself has to accept the dialog once a single row
    // is left.
    whileShown([&](QDialog&) {
        type(QString::fromUtf8(GetParam().text));
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
    });
    const db::Value chosen = open(GetParam().comparison);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(chosen.toInteger(), GetParam().code);
    EXPECT_FALSE(dialog.isVisible());
    // The query must not stay open behind a closed dialog.
    EXPECT_FALSE(dialog.Query.isOpen());
}

// Each text has to match one row of lookup_item, or the dialog would stay open and return null.
// For example, ac_m in capitals meets ACÉM_100% because the underscore stands for É, and p%nh
// meets PICANHA.
INSTANTIATE_TEST_SUITE_P(Searches, OneMatchTest,
                         ::testing::Values(OneMatch{"SingleQuote", "d'alho", 3, 2},
                                           OneMatch{"AccentedStart", "pão", 1, 2},
                                           OneMatch{"UnderscoreIsWildcard", "ac_m", 1, 4},
                                           OneMatch{"PercentIsWildcard", "p%nh", 1, 1},
                                           OneMatch{"Equal", "alcatra", 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The search button is disabled while the box is empty, but F3 and Enter search all the same. An
// empty text matches any description except NULL, so the five rows become four.
TEST_F(SingleChoiceTest, EmptyBoxSearchesWithF3AndWithEnterListingRowsNotNull)
{
    int rowsAfterF3 = -1, rowsAfterEnter = -1;
    bool buttonEnabled = true, openAfterSearch = false;
    whileShown([&](QDialog&) {
        buttonEnabled = dialog.B_Localiza->isEnabled();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        rowsAfterF3 = dialog.DataSource1.rowCount();
        // Typing and then clearing makes the box change twice, so the Enter search is tested on a
        // box emptied by the user as well as on an untouched one.
        type(QStringLiteral("x"));
        type(QString());
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
        rowsAfterEnter = dialog.DataSource1.rowCount();
        openAfterSearch = dialog.isVisible();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return); // Enter in the grid presses OK
    });
    const db::Value chosen = open();
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(rowsAfterF3, 4); // row 5 has no description
    EXPECT_EQ(rowsAfterEnter, 4);
    EXPECT_TRUE(openAfterSearch);
    EXPECT_EQ(chosen.toInteger(), 1); // the first row was made current
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SingleChoiceTest, TwoSearchesLeaveOneMarkerAndOneConditionAndATitleClickKeepsTheFilter)
{
    QStringList lines, sortedCodes;
    whileShown([&](QDialog&) {
        // The first search must not leave exactly one row, or the dialog would close before the
        // second.
        type(QStringLiteral("p"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        type(QStringLiteral("a"));
        dialog.Panel1->ComboBox2->setCurrentIndex(0); // "Iniciado": Alcatra, Acém_100%
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        // The sorting has to be added to the statement as it stands, with the second condition
        // still in it.
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(1); // DESCRICAO
        lines = dialog.Query.lines();
        sortedCodes = gridColumn(0);
    });
    EXPECT_TRUE(open().isNull()); // left open, so cancelled
    EXPECT_EQ(linesWith(lines, QString::fromLatin1(kWhereMarker)), 1);
    // The marker line itself contains the word, which is why two lines are expected for one
    // condition.
    EXPECT_EQ(linesWith(lines, QStringLiteral("WHERE ")), 2); // the marker and one condition
    EXPECT_EQ(linesWith(lines, QStringLiteral("ORDER BY \"DESCRICAO\"")), 1);
    // Both descriptions begin with A, and c sorts before l, so code 4 comes ahead of 3.
    EXPECT_EQ(sortedCodes, (QStringList{"4", "3"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(SingleChoiceTest, CancelAndEscReturnNull)
{
    // The dialog is opened once for each way out, which also shows that it can be used again after
    // a cancel.
    whileShown([&](QDialog&) { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(open().isNull());
    whileShown([&](QDialog&) { QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton); });
    EXPECT_TRUE(open().isNull());
    EXPECT_FALSE(dialog.Query.isOpen());
}

TEST_F(SingleChoiceTest, OrderFieldSortsAndRowIdIsNeitherOfferedNorShown)
{
    QStringList offered, codes;
    bool rowIdHidden = false;
    whileShown([&](QDialog&) {
        for (int i = 0; i < dialog.Panel1->ComboBox1->count(); ++i)
            offered << dialog.Panel1->ComboBox1->itemText(i);
        // ROWID keeps column 0 of the model although the grid hides it, so the codes are in column
        // 1.
        codes = gridColumn(1);
        rowIdHidden = dialog.DBGrid1->isColumnHidden(0);
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    // Positions still count the hidden ROWID: the first 2 returns CODIGO. The last argument sorts
    // by DESCRICAO from the start, so OK on the untouched first row gives code 4.
    const db::Value chosen =
        dialog.Open(QStringLiteral("select rowid, codigo, descricao from lookup_item where descricao is not null"), 2,
                    2, 1, pgWordSearch, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(offered, (QStringList{"CODIGO", "DESCRICAO"}));
    EXPECT_TRUE(rowIdHidden);
    EXPECT_EQ(codes, (QStringList{"4", "3", "1", "2"})); // binary order: "Pi" before "Pã"
    EXPECT_EQ(chosen.toInteger(), 4);
}

TEST_F(SingleChoiceTest, RejectedStatementsReachTheHandlerAndTheDialogStaysOpen)
{
    // The statement fails before a dialog is shown. Open throws, dispatch passes the exception to
    // the handler and returns false, and no dialog is recorded.
    EXPECT_FALSE(ui::Application::instance().dispatch(
        [&] { dialog.Open(QStringLiteral("select nada from lookup_item"), 1, 1, 1, pgWordSearch); }));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(prompts.dialogs.empty());

    bool openAfterFailure = false;
    whileShown([&](QDialog&) {
        // Here the opening succeeds and only the later search fails. That error goes to the
        // handler from inside the dialog, so Open itself returns null normally instead of
        // throwing.
        exec(QStringLiteral("DROP TABLE lookup_unico"));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        openAfterFailure = dialog.isVisible();
    });
    EXPECT_TRUE(dialog.Open(QStringLiteral("select codigo, descricao from lookup_unico"), 1, 2, 3, pgWordSearch).isNull());
    // One error from each half of the test, as the list is not cleared in between.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(openAfterFailure);
}

} // namespace
