/*
 * Keeps a map from class name to factory. A Registration adds an entry when it is built and
 * removes it when it is destroyed, and Create looks up the name and calls the factory.
 */
#include "FormRegistry.h"
#include <QHash>
#include <stdexcept>

namespace FormRegistry {

namespace {
// Built on first use, so that registrations made while the program starts find it.
QHash<QString, Factory>& Factories()
{
    static QHash<QString, Factory> factories;
    return factories;
}
}  // namespace

// insert replaces an existing entry with the same name.
void Register(const QString& className, Factory factory) { Factories().insert(className, std::move(factory)); }

// Removes the entry by name, whoever made it, so an ending Registration also removes a later
// replacement.
void Unregister(const QString& className) { Factories().remove(className); }

bool IsRegistered(const QString& className) { return Factories().contains(className); }

QWidget* Create(const QString& className, QWidget* owner)
{
    const auto found = Factories().constFind(className);
    // An empty std::function counts as unregistered too, instead of being called.
    if (found == Factories().constEnd() || !*found)
        throw std::runtime_error(QStringLiteral("类“%1”未注册。").arg(className).toStdString());
    return (*found)(owner);
}

Registration::Registration(const QString& className, Factory factory) : className_(className)
{
    Register(className, std::move(factory));
}

Registration::~Registration() { Unregister(className_); }

}  // namespace FormRegistry
