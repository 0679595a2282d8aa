#pragma once
#include <QDateTime>
#include <QString>

// Delphi-style display formats used by the forms and reports.
namespace Formats {
// Formats with a Delphi date pattern ("yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss", "yyyymmddhhnnss"):
// "mm" is the month, "nn" the minutes.
QString DateTime(const QDateTime& value, const QString& delphiPattern);
}
