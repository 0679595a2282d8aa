#pragma once
#include <QString>

// Operator passwords are stored as "PBKDF2-SHA256$<rounds>$<salt>$<key>" (salt and key in
// Base64), derived from the trimmed password folded to upper case, so that a password typed in
// other letter case still matches.
namespace PasswordHash {
constexpr int Rounds = 100000;
QString Make(const QString& typed);
bool Matches(const QString& typed, const QString& stored);
// True for a text in the stored form; a plain password of an older database is not.
bool IsHash(const QString& stored);
}  // namespace PasswordHash
