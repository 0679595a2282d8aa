#pragma once
#include <QString>

// Whether this program may change a file, or create and delete files in a folder. A file or
// folder whose owner has no write permission counts as read-only even for a user who could
// override that (root), the way a read-only mark is meant.
namespace Writable {
bool Path(const QString& path);
}
