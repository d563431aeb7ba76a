#include "platform/mail/Addresses.h"

#include "platform/mail/MailError.h"

namespace mail {

namespace {

// Characters with a meaning in a header or an SMTP command besides the
// one @; a quoted local part or a comment is no address a user types.
bool isAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u >= 0x7f)
        return false;
    return !QStringLiteral("<>()[]\\,;:\"").contains(c);
}

} // namespace

bool isPlainAddress(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1 || address.size() > 254)
        return false;
    for (QChar c : address)
        if (!isAddressChar(c))
            return false;
    const QString domain = address.mid(at + 1);
    return !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.')) && !domain.contains(QStringLiteral(".."));
}

QStringList parseRecipients(const QString& typed)
{
    QStringList addresses;
    for (const QString& part : typed.split(QLatin1Char(','))) {
        // Spaces around an address are the typist's; inside one they are an error.
        const QString address = part.trimmed();
        if (address.isEmpty())
            continue; // "a@x, b@y," or a doubled comma
        if (!isPlainAddress(address))
            throw AddressError(QStringLiteral("not an e-mail address: \"%1\"").arg(visibleText(address)));
        if (!addresses.contains(address, Qt::CaseInsensitive))
            addresses << address;
    }
    if (addresses.isEmpty())
        throw AddressError(QStringLiteral("no recipient: type one or more addresses, separated by commas"));
    return addresses;
}

QString visibleText(const QString& text)
{
    QString shown;
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            shown += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace mail
