/*
 * Reads the grid-mode threshold from the environment, falling back to Threshold.
 */
#include "GridMode.h"
#include <QtGlobal>

int GridMode::ListThreshold()
{
    bool ok = false;
    const int threshold = qEnvironmentVariableIntValue("FIXEDASSET_GRIDMODE_THRESHOLD", &ok);
    return ok && threshold >= 0 ? threshold : Threshold;
}
