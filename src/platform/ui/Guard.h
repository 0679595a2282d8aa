#pragma once
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

// The application's default error box: the message of an exception that no handler caught.
void ShowDefaultError(const QString& message);

// Runs an event handler so that an exception never crosses Qt's event loop: its message is shown
// in the default error box instead. Returns false when the handler raised.
bool Guarded(const std::function<void()>& handler);

// Connects a signal to a handler without arguments through Guarded (the signal's arguments are
// dropped), or to any callable taking the signal's arguments.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection GuardedConnect(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*slot)())
{
    return QObject::connect(sender, signal, receiver, [receiver, slot] { Guarded([&] { (receiver->*slot)(); }); });
}

namespace GuardDetail {
// A function template of its own, so that the call the signal's arguments do not fit is never
// compiled (clang checks a call inside a generic lambda as soon as its callee's type is known).
template <typename Functor, typename... Args>
void CallGuarded(const Functor& functor, Args&... args)
{
    Guarded([&] {
        if constexpr (std::is_invocable_v<const Functor&, Args&...>) functor(args...);
        else functor();
    });
}
}

template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection GuardedConnect(Sender* sender, Signal signal, QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context, [functor](auto&&... args) { GuardDetail::CallGuarded(functor, args...); });
}

// The application object: catches what escapes an event handler as the last line of defence.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
