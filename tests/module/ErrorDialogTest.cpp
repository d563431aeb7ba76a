// The error dialog as the exception handler of the module.
#include "tests/module/ModuleFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "module/data/QueryHelpers.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testing_support::ModuleTest;

// The listing as the error dialog sees it, over the real inconsistency table.
class TableListing : public module::InconsistencyListing {
public:
    // The caller owns the counter, which must outlive the listing. Only window() writes to it.
    explicit TableListing(int* shownRows) : shownRows_(shownRows) {}
    // Counts the recorded inconsistencies afresh on each call and returns false for an empty
    // table, so that the caller can tell there is nothing to list.
    bool reopen() override
    {
        db::Query q(module::kDatabaseName);
        q.setText("select count(*) n from vorna_fis.inconsistencia_contabilizacao");
        q.open();
        rows_ = int(q.field(0).asInteger());
        return rows_ > 0;
    }
    // Asking for the window is what the tests take as "listing shown". It publishes the count of
    // the last reopen(), so without a reopen() first it would report 0.
    QWidget& window() override
    {
        *shownRows_ = rows_;
        return widget_;
    }

private:
    int* shownRows_;
    int rows_ = 0;
    QWidget widget_;
};

class ErrorDialogTest : public ModuleTest {
protected:
    // The base set-up has to come first, because it starts the module whose objects are read here.
    // The factory captures the fixture, so each listing it builds reports into shownRows.
    void SetUp() override
    {
        ModuleTest::SetUp();
        startAndSync();
        erro = module::objects().F_Erro;
        erro->setListingFactory([this] { return std::make_unique<TableListing>(&shownRows); });
    }
    QPointer<module::TF_Erro> erro;
    // -1 means window() was never called, which keeps that case apart from a listing shown with 0
    // rows.
    int shownRows = -1;
};

TEST_F(ErrorDialogTest, DatabaseErrorShowsTheServersWordingAndCopiesFiveLines)
{
    // dispatch() hands an exception from the callable to the module's handler and returns false,
    // so the failed insert reaches the dialog instead of the test.
    const bool completed = ui::Application::instance().dispatch([] {
        db::Query q(module::kDatabaseName);
        q.setText("insert into vorna_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')");
        q.exec(); // company 1 exists: a unique-key violation
    });
    EXPECT_FALSE(completed);
    ASSERT_EQ(prompts.dialogs, std::vector<QString>{"F_Erro"});
    const QString shown = erro->Memo1->toPlainText();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown, erro->sMensagemTecnica) << "the server's wording, not the raw text";
    erro->Copiarinformaestcnicas1Click();
    const QString copied = QApplication::clipboard()->text();
    // The copied text is heading, shown text, blank line, heading, technical text, each ended by
    // CR LF. That makes five lines when both texts have one line.
    EXPECT_EQ(copied, "****** Mensagem Exibida ******\r\n" + shown + "\r\n\r\n"
                          + QString::fromUtf8("****** Mensagem Técnica ******\r\n") + erro->sMensagemTecnica + "\r\n");
}

TEST_F(ErrorDialogTest, SecondExceptionReplacesBothTexts)
{
    ui::Application::instance().dispatch([] { throw std::runtime_error("first failure"); });
    ui::Application::instance().dispatch([] { throw std::runtime_error("second failure"); });
    EXPECT_EQ(erro->sMensagemTecnica, "second failure");
    EXPECT_EQ(erro->Memo1->toPlainText(), "second failure") << "an unknown message comes back unchanged";
    erro->Copiarinformaestcnicas1Click();
    EXPECT_FALSE(QApplication::clipboard()->text().contains("first"));
}

TEST_F(ErrorDialogTest, AccountingMessageOpensTheListingAndAlwaysClears)
{
    // count() gives -1 when the statement yields no row, so this only proves that the table can be
    // read. That it held rows follows from shownRows below.
    ASSERT_GT(database.count("select count(*) from vorna_fis__inconsistencia_contabilizacao"), -1);
    ui::Application::instance().dispatch([] { throw std::runtime_error("ORA-20001: falha CTB_ONLINE no lote 7"); });
    EXPECT_TRUE(prompts.dialogs.empty()) << "no error dialog on the accounting path";
    EXPECT_GT(shownRows, 0) << "the recorded inconsistencies are listed";
    EXPECT_EQ(database.count("select count(*) from vorna_fis__inconsistencia_contabilizacao"), 0);
    EXPECT_TRUE(erro->sMensagemTecnica.isEmpty());

    // With nothing recorded the listing is not shown, and the clearing runs.
    shownRows = -1;
    // The first dispatch emptied the table, so a reopen() now counts 0 and returns false. The bare
    // marker, without the text around it used above, still has to end with an empty table.
    ui::Application::instance().dispatch([] { throw std::runtime_error("CTB_ONLINE"); });
    EXPECT_EQ(database.count("select count(*) from vorna_fis__inconsistencia_contabilizacao"), 0);
}

TEST_F(ErrorDialogTest, FailingLookupShowsTheRawMessage)
{
    // With the connection closed the handler cannot query for a better wording, and must fall back
    // to the exception's own text.
    module::dataModule().Database1.close();
    ui::Application::instance().dispatch([] { throw std::runtime_error("raw text"); });
    EXPECT_EQ(erro->Memo1->toPlainText(), "raw text");
}

TEST_F(ErrorDialogTest, EnterClosesTheDialog)
{
    erro->show();
    // A widget takes keyboard focus only in the active window, so the dialog is activated before
    // the button is focused.
    QApplication::setActiveWindow(erro);
    erro->SpeedButton1->setFocus();
    QTest::keyClick(erro, Qt::Key_Return);
    EXPECT_FALSE(erro->isVisible());
    EXPECT_EQ(erro->result(), QDialog::Accepted);
}

} // namespace
