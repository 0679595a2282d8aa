#include "StepWatch.h"
#include "Connection.h"
#include <sqlite3.h>

namespace {
// SQLite's virtual-machine steps between two looks: some microseconds of work.
constexpr int StepsBetweenLooks = 1000;
}  // namespace

StepWatch::StepWatch(Connection& connection, std::function<bool()> carryOn)
    : connection_(connection), carryOn_(std::move(carryOn))
{
    sqlite3_progress_handler(connection_.Handle(), StepsBetweenLooks, &StepWatch::Progress, this);
}

StepWatch::~StepWatch()
{
    if (connection_.Connected()) sqlite3_progress_handler(connection_.Handle(), 0, nullptr, nullptr);
}

int StepWatch::Progress(void* watch)
{
    auto* self = static_cast<StepWatch*>(watch);
    if (self->stopped_ || self->carryOn_()) return 0;
    self->stopped_ = true;
    return 1;
}
