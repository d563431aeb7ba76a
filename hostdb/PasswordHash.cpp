// PBKDF2-HMAC-SHA256 (RFC 8018) through OpenSSL, with a random salt per hash.
#include "hostdb/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace hostdb {

namespace {

// About 0.3 s for one derivation on the development machine (OpenSSL 3.0,
// x86-64): slow for a guesser, still quick for one SET ROLE.
constexpr int kIterations = 600000;
// Counts a stored hash may name. Older files hold 20,000; a count past the
// upper bound is a tampered file that would stall SET ROLE for minutes.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 2000000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return {};
    return key;
}

// The UTF-8 copy of the password is wiped before its memory is freed.
struct Utf8Secret {
    explicit Utf8Secret(const QString& s) : bytes(s.toUtf8()) {}
    ~Utf8Secret() { OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size())); }
    QByteArray bytes;
};

} // namespace

int currentIterations() { return kIterations; }

QString hashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (auto& byte : salt)
        byte = char(rng->bounded(256));
    const Utf8Secret secret(password);
    const QByteArray key = pbkdf2(secret.bytes, salt, kIterations);
    if (key.isEmpty())
        return {};
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    const Utf8Secret secret(password);
    const QByteArray actual = pbkdf2(secret.bytes, salt, iterations);
    return actual.size() == expected.size() && CRYPTO_memcmp(actual.constData(), expected.constData(), std::size_t(kKeyBytes)) == 0;
}

} // namespace hostdb
