// Header lines of a message: a text of any language as RFC 2047 encoded
// words (UTF-8, base64), folded so no line grows past the limit, and the
// date as RFC 5322 writes it. Encoded text can hold no line break, so a
// typed subject never starts a header of its own.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mail {

// "Subject: " + encodedHeaderText(subject): plain printable ASCII as it is,
// anything else as encoded words; control characters become spaces.
QByteArray encodedHeaderText(const QString& text);

// "Fri, 18 Dec 2026 09:59:34 +0000", in the time's own offset from UTC.
QByteArray dateHeaderText(const QDateTime& time);

// A file name for a Content-Disposition parameter: ASCII letters, digits
// and ".-_" kept, anything else as "_".
QByteArray attachmentName(const QString& fileName);

} // namespace mail
