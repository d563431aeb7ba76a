// The accounting-inconsistency listing on the fixture database: what the
// grid shows, what the printout shows, and the company line.
#include "tests/module/ModuleFixture.h"

#include "forms/accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "module/data/QueryHelpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace forms;

namespace {

using testing_support::ModuleTest;

// Checks the accounting-inconsistency window and its printout against the database that ModuleTest
// prepares. The tests set the stage first (error rows, company), call record(), and only then
// build the window, whose grid, footer and company line they read straight after construction. The
// printout is made separately by Relatorio->generate(), and allText() flattens its pages into one
// string to search.
class InconsistencyListingTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        startAndSync();
    }
    // Records the server's pending inconsistencies, as the error dialog does.
    void record() { database.exec("select vorna_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"); }
    // Each text ends in a newline, so a phrase that the layout wraps is split here; a caller
    // looking for one must fold the newlines first.
    static QString allText(const report::Report& r)
    {
        QString all;
        for (const auto& page : r.document().pages)
            all += page.texts().join(u'\n') + u'\n';
        return all;
    }
};

TEST_F(InconsistencyListingTest, GridShowsTheFirst250CharactersAndThePrintoutAll)
{
    // The phrase has 36 characters with its trailing space: ten copies make 360, and trimming
    // leaves 359, which is 109 more than the grid shows.
    const QString longText = QString("Conta contábil sem centro de custo. ").repeated(10).trimmed(); // 359 characters
    database.exec("insert into vorna_fis__ctb_online_erro values (1, 46083, 77, 'NF', 'DOC-9', '" + longText + "')");
    record();
    TF_ProcessarContabilizacaoInconsistencia window;
    const int rows = window.cxGrid1->model()->rowCount();
    ASSERT_GE(rows, 1);
    QString shown, date;
    // Other rows may be listed too, so the row is found by its document number; without a match
    // both strings stay empty and the checks below fail.
    for (int r = 0; r < rows; ++r)
        if (window.cxGrid1->model()->index(r, 4).data().toString() == "DOC-9") {
            shown = window.cxGrid1->model()->index(r, 5).data().toString();
            date = window.cxGrid1->model()->index(r, 1).data().toString();
        }
    EXPECT_EQ(shown, longText.left(250));
    EXPECT_EQ(date, "02/03/2026") << "the day alone, in the module's date format";
    const QFontMetrics fm(window.cxGrid1->font());
    // Column 5, the shortened description, is left out of the width check.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < rows; ++r) {
            const QString text = window.cxGrid1->model()->index(r, c).data().toString();
            EXPECT_GT(window.cxGrid1->columnWidth(c), fm.horizontalAdvance(text)) << "cut: " << text.toStdString();
        }
    EXPECT_EQ(window.footerCount->text(), QString("Total: %1").arg(rows));

    window.Relatorio->generate();
    QString printed = allText(*window.Relatorio);
    // The wrapped memo comes back as several texts; joined by single spaces they match longText
    // again.
    printed.replace(u'\n', u' ');
    EXPECT_TRUE(printed.simplified().contains(longText)) << "the memo grows with the whole description";
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(printed.contains(module::NomeEmpresa(1)));
}

TEST_F(InconsistencyListingTest, CompanyZeroPrintsAll)
{
    record();
    // The company is set before the window is built, because its company line is read right after
    // construction.
    module::dataModule().SetEmpresa(0);
    TF_ProcessarContabilizacaoInconsistencia window;
    EXPECT_EQ(window.sEmpresaContabil, "<Todas>");
    window.Relatorio->generate();
    EXPECT_TRUE(allText(*window.Relatorio).contains("<Todas>"));
}

TEST_F(InconsistencyListingTest, EmptyListingHasNoRows)
{
    database.exec("delete from vorna_fis__ctb_online_erro");
    record();
    TF_ProcessarContabilizacaoInconsistencia window;
    EXPECT_EQ(window.cxGrid1->model()->rowCount(), 0);
    EXPECT_EQ(window.footerCount->text(), "Total: 0");
}

} // namespace
