// What went wrong in an SMTP exchange, in words: curl's result read with the
// stage of the exchange it ended in and the server's first refusal.
#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>

namespace mail {

// The exchange as far as a failure needs it. Only envelope commands are
// kept: the lines of an AUTH carry the password.
struct SmtpTranscript {
    enum class Stage { Connect, Auth, MailFrom, Rcpt, Data };
    Stage stage = Stage::Connect; // of the last command sent
    QByteArray recipient;         // of the last RCPT TO
    // The server's first refusal (a 4xx or 5xx reply) and the stage it
    // answered; what follows it (QUIT) says nothing of the failure.
    QByteArray refusal;
    Stage refusedAt = Stage::Connect;

    // For CURLOPT_DEBUGFUNCTION with this as CURLOPT_DEBUGDATA.
    static int onDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* transcript);
};

// server: "host:port"; detail: curl's error buffer.
QString smtpFailure(CURLcode code, const SmtpTranscript& transcript, const QString& server, const QString& sender,
                    const QString& detail);

} // namespace mail
