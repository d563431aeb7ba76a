// "&Envia": the report of the panel's filters as a PDF by mail. The user
// types the addresses and a subject (prefilled with the report's title and
// the break); the run is the preview's, the PDF the one "E&xportar" would
// write, kept in a private temporary file until it is sent; the body is the
// filter summary. The window says it was sent, or why not.
#include "reports/stock/window/StockWindow.h"

#include "platform/mail/Addresses.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Settings.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/TranslationTable.h"
#include "reports/stock/output/MailReport.h"
#include "reports/stock/output/Output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace stock {

struct TF_REstoqueGeral::PendingMail {
    mail::Settings settings;
    output::MailRequest request;
};

namespace {

// The window's texts for mail, in the host's languages (1 Portuguese, 2 Spanish, 3 English).
struct MailText {
    const char* pt;
    const char* es;
    const char* en;
    QString in(int language) const
    {
        return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
    }
};

constexpr MailText kCaption{"Enviar E-mail", "Enviar correo", "Send E-mail"};
constexpr MailText kTo{"Para (separe por vírgulas):", "Para (separe con comas):", "To (comma-separated):"};
constexpr MailText kSubject{"Assunto:", "Asunto:", "Subject:"};
constexpr MailText kSending{"Enviando o e-mail (Esc cancela)", "Enviando el correo (Esc cancela)",
                            "Sending the e-mail (Esc cancels)"};
constexpr MailText kSent{"Relatório enviado para %1.", "Informe enviado a %1.", "Report sent to %1."};
constexpr MailText kNotSent{"O relatório não foi enviado: %1", "El informe no fue enviado: %1",
                            "The report was not sent: %1"};
constexpr MailText kBadAddress{"Endereço de e-mail inválido: %1", "Dirección de correo inválida: %1",
                               "Invalid e-mail address: %1"};

// The addresses and subject the user typed; none when cancelled.
std::optional<std::pair<QString, QString>> askAddresses(QWidget* parent, int language, const QString& subject)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("F_EnviaEmail"));
    dialog.setWindowTitle(kCaption.in(language));
    auto* form = new QFormLayout(&dialog);
    auto* to = new QLineEdit(&dialog);
    to->setObjectName(QStringLiteral("edtPara"));
    to->setMinimumWidth(360);
    auto* about = new QLineEdit(subject, &dialog);
    about->setObjectName(QStringLiteral("edtAssunto"));
    form->addRow(kTo.in(language), to);
    form->addRow(kSubject.in(language), about);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (ui::prompts().execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(to->text(), about->text());
}

} // namespace

void TF_REstoqueGeral::enviaEmail()
{
    // The guard of the print form's buttons: one report action at a time.
    exitRules().leaveField();
    if (BotaoClicado)
        ui::abortSilently();
    BotaoClicado = true;
    const auto released = qScopeGuard([this] { BotaoClicado = false; });
    const int language = siLang_F_Print_Form5->language();
    mail::Settings settings;
    try {
        settings = mail::loadSettings();
    } catch (const mail::Error& e) {
        mensagem(ui::MessageType::Error, kNotSent.in(language).arg(e.text()));
        return;
    }
    const auto typed = askAddresses(this, language, output::mailSubject(cmbQuebra->currentText()));
    if (!typed)
        return;
    QStringList recipients;
    try {
        recipients = mail::parseRecipients(typed->first);
    } catch (const mail::AddressError& e) {
        mensagem(ui::MessageType::Warning, kBadAddress.in(language).arg(e.text()));
        return;
    }
    pendingMail_ = std::make_shared<PendingMail>(PendingMail{settings, {recipients, typed->second}});
    const auto done = qScopeGuard([this] { pendingMail_.reset(); });
    Imprime_Visualiza(forms::OutputKind::Export);
}

void TF_REstoqueGeral::sendRunByMail()
{
    const int language = siLang_F_Print_Form5->language();
    output::Job job{*run_};
    job.progress = [this, language](const output::Progress&) {
        progress_->setText(kSending.in(language));
        QApplication::processEvents();
        return !cancelRequested_;
    };
    try {
        if (!output::mailReport(*output::formatNamed(QStringLiteral("pdf")), job, pendingMail_->settings,
                                pendingMail_->request))
            return;
    } catch (const mail::Error& e) {
        mensagem(ui::MessageType::Error, kNotSent.in(language).arg(e.text()));
        return;
    }
    mensagem(ui::MessageType::Information,
             kSent.in(language).arg(pendingMail_->request.recipients.join(QStringLiteral(", "))));
}

} // namespace stock
