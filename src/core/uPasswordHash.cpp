#include "uPasswordHash.h"
#include "platform/ui/Formats.h"
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace PasswordHash {

namespace {

const QString Scheme = QStringLiteral("PBKDF2-SHA256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray Derive(const QString& typed, const QByteArray& salt, int rounds)
{
    const QByteArray password = Formats::TrimControls(typed).toUpper().toUtf8();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), KeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("无法计算密码摘要。");
    return key;
}

struct Parts {
    int rounds = 0;
    QByteArray salt, key;
};

bool Parse(const QString& stored, Parts& parts)
{
    const QStringList fields = stored.split(u'$');
    if (fields.size() != 4 || fields[0] != Scheme) return false;
    bool ok = false;
    parts.rounds = fields[1].toInt(&ok);
    parts.salt = QByteArray::fromBase64(fields[2].toLatin1());
    parts.key = QByteArray::fromBase64(fields[3].toLatin1());
    return ok && parts.rounds > 0 && !parts.salt.isEmpty() && parts.key.size() == KeyBytes;
}

}  // namespace

QString Make(const QString& typed)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw std::runtime_error("无法生成密码摘要的随机数。");
    return QStringList{Scheme, QString::number(Rounds), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(Derive(typed, salt, Rounds).toBase64())}
        .join(u'$');
}

bool IsHash(const QString& stored)
{
    Parts parts;
    return Parse(stored, parts);
}

bool Matches(const QString& typed, const QString& stored)
{
    Parts parts;
    if (!Parse(stored, parts)) return false;
    const QByteArray key = Derive(typed, parts.salt, parts.rounds);
    return CRYPTO_memcmp(key.constData(), parts.key.constData(), KeyBytes) == 0;
}

}  // namespace PasswordHash
