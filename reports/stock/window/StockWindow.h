// The EST03 window: the finished-goods physical stock report. A print form
// whose client area is the filter panel; its handlers resolve codes, open
// lookups and keep the panel's rules, and its two buttons run the report
// core and hand the result to the preview or the printer.
#pragma once

#include "forms/print/C_Print_Form5.h"
#include "platform/db/StatementWait.h"
#include "reports/stock/core/CodeResolver.h"
#include "reports/stock/core/Filters.h"
#include "reports/stock/core/PanelRules.h"
#include "reports/stock/layouts/StockReport.h"
#include "reports/stock/window/FilterPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QLabel;

namespace report {
class Report;
}

namespace stock {

class PreparedReport;

class TF_REstoqueGeral : public forms::TF_Print_Form5, public StockPanelControls {
    Q_OBJECT
public:
    explicit TF_REstoqueGeral(QWidget* parent = nullptr);
    ~TF_REstoqueGeral() override;

    // Private fields of the design that the report reads.
    QString V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    QString V_CodigoCamara;

    // The panel as a value, and back (the run may rewrite fields).
    StockFilters filters() const;
    void setFilters(const StockFilters& f);
    const RunState& runState() const { return runState_; }
    // The report of the last run, kept until the next: its main statement
    // stays open, as the handlers of a printed page may still read it.
    PreparedReport* lastPrepared() const { return run_ ? &run_->prepared() : nullptr; }
    // The layout of the last output; null before one, or while layouts are
    // not part of the build.
    report::Report* lastReport() const { return run_ ? &run_->report() : nullptr; }
    // The tool bar's note of the pages printed so far, shown while printing.
    QLabel* progress() const { return progress_; }

    // Exit rules.
    void edt_empresaExit();
    void Edt_AlmoxarifadoExit();
    void edLinhaExit();
    void edCamaraExit();
    void edContratoExit();
    void edtConservacaoExit();
    void EdtProdutoExit();
    void edtMixProdutoExit();
    void EdtDiasEstoqueIniExit();
    void EdtDiasEstoqueFimExit();
    void Edt_EnderecoExit();

    // Lookups.
    void btn_empresaClick();
    void b_almoxarifadoClick();
    void b_LinhaClick();
    void b_CamaraClick();
    void b_ContratoClick();
    void btnConservacaoClick();
    void SpeedButton1Click();
    void btnMixProdutoClick();
    void SpB_EnderecoClick();
    void btnLoteAbateClick();
    void btnEspecieMovimentoClick();

    // Options.
    void ckbMixProdutoClick();
    void chkTendalClick() { classClick(ProductClass::Tendal); }
    void chkDesossaClick() { classClick(ProductClass::Desossa); }
    void chkMiudosClick() { classClick(ProductClass::Miudos); }
    void chkSubProdutoClick() { classClick(ProductClass::SubProduto); }
    void ckbDataBaseClick();
    void Chk_PeriodoClick();
    void chk_dataEmbalagemClick();
    void cmbQuebraChange();
    void cmbQuebraCloseUp() { cmbQuebraChange(); }
    void rgTipoRelatorioClick();
    void FormShow();

    // The report run behind both buttons: preview for B_Visualiza, print otherwise.
    void Imprime_Visualiza(forms::OutputKind kind);

    // Saved filters (StockWindowFilterSets.cpp): the tool bar's buttons, and
    // the panel filled with a set as if typed (the exit rules of its code
    // fields run, with their warnings).
    QToolButton* B_SalvarFiltro = nullptr;
    QToolButton* B_AbrirFiltro = nullptr;
    QToolButton* B_FiltroPadrao = nullptr;
    void B_SalvarFiltroClick();
    void B_AbrirFiltroClick();
    void B_FiltroPadraoClick();
    void openFilters(const StockFilters& f);

    void PesquisaAlmoxarifado(qint64 empresa, const QString& almoxarifado, bool comDialogo);
    void CarregaAlmoxarifadoPadrao(const QString& empresa);
    bool CamaraPossuiEstrutura(double camara);
    void ConfiguraPainelLote(double empresa);
    void ConfiguraPainelEndereco(bool mostra);

protected:
    void showEvent(QShowEvent* event) override;
    // The window's place is remembered for the user when it goes away: closed,
    // or hidden by Esc as a dialog is.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void fitToolStrip();
    // The date fields' calendars name months and days in the language.
    void localiseCalendars(int language);
    void classClick(ProductClass unchecked);
    void applyPanelState();
    // A code field's text after an exit rule's "empty becomes 0".
    QString zeroWhenEmpty(QLineEdit* field, bool minusAlone = false);
    // A code's description on its label, given as the report prints it.
    void describe(QLabel* label, const QString& printed);
    // The saved filters' buttons on the tool bar.
    void addFilterSetButtons();
    // The panel as the user last ran it, once, at the first show.
    void openLastRun();
    // Keeps f as the filters of the user's last run.
    void rememberRun(const StockFilters& f);
    // The descriptions and facts of the panel's codes, on the module's database.
    CodeResolver resolver() const;
    // The code a single-choice lookup returned into field, whose exit rule then runs.
    void takeChoice(QLineEdit* field, const std::optional<QString>& code, void (TF_REstoqueGeral::*exit)());
    void output(forms::OutputKind kind);
    // While the report reads or generates, the panel takes no input, a
    // progress text shows and Esc cancels (also a statement running on a
    // database server, which the window keeps answering during).
    struct Generating {
        Generating(TF_REstoqueGeral& window, const QString& text);
        ~Generating();
        TF_REstoqueGeral& w;
        db::StatementWaitHook hook;
        QPointer<QWidget> focus;
    };
    // Runs work; a statement that Esc cancelled ends the action silently.
    template<class Work>
    auto cancellable(Work&& work) -> decltype(work());
    // The report as a spreadsheet at a file the user names (B_Exportar).
    void exportSheet();
    // "&Envia" (B_Envia, shown when a mail server is configured): the run's
    // PDF by mail to the addresses the user types, sent by sendRunByMail
    // where the export would write its sheet.
    void enviaEmail();
    void sendRunByMail();
    struct PendingMail;
    std::shared_ptr<PendingMail> pendingMail_; // set while a run is to be mailed

    PanelFacts facts_;
    RunState runState_;
    // The last run with its report, kept for the preview and the export.
    std::unique_ptr<StockRun> run_;
    // Set while a report generates: Esc then cancels it instead of closing.
    bool generating_ = false;
    bool cancelRequested_ = false;
    QLabel* progress_ = nullptr;
    // Whose place the window took at its first show; empty before it.
    std::optional<QString> placeUser_;
    bool lastRunOpened_ = false;
};

} // namespace stock
