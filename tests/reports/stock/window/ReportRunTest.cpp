// The two buttons: the print-form base's guards, then the core's run. Every
// break reaches its variant with an open main statement whose rows are the
// core's for the same panel; refusals show their box and move the focus;
// the preview gets the variant's layout, the printer goes through the
// prompt seam, and Esc cancels a report while it generates.
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "forms/preview/U_Preview.h"
#include "module/Lifecycle.h"
#include "module/data/QueryHelpers.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"
#include "reports/stock/core/ReportRun.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPrinter>
#include <QTest>
#include <cmath>

using namespace stock;
using stocktest::PrintToFile;
using stocktest::StockWindowTest;

namespace {

QStringList rowsOf(db::Query& q)
{
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << q.currentText(i);
        rows << fields.join(u'|');
    }
    q.first();
    return rows;
}

class ReportRunTest : public StockWindowTest {
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        showWindow();
    }
    // The rows the core gives for the panel as it stands.
    QStringList coreRows()
    {
        StockFilters f = window->filters();
        RunState state;
        RunEnvironment environment;
        environment.database = &module::dataModule().Database1;
        environment.warn = [](const QString&) {};
        RunOutcome outcome = runReport(f, state, environment);
        auto* prepared = std::get_if<std::unique_ptr<PreparedReport>>(&outcome);
        if (!prepared)
            return {QStringLiteral("<no prepared report>")};
        return rowsOf((*prepared)->mainQuery());
    }
};


TEST_F(ReportRunTest, EveryBreakReachesItsVariantWithTheCoresRows)
{
    enter(window->edt_empresa, QStringLiteral("1"));
    QTest::mouseClick(window->rgTipoRelatorio->item(Analitico), Qt::LeftButton);
    for (int index = 0; index < kBreakCount; ++index) {
        const Break quebra = breakAt(index);
        SCOPED_TRACE(breakCaption(quebra).toStdString());
        chooseBreakWithItsStock(quebra);
        errors.clear();
        prompts.modalWindows.clear();

        QStringList shown;
        QString layout;
        int pages = -1;
        prompts.onModal = [&](QWidget& w) {
            auto& preview = dynamic_cast<forms::TF_Preview&>(w);
            shown = rowsOf(window->lastPrepared()->mainQuery());
            layout = preview.ppViewer1->report()->layout().name();
            preview.ppViewer1->generate();
            pages = preview.ppViewer1->report()->pageCount();
        };
        click(window->B_Visualiza);

        PreparedReport* prepared = window->lastPrepared();
        ASSERT_NE(prepared, nullptr);
        EXPECT_EQ(prepared->variant().quebra, quebra);
        EXPECT_TRUE(prepared->mainQuery().isOpen());
        EXPECT_EQ(prepared->filters().edt_empresa, QStringLiteral("1"));
        EXPECT_EQ(prepared->filters().rgTipoRelatorio, Analitico);
        EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(prompts.modalWindows, std::vector<QString>{QStringLiteral("F_Preview")});
        EXPECT_EQ(layout, layoutName(layoutFor(prepared->variant(), Analitico)));
        EXPECT_GE(pages, 1);
        EXPECT_FALSE(shown.isEmpty()) << "the fixture has stock for every break";
        EXPECT_EQ(shown, coreRows());
        EXPECT_EQ(window->findChildren<forms::TF_Preview*>().size(), 0) << "the preview is released";
    }
}

TEST_F(ReportRunTest, BreaksThatCheckForDataRefuseAnEmptyReport)
{
    enter(window->edCamara, QStringLiteral("999")); // a chamber without labels
    struct Case {
        Break quebra;
        const char* message;
        ui::MessageType type;
    } const cases[] = {
        {Break::Nomenclatura, "Não existe dados para Impressão", ui::MessageType::Warning},
        {Break::CamaraEndereco, "Atenção! Para os parâmetros informados não existe dados para ser impresso!",
         ui::MessageType::Information},
    };
    for (const Case& c : cases) {
        chooseBreak(c.quebra);
        prompts.messages.clear();
        click(window->B_Imprime);
        ASSERT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompts.messages.back().type, c.type);
        EXPECT_EQ(prompts.printDialogs, 0);
        EXPECT_TRUE(prompts.modalWindows.empty());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(window->BotaoClicado);
}

TEST_F(ReportRunTest, RefusalsShowTheirBoxAndMoveTheFocus)
{
    chooseBreak(Break::Linha);
    QTest::mouseClick(window->Chk_Periodo, Qt::LeftButton);
    type(window->DT_Inicial, QStringLiteral("05032026"));
    type(window->DT_Final, QStringLiteral("01032026"));
    click(window->B_Visualiza);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Período de Produção inválido!")});
    EXPECT_EQ(prompts.messages.back().type, ui::MessageType::Error);
    EXPECT_EQ(QApplication::focusWidget(), window->DT_Inicial);
    EXPECT_EQ(window->lastPrepared(), nullptr);
    QTest::mouseClick(window->Chk_Periodo, Qt::LeftButton);

    // "Data Base" checked and its date left empty.
    prompts.messages.clear();
    QTest::mouseClick(window->ckbDataBase, Qt::LeftButton);
    click(window->B_Visualiza);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Data Base inválida!")});
    EXPECT_EQ(prompts.messages.back().type, ui::MessageType::Error);
    EXPECT_EQ(QApplication::focusWidget(), window->edtDataBase);
    EXPECT_EQ(window->lastPrepared(), nullptr);
    QTest::mouseClick(window->ckbDataBase, Qt::LeftButton);

    prompts.messages.clear();
    QTest::mouseClick(window->ckbMixProduto, Qt::LeftButton);
    click(window->B_Imprime);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(
                              "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.")});
    EXPECT_EQ(window->lastPrepared(), nullptr);

    // With no break chosen both buttons run the checks and show nothing.
    QTest::mouseClick(window->ckbMixProduto, Qt::LeftButton);
    window->cmbQuebra->setCurrentIndex(-1);
    prompts.messages.clear();
    click(window->B_Visualiza);
    EXPECT_TRUE(prompts.messages.empty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.modalWindows.empty());
    EXPECT_EQ(window->lastPrepared(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReportRunTest, TheRunsRewriteOfTheStockAgeReachesThePanel)
{
    chooseBreak(Break::Linha);
    QTest::mouseClick(window->Chk_Periodo, Qt::LeftButton);
    type(window->DT_Inicial, QStringLiteral("01032026"));
    type(window->DT_Final, QStringLiteral("02032026"));
    enter(window->EdtDiasEstoqueFim, QStringLiteral("5"));
    click(window->B_Visualiza);
    const int days = int(std::floor(module::DataServidor()) - db::dayNumberFromDate(QDate(2026, 3, 1)));
    EXPECT_EQ(window->EdtDiasEstoqueFim->text(), QString::number(days)) << "the age of the period's start";
    ASSERT_NE(window->lastPrepared(), nullptr);
    EXPECT_EQ(window->lastPrepared()->filters().EdtDiasEstoqueFim, QString::number(days));
}

TEST_F(ReportRunTest, TheFieldBeingEditedIsCheckedBeforeTheRun)
{
    chooseBreak(Break::Linha);
    type(window->EdtProduto, QStringLiteral("9999"));
    click(window->B_Visualiza);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(
                              "Produto não encontrado para esta linha ou não cadastrado no sistema!")});
    EXPECT_EQ(window->lastPrepared(), nullptr) << "the refused field ends the click";
    EXPECT_EQ(window->EdtProduto->text(), QStringLiteral("0"));
}

TEST_F(ReportRunTest, PrintingGoesThroughThePrinterDialogOfTheSeam)
{
    chooseBreak(Break::Linha);
    click(window->B_Imprime); // the dialog is cancelled: nothing printed, no message
    EXPECT_EQ(prompts.printDialogs, 1);
    ASSERT_NE(window->lastReport(), nullptr);
    EXPECT_EQ(window->lastReport()->settings.deviceType, report::DeviceType::Printer);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}


TEST_F(ReportRunTest, ImprimePrintsThePreparedReport)
{
    chooseBreak(Break::Produto);
    const QString file = hostDir.filePath(QStringLiteral("impresso.pdf"));
    PrintToFile printer(prompts, file);
    click(window->B_Imprime);
    EXPECT_EQ(printer.asked, 1);
    EXPECT_TRUE(prompts.modalWindows.empty()) << "printing shows no preview";
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_FALSE(window->progress()->isVisible()) << "the progress goes with the run";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ReportRunTest, EscCancelsAReportWhileItGeneratesAndTheWindowStaysAsItWas)
{
    chooseBreak(Break::Linha);
    const StockFilters before = window->filters();
    // Esc is waiting in the queue when the first page is done.
    QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(prompts.printDialogs, 0) << "cancelled before the printer was asked";
    EXPECT_TRUE(window->isVisible()) << "Esc cancelled the report, not the window";
    EXPECT_TRUE(window->clientArea()->isEnabled());
    EXPECT_EQ(window->filters().edt_empresa, before.edt_empresa);
    EXPECT_EQ(window->filters().EdtDiasEstoqueFim, before.EdtDiasEstoqueFim);
    settle();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "with no report generating Esc closes the window";
}

} // namespace
