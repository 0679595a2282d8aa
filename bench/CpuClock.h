#pragma once
#include <ctime>

// The CPU time the whole process has used so far, over all its threads, in milliseconds: beside
// a step's wall time it tells the work done from the time spent waiting for a busy machine.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
