#pragma once
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;
class QWindow;

// Runs the event loop for one window alone while the program is busy with work that must not be
// entered again (a statement that SQLite is stepping): that window is painted and its buttons are
// pressed, while no other window paints and no other handler runs. What others would have done is
// held back, not lost: input to them is dropped as a modal window drops it, their timers fire again
// later, and their paints are made once this object is gone. Queued calls and Qt's own
// housekeeping pass: Qt cannot post a queued call again once it has been taken away. The program's
// own queued calls are posted with StepWatch::PostCall, which holds them while a step is looked in
// on, and the prompts open no window then (CurrentPrompts).
class OneWindowEvents : public QObject {
public:
    explicit OneWindowEvents(QWidget* window);
    ~OneWindowEvents() override;
    OneWindowEvents(const OneWindowEvents&) = delete;
    OneWindowEvents& operator=(const OneWindowEvents&) = delete;

    // Serves the events that are waiting, for a few milliseconds at most.
    void Process();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool Inside(QObject* receiver) const;
    void HoldPaint(QObject* receiver);
    QPointer<QWidget> window_;
    bool processing_ = false;
    std::vector<QPointer<QObject>> heldUpdates_;  // their update request is sent again
    std::vector<QPointer<QWidget>> heldWindows_;  // painted again whole
};
