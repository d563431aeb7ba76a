// The export dialog: the empty path, PDF names, Excel over an old file, the
// save dialog, and the opener that shows the dialog and frees it with its
// hidden exporter.
#include "forms/export/U_RelatorioExportar.h"
#include "tests/platform/xlsx/XlsxContents.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "module/Lifecycle.h"
#include "forms/print/C_Print_Form5.h"
#include "platform/report/Controls.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedPrompts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace forms;

namespace {

// Drives the export dialog over a one-row SQLite query and a report with a single title label, and
// checks the files it writes and the prompts it raises. openDialog() hands the dialog the query
// and the report before showing it, and save() then fills it in as a user would. Files go to a
// temporary directory of their own, apart from the one the module starts in, so files() lists just
// what a test or the dialog put there. The last test goes through exportar_relatorio() instead,
// which creates and frees the dialog itself.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module::startUp(module::Factories{}, hostDir.path());
        ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
        sqlite3_exec(handle, "create table t (PRODUTO VARCHAR2(10), CAIXAS INTEGER); insert into t values ('Acem', 3)",
                     nullptr, nullptr, nullptr);
        database = std::make_unique<db::Database>(QStringLiteral("Export_Base"));
        database->attachHandle(handle);
        query.setDatabase(database.get());
        query.setText("select PRODUTO, CAIXAS from t");
        query.open();
        // The pipeline gets the address of the fixture's query, which is declared before the
        // report and so outlives it.
        report.layout().pipeline = std::make_unique<report::Pipeline>(QStringLiteral("ppDBPipeline1"), &query);
        report.layout().title.height = 10;
        report.layout().title.add<report::Label>(QStringLiteral("ppLabel1"), QStringLiteral("Estoque")).setBounds(0, 0, 40, 6);
    }
    // The dialog goes first because it holds plain pointers to the query and the report. The
    // connection is closed after its users, and the module is shut down last.
    void TearDown() override
    {
        dialog.reset();
        query.close();
        database->close();
        sqlite3_close(handle);
        module::LibExit();
        module::unload();
    }
    // A failed ASSERT here leaves just this helper, not the test that called it. The wait matters
    // to the focus check, since a widget has the focus only in an active window.
    void openDialog()
    {
        dialog = std::make_unique<TF_RelatorioExportar>();
        dialog->Q_Registro = &query;
        dialog->ppRelatorio = &report;
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Choosing the format comes before the path, and the click on B_Localiza starts the export.
    void save(const QString& format, const QString& path)
    {
        dialog->cxComboFormaExportar->setCurrentText(format);
        dialog->caminho->setText(path);
        QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a leftover temporary file would show. QDir sorts by name
    // unless told otherwise, which fixes the order that the tests compare.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir hostDir;
    QTemporaryDir dir;
    ui::ScriptedPrompts prompts;
    sqlite3* handle = nullptr;
    std::unique_ptr<db::Database> database;
    db::Query query;
    report::Report report{QStringLiteral("ppRelatorio")};
    std::unique_ptr<TF_RelatorioExportar> dialog;
};

TEST_F(ExportDialogTest, AnEmptyPathIsRefusedWithTheFocusOnIt)
{
    openDialog();
    EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), "Excel");
    // The focus starts on another field, so finding it on the path afterwards shows that the
    // refusal moved it.
    dialog->cxComboFormaExportar->setFocus();
    save("PDF", QString());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(kCaminhoVazio));
    EXPECT_EQ(prompts.messages.front().type, ui::MessageType::Information);
    EXPECT_TRUE(dialog->caminho->hasFocus());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ExportDialogTest, PdfGetsItsExtensionOnce)
{
    openDialog();
    save("PDF", file("estoque"));
    // A foreign extension is kept and .pdf added after it, while saldo.PDF below already counts as
    // a PDF name whatever its case.
    save("PDF", file("estoque.xlsx"));
    save("PDF", file("saldo.PDF"));
    EXPECT_EQ(files(), (QStringList{"estoque.pdf", "estoque.xlsx.pdf", "saldo.PDF"}));
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(kRelatorioExportado));
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for another export";
}

TEST_F(ExportDialogTest, ExcelReplacesAnExistingFileWithoutAsking)
{
    {
        // The block closes the old file before the export writes to the same path.
        QFile old(file("estoque.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    openDialog();
    prompts.messageAnswers = {ui::No}; // to the offer to open the file
    save("Excel", file("estoque.xlsx"));
    // The single message is the closing one, so no question about overwriting came before it.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.front().caption, QString::fromUtf8(".:: Processo Concluído ::."));
    // The data starts in row 2, with PRODUTO in column A and CAIXAS in column B.
    const auto cells = xlsx_test::XlsxContents(file("estoque.xlsx")).cells();
    EXPECT_EQ(cells["A2"].value, "Acem");
    EXPECT_EQ(cells["B2"].value, "3");
}

TEST_F(ExportDialogTest, TheSaveDialogFillsThePath)
{
    openDialog();
    // One answer is queued for three clicks: the first takes it, and the later ones count as
    // cancelled and must leave the path alone.
    prompts.fileAnswers = {file("chosen.xlsx")};
    QTest::mouseClick(dialog->b_arquivo, Qt::LeftButton);
    EXPECT_EQ(dialog->caminho->text(), file("chosen.xlsx"));
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(prompts.files.front().defaultSuffix, "xlsx");
    EXPECT_EQ(prompts.files.front().filter, "Planilha (*.xlsx);;PDF (*.pdf)");
    QTest::mouseClick(dialog->b_arquivo, Qt::LeftButton); // cancelled
    EXPECT_EQ(dialog->caminho->text(), file("chosen.xlsx"));

    // The format chosen in the combo decides both the default suffix and which filter comes first.
    dialog->cxComboFormaExportar->setCurrentText("PDF");
    QTest::mouseClick(dialog->b_arquivo, Qt::LeftButton);
    ASSERT_EQ(prompts.files.size(), 3u);
    EXPECT_EQ(prompts.files.back().defaultSuffix, "pdf");
    EXPECT_EQ(prompts.files.back().filter, "PDF (*.pdf);;Planilha (*.xlsx)") << "the box opens on the chosen format";
}

TEST_F(ExportDialogTest, TheOpenerShowsTheDialogAndFreesItWithItsExporter)
{
    // The application may own other forms already, so the test compares with this starting count:
    // two more while the dialog is open, none afterwards.
    const int owned = ui::Application::instance().ownedCount();
    // The checks run while the dialog is shown, because it no longer exists when
    // exportar_relatorio() returns. The cast to a reference throws if another kind of window
    // appears.
    prompts.onModal = [&](QWidget& w) {
        auto& d = dynamic_cast<TF_RelatorioExportar&>(w);
        EXPECT_EQ(d.Q_Registro, &query);
        EXPECT_EQ(d.ppRelatorio, &report);
        // The query has two columns, so 7 can only come from the opener's third argument.
        EXPECT_EQ(d.NumeroTotalColunas, 7);
        ASSERT_TRUE(d.F_Print_Form5);
        EXPECT_FALSE(d.F_Print_Form5->isVisible());
        EXPECT_EQ(ui::Application::instance().ownedCount(), owned + 2);
    };
    exportar_relatorio(&query, &report, 7);
    EXPECT_EQ(prompts.modalWindows, std::vector<QString>{"F_RelatorioExportar"});
    EXPECT_EQ(ui::Application::instance().ownedCount(), owned);
}

} // namespace
