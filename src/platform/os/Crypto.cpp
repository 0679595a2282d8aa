/*
 * Thin wrappers over OpenSSL for secure random bytes, PBKDF2-HMAC-SHA256 key derivation and
 * constant-time comparison; any OpenSSL failure becomes std::runtime_error.
 */
#include "Crypto.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace Crypto {

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("无法生成密码摘要的随机数。");
    return bytes;
}

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int keyBytes)
{
    QByteArray key(keyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), keyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("无法计算密码摘要。");
    return key;
}

bool SameSecret(const QByteArray& a, const QByteArray& b)
{
    // The size check comes first and is not timed evenly; only the content of two equal-length
    // texts is compared in constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace Crypto
