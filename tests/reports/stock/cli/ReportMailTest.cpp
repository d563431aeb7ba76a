// est03-report --mail-to as a scheduled job uses it, against a real SMTP
// server on this machine: the file attached with the filter summary in the
// body, a private temporary file gone afterwards, and every failure an exit
// status 5 (2 for a bad address) that says why, with no password printed.
#include "tests/platform/mail/SmtpTestServer.h"
#include "tests/reports/stock/cli/support/CliProcess.h"

#include "reports/stock/core/Filters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace clitest;
using mail_test::SmtpTestServer;

namespace {

// Used both as the server's password and in the settings, and then searched for in what the
// program prints and in the raw message.
const QString kMailPassword = QStringLiteral("Mail-s3cr3t-77");

// The database is shared by the suite, while home_ and tmp_ are ordinary members: GoogleTest makes
// a new fixture object for each test, so no settings file or leftover passes from one test to the
// next.
class ReportMail : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        path = new QString(dir->filePath(QStringLiteral("fixture.db")));
        createFixtureFile(*path);
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete dir;
    }

    // The user's mail settings, in a configuration folder of the test's own.
    void configure(const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        // Opening a file for writing does not create its folders, so they are made first.
        QDir(home_.path()).mkpath(QStringLiteral("cfg/est03"));
        QFile f(home_.filePath(QStringLiteral("cfg/est03/mail.conf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // Set explicitly after writing, so that the permissions do not depend on the umask. One
        // failure case relies on this to make the file readable by the group.
        f.setPermissions(permissions);
    }
    // Takes a running server because the address comes from it. The user and password must match
    // the ones its constructor was given.
    void configureFor(const SmtpTestServer& server)
    {
        configure("smtp_url = " + server.url().toUtf8() + "\nsender = estoque@example.com\nuser = est\npassword = "
                  + kMailPassword.toUtf8() + "\n");
    }
    Result run(const QStringList& more)
    {
        // Two variables tie the program to the test's folders: XDG_CONFIG_HOME leads it to the
        // file configure() writes, and TMPDIR to the folder temporaryFolderEmpty() inspects.
        QProcessEnvironment env = jobEnvironment(home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("cfg")));
        env.insert(QStringLiteral("TMPDIR"), tmp_.path());
        const Result r = runReportProgram(QStringList{QStringLiteral("--db"), *path, QStringLiteral("--break"),
                                                      QStringLiteral("line"), QStringLiteral("--quiet")}
                                              + more,
                                          env);
        // Checked here so that it holds for each run of each test. It is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(r.out.contains(kMailPassword.toUtf8()) || r.err.contains(kMailPassword.toUtf8()));
        return r;
    }
    bool temporaryFolderEmpty() const
    {
        return QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }

    // Two folders, because home_ holds the settings and the kept output while tmp_ must be empty
    // after a run.
    QTemporaryDir home_, tmp_;
    static QTemporaryDir* dir;
    static QString* path;
};

QTemporaryDir* ReportMail::dir = nullptr;
QString* ReportMail::path = nullptr;

TEST_F(ReportMail, SendsThePdfWithTheFilterSummaryAndLeavesNoFile)
{
    SmtpTestServer server({QStringLiteral("est"), kMailPassword, {}});
    EST03_REQUIRE_SMTP(server);
    configureFor(server);
    // The blank after the comma is deliberate input: the server must see two recipients without
    // it.
    const Result r = run({"--mail-to", "a@example.com, b@example.org"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString(); // the PDF went by mail, not to standard output

    ASSERT_EQ(server.messageCount(), 1);
    // Messages are numbered from 1, and the count has been asserted before the first is read.
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({"a@example.com", "b@example.org"}));
    EXPECT_EQ(got[QStringLiteral("login")].toString(), QStringLiteral("est"));
    EXPECT_EQ(got[QStringLiteral("subject")].toString(),
              QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado - ") + stock::breakCaption(stock::Break::Linha));
    const QString body = got[QStringLiteral("body")].toString();
    EXPECT_TRUE(body.contains(QString::fromUtf8("Linha"))) << body.toStdString();
    const QJsonArray parts = got[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject pdf = parts[0].toObject();
    // Without -o there is no file name to take over, so the attachment carries this default one.
    EXPECT_EQ(pdf[QStringLiteral("filename")].toString(), QStringLiteral("EST03.pdf"));
    EXPECT_EQ(pdf[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
    // The body's first summary line is what the PDF's page header prints.
    const QString text = mail_test::pdfText(pdf[QStringLiteral("path")].toString()).simplified();
    EXPECT_TRUE(text.contains(body.section(QLatin1Char('\n'), 0, 0).simplified())) << body.toStdString();
    EXPECT_FALSE(server.rawMessage(1).contains(kMailPassword.toUtf8()));
    EXPECT_TRUE(temporaryFolderEmpty());
}

// With -o the written file is kept and also attached, under the last part of its path. The subject
// has accents and a dash, so it also has to survive the encoding of a mail header.
TEST_F(ReportMail, SendsTheSheetItWroteUnderTheSubjectGiven)
{
    SmtpTestServer server({QStringLiteral("est"), kMailPassword, {}});
    EST03_REQUIRE_SMTP(server);
    configureFor(server);
    const QString out = home_.filePath(QStringLiteral("estoque.xlsx"));
    const QString subject = QString::fromUtf8("Estoque diário — câmaras");
    const Result r = run({"--mail-to", "a@example.com", "--subject", subject, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), subject);
    const QJsonObject sheet = got[QStringLiteral("attachments")].toArray()[0].toObject();
    EXPECT_EQ(sheet[QStringLiteral("filename")].toString(), QStringLiteral("estoque.xlsx"));
    EXPECT_EQ(sheet[QStringLiteral("type")].toString(),
              QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    // The two files are compared byte for byte, which shows that the attachment is the file
    // written and not a second rendering.
    QFile kept(out), sent(sheet[QStringLiteral("path")].toString());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly) && sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), sent.readAll());
}

// One server serves all the cases, and its message count is read once at the end, so a mail sent
// by any of them fails the test.
TEST_F(ReportMail, EveryFailureSaysWhyAndSendsNothing)
{
    SmtpTestServer server({QStringLiteral("est"), kMailPassword, {QStringLiteral("gone@example.org")}});
    EST03_REQUIRE_SMTP(server);
    // Ends without a password line, so that the wrong-password case can add its own.
    const QByteArray good = "smtp_url = " + server.url().toUtf8() + "\nsender = estoque@example.com\nuser = est\n";
    const QByteArray withPassword = good + "password = " + kMailPassword.toUtf8() + "\n";
    struct Case {
        const char* name;
        QByteArray conf; // empty: no settings file
        QFile::Permissions permissions;
        QStringList arguments;
        int status;
        const char* says;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    // The group-readable case is mode 0640 in place of 0600. In the refused-recipient case one
    // address is acceptable, yet the final count of 0 means that it gets no mail either. The first
    // case has a line break inside an address, which would begin a new header line if it were
    // passed on.
    const Case cases[] = {
        {"InjectedAddress", withPassword, owner, {"--mail-to", "a@example.com\r\nBcc: evil@example.net"}, 2,
         "--mail-to: not an e-mail address"},
        {"SubjectAlone", withPassword, owner, {"--subject", "x", "-o", home_.filePath("x.csv")}, 2,
         "--subject needs --mail-to"},
        {"NoSettings", {}, owner, {"--mail-to", "a@example.com"}, 5, "not sent: no mail server is configured"},
        {"GroupReadablePassword", withPassword, owner | QFile::ReadGroup, {"--mail-to", "a@example.com"}, 5,
         "chmod 600"},
        {"RefusedRecipient", withPassword, owner, {"--mail-to", "a@example.com,gone@example.org"}, 5,
         "the server refused recipient gone@example.org"},
        {"WrongPassword", good + "password = not-it\n", owner, {"--mail-to", "a@example.com"}, 5,
         "refused the user name or password"},
        {"Unreachable", "smtp_url = smtp://127.0.0.1:1\nsender = estoque@example.com\n", owner,
         {"--mail-to", "a@example.com"}, 5, "not sent: could not connect to 127.0.0.1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so that the one without settings does not find the file of the
        // case before it.
        QFile::remove(home_.filePath(QStringLiteral("cfg/est03/mail.conf")));
        if (!c.conf.isEmpty())
            configure(c.conf, c.permissions);
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(temporaryFolderEmpty());
    }
    EXPECT_EQ(server.messageCount(), 0);
}

} // namespace
