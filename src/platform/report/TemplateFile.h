#pragma once
#include "ReportTemplate.h"
#include <QByteArray>

// Reads and writes report templates in our JSON format (described in FORMAT.md).
namespace TemplateFile {
// Throws ReportError naming the file when it is missing, unreadable or not a valid template.
ReportTemplate Load(const QString& path);
// Throws ReportError naming the file when it cannot be written. The file is replaced whole.
void Save(const ReportTemplate& report, const QString& path);

QByteArray ToJson(const ReportTemplate& report);
// Throws ReportError with the reason (without a file name) when the text is no valid template.
ReportTemplate FromJson(const QByteArray& json);
}
