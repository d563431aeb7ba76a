// The mail settings file: what it takes, what it refuses and that a refusal
// never repeats a password; the recipients a user types.
#include "platform/mail/Addresses.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString writeConf(const QTemporaryDir& dir, const QByteArray& text, mode_t mode = 0600)
{
    const QString path = dir.filePath(QStringLiteral("mail.conf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

TEST(MailSettingsTest, ReadsEveryKeyWithCommentsAndSpaces)
{
    QTemporaryDir dir;
    const mail::Settings s = mail::loadSettings(writeConf(dir, "# the plant's server\n[mail]\n"
                                                               " smtp_url = smtp://mail.example.com:587 \n"
                                                               "sender=estoque@example.com\nuser = est\n"
                                                               "password = p=w rd;#x\nstarttls = yes\n"));
    EXPECT_EQ(s.smtpUrl, QStringLiteral("smtp://mail.example.com:587"));
    EXPECT_EQ(s.sender, QStringLiteral("estoque@example.com"));
    EXPECT_EQ(s.user, QStringLiteral("est"));
    EXPECT_EQ(s.password, QStringLiteral("p=w rd;#x"));
    EXPECT_TRUE(s.startTls);
}

TEST(MailSettingsTest, PathFollowsXdgConfigHome)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/srv/cfg");
    EXPECT_EQ(mail::settingsPath(), QStringLiteral("/srv/cfg/est03/mail.conf"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(mail::settingsPath().endsWith(QStringLiteral("/.config/est03/mail.conf")));
    if (!old.isNull())
        qputenv("XDG_CONFIG_HOME", old);
}

struct Refusal {
    const char* name;
    QByteArray text;
    mode_t mode;
    const char* says;
};

class MailSettingsRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(MailSettingsRefusalTest, SaysWhatIsWrongAndNeverShowsThePassword)
{
    QTemporaryDir dir;
    const QString path = writeConf(dir, GetParam().text, GetParam().mode);
    try {
        mail::loadSettings(path);
        FAIL() << "taken";
    } catch (const mail::SettingsError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().says))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("s3cret"))) << e.what();
    }
}

const QByteArray kGood = "smtp_url = smtps://mail.example.com\nsender = a@example.com\n";

INSTANTIATE_TEST_SUITE_P(
    Files, MailSettingsRefusalTest,
    testing::Values(Refusal{"GroupReadablePassword", kGood + "password = s3cret\n", 0640, "chmod 600"},
                    Refusal{"WorldReadablePassword", kGood + "password = s3cret\n", 0604, "mode 0604"},
                    Refusal{"LineWithoutEquals", kGood + "password s3cret\n", 0600, "line 3: not"},
                    Refusal{"UnknownKey", kGood + "pasword = s3cret\n", 0600, "unknown setting \"pasword\""},
                    Refusal{"NoSender", "smtp_url = smtps://mail.example.com\n", 0600, "needs smtp_url and sender"},
                    Refusal{"OtherScheme", "smtp_url = http://mail.example.com\nsender = a@example.com\n", 0600,
                            "smtp_url must be"},
                    Refusal{"UserInUrl", "smtp_url = smtps://u:s3cret@mail.example.com\nsender = a@example.com\n",
                            0600, "holds a user"},
                    Refusal{"InjectedLine", kGood + "user = a\rRCPT TO:x@y\n", 0600, "line 3: holds a control"},
                    Refusal{"SenderNotAnAddress", "smtp_url = smtps://m.example.com\nsender = Ana <a@b>\n", 0600,
                            "sender is not an e-mail address"},
                    Refusal{"BadStartTls", kGood + "starttls = maybe\n", 0600, "starttls is yes or no"}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST(MailSettingsTest, MissingFileMeansNoServer)
{
    QTemporaryDir dir;
    EXPECT_THROW(mail::loadSettings(dir.filePath(QStringLiteral("none.conf"))), mail::SettingsError);
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_FALSE(mail::isConfigured());
    QDir(dir.path()).mkpath(QStringLiteral("est03"));
    QFile f(dir.filePath(QStringLiteral("est03/mail.conf")));
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_TRUE(mail::isConfigured());
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(MailRecipientsTest, SplitsTrimsAndDropsRepeats)
{
    EXPECT_EQ(mail::parseRecipients(QStringLiteral(" a@x.com, b.c+d@y.org,,A@X.com, ")),
              (QStringList{QStringLiteral("a@x.com"), QStringLiteral("b.c+d@y.org")}));
}

TEST(MailRecipientsTest, RefusesAnythingButPlainAddresses)
{
    for (const char* typed : {"", " , ", "a@x\r\nBcc: z@y", "a@x\nRCPT TO:<z@y>", "a b@x", "a@@x", "ax", "@x", "a@",
                              "a@x;b@y", "<a@x>", "\"a\"@x", "a@x..y", "Ana <a@x>", "a@x\tb"}) {
        try {
            mail::parseRecipients(QString::fromUtf8(typed));
            ADD_FAILURE() << "taken: " << typed;
        } catch (const mail::AddressError& e) {
            // The refusal shows the text without its line breaks.
            EXPECT_FALSE(e.text().contains(QLatin1Char('\n')) || e.text().contains(QLatin1Char('\r'))) << e.what();
        }
    }
}

} // namespace
