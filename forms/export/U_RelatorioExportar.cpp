// The export dialog and its opener.
#include "forms/export/U_RelatorioExportar.h"

#include "forms/print/C_Print_Form5.h"
#include "platform/ui/Application.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <stdexcept>

namespace forms {

// Turns the consult window into an export dialog: the inherited find button becomes the save
// button, and its click arrives in the B_LocalizaClick override. exportar_relatorio creates the
// dialog, sets its query and report, and shows it modally. A save click checks the path, then
// passes the query or the report to a hidden TF_Print_Form5, which is created here and released in
// the destructor. The dialog does not delete the query or the report, so both must outlive the
// modal call.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    QWidget* area = clientArea();
    // Takes the strip's height off the total: 168 - 50 leaves at least 118 for the client area.
    area->setMinimumSize(489, 168 - ToolStrip::kHeight);
    auto* grid = new QGridLayout(area);
    Label1 = new QLabel(QStringLiteral("Formato"), area);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar = new QComboBox(area);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new QLabel(QStringLiteral("Caminho"), area);
    Label11->setObjectName(QStringLiteral("Label11"));
    caminho = new QLineEdit(area);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QToolButton(area);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 1, 0);
    grid->addWidget(Label11, 2, 0);
    grid->addWidget(caminho, 3, 0);
    grid->addWidget(b_arquivo, 3, 1);
    grid->setRowStretch(4, 1);
    ui::onEvent(b_arquivo, &QToolButton::clicked, this, [this](auto&&...) { b_arquivoClick(); });

    F_Print_Form5 = ui::Application::instance().createForm<TF_Print_Form5>();
}

TF_RelatorioExportar::~TF_RelatorioExportar() { ui::Application::instance().release(F_Print_Form5.data()); }

void TF_RelatorioExportar::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // Skipping them keeps the format the user has already chosen.
    if (!event->spontaneous())
        FormShow();
}

// Index 0 is Excel, the first item added to the box.
void TF_RelatorioExportar::FormShow() { cxComboFormaExportar->setCurrentIndex(0); }

void TF_RelatorioExportar::b_arquivoClick()
{
    // The chosen format's filter comes first, so the box opens on it.
    const bool pdf = cxComboFormaExportar->currentText() == QLatin1String("PDF");
    const QString sheet = QStringLiteral("Planilha (*.xlsx)");
    const QString document = QStringLiteral("PDF (*.pdf)");
    ui::FileRequest request;
    request.caption = QStringLiteral("Exportar");
    request.filter = pdf ? document + QStringLiteral(";;") + sheet : sheet + QStringLiteral(";;") + document;
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx");
    request.parent = this;
    const QString chosen = ui::prompts().saveFileName(request);
    // An empty name means the user cancelled, so the path already in the field stays.
    if (!chosen.isEmpty())
        caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    // Must come first: if the focused field refuses its value, this throws and nothing is
    // exported.
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty())
        ui::refuse(ui::MessageType::Information, QString::fromUtf8(kCaminhoVazio), caminho);
    // The QPointer turns null if the print form is destroyed elsewhere, so that case ends in an
    // exception instead of a dangling pointer.
    if (!F_Print_Form5)
        throw std::logic_error("The export dialog has lost its exporter");
    // Each branch checks just the source it uses: a null report does not stop an Excel export, nor
    // a null query a PDF one.
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF")) {
        if (!ppRelatorio)
            throw std::invalid_argument("The export dialog was given no report");
        // Appended even after another extension: a name from the save dialog
        // may end in ".xlsx", and the PDF must not take the spreadsheet's
        // place. A name that already ends in ".pdf" keeps it once.
        QString path = caminho->text();
        // "vendas.xlsx" becomes "vendas.xlsx.pdf", while "vendas.PDF" stays as it is.
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        F_Print_Form5->exportar_pdf(*ppRelatorio, path);
    } else {
        if (!Q_Registro)
            throw std::invalid_argument("The export dialog was given no query");
        // The path goes on as typed; no extension is added on this side.
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}

void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    ui::Application& app = ui::Application::instance();
    auto* dialog = app.createForm<TF_RelatorioExportar>();
    // Releases the dialog on every way out of the function, including an exception from showModal.
    struct Release {
        TF_RelatorioExportar* dialog;
        ~Release() { ui::Application::instance().release(dialog); }
    } release{dialog};
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    ui::prompts().showModal(*dialog);
}

} // namespace forms
