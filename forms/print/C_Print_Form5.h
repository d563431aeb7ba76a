// TF_Print_Form5: the base of the report windows. Its tool bar offers
// preview, print and close; the preview and print buttons are guarded
// against a second run while one is in progress, and first end the editing
// of the focused field. Descendants call it to preview a report, set up the
// printer, and export rows to a spreadsheet or a report to a PDF file.
#pragma once

#include "forms/base/FieldExitRules.h"
#include "forms/base/ToolStrip.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <functional>
#include <memory>

class QKeyEvent;
class QPrinter;
class QToolButton;

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class LanguageDispatcher;
class TranslationTable;
}

namespace forms {

class KeyPreview;

// What a run from the tool bar produces; each button asks for its own.
enum class OutputKind { Preview, Print, Export };

class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    // Follows the module's language dispatcher when the module is started.
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QFrame* ToolButton1;
    ui::TranslationTable* siLang_F_Print_Form5;
    // Where a descendant lays out its controls, below the strip.
    QWidget* clientArea() const { return client_; }
    // The printer that PrintDialog1 sets up; made on first use.
    QPrinter& PrintDialog1();

    // True while a preview or print run is in progress.
    bool BotaoClicado = false;
    // The descendant's handlers of B_Visualiza and B_Imprime, called by the
    // guard with the pressed button; by default the virtual click handlers.
    std::function<void(QObject* Sender)> EventoVisualizaFilho;
    std::function<void(QObject* Sender)> EventoImprimeFilho;
    // The descendant's handler of B_Exportar (shown by a descendant that
    // exports), under the same guard.
    std::function<void(QObject* Sender)> EventoExportarFilho;

    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void ExecutaExportar(QObject* Sender);
    bool FormKeyPress(QKeyEvent* Key);
    void B_SairClick() { close(); }
    void ToolButton6Click() { close(); }
    void B_ConfiguraClick();

    FieldExitRules& exitRules() { return exitRules_; }

    // Shows Report, whose device is the screen, in a preview window.
    void Preview(QObject* Sender, report::Report* Report);
    // The query's rows into an .xlsx file, typed by field; offers to open it.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The report into a PDF file, asking before replacing one.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The first NumeroTotalColunas fields (all when 0) into an .xlsx file,
    // typed by their text, with widened columns; asks before replacing a file.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void AbrePlanilha(const QString& caminho);
    bool AbreNoExcel(const QString& caminho);
    bool AbreNoOpenOffice(const QString& caminho);

    // A message box in the window's language; returns the button pressed.
    int mensagem(ui::MessageType type, const QString& text, const QString& caption = {}, int buttons = ui::Ok);

private:
    void executaGuardado(const std::function<void(QObject*)>& handler, QObject* sender);
    bool confirmaSobrescrita(const QString& caminho);

    ToolStrip strip_;
    QWidget* client_;
    FieldExitRules exitRules_;
    KeyPreview* keyPreview_;
    std::unique_ptr<QPrinter> printer_;
};

inline constexpr const char* kErroGerarArquivo =
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.";
inline constexpr const char* kRelatorioExportado = "Relatório exportado com sucesso";

} // namespace forms
