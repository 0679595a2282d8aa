#pragma once
#include <QByteArray>

// The cryptography the program needs, from the system's library. Failures throw
// std::runtime_error with the message shown to the user.
namespace Crypto {
// `count` bytes from the system's secure random source.
QByteArray RandomBytes(int count);
// PBKDF2 with HMAC-SHA256: a key of `keyBytes` derived from the password and the salt.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int keyBytes);
// Compares two texts of secret bytes in a time that does not depend on where they differ.
bool SameSecret(const QByteArray& a, const QByteArray& b);
}  // namespace Crypto
