/*
 * Lets a single window keep working while every other window is held still, using an
 * application-wide event filter that acts only while Process runs. During Process, events for that
 * window and its children pass. For other receivers, paint events and handler-starting events are
 * swallowed, and everything else passes. Swallowed paints are recorded and replayed by the
 * destructor, so nothing stays unpainted.
 */
#include "OneWindowEvents.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// Events through which a user or a timer would start a handler of another window.
bool StartsAHandler(const QEvent* event)
{
    if (event->isInputEvent()) return true;
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::Close:
    case QEvent::Leave:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: return true;
    default: return false;
    }
}

bool Paints(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::Paint: return true;
    default: return false;
    }
}

QWidget* WidgetOf(QObject* receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget;
    // A QWindow receiver is mapped to the top-level widget that owns it, so the whole window can
    // be repainted later.
    if (auto* window = qobject_cast<QWindow*>(receiver))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
    return nullptr;
}

template <typename T>
void Remember(std::vector<QPointer<T>>& list, T* object)
{
    // Duplicates and null objects are skipped, so each receiver is repainted once.
    if (object && std::find(list.begin(), list.end(), object) == list.end()) list.emplace_back(object);
}

}  // namespace

OneWindowEvents::OneWindowEvents(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

OneWindowEvents::~OneWindowEvents()
{
    qApp->removeEventFilter(this);
    // A request taken away leaves its window waiting for it: without it, the window would never
    // paint again.
    for (const QPointer<QObject>& receiver : heldUpdates_)
        if (receiver) QCoreApplication::postEvent(receiver, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    for (const QPointer<QWidget>& window : heldWindows_)
        if (window) window->update();
}

void OneWindowEvents::Process()
{
    processing_ = true;
    // Stops after at most 10 ms, even if events remain.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    processing_ = false;
}

bool OneWindowEvents::Inside(QObject* receiver) const
{
    if (!window_) return false;
    // The native QWindow is counted too, because it is the receiver of Expose and UpdateRequest
    // events.
    if (receiver == window_ || receiver == window_->windowHandle()) return true;
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && window_->isAncestorOf(widget);
}

void OneWindowEvents::HoldPaint(QObject* receiver)
{
    QWidget* widget = WidgetOf(receiver);
    Remember(heldWindows_, widget ? widget->window() : nullptr);
}

bool OneWindowEvents::eventFilter(QObject* receiver, QEvent* event)
{
    // Outside Process every event passes untouched.
    if (!processing_ || Inside(receiver)) return false;
    // The receiver is recorded before the paint check eats the event, so the destructor can post
    // its request again.
    if (event->type() == QEvent::UpdateRequest) Remember(heldUpdates_, receiver);
    if (Paints(event)) {
        HoldPaint(receiver);
        return true;
    }
    return StartsAHandler(event);
}
