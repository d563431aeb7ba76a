// The print-form base: tool bar, guard, preview, printer set-up and exports.
#include "forms/print/C_Print_Form5.h"

#include "forms/print/PrintFormTexts.h"
#include "forms/print/QueryExport.h"
#include "forms/print/SpreadsheetOpener.h"
#include "forms/base/KeyPreview.h"
#include "platform/db/Query.h"
#include "module/Lifecycle.h"
#include "forms/preview/U_Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/TranslationTable.h"
#include "platform/xlsx/Workbook.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace forms {

namespace {

// Gives report windows their tool bar, a guard against overlapping runs, and shared preview and
// export routines. A press on preview, print or export goes through executaGuardado(), which ends
// the field edit, sets BotaoClicado and calls the matching Evento...Filho function; by default the
// preview and print ones lead to virtual methods. Descendants then call Preview() or an export
// routine from their handlers. Messages pass through mensagem(), which translates them with the
// window's own table. Scope objects undo temporary state, such as the busy cursor, when an
// exception is thrown.
class HourglassCursor {
public:
    HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent), strip_(this), exitRules_(this)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The strip's parts are exposed again under the window's own members, so descendants reach
    // them without access to the private strip_.
    Panel_ToolBar = strip_.Panel_ToolBar;
    Panel_TopToolBar = strip_.Panel_TopToolBar;
    ToolBar1 = strip_.ToolBar1;
    Bevel_Panel = strip_.Bevel_Panel;
    B_Visualiza = strip_.addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                   QString::fromUtf8("Exibir o relatório em vídeo"));
    B_Imprime = strip_.addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QString::fromUtf8("Imprimir o relatório"));
    B_Exportar = strip_.addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Envia = strip_.addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
    B_Sair = strip_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    ToolButton1 = strip_.addDivider(QStringLiteral("ToolButton1"));
    // Both buttons start hidden. A descendant that shows B_Exportar also has to set
    // EventoExportarFilho, or a press does nothing. B_Envia has no click handler connected here.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Panel_Client"));
    // The 199 is meant for strip and client area together, so the strip's height is taken off
    // here.
    client_->setMinimumSize(481, 199 - ToolStrip::kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel_ToolBar);
    column->addWidget(client_, 1);

    siLang_F_Print_Form5 = new ui::TranslationTable(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    addPrintFormTexts(*siLang_F_Print_Form5);
    // The window can be built without the data module. Its table is then left unbound and follows
    // no dispatcher.
    if (module::objects().DataModule_Library)
        siLang_F_Print_Form5->bind(&module::dataModule().siLangDispatcher_Main);

    // The guard stands between the buttons and the descendant's handlers.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    // The default functions call the virtual methods at click time, after construction, so an
    // override in a descendant is reached. A descendant may instead assign a new function, which
    // replaces that call.
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    ui::onEvent(B_Visualiza, &QToolButton::clicked, this, [this](auto&&...) { ExecutaVisualiza(B_Visualiza); });
    ui::onEvent(B_Imprime, &QToolButton::clicked, this, [this](auto&&...) { ExecutaImprime(B_Imprime); });
    ui::onEvent(B_Exportar, &QToolButton::clicked, this, [this](auto&&...) { ExecutaExportar(B_Exportar); });
    // Closing does not go through the guard, so it is not refused while BotaoClicado is set.
    ui::onEvent(B_Sair, &QToolButton::clicked, this, [this](auto&&...) { B_SairClick(); });
    // Esc is the dialog's own; Alt+F4 is the window manager's, and without one
    // (a bare X server, a kiosk) the window must still close.
    auto* fechar = new QAction(this);
    fechar->setObjectName(QStringLiteral("FecharAltF4"));
    fechar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    fechar->setShortcutContext(Qt::WindowShortcut);
    addAction(fechar);
    ui::onEvent(fechar, &QAction::triggered, this, [this](auto&&...) { B_Sair->click(); });
    BotaoClicado = false;

    keyPreview_ = new KeyPreview(this, [this](QWidget*, QKeyEvent* key) { return FormKeyPress(key); });
}

// Defaulted here and not in the header, where QPrinter is only declared: the unique_ptr needs the
// complete type to delete it.
TF_Print_Form5::~TF_Print_Form5() = default;

// The same printer is returned for the life of the window, so choices made in B_ConfiguraClick()
// are still there when a descendant prints with it.
QPrinter& TF_Print_Form5::PrintDialog1()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

// Empty on purpose as defaults: a descendant that neither overrides these nor replaces the
// functions gets buttons that do nothing.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::ExecutaVisualiza(QObject* Sender) { executaGuardado(EventoVisualizaFilho, Sender); }
void TF_Print_Form5::ExecutaImprime(QObject* Sender) { executaGuardado(EventoImprimeFilho, Sender); }
void TF_Print_Form5::ExecutaExportar(QObject* Sender) { executaGuardado(EventoExportarFilho, Sender); }

void TF_Print_Form5::executaGuardado(const std::function<void(QObject*)>& handler, QObject* sender)
{
    // Runs before the guard is tested, so the handler sees the value of the field just edited.
    // Clicking a tool button need not move the focus, and the edit would otherwise still be open.
    exitRules_.leaveField();
    // A second press can arrive while a handler runs its own event loop, as a modal preview does.
    // The check stands before ClearOnExit is created, so leaving here does not reset the flag that
    // belongs to the first run.
    if (BotaoClicado)
        ui::abortSilently();
    BotaoClicado = true;
    // Clears the flag when the handler throws as well. Otherwise one failed run would leave
    // preview, print and export refused until the window is made again.
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{BotaoClicado};
    // Calling an empty std::function throws, and EventoExportarFilho is empty until a descendant
    // sets it.
    if (handler)
        handler(sender);
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent* Key)
{
    // Both Enter keys count, and the keypad flag is ignored because the numeric keypad's Enter
    // carries it. Shift+Enter or Ctrl+Enter returns false and is left to the normal key handling.
    const bool enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    if (!enter || (Key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    bool consumed = false;
    ui::Application::instance().dispatch([&] { consumed = ui::EnterAsTab::handleEnter(focusWidget()); });
    return consumed;
}

void TF_Print_Form5::B_ConfiguraClick() { ui::prompts().printDialog(PrintDialog1(), this); }

// Takes the same steps as TF_Preview::Execute(), but shows the window through ui::prompts()
// instead of exec(). Report is used by pointer and has to stay alive until this returns.
void TF_Print_Form5::Preview(QObject*, report::Report* Report)
{
    ui::Application& app = ui::Application::instance();
    TF_Preview* window = app.createForm<TF_Preview>();
    window->setObjectName(QStringLiteral("F_Preview"));
    // Hands the window back to the application on every way out, also when attaching or showing
    // throws.
    struct Release {
        TF_Preview* window;
        ~Release() { ui::Application::instance().release(window); }
    } release{window};
    if (module::objects().DataModule_Library)
        window->bindLanguage(&module::dataModule().siLangDispatcher_Main);
    window->attach(Report);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    ui::prompts().showModal(*window);
}

// Callers pass the Portuguese text, and the whole request is translated just before it is shown.
// When this window is hidden and no window is active, the box has no parent.
int TF_Print_Form5::mensagem(ui::MessageType type, const QString& text, const QString& caption, int buttons)
{
    ui::MessageRequest r;
    r.type = type;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    // The hidden exporter of the export dialog speaks over the visible window.
    r.parent = isVisible() ? this : QApplication::activeWindow();
    return ui::prompts().message(siLang_F_Print_Form5->translated(r));
}

// Unlike exportar_excel(), this does not call confirmaSobrescrita(), so a caller that wants the
// question has to ask it first.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    try {
        xlsx::Workbook book(caminho);
        writeTypedRows(Q_Registro, book.addSheet(QString::fromUtf8("Relatório")));
        book.save();
    } catch (const std::exception&) {
        mensagem(ui::MessageType::Information, QString::fromUtf8(kErroGerarArquivo));
        return;
    }
    const int answer = mensagem(ui::MessageType::Confirmation,
                                QString::fromUtf8("Exportação concluída! \nDeseja visualizar a planilha?"),
                                QString::fromUtf8(".:: Processo Concluído ::."), ui::Yes | ui::No);
    // Any answer other than Yes leaves the file saved and unopened.
    if (answer == ui::Yes)
        AbrePlanilha(caminho);
}

// The second opener is tried only when the first returns false, and the warning appears only when
// both do.
void TF_Print_Form5::AbrePlanilha(const QString& caminho)
{
    if (AbreNoExcel(caminho) || AbreNoOpenOffice(caminho))
        return;
    mensagem(ui::MessageType::Warning,
             QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                               "Verifique se algum destes softwares estão instalado!"),
             QString::fromUtf8(".:: Advertência ::."));
}

bool TF_Print_Form5::AbreNoExcel(const QString& caminho) { return openWithDesktopDefault(caminho); }
bool TF_Print_Form5::AbreNoOpenOffice(const QString& caminho) { return openWithLibreOffice(caminho); }

// A path that does not exist is accepted without a question. For an existing one, only Yes lets
// the export go on.
bool TF_Print_Form5::confirmaSobrescrita(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return mensagem(ui::MessageType::Warning,
                    QString::fromUtf8("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"), {},
                    ui::Yes | ui::No)
           == ui::Yes;
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    if (!confirmaSobrescrita(caminho))
        return;
    // These settings are written to the caller's report and are not put back, so a later print()
    // on the same object also goes to this file unless the caller sets them again. An exception
    // from print() is passed on to the caller, unlike in the spreadsheet exports.
    ppRelatorio.settings.deviceType = report::DeviceType::PDFFile;
    ppRelatorio.settings.outputFileName = caminho;
    ppRelatorio.settings.showPrintDialog = false;
    if (!ppRelatorio.print())
        return; // cancelled while generating: no file and nothing to report
    mensagem(ui::MessageType::Information, QString::fromUtf8(kRelatorioExportado));
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!confirmaSobrescrita(caminho))
        return;
    try {
        // Declared inside the try block so that the normal cursor is back before either message
        // box opens: on failure, unwinding destroys it before the catch body runs. The overwrite
        // question comes earlier for the same reason.
        HourglassCursor hourglass;
        xlsx::Workbook book(caminho);
        writeRowsByText(Q_Registro, book.addSheet(QString::fromUtf8("Relatório")), NumeroTotalColunas);
        // Reached only when all rows were written; an exception from the query skips the save.
        book.save();
    } catch (const std::exception&) {
        mensagem(ui::MessageType::Information, QString::fromUtf8(kErroGerarArquivo));
        return;
    }
    mensagem(ui::MessageType::Information, QString::fromUtf8(kRelatorioExportado));
}

} // namespace forms
