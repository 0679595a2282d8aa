/*
 * Makes and checks salted PBKDF2-SHA256 password hashes in a four-field text form, deriving the
 * key from the trimmed, upper-cased password. Make draws a fresh random salt each call; Matches
 * reparses the stored text and compares keys through Crypto::SameSecret.
 */
#include "uPasswordHash.h"
#include "platform/os/Crypto.h"
#include "platform/text/PlainText.h"
#include <QStringList>

namespace PasswordHash {

namespace {

const QString Scheme = QStringLiteral("PBKDF2-SHA256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

QByteArray Derive(const QString& typed, const QByteArray& salt, int rounds)
{
    return Crypto::Pbkdf2Sha256(PlainText::TrimControls(typed).toUpper().toUtf8(), salt, rounds, KeyBytes);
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
    // Accepted only with four $-separated fields, the scheme name, positive rounds, a non-empty
    // salt and a 32-byte key.
    return ok && parts.rounds > 0 && !parts.salt.isEmpty() && parts.key.size() == KeyBytes;
}

}  // namespace

QString Make(const QString& typed)
{
    const QByteArray salt = Crypto::RandomBytes(SaltBytes);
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
    // Rounds and salt come from the stored text, so a hash made with another round count still
    // matches.
    const QByteArray key = Derive(typed, parts.salt, parts.rounds);
    return Crypto::SameSecret(key, parts.key);
}

}  // namespace PasswordHash
