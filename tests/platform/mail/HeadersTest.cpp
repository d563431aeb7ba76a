// Header texts: a subject in any language survives as encoded words on
// folded lines, and no typed text can start a header line.
#include "platform/mail/Headers.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace mail;

namespace {

// The text of a header value as a reader decodes it (encoded words only).
QString decoded(const QByteArray& value)
{
    QByteArray bytes;
    const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    auto it = word.globalMatch(QString::fromLatin1(value));
    if (!it.hasNext())
        return QString::fromLatin1(value);
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

TEST(MailHeadersTest, EncodedSubjectsDecodeWholeOnShortLines)
{
    for (const QString& subject :
         {QStringLiteral("EST03 - Estoque"), QString::fromUtf8("Relatório de Estoque Físico — Câmara/Endereço 日本 🐄 ação"),
          QString::fromUtf8("ã").repeated(100), QStringLiteral("=?UTF-8?B?eA==?= looks encoded")}) {
        const QByteArray value = encodedHeaderText(subject);
        EXPECT_EQ(decoded(value), subject);
        for (const QByteArray& line : value.split('\n'))
            EXPECT_LE(line.size(), 77) << line.constData(); // 75, the CR and the fold's space
    }
}

TEST(MailHeadersTest, LineBreaksInATypedSubjectStartNoHeader)
{
    for (const QString& subject : {QStringLiteral("a\r\nBcc: x@y"), QString::fromUtf8("é\nBcc: x@y"),
                                   QString::fromUtf8("a\u2028Bcc: x@y")}) {
        const QByteArray value = encodedHeaderText(subject);
        // Any break is a fold: CRLF and a space.
        EXPECT_FALSE(value.contains("\nBcc")) << value.constData();
        EXPECT_EQ(value.count('\n'), value.count("\r\n "));
        EXPECT_TRUE(decoded(value).contains(QStringLiteral(" Bcc: x@y")));
    }
}

TEST(MailHeadersTest, DateAndAttachmentName)
{
    EXPECT_EQ(dateHeaderText(QDateTime(QDate(2026, 12, 18), QTime(9, 5, 7), QTimeZone::utc())),
              QByteArray("Fri, 18 Dec 2026 09:05:07 +0000"));
    EXPECT_EQ(attachmentName(QString::fromUtf8("Estoque Câmara\r\n.pdf")), QByteArray("Estoque_C_mara__.pdf"));
}

} // namespace
