#include "platform/mail/Headers.h"

#include <QTimeZone>

namespace mail {

namespace {

// An encoded word is at most 75 characters: "=?UTF-8?B?" and "?=" leave 63
// for base64, 45 bytes of text; a character's bytes are never split.
constexpr int kWordBytes = 45;

bool isPlainHeaderText(const QString& text)
{
    if (text.size() > 200)
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    // A plain text that looks like an encoded word would be decoded.
    return !text.contains(QStringLiteral("=?"));
}

} // namespace

QByteArray encodedHeaderText(const QString& text)
{
    QString clean;
    for (QChar c : text)
        clean += (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                  || c.category() == QChar::Separator_Paragraph)
                     ? QChar(QLatin1Char(' '))
                     : c;
    if (isPlainHeaderText(clean))
        return clean.toLatin1();
    QByteArray out;
    QByteArray word;
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A surrogate pair is one character.
        const qsizetype n = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray bytes = clean.mid(i, n).toUtf8();
        if (word.size() + bytes.size() > kWordBytes)
            flush();
        word += bytes;
        i += n - 1;
    }
    flush();
    return out;
}

QByteArray dateHeaderText(const QDateTime& time)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime& t = time; // written with its own offset
    const QDate d = t.date();
    const int offset = t.offsetFromUtc() / 60;
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(QLatin1Char(offset < 0 ? '-' : '+'))
        .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray attachmentName(const QString& fileName)
{
    QByteArray name;
    for (QChar c : fileName) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
                          || u == '-' || u == '_';
        name += keep ? char(u) : '_';
    }
    return name.isEmpty() ? QByteArray("attachment") : name;
}

} // namespace mail
