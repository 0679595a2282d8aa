#pragma once
#include <QString>
#include <functional>

class QWidget;

// The class registry of the forms: a form class registered under its name when the program
// starts can then be created from that name alone.
namespace FormRegistry {
// Makes a new form owned by the given widget (which may be nullptr).
using Factory = std::function<QWidget*(QWidget* owner)>;

// A later registration under the same name replaces the earlier one.
void Register(const QString& className, Factory factory);
void Unregister(const QString& className);
bool IsRegistered(const QString& className);
// A new form of the named class; throws std::runtime_error naming the class when none is registered.
QWidget* Create(const QString& className, QWidget* owner);

// Registers a class for as long as it lives: a static one in a form's unit registers the class
// when the program starts and removes it when the program ends.
class Registration {
public:
    Registration(const QString& className, Factory factory);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    QString className_;
};
}  // namespace FormRegistry
