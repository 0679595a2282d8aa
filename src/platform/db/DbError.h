#pragma once
#include <QString>
#include <stdexcept>

// A failure of the database layer. what() holds the UTF-8 message that is shown to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
