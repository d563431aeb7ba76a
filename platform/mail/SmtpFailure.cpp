/*
 * Follows an SMTP exchange while curl runs it and afterwards words its failure as one sentence.
 * onDebug records the stage, the recipient and the first refusal in a transcript; smtpFailure then
 * reads that transcript together with curl's result code. The callback must be in place before the
 * transfer starts, or the stage stays at Connect and no refusal is known.
 */
#include "platform/mail/SmtpFailure.h"

#include "platform/mail/Addresses.h"

namespace mail {

int SmtpTranscript::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* transcript)
{
    auto& t = *static_cast<SmtpTranscript*>(transcript);
    // curl's data has no terminating null, so the size bounds the copy; trimming drops the line
    // ending.
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        // Ten characters are just enough for "MAIL FROM:", the longest prefix tested. Only this
        // copy is upper-cased, so the recipient below keeps its spelling.
        const QByteArray command = line.left(10).toUpper();
        if (command.startsWith("AUTH"))
            t.stage = Stage::Auth;
        else if (command.startsWith("MAIL FROM:"))
            t.stage = Stage::MailFrom;
        else if (command.startsWith("RCPT TO:")) {
            t.stage = Stage::Rcpt;
            t.recipient = line.mid(8).trimmed();
            if (t.recipient.startsWith('<') && t.recipient.endsWith('>'))
                t.recipient = t.recipient.mid(1, t.recipient.size() - 2);
        } else if (command.startsWith("DATA"))
            t.stage = Stage::Data;
    } else if (type == CURLINFO_HEADER_IN && t.refusal.isEmpty() && (line.startsWith('4') || line.startsWith('5'))) {
        t.refusal = line.left(300);
        // The reply answers the last command sent, so the current stage is the refused one.
        // Commands not matched above leave the stage unchanged.
        t.refusedAt = t.stage;
    }
    return 0;
}

namespace {

QString said(const SmtpTranscript& t) { return visibleText(QString::fromUtf8(t.refusal)); }

} // namespace

// Result codes that name their own cause are decided first; the others fall through to the refusal
// and its stage, and last to curl's own text.
QString smtpFailure(CURLcode code, const SmtpTranscript& t, const QString& server, const QString& sender,
                    const QString& detail)
{
    const QString why = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("could not find the mail server %1: %2").arg(server, why);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("could not connect to %1: %2").arg(server, why);
    case CURLE_OPERATION_TIMEDOUT:
        // Still at Connect means no log-in or envelope command went out before the time ran out.
        if (t.stage == SmtpTranscript::Stage::Connect)
            return QStringLiteral("could not connect to %1: no answer in time").arg(server);
        return QStringLiteral("the mail server %1 stopped answering").arg(server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("the mail server %1 refused the user name or password%2")
            .arg(server, t.refusal.isEmpty() ? QString() : QStringLiteral(": ") + said(t));
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("the mail server %1 offers no encrypted connection (STARTTLS)").arg(server);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("the secure connection to %1 failed: %2").arg(server, why);
    case CURLE_READ_ERROR:
        return QStringLiteral("an attachment could not be read while sending");
    default:
        break;
    }
    if (!t.refusal.isEmpty()) {
        switch (t.refusedAt) {
        case SmtpTranscript::Stage::Rcpt:
            return QStringLiteral("the server refused recipient %1: %2")
                .arg(visibleText(QString::fromUtf8(t.recipient)), said(t));
        case SmtpTranscript::Stage::MailFrom:
            return QStringLiteral("the server refused sender %1: %2").arg(sender, said(t));
        case SmtpTranscript::Stage::Data:
            return QStringLiteral("the server refused the message: %1").arg(said(t));
        case SmtpTranscript::Stage::Auth:
            return QStringLiteral("the mail server %1 refused the log-in: %2").arg(server, said(t));
        case SmtpTranscript::Stage::Connect:
            return QStringLiteral("the mail server %1 refused the connection: %2").arg(server, said(t));
        }
    }
    return QStringLiteral("sending through %1 failed: %2").arg(server, why);
}

} // namespace mail
