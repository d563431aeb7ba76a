// "&Envia": shown only with a mail server configured; it asks the addresses
// with the subject prefilled, sends the PDF of the panel's run to a real
// SMTP server on this machine, and says it was sent, or why not, in the
// host's language.
#include "tests/platform/mail/SmtpTestServer.h"
#include "tests/reports/stock/window/StockWindowFixture.h"

#include "module/Lifecycle.h"
#include "platform/ui/LanguageDispatcher.h"
#include "reports/stock/output/MailReport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>

using mail_test::SmtpTestServer;
using stocktest::StockWindowTest;

namespace {

// Gives each test a configuration folder of its own, whose mail.conf points to the local SMTP
// server, so the user's real mail settings are neither read nor changed.
class WindowMailTest : public StockWindowTest {
protected:
    // The variable and the file come before the base SetUp and showWindow, because whether B_Envia
    // shows depends on the configuration found.
    void SetUp() override
    {
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        QDir(config_.path()).mkpath(QStringLiteral("est03"));
        configure("smtp_url = " + server_.url().toUtf8() + "\nsender = estoque@example.com\n");
        StockWindowTest::SetUp();
        showWindow();
    }
    void TearDown() override
    {
        // The window can be missing when SetUp ended early. The language goes back to 1 before the
        // base class takes its things down.
        if (window)
            setLanguage(1);
        StockWindowTest::TearDown();
        // A variable that was unset comes back as an empty one, which the XDG rules treat the same
        // way.
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // Replaces the whole file, so a text without a sender line leaves no sender from the
    // configuration before.
    void configure(const QByteArray& text)
    {
        QFile f(QDir(config_.path()).filePath(QStringLiteral("est03/mail.conf")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }
    void setLanguage(int language)
    {
        module::dataModule().siLangDispatcher_Main.setActiveLanguage(language);
        settle();
    }
    // The mail dialog is answered with these addresses; its subject is kept in shownSubject.
    void answerDialog(const QString& to)
    {
        // The hook runs later, during the click on B_Envia, so it keeps its own copy of the
        // addresses. The subject is read before accepting, as the dialog offered it.
        prompts.onDialog = [this, to](QDialog& d) {
            shownSubject = d.findChild<QLineEdit*>(QStringLiteral("edtAssunto"))->text();
            d.findChild<QLineEdit*>(QStringLiteral("edtPara"))->setText(to);
            return int(QDialog::Accepted);
        };
    }

    // As members, the server and the folder outlive TearDown, so both are still there while the
    // window closes.
    SmtpTestServer server_;
    QTemporaryDir config_;
    QByteArray oldConfig_;
    QString shownSubject;
};

TEST_F(WindowMailTest, EnviaIsShownOnlyWithAMailServer)
{
    EXPECT_TRUE(window->B_Envia->isVisible());
    // The open window was built with the file in place, so a second one is built after its removal
    // to see the button hidden.
    QFile::remove(QDir(config_.path()).filePath(QStringLiteral("est03/mail.conf")));
    stock::TF_REstoqueGeral without;
    without.show();
    EXPECT_FALSE(without.B_Envia->isVisible());
}

TEST_F(WindowMailTest, SendsThePdfOfThePanelsRunAndSaysSo)
{
    EST03_REQUIRE_SMTP(server_);
    setLanguage(1);
    chooseBreak(stock::Break::Linha);
    answerDialog(QStringLiteral("a@example.com, b@example.org"));
    click(window->B_Envia);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The expected subject is computed from the caption of the chosen break, so the test holds
    // whatever words mailSubject uses.
    EXPECT_EQ(shownSubject, stock::output::mailSubject(window->cmbQuebra->currentText()));
    ASSERT_EQ(server_.messageCount(), 1) << messages().join(u'\n').toStdString();
    const QJsonObject got = server_.message(1);
    // The one typed line must arrive as two separate envelope recipients, split at the comma and
    // trimmed.
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({"a@example.com", "b@example.org"}));
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), shownSubject);
    const QJsonObject pdf = got[QStringLiteral("attachments")].toArray()[0].toObject();
    EXPECT_EQ(pdf[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
    const QString body = got[QStringLiteral("body")].toString();
    // The body's first line must also stand in the PDF, which ties the mail's text to the attached
    // run. Both sides have their white space collapsed, since text taken from a PDF can be spaced
    // and broken differently.
    EXPECT_TRUE(mail_test::pdfText(pdf[QStringLiteral("path")].toString())
                    .simplified()
                    .contains(body.section(u'\n', 0, 0).simplified()))
        << body.toStdString();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back().type, ui::MessageType::Information);
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8("Relatório enviado para a@example.com, b@example.org."));
    EXPECT_FALSE(window->progress()->isVisible());
}

TEST_F(WindowMailTest, RefusalsAreSaidInTheHostsLanguageAndNothingIsSent)
{
    EST03_REQUIRE_SMTP(server_);
    chooseBreak(stock::Break::Linha);
    struct Case {
        int language;
        QString typed;
        QByteArray conf; // empty: the server's
        ui::MessageType type;
        QString says;
    };
    // The order matters: a configuration once written stays for the cases after it, so the case
    // relying on the server's own must come first. Its line break would start a further header,
    // here Bcc, if the address were accepted.
    const Case cases[] = {
        {1, QStringLiteral("a@example.com\nBcc: evil@example.net"), {}, ui::MessageType::Warning,
         QString::fromUtf8("Endereço de e-mail inválido: not an e-mail address")},
        {3, QStringLiteral("a@example.com"), "smtp_url = smtp://127.0.0.1:1\nsender = estoque@example.com\n",
         ui::MessageType::Error, QStringLiteral("The report was not sent: could not connect to 127.0.0.1:1")},
        {2, QStringLiteral("a@example.com"), "smtp_url = smtp://127.0.0.1:1\n", ui::MessageType::Error,
         QStringLiteral("El informe no fue enviado: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        // The window is not built again, so these cases also need the sending to read mail.conf
        // afresh.
        if (!c.conf.isEmpty())
            configure(c.conf);
        setLanguage(c.language);
        // Cleared for each case, so that exactly one message below means this click gave one
        // answer and no more.
        prompts.messages.clear();
        answerDialog(c.typed);
        click(window->B_Envia);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages.back().type, c.type);
        EXPECT_TRUE(prompts.lastText().startsWith(c.says)) << prompts.lastText().toStdString();
    }
    // The server was reachable in the first case, so a count of 0 shows that the bad address was
    // stopped before sending.
    EXPECT_EQ(server_.messageCount(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

} // namespace
