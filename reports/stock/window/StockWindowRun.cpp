// The report run behind "&Visualiza" and "&Imprime": the core checks the
// filters and prepares the variant; the window answers a refusal with its
// message box and focus move, and sends a prepared report to the preview
// or to the printer, with progress and Esc to cancel while pages generate.
#include "reports/stock/window/StockWindow.h"

#include "forms/preview/U_Preview.h"
#include "module/Lifecycle.h"
#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/ui/SilentAbort.h"
#include "reports/stock/core/ReportRun.h"
#include "reports/stock/layouts/StockReport.h"

#include <QApplication>
#include <QPrinter>
#include <stdexcept>

namespace stock {

namespace {

ui::MessageType messageType(BoxType box)
{
    switch (box) {
    case BoxType::Warning: return ui::MessageType::Warning;
    case BoxType::Error: return ui::MessageType::Error;
    case BoxType::Information: return ui::MessageType::Information;
    }
    return ui::MessageType::Warning;
}

} // namespace

TF_REstoqueGeral::Generating::Generating(TF_REstoqueGeral& window, const QString& text)
    : w(window), hook([&window] {
          QApplication::processEvents();
          if (window.cancelRequested_)
              module::dataModule().Database1.cancelRunningStatement();
      })
{
    focus = QApplication::focusWidget();
    w.generating_ = true;
    w.cancelRequested_ = false;
    w.clientArea()->setEnabled(false);
    w.progress_->setText(text);
    w.progress_->setVisible(true);
}

TF_REstoqueGeral::Generating::~Generating()
{
    w.generating_ = false;
    w.cancelRequested_ = false;
    w.progress_->setVisible(false);
    w.clientArea()->setEnabled(true);
    // Disabling the panel took the focus away; the field that had it gets it back.
    if (focus && focus->isEnabled())
        focus->setFocus();
}

template<class Work>
auto TF_REstoqueGeral::cancellable(Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const db::DbError& e) {
        // The statement Esc stopped on the server: a cancel, not a fault.
        if (cancelRequested_ && e.isCancel())
            ui::abortSilently();
        throw;
    }
}

void TF_REstoqueGeral::Imprime_Visualiza(forms::OutputKind kind)
{
    edtEspecieMovimento->setFocus();
    StockFilters f = filters();
    rememberRun(f); // the window opens with it next time
    RunEnvironment environment;
    environment.database = &module::dataModule().Database1;
    environment.warn = [this](const QString& text) { mensagem(ui::MessageType::Warning, text); };
    RunOutcome outcome;
    {
        // The statements may run long on a server: the window keeps answering
        // meanwhile, and Esc stops them there.
        const Generating generating(*this, QString::fromUtf8("Lendo o estoque (Esc cancela)"));
        outcome = cancellable([&] { return runReport(f, runState_, environment); });
    }
    // The run may have rewritten these (the age from the period's start, a blank warehouse).
    EdtDiasEstoqueFim->setText(f.EdtDiasEstoqueFim.text());
    Edt_Almoxarifado->setText(f.Edt_Almoxarifado.text());

    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        mensagem(messageType(refusal->box), refusal->message);
        if (!refusal->focus.isEmpty())
            if (auto* field = findChild<QWidget*>(refusal->focus); field && field->isVisible() && field->isEnabled())
                field->setFocus();
        ui::abortSilently();
    }
    if (std::holds_alternative<NothingToShow>(outcome))
        return;
    run_ = std::make_unique<StockRun>(std::move(std::get<std::unique_ptr<PreparedReport>>(outcome)),
                                      module::dataModule().Database1);
    // The run's snapshot lasts while its pages are made and the preview is
    // open; closed, nothing holds the server's moment any longer.
    struct EndSnapshot {
        PreparedReport& prepared;
        ~EndSnapshot() { prepared.endSnapshot(); }
    } endSnapshot{run_->prepared()};
    output(kind);
}

void TF_REstoqueGeral::output(forms::OutputKind kind)
{
    report::Report& report = run_->report();
    report.progress = [this](int pages) {
        progress_->setText(QString::fromUtf8("Gerando página %1 (Esc cancela)").arg(pages));
        QApplication::processEvents();
        return !cancelRequested_;
    };
    if (kind == forms::OutputKind::Preview) {
        report.settings.deviceType = report::DeviceType::Screen;
        // Owned by the window and released when it closes, or when it fails.
        auto preview = std::make_unique<forms::TF_Preview>(this);
        preview->setObjectName(QStringLiteral("F_Preview"));
        preview->bindLanguage(&module::dataModule().siLangDispatcher_Main);
        preview->attach(&report);
        preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
        ui::prompts().showModal(*preview);
        return;
    }
    report.settings.deviceType = report::DeviceType::Printer;
    report.printDialog = [this](QPrinter& printer, report::PageRange& range) {
        if (!ui::prompts().printDialog(printer, this))
            return false;
        if (printer.printRange() == QPrinter::PageRange)
            range = {printer.fromPage(), printer.toPage()};
        return true;
    };
    // While pages generate the panel takes no input, and Esc cancels.
    const Generating generating(*this, QString::fromUtf8("Gerando o relatório (Esc cancela)"));
    cancellable([&] {
        if (kind == forms::OutputKind::Export && pendingMail_)
            sendRunByMail();
        else if (kind == forms::OutputKind::Export)
            exportSheet();
        else
            report.print();
        return 0;
    });
}

} // namespace stock
