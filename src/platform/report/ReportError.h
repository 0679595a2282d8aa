#pragma once
#include <QString>
#include <stdexcept>

// A failure of the report component (a template that cannot be read or written, a report that
// cannot be prepared or exported). what() holds the UTF-8 message shown to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
