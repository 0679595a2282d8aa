#pragma once
#include "platform/probe/WorkProbe.h"

// Counts the program's work while it lives: installs the probe hook, removes it when it ends.
// One at a time.
class WorkCounts {
public:
    WorkCounts();
    ~WorkCounts();
    WorkCounts(const WorkCounts&) = delete;
    WorkCounts& operator=(const WorkCounts&) = delete;

    qint64 operator[](WorkProbe::Work work) const;
    // Starts the counts again from zero.
    void Reset();
};
