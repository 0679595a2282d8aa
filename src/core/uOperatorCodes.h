#pragma once
#include <QString>
#include <QStringList>

class Connection;

// Operator codes are two digits, "01" to "99", and unique.
namespace OperatorCodes {
constexpr int Largest = 99;
// The smallest code from "01" on that is not taken (compared trimmed and without regard to case);
// empty when all 99 are taken.
QString FirstFree(const QStringList& taken);
// The code proposed for a new operator: the largest code + 1, after "99" the first free one;
// empty when all 99 are taken. A largest code that is no number throws.
QString Proposed(const QStringList& taken);
QString Format(int number);
}  // namespace OperatorCodes

// The database step that rebuilds InSys with room for a password hash and a unique FCode. Every
// code is stored trimmed; the first row of a code that repeats once trimmed, whatever its letter
// case (by rowid), keeps it, later repeats get the first free code and `notices` says which;
// every plain password is replaced by its hash.
void UpgradeOperatorTable(Connection& connection, QStringList& notices);
// The same trimming and renumbering for a file already past that step.
void TrimOperatorCodes(Connection& connection, QStringList& notices);
