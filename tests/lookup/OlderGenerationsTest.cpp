// How the two older single-choice lookups differ from the newest.
#include "tests/lookup/LookupFixture.h"

#include "lookup/PesquisaGlobal.h"
#include "lookup/PesquisaGlobal2.h"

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

// The dialog is a local here, so it is built on the started module. The search for d'alho leaves a
// single row without closing, and Enter in the grid is then needed to accept it.
TEST_F(LookupTest, SecondGenerationStaysOpenOnOneRowAndOffersRowId)
{
    TF_PesquisaGlobal2 dialog;
    QStringList comparisonsShown, offered;
    bool openAfterOneRow = false;
    whileShown([&](QDialog&) {
        // The combo boxes are read while the dialog is shown, since Open fills them from the query
        // and the texts are compared only afterwards.
        for (int i = 0; i < dialog.Panel1->ComboBox2->count(); ++i)
            comparisonsShown << dialog.Panel1->ComboBox2->itemText(i);
        for (int i = 0; i < dialog.Panel1->ComboBox1->count(); ++i)
            offered << dialog.Panel1->ComboBox1->itemText(i);
        dialog.Panel1->Word_Search->setText(QStringLiteral("d'alho"));
        QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
        openAfterOneRow = dialog.isVisible() && dialog.DataSource1.rowCount() == 1;
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // The positions count from 1 and include ROWID: 2 returns CODIGO, 3 searches DESCRICAO, and 1
    // picks the first comparison, which is "Contendo" in this generation.
    const db::Value chosen =
        dialog.Open(QStringLiteral("select rowid, codigo, descricao from lookup_item"), 2, 3, 1, pgWordSearch);
    // Only the first four comparisons and their order are fixed by the test; later entries may
    // change freely.
    EXPECT_EQ(comparisonsShown.mid(0, 4), (QStringList{"Contendo", "Iniciado", "Finalizado", "="}));
    EXPECT_EQ(offered, (QStringList{"ROWID", "CODIGO", "DESCRICAO"}));
    EXPECT_TRUE(openAfterOneRow);
    EXPECT_EQ(chosen.toInteger(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// This generation takes no statement in Open. The caller writes the query with a :WordSearch
// parameter and sets the result column on the dialog beforehand.
class FirstGenerationTest : public LookupTest {
protected:
    TF_PesquisaGlobal dialog;
    void SetUp() override
    {
        LookupTest::SetUp();
        // Upper stands on the column only, so the dialog has to supply the typed text in capitals
        // for lower-case input to match.
        dialog.Query.setText(QStringLiteral(
            "select codigo, descricao from lookup_item where upper(descricao) like :WordSearch"));
        dialog.ResultField = 1;
    }
    // Reads the code column as shown, so one list checks both which rows are there and their
    // order.
    QStringList codes()
    {
        QStringList texts;
        for (int row = 0; row < dialog.DataSource1.rowCount(); ++row)
            texts << dialog.DataSource1.index(row, 0).data().toString();
        return texts;
    }
};

TEST_F(FirstGenerationTest, ShowingListsAllThenTheParameterFiltersAndEveryColumnComesBack)
{
    QStringList atShow, filtered;
    whileShown([&](QDialog&) {
        atShow = codes();
        // The blanks around the letter must be dropped. With "Iniciado" the search then finds
        // 'Alcatra' and 'Acém_100%', codes 3 and 4; a leading blank in the pattern would match
        // neither.
        dialog.Word_Search->setText(QStringLiteral(" a "));
        dialog.RadioIniciado->setChecked(true);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        filtered = codes();
        // Row 1 of the filtered list, not of the first one, so the result is code 4.
        dialog.DBGrid1->setCurrentIndex(dialog.DataSource1.index(1, 0));
        QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
    });
    const db::Value chosen = dialog.Open();
    // Row 5 is missing even at showing, because a NULL description never satisfies LIKE.
    EXPECT_EQ(atShow, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(filtered, (QStringList{"3", "4"}));
    EXPECT_EQ(chosen.toInteger(), 4);
    // The other columns of the chosen row can still be read after the dialog has closed, again
    // counted from 1.
    EXPECT_EQ(dialog.GetResults(2).toText(), QStringLiteral("Acém_100%"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(FirstGenerationTest, TitleClicksToggleTheOrderAndABadSortIsRestored)
{
    QStringList ascending, descending, afterBadSort;
    whileShown([&](QDialog&) {
        // The header's signal is emitted directly, which spares the test from finding the title's
        // position on screen. Section 1 is DESCRICAO.
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(1);
        ascending = codes();
        emit dialog.DBGrid1->horizontalHeader()->sectionClicked(1);
        descending = codes();
        // No such column exists, so the sorted query fails. The dialog must tell the user once and
        // go back to the statement that worked, here the descending order.
        dialog.DBGrid1TitleClick(QStringLiteral("NAO_EXISTE"));
        afterBadSort = codes();
    });
    dialog.Open();
    EXPECT_EQ(ascending, (QStringList{"4", "3", "1", "2"})); // binary order: "Pi" before "Pã"
    EXPECT_EQ(descending, (QStringList{"2", "1", "3", "4"}));
    // An assertion that ends the test, since lastText needs a message to read.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(kSortFailed));
    EXPECT_EQ(afterBadSort, descending);
}

} // namespace
