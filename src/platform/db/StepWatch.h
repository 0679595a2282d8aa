#pragma once
#include <functional>

class Connection;

// Looks in on the statements a connection steps for as long as it lives: after every stretch of
// SQLite's work it asks `carryOn`, and a false answer stops the statement being stepped, which then
// fails as interrupted. `carryOn` runs inside the step, so it must not use the connection (no
// query, no grid that reads). Statements after the stopped one run as usual.
class StepWatch {
public:
    StepWatch(Connection& connection, std::function<bool()> carryOn);  // throws DbError when closed
    ~StepWatch();
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

    // Whether a statement was stopped: its failure is the stop, not a fault.
    bool Stopped() const { return stopped_; }

private:
    static int Progress(void* watch);
    Connection& connection_;
    std::function<bool()> carryOn_;
    bool stopped_ = false;
};
