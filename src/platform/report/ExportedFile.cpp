#include "ExportedFile.h"
#include <QDesktopServices>
#include <QUrl>

namespace {
ExportedFile::Opener& Current()
{
    static ExportedFile::Opener opener;
    return opener;
}
}  // namespace

namespace ExportedFile {

// A desktop without a handler for the kind leaves the file where it was written, silently: the
// export itself has succeeded.
void Open(const QString& path)
{
    if (Current()) Current()(path);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetOpener(Opener opener) { Current() = std::move(opener); }

}  // namespace ExportedFile
