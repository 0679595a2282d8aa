#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class Connection;
struct sqlite3;

// Looks in on the statements a connection steps for as long as it lives: after every stretch of
// SQLite's work it asks `carryOn`, and a false answer stops the statement being stepped, which then
// fails as interrupted. Statements after the stopped one run as usual.
//
// `carryOn` runs inside the step, where SQLite must not be entered again on that connection: while
// it runs, every use of the connection fails at once (RefuseReentry), and calls posted through
// PostCall wait for the watch's end.
class StepWatch {
public:
    StepWatch(Connection& connection, std::function<bool()> carryOn);  // throws DbError when closed
    ~StepWatch();
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

    // Whether a statement was stopped: its failure is the stop, not a fault.
    bool Stopped() const { return stopped_; }

    // Whether the code running now runs inside a step, called from a watch's `carryOn` on this
    // thread.
    static bool LookingIn();
    // Throws DbError when `db` is the connection being stepped under a watch that looks in now.
    static void RefuseReentry(const sqlite3* db);
    static void RefuseReentry(const Connection& connection);
    // Calls `call` from the event loop, as a queued call to `context` (not called once `context` is
    // gone). A call that comes due while a watch looks in is held, and posted again when the watch
    // ends.
    static void PostCall(QObject* context, std::function<void()> call);

private:
    static int Progress(void* watch);
    Connection& connection_;
    sqlite3* db_;
    std::function<bool()> carryOn_;
    bool stopped_ = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> held_;
};
