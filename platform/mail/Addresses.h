// Addresses as a user types them. Only plain addresses pass (one @, no
// spaces, no control or quoting characters), so that typed text can become
// neither a header line nor another recipient.
#pragma once

#include <QString>
#include <QStringList>

namespace mail {

bool isPlainAddress(const QString& address);

// "a@x, b@y" as its addresses; AddressError for an empty list or any
// address that is not plain, naming it.
QStringList parseRecipients(const QString& typed);

// Text shown back to the user with its control characters made visible.
QString visibleText(const QString& text);

} // namespace mail
