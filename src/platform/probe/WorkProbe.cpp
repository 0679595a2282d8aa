/*
 * Keeps the test hook in one atomic pointer; Note loads it with acquire ordering and calls it only
 * when set.
 */
#include "WorkProbe.h"
#include <atomic>

namespace WorkProbe {
namespace {
std::atomic<Hook> installed{nullptr};
}

void Note(Work work, qint64 count)
{
    if (const Hook hook = installed.load(std::memory_order_acquire)) hook(work, count);
}

void SetHook(Hook hook) { installed.store(hook, std::memory_order_release); }

}  // namespace WorkProbe
