#pragma once
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Test helpers for code that opens modal dialogs or runs its own event loop. Everything a helper
// arms here belongs to the test step that armed it: it ends when its handle goes out of scope, and
// never acts in a later test function or data row.

struct PendingModalWatch;

// The handle of a watch set by OnNextModal. When it goes out of scope the watch ends; a watch whose
// dialog never came fails the running test. Declare it after the locals its action captures.
class [[nodiscard]] ModalWatch {
public:
    explicit ModalWatch(std::shared_ptr<PendingModalWatch> watch);
    ModalWatch(ModalWatch&&) noexcept;
    ModalWatch& operator=(ModalWatch&&) = delete;
    ModalWatch(const ModalWatch&) = delete;
    ~ModalWatch();

    bool Fired() const;

private:
    std::shared_ptr<PendingModalWatch> watch;
};

// Acts on the next modal dialog as soon as it shows (the code under test is inside exec()). The
// action runs once. Watches armed together take the dialogs in the order they were armed.
ModalWatch OnNextModal(std::function<void(QWidget*)> action, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE());

// Runs the command and closes every modal dialog that opens while it runs; returns a description
// ("class \"title\"") of each, in the order they opened. Empty when the command opened none.
QStringList OpensModal(const std::function<void()>& command);

// How many watches (OnNextModal, OpensModal) are still waiting for or acting on a dialog.
int PendingModalActions();

// The guard linked into every test executable, which runs this every 100 ms: the active modal
// dialog, when it runs an event loop of its own and no watch waits for a dialog, fails the running
// test and is closed.
void JudgeStrayDialog();

// Ends the running event loop with exit code 42 when it is still running after the time; disarmed
// when the handle goes out of scope. Keeps a test of code that calls QCoreApplication::exit() from
// hanging when the code does not.
[[nodiscard]] std::unique_ptr<QTimer> ExitLoopAfter(int ms);
