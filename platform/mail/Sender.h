// Sends one message with attachments through the SMTP server of the user's
// settings, by libcurl: implicit TLS for smtps://, STARTTLS for smtp:// when
// the settings ask for it. A password goes only over an encrypted connection
// or to a server on this machine, and never into a text or the message.
#pragma once

#include "platform/mail/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace mail {

struct Attachment {
    QString path;        // the file, read while the message is sent
    QString fileName;    // as the recipient sees it
    QByteArray mimeType; // "application/pdf"
};

struct Message {
    QStringList recipients; // plain addresses (parseRecipients)
    QString subject;
    QString body; // plain text
    std::vector<Attachment> attachments;
};

// Sends message; SendError with the reason in plain words when it was not
// taken by the server for every recipient, AddressError for a recipient
// that is not a plain address.
void send(const Settings& settings, const Message& message);

} // namespace mail
