/*
 * Tallies the reported work for each kind in process-wide atomic slots while one WorkCounts lives.
 * It installs Count as the probe hook and removes it on destruction.
 */
#include "WorkCounts.h"
#include <array>
#include <atomic>
#include <stdexcept>

namespace {
std::array<std::atomic<qint64>, WorkProbe::WorkKinds> counts{};
std::atomic<bool> counting{false};

void Count(WorkProbe::Work work, qint64 count) { counts[size_t(work)] += count; }
}  // namespace

WorkCounts::WorkCounts()
{
    // exchange tests and sets the flag in one step, so a second live instance throws.
    if (counting.exchange(true)) throw std::logic_error("WorkCounts: one at a time");
    Reset();
    WorkProbe::SetHook(&Count);
}

WorkCounts::~WorkCounts()
{
    WorkProbe::SetHook(nullptr);
    counting = false;
}

qint64 WorkCounts::operator[](WorkProbe::Work work) const { return counts[size_t(work)]; }

void WorkCounts::Reset()
{
    for (auto& count : counts) count = 0;
}
