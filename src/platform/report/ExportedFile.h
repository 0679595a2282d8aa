#pragma once
#include <QString>
#include <functional>

// Opens an exported file with the desktop's handler for its kind (the Excel export of the preview
// opens its workbook). Tests put their own opener in place.
namespace ExportedFile {
using Opener = std::function<void(const QString& path)>;
void Open(const QString& path);
// Replaces the desktop's handler; an empty opener restores it.
void SetOpener(Opener opener);
}
