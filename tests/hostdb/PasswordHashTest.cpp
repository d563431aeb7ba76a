// Role password hashes: files written by earlier versions still verify, a
// tampered iteration count is refused before any work is done, and new
// hashes use the current count.
#include "hostdb/PasswordHash.h"

#include <gtest/gtest.h>

namespace hostdb {
namespace {

// PBKDF2-HMAC-SHA256 of "Senha-Antiga-1", 20,000 iterations, as files
// created before the count was raised hold it.
const char* const kOldHash = "pbkdf2-sha256$20000$00112233445566778899aabbccddeeff$"
                             "3a672c5a964733d323712c59857313371a913de8181b5f5c937212d1fcf23d8c";

TEST(PasswordHash, OldHashesStillVerify)
{
    EXPECT_TRUE(verifyPassword(QStringLiteral("Senha-Antiga-1"), QString::fromLatin1(kOldHash)));
    EXPECT_FALSE(verifyPassword(QStringLiteral("Senha-Antiga-2"), QString::fromLatin1(kOldHash)));
}

TEST(PasswordHash, NewHashesUseTheCurrentCountAndVerify)
{
    const QString stored = hashPassword(QStringLiteral("Nova-Senha-9"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(currentIterations()))) << stored.toStdString();
    EXPECT_GE(currentIterations(), 100000);
    EXPECT_TRUE(verifyPassword(QStringLiteral("Nova-Senha-9"), stored));
    EXPECT_FALSE(verifyPassword(QStringLiteral("nova-senha-9"), stored));
}

TEST(PasswordHash, TamperedOrMalformedHashesAreRefused)
{
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString key = QStringLiteral("3a672c5a964733d323712c59857313371a913de8181b5f5c937212d1fcf23d8c");
    const QString cases[] = {
        QStringLiteral("pbkdf2-sha256$2000000000$%1$%2").arg(salt, key), // would run for hours
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$-5$%1$%2").arg(salt, key),
        QStringLiteral("pbkdf2-sha256$20000$$%1").arg(key),
        QStringLiteral("pbkdf2-sha256$20000$%1$3a67").arg(salt),
        QStringLiteral("md5$20000$%1$%2").arg(salt, key),
        QStringLiteral("Senha-Antiga-1"),
    };
    for (const QString& stored : cases)
        EXPECT_FALSE(verifyPassword(QStringLiteral("Senha-Antiga-1"), stored)) << stored.toStdString();
}

} // namespace
} // namespace hostdb
