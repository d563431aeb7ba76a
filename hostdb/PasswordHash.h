// Salted, slow hashes of the role password (PBKDF2 with HMAC-SHA256), so the
// database file never holds the password itself.
#pragma once

#include <QString>

namespace hostdb {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", with a fresh salt.
QString hashPassword(const QString& password);
// Compares in constant time; false for a malformed stored text and for an
// iteration count outside the range a genuine hash uses.
bool verifyPassword(const QString& password, const QString& stored);
// The iteration count new hashes use.
int currentIterations();

} // namespace hostdb
