#include "platform/mail/Sender.h"

#include "platform/mail/Addresses.h"
#include "platform/mail/Headers.h"
#include "platform/mail/MailError.h"
#include "platform/mail/SmtpFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <new>

namespace mail {

namespace {

void startCurl()
{
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK)
        throw SendError(QStringLiteral("the mail library could not start: %1").arg(QString::fromUtf8(curl_easy_strerror(started))));
}

// The handles curl gives, each freed on every path.
struct Easy {
    CURL* handle = curl_easy_init();
    ~Easy() { curl_easy_cleanup(handle); }
};
struct Mime {
    curl_mime* mime;
    explicit Mime(CURL* easy) : mime(curl_mime_init(easy)) {}
    ~Mime() { curl_mime_free(mime); }
};
struct Lines {
    curl_slist* list = nullptr;
    ~Lines() { curl_slist_free_all(list); }
    void add(const QByteArray& line)
    {
        curl_slist* grown = curl_slist_append(list, line.constData());
        if (!grown)
            throw std::bad_alloc();
        list = grown;
    }
};

// Every curl call of the set-up succeeds unless memory ran out or curl
// lacks a feature, neither a thing the user can mend.
void check(CURLcode code)
{
    if (code != CURLE_OK)
        throw SendError(QStringLiteral("the mail library refused a setting: %1").arg(QString::fromUtf8(curl_easy_strerror(code))));
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        if (p.toUInt(&ok) > 255 || !ok)
            return false;
    }
    return true;
}

QString serverOf(const QUrl& url)
{
    const int port = url.port(url.scheme().toLower() == QLatin1String("smtps") ? 465 : 25);
    return QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

QByteArray bodyBytes(const QString& body)
{
    QString crlf = body;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return crlf.toUtf8();
}

void addParts(curl_mime* mime, const Message& message)
{
    curl_mimepart* text = curl_mime_addpart(mime);
    const QByteArray body = bodyBytes(message.body);
    check(curl_mime_data(text, body.constData(), size_t(body.size())));
    check(curl_mime_type(text, "text/plain; charset=UTF-8"));
    check(curl_mime_encoder(text, "quoted-printable"));
    for (const Attachment& a : message.attachments) {
        if (!QFileInfo(a.path).isFile() || !QFileInfo(a.path).isReadable())
            throw SendError(QStringLiteral("the attachment %1 cannot be read").arg(a.path));
        curl_mimepart* part = curl_mime_addpart(mime);
        check(curl_mime_filedata(part, QFile::encodeName(a.path).constData()));
        check(curl_mime_filename(part, attachmentName(a.fileName).constData()));
        check(curl_mime_type(part, a.mimeType.isEmpty() ? "application/octet-stream" : a.mimeType.constData()));
        check(curl_mime_encoder(part, "base64"));
    }
}

} // namespace

void send(const Settings& settings, const Message& message)
{
    for (const QString& r : message.recipients)
        if (!isPlainAddress(r))
            throw AddressError(QStringLiteral("not an e-mail address: \"%1\"").arg(visibleText(r)));
    if (message.recipients.isEmpty())
        throw AddressError(QStringLiteral("no recipient"));
    if (!isPlainAddress(settings.sender))
        throw SendError(QStringLiteral("the sender is not an e-mail address"));
    const QUrl url(settings.smtpUrl, QUrl::StrictMode);
    const QString server = serverOf(url);
    const bool encrypted = url.scheme().toLower() == QLatin1String("smtps") || settings.startTls;
    const bool logsIn = !settings.user.isEmpty() || !settings.password.isEmpty();
    if (logsIn && !encrypted && !isLoopback(url.host()))
        throw SendError(QStringLiteral("the mail server %1 would get the password unencrypted: "
                                       "use smtps:// or starttls = yes")
                            .arg(server));

    startCurl();
    Easy easy;
    if (!easy.handle)
        throw std::bad_alloc();
    CURL* h = easy.handle;
    char errors[CURL_ERROR_SIZE] = {};
    SmtpTranscript transcript;
    check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors));
    check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    check(curl_easy_setopt(h, CURLOPT_URL, settings.smtpUrl.toUtf8().constData()));
    check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L));
    // A server that stops answering ends the send; a slow one does not.
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L));
    if (settings.startTls)
        check(curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)));
    if (!settings.password.isEmpty()) {
        check(curl_easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED)));
        check(curl_easy_setopt(h, CURLOPT_PASSWORD, settings.password.toUtf8().constData()));
    } else if (encrypted || isLoopback(url.host())) {
        check(curl_easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL)));
    }
    if (!settings.user.isEmpty())
        check(curl_easy_setopt(h, CURLOPT_USERNAME, settings.user.toUtf8().constData()));
    // The debug callback reads the exchange for the failure's words; with it
    // set, nothing of the exchange is printed.
    check(curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &SmtpTranscript::onDebug));
    check(curl_easy_setopt(h, CURLOPT_DEBUGDATA, &transcript));
    check(curl_easy_setopt(h, CURLOPT_VERBOSE, 1L));

    const QByteArray from = settings.sender.toUtf8();
    check(curl_easy_setopt(h, CURLOPT_MAIL_FROM, QByteArray("<" + from + ">").constData()));
    Lines recipients;
    for (const QString& r : message.recipients)
        recipients.add("<" + r.toUtf8() + ">");
    check(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.list));

    Lines headers;
    headers.add("Date: " + dateHeaderText(QDateTime::currentDateTime()));
    headers.add("From: " + from);
    headers.add("To: " + message.recipients.join(QStringLiteral(", ")).toUtf8());
    headers.add("Subject: " + encodedHeaderText(message.subject));
    headers.add("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
                + from.mid(from.indexOf('@') + 1) + ">");
    check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list));

    Mime mime(h);
    if (!mime.mime)
        throw std::bad_alloc();
    addParts(mime.mime, message);
    check(curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.mime));

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK)
        throw SendError(smtpFailure(result, transcript, server, settings.sender, QString::fromUtf8(errors).trimmed()));
}

} // namespace mail
