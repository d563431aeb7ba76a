#include "platform/mail/Settings.h"

#include "platform/io/UserFiles.h"
#include "platform/mail/Addresses.h"
#include "platform/mail/MailError.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace mail {

namespace {

bool isYes(const QString& value, const QString& path, int line)
{
    const QString v = value.toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    throw SettingsError(QStringLiteral("%1, line %2: starttls is yes or no").arg(path, QString::number(line)));
}

// A password is a secret only while the file is its owner's alone; checked
// on the open file, so a file swapped in between is never the one read.
void checkPrivate(const QFile& file, const QString& path)
{
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0)
        throw SettingsError(QStringLiteral("%1 cannot be checked").arg(path));
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw SettingsError(QStringLiteral("%1 holds a password but others can read or change it (mode %2); "
                                           "make it the user's alone (chmod 600) or keep the password in ~/.netrc")
                                .arg(path, QStringLiteral("%1").arg(st.st_mode & 0777, 4, 8, QLatin1Char('0'))));
}

void checkUrl(const QString& text, const QString& path)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps")))
        throw SettingsError(QStringLiteral("%1: smtp_url must be smtp://host[:port] or smtps://host[:port]").arg(path));
    // A password in the URL would end up in every message that names the server.
    if (!url.userInfo().isEmpty())
        throw SettingsError(QStringLiteral("%1: smtp_url holds a user; give it as user (and the password in ~/.netrc)").arg(path));
}

} // namespace

QString settingsPath()
{
    return io::userSettingsFile(QStringLiteral("mail.conf"));
}

Settings loadSettings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("no mail server is configured: %1 cannot be read (%2)").arg(path, file.errorString()));
    Settings s;
    bool hasPassword = false;
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('[')))
            continue;
        // A line break inside a value would reach the server as a command.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); }))
            throw SettingsError(QStringLiteral("%1, line %2: holds a control character").arg(path, QString::number(number)));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The line is never repeated back: it may be the password's.
        if (eq <= 0)
            throw SettingsError(QStringLiteral("%1, line %2: not \"name = value\"").arg(path, QString::number(number)));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("smtp_url"))
            s.smtpUrl = value;
        else if (key == QLatin1String("sender"))
            s.sender = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password")) {
            s.password = value;
            hasPassword = true;
        } else if (key == QLatin1String("starttls"))
            s.startTls = isYes(value, path, number);
        else
            throw SettingsError(QStringLiteral("%1, line %2: unknown setting \"%3\"").arg(path, QString::number(number), visibleText(key)));
    }
    if (hasPassword)
        checkPrivate(file, path);
    if (s.smtpUrl.isEmpty() || s.sender.isEmpty())
        throw SettingsError(QStringLiteral("%1 needs smtp_url and sender").arg(path));
    checkUrl(s.smtpUrl, path);
    if (!isPlainAddress(s.sender))
        throw SettingsError(QStringLiteral("%1: sender is not an e-mail address").arg(path));
    return s;
}

Settings loadSettings() { return loadSettings(settingsPath()); }

bool isConfigured() { return QFileInfo(settingsPath()).isFile(); }

} // namespace mail
