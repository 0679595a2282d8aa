#pragma once
#include <QString>

namespace PathHelper {
// Turns a stored path ("Images\00001\a.jpg", "report\Asset.rmf") into a path on this disk:
// "\" becomes "/", a relative path is taken from the base folder, and each existing component is
// matched without regard to letter case ("report" finds the folder "Report").
QString Resolve(const QString& baseFolder, const QString& storedPath);
// The stored form of a path below the base folder: relative, with "\" separators.
QString ToStored(const QString& baseFolder, const QString& path);
// True when the name can be a single folder or file name: not empty, not "." or "..", no "/",
// "\" or control characters.
bool IsPlainName(const QString& name);
}
