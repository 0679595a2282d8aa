#pragma once
#include <QtGlobal>

// Counts of work done by the ways the program picks for speed, so that tests can see that a way
// was taken (or some work spared). Reported to a hook that only tests install; without one,
// noting costs one atomic load.
namespace WorkProbe {

enum class Work {
    ColumnReadInParts,  // a whole column of a large list read in parts side by side
    PassReadAhead,      // a pass over a large list whose rows were read ahead on a thread
    SortKeyMade,        // a text's collation key made for a sort
    ResultCounted,      // an unkeyed list's rows counted: at the open, and again when its copy differs
    WindowRead,         // a window of a large list's rows read from the database
};
constexpr int WorkKinds = 5;

using Hook = void (*)(Work work, qint64 count);

void Note(Work work, qint64 count = 1);
// Installs the hook; nullptr removes it. Called from any thread, so the hook must be thread-safe.
void SetHook(Hook hook);

}  // namespace WorkProbe
