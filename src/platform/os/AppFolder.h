#pragma once
#include <QString>

// The program folder: where the executable, the database and every data folder live.
namespace AppFolder {
// The folder of the executable with a trailing "/" (or the override, for tests and benchmarks).
QString Path();
void SetOverride(const QString& folder);  // empty restores the executable's folder
}
