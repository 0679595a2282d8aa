#pragma once
#include <QString>

namespace SafeDelete {
enum class Result { Deleted, NotFound, Refused };
// Deletes a folder with everything in it. Refuses an empty or relative path, the root and the
// program folder (and any folder that contains it). Symbolic links inside are removed as links,
// never followed; what cannot be deleted stays.
Result RemoveFolder(const QString& folder);
}
