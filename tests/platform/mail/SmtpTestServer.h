// A real SMTP server for a test: tests/platform/mail/smtp_test_server.py run
// by a Python that has aiosmtpd, on 127.0.0.1, for the life of this object
// (and never past its own time limit). Messages it takes are read back as
// decoded JSON summaries and raw bytes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace mail_test {

class SmtpTestServer {
public:
    struct Options {
        QString user;     // empty: no log-in offered
        QString password; // handed to the server through its environment
        QStringList refuse;
    };
    SmtpTestServer() : SmtpTestServer(Options{}) {}
    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();

    // Why the server cannot run here (no aiosmtpd); empty when it can.
    const QString& unavailable() const { return unavailable_; }
    // Whether it could run and did not start: always a failure.
    bool failedToStart() const { return port_ <= 0 && unavailable_.isEmpty(); }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(port_); }
    int port() const { return port_; }

    int messageCount() const;
    // The n-th message taken, from 1.
    QJsonObject message(int n) const;
    QByteArray rawMessage(int n) const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    QString unavailable_;
};

// A Python with aiosmtpd; empty when there is none.
QString pythonWithAiosmtpd();

// Text a PDF holds, by pdftotext.
QString pdfText(const QString& path);

} // namespace mail_test

// Skips the test when the server cannot run here, except under CI, where
// a missing server is a failure; a server that can run and does not start
// fails the test everywhere.
#define EST03_REQUIRE_SMTP(server)                                                                             \
    do {                                                                                                       \
        if ((server).failedToStart())                                                                          \
            FAIL() << "the SMTP test server did not start";                                                    \
        if (!(server).unavailable().isEmpty()) {                                                               \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                           \
                FAIL() << "the SMTP test server must run under CI: " << (server).unavailable().toStdString();  \
            GTEST_SKIP() << (server).unavailable().toStdString();                                              \
        }                                                                                                      \
    } while (false)
