#include "StepWatch.h"
#include "Connection.h"
#include <sqlite3.h>

namespace {
// SQLite's virtual-machine steps between two looks: some microseconds of work.
constexpr int StepsBetweenLooks = 1000;

// The watch whose `carryOn` runs now on this thread. Handlers that the look runs run on the same
// thread, and only there is the connection in the middle of a step.
thread_local StepWatch* lookingIn = nullptr;
}  // namespace

StepWatch::StepWatch(Connection& connection, std::function<bool()> carryOn)
    : connection_(connection), db_(connection.Handle()), carryOn_(std::move(carryOn))
{
    sqlite3_progress_handler(db_, StepsBetweenLooks, &StepWatch::Progress, this);
}

StepWatch::~StepWatch()
{
    // A handler left on the connection would call into this freed watch at the next statement.
    if (connection_.Connected() && connection_.Handle() == db_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    for (auto& [context, call] : held_)
        if (context) PostCall(context, std::move(call));
}

int StepWatch::Progress(void* watch)
{
    auto* self = static_cast<StepWatch*>(watch);
    if (self->stopped_) return 0;
    StepWatch* const outer = lookingIn;
    lookingIn = self;
    bool carryOn = false;
    bool failed = false;
    try {
        carryOn = self->carryOn_();
    } catch (...) {
        // Nothing may cross SQLite's C frames: the statement fails as interrupted, not as stopped.
        failed = true;
    }
    lookingIn = outer;
    if (carryOn) return 0;
    self->stopped_ = !failed;
    return 1;
}

bool StepWatch::LookingIn() { return lookingIn != nullptr; }

void StepWatch::RefuseReentry(const sqlite3* db)
{
    if (lookingIn && db && lookingIn->db_ == db) throw DbError(QStringLiteral("数据库正在执行查询，查询结束前不能再使用它。"));
}

void StepWatch::RefuseReentry(const Connection& connection)
{
    if (lookingIn && &lookingIn->connection_ == &connection) RefuseReentry(lookingIn->db_);
}

void StepWatch::PostCall(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        context,
        [context, call = std::move(call)]() mutable {
            if (lookingIn)
                lookingIn->held_.emplace_back(context, std::move(call));
            else
                call();
        },
        Qt::QueuedConnection);
}
