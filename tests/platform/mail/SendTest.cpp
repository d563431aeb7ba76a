// Sending through a real SMTP server on this machine: what arrives (the
// envelope, the decoded subject, the body, a PDF that reads back), that the
// password reaches neither the message nor the program's output, and the
// refusals, each before anything is taken.
#include "platform/mail/MailError.h"
#include "platform/mail/Sender.h"
#include "tests/platform/mail/SmtpTestServer.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using mail_test::SmtpTestServer;

namespace {

const QString kUser = QStringLiteral("estoque");
const QString kPassword = QStringLiteral("Pw-9x!s3cr3t");

// A one-page PDF that shows text, in Helvetica, which every reader has.
QByteArray onePagePdf(const QByteArray& text)
{
    // The text goes into a PDF string in parentheses without escaping, so it must hold no
    // unbalanced parenthesis and no backslash.
    const QByteArray stream = "BT /F1 12 Tf 20 50 Td (" + text + ") Tj ET";
    // The position in this list sets the object number, and references such as "4 0 R" rely on it:
    // the first entry is object 1. Reordering the entries breaks the links between them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    // Six entries: the free entry for object 0, which the format requires, and the five objects.
    QByteArray xref = "xref\n0 6\n0000000000 65535 f \n";
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its first byte. An
        // entry must be exactly 20 bytes: ten digits padded with zeros and the ten characters
        // after them, trailing space included.
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The table follows the objects directly, so their total length is where it starts.
    const qsizetype start = pdf.size();
    return pdf + xref + "trailer << /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
}

// A port on which nothing listens.
int closedPort()
{
    // The address is bound with port 0, so the system picks a free port, and getsockname tells
    // which. The socket never listens and is closed before returning, so a connection to that port
    // is refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), n);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

// Each test gets a home folder of its own holding a small PDF to attach. HOME is changed for the
// whole process, so the old value is kept and put back in TearDown.
class MailSendTest : public testing::Test {
protected:
    void SetUp() override
    {
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8()); // no one's own ~/.netrc
        pdf_ = home_.filePath(QStringLiteral("report.pdf"));
        QFile f(pdf_);
        f.open(QIODevice::WriteOnly);
        f.write(onePagePdf("Estoque fisico 4711"));
    }
    void TearDown() override { qputenv("HOME", oldHome_); }

    mail::Settings settingsFor(const SmtpTestServer& server) const
    {
        // User and password are left empty and STARTTLS off; a test that needs a login fills them
        // in on its copy.
        return {server.url(), QStringLiteral("estoque@example.com"), {}, {}, false};
    }
    mail::Message message(const QStringList& to) const
    {
        return {to, QStringLiteral("EST03"), QStringLiteral("Quebra: Produto"),
                {{pdf_, QStringLiteral("EST03.pdf"), "application/pdf"}}};
    }
    // The failure's text; empty when the message was sent.
    static QString failure(const mail::Settings& s, const mail::Message& m)
    {
        // Only mail::Error is turned into text; an exception of another kind goes on and fails the
        // test. Since a sent message gives an empty text, the callers' checks for a phrase also
        // fail when a refusal did not happen.
        try {
            mail::send(s, m);
        } catch (const mail::Error& e) {
            return e.text();
        }
        return {};
    }

    QTemporaryDir home_;
    QByteArray oldHome_;
    QString pdf_;
};

TEST_F(MailSendTest, DeliversRecipientsSubjectBodyAndPdf)
{
    SmtpTestServer server({kUser, kPassword, {}});
    EST03_REQUIRE_SMTP(server);
    mail::Settings s = settingsFor(server);
    s.user = kUser;
    s.password = kPassword;
    mail::Message m = message({QStringLiteral("a@example.com"), QStringLiteral("b@example.org")});
    // The line break tries to start a Bcc header. The text must arrive inside the subject, with
    // two spaces where the CR and LF stood, and add no recipient.
    m.subject = QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado - Câmara/Endereço\r\nBcc: evil@example.net");
    // A line with a single dot ends the message in SMTP unless the sender doubles it. The "fim"
    // after it shows that the body was not cut there.
    m.body = QString::fromUtf8("Empresa: 1 - Frigorífico\nQuebra: Câmara/Endereço\n.\nfim");
    m.attachments.front().fileName = QString::fromUtf8("EST03 Câmara.pdf");

    // Both streams are captured just around the send, so anything printed while the password is in
    // use is searched for it below.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    mail::send(s, m);
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({"a@example.com", "b@example.org"}));
    EXPECT_EQ(got[QStringLiteral("mail_from")].toString(), QStringLiteral("estoque@example.com"));
    EXPECT_EQ(got[QStringLiteral("login")].toString(), kUser);
    EXPECT_EQ(got[QStringLiteral("subject")].toString(),
              QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado - Câmara/Endereço  Bcc: evil@example.net"));
    // Trimmed because line breaks at the end of the body may be added on the way.
    EXPECT_EQ(got[QStringLiteral("body")].toString().trimmed(),
              QString::fromUtf8("Empresa: 1 - Frigorífico\nQuebra: Câmara/Endereço\n.\nfim"));
    const QJsonArray parts = got[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject pdf = parts[0].toObject();
    EXPECT_EQ(pdf[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
    // The space and the â each become an underscore, so the name that arrives is plain ASCII.
    EXPECT_EQ(pdf[QStringLiteral("filename")].toString(), QStringLiteral("EST03_C_mara.pdf"));
    EXPECT_TRUE(mail_test::pdfText(pdf[QStringLiteral("path")].toString()).contains(QStringLiteral("Estoque fisico 4711")));

    const QByteArray raw = server.rawMessage(1);
    EXPECT_FALSE(raw.contains("\nBcc:"));
    // The password is looked for as typed and in base64, the form in which SMTP's AUTH LOGIN
    // carries it.
    for (const QByteArray& secret : {kPassword.toUtf8(), kPassword.toUtf8().toBase64()}) {
        EXPECT_FALSE(raw.contains(secret));
        EXPECT_EQ(printed.find(secret.toStdString()), std::string::npos);
    }
}

TEST_F(MailSendTest, PasswordComesFromNetrcForTheServer)
{
    SmtpTestServer server({kUser, kPassword, {}});
    EST03_REQUIRE_SMTP(server);
    QFile netrc(home_.filePath(QStringLiteral(".netrc")));
    ASSERT_TRUE(netrc.open(QIODevice::WriteOnly));
    netrc.write(QStringLiteral("machine 127.0.0.1 login %1 password %2\n").arg(kUser, kPassword).toUtf8());
    netrc.close();
    netrc.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // The settings hold no user or password, so the login seen by the server can only come from
    // the .netrc file.
    mail::send(settingsFor(server), message({QStringLiteral("a@example.com")}));
    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.message(1)[QStringLiteral("login")].toString(), kUser);
}

TEST_F(MailSendTest, ServerRefusalsAreSaidPlainlyAndNothingIsSent)
{
    // The third value lists the recipients this server refuses.
    SmtpTestServer server({kUser, kPassword, {QStringLiteral("gone@example.org")}});
    EST03_REQUIRE_SMTP(server);
    mail::Settings s = settingsFor(server);
    s.user = kUser;
    s.password = kPassword;
    // The first recipient is accepted and the second refused. The send must fail as a whole, and
    // the message count at the end shows that the accepted one got nothing either.
    const QStringList to{QStringLiteral("a@example.com"), QStringLiteral("gone@example.org")};
    EXPECT_TRUE(failure(s, message(to)).startsWith(QStringLiteral("the server refused recipient gone@example.org: 550")))
        << failure(s, message(to)).toStdString();

    s.password = QStringLiteral("wrong-one");
    const QString denied = failure(s, message({QStringLiteral("a@example.com")}));
    EXPECT_TRUE(denied.contains(QStringLiteral("refused the user name or password"))) << denied.toStdString();
    // The refusal is shown to a user, so it must not repeat the password that was tried.
    EXPECT_FALSE(denied.contains(QStringLiteral("wrong-one")));

    // The right password is put back, so the missing STARTTLS is the one thing left that can fail.
    s.password = kPassword;
    s.startTls = true; // the test server offers none
    EXPECT_TRUE(failure(s, message({QStringLiteral("a@example.com")})).contains(QStringLiteral("STARTTLS")));
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(MailSendTest, RefusesBeforeConnecting)
{
    SmtpTestServer server;
    EST03_REQUIRE_SMTP(server);
    const mail::Settings s = settingsFor(server);
    // The address closes its own angle bracket and adds a second RCPT TO command, which would
    // reach another recipient if it went out unchecked.
    const QStringList injected{QStringLiteral("a@example.com>\r\nRCPT TO:<evil@example.net")};
    EXPECT_THROW(mail::send(s, message(injected)), mail::AddressError);
    EXPECT_THROW(mail::send(s, message({})), mail::AddressError);

    mail::Message unreadable = message({QStringLiteral("a@example.com")});
    // The path is inside the test's own folder, where no such file was made.
    unreadable.attachments.front().path = home_.filePath(QStringLiteral("none.pdf"));
    EXPECT_TRUE(failure(s, unreadable).contains(QStringLiteral("cannot be read")));

    // A password goes to another machine only encrypted.
    const mail::Settings plain{QStringLiteral("smtp://mail.example.invalid"), QStringLiteral("estoque@example.com"),
                               kUser, kPassword, false};
    // Names under .invalid never resolve, so a complaint about encryption and not about the
    // connection shows that the check comes first. The loopback tests send a password without
    // encryption and are let through.
    const QString unencrypted = failure(plain, message({QStringLiteral("a@example.com")}));
    EXPECT_TRUE(unencrypted.contains(QStringLiteral("unencrypted"))) << unencrypted.toStdString();
    EXPECT_FALSE(unencrypted.contains(kPassword));
    // One count for all the refusals above: none of them left a message on the server.
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(MailSendTest, UnreachableServerSaysCouldNotConnect)
{
    // The port was free a moment ago and has no listener, so the connection fails at once and the
    // message must name the host and port tried.
    const int port = closedPort();
    const mail::Settings s{QStringLiteral("smtp://127.0.0.1:%1").arg(port), QStringLiteral("estoque@example.com"), {}, {},
                           false};
    EXPECT_TRUE(failure(s, message({QStringLiteral("a@example.com")}))
                    .startsWith(QStringLiteral("could not connect to 127.0.0.1:%1").arg(port)));
}

} // namespace
