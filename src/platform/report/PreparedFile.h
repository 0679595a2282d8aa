#pragma once
#include "PreparedReport.h"
#include <QByteArray>

// Reads and writes prepared reports (the pages a preview shows) in our JSON format, described in
// FORMAT.md: what the preview saves and opens again, to print or export without the data behind it.
namespace PreparedFile {
// The extension of the files, without the dot.
inline constexpr char kSuffix[] = "fpr";

// Throws ReportError naming the file when it cannot be written. The file is replaced whole.
void Save(const PreparedReport& report, const QString& path);
// Throws ReportError naming the file when it is missing, unreadable, of another kind or of
// another format version.
PreparedReport Load(const QString& path);

QByteArray ToJson(const PreparedReport& report);
// Throws ReportError with the reason (without a file name).
PreparedReport FromJson(const QByteArray& json);
}
