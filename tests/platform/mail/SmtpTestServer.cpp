#include "tests/platform/mail/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

namespace mail_test {

QString pythonWithAiosmtpd()
{
    // The distribution's Python first: a user's own one on PATH often lacks
    // the distribution's modules.
    for (const QString& python : {qEnvironmentVariable("EST03_TEST_PYTHON"), QStringLiteral("/usr/bin/python3"),
                                  QStringLiteral("python3")}) {
        if (python.isEmpty())
            continue;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

SmtpTestServer::SmtpTestServer(const Options& options)
{
    const QString python = pythonWithAiosmtpd();
    if (python.isEmpty()) {
        unavailable_ = QStringLiteral("no Python with aiosmtpd (Debian: python3-aiosmtpd)");
        return;
    }
    QStringList arguments{QStringLiteral(EST03_SMTP_TEST_SERVER), QStringLiteral("--folder"), folder_.path(),
                          QStringLiteral("--lifetime"), QStringLiteral("300")};
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user;
    for (const QString& r : options.refuse)
        arguments << QStringLiteral("--refuse") << r;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("EST03_TEST_SMTP_PASSWORD"), options.password);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(python, arguments);
    while (process_.waitForReadyRead(20000) && !process_.canReadLine()) {
    }
    port_ = process_.readLine().trimmed().toInt();
}

SmtpTestServer::~SmtpTestServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

int SmtpTestServer::messageCount() const
{
    return int(QDir(folder_.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

QJsonObject SmtpTestServer::message(int n) const
{
    QFile f(folder_.filePath(QStringLiteral("%1.json").arg(n)));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

QByteArray SmtpTestServer::rawMessage(int n) const
{
    QFile f(folder_.filePath(QStringLiteral("%1.eml").arg(n)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace mail_test
