#include "ImageLists.h"
#include <QApplication>
#include <QStyle>
#include <map>

namespace {

struct IconName {
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// Index -> theme icon. Indices not listed show a neutral document icon.
const std::map<int, IconName>& CommonNames()
{
    static const std::map<int, IconName> names = {
        {6, {"folder", QStyle::SP_DirIcon}},
        {7, {"view-list-details", QStyle::SP_FileDialogDetailedView}},
        {12, {"edit-delete", QStyle::SP_TrashIcon}},
        {13, {"document-save", QStyle::SP_DialogSaveButton}},
        {14, {"edit-find", QStyle::SP_FileDialogContentsView}},
        {17, {"window-close", QStyle::SP_DialogCloseButton}},
        {27, {"document-edit", QStyle::SP_FileDialogDetailedView}},
        {28, {"folder", QStyle::SP_DirIcon}},
        {31, {"text-x-generic", QStyle::SP_FileIcon}},
        {35, {"go-previous", QStyle::SP_ArrowBack}},
        {36, {"go-next", QStyle::SP_ArrowForward}},
        {40, {"edit-clear", QStyle::SP_DialogResetButton}},
        {43, {"document-print", QStyle::SP_FileIcon}},
        {45, {"document-new", QStyle::SP_FileIcon}},
        {47, {"window-close", QStyle::SP_DialogCloseButton}},
        {50, {"document-export", QStyle::SP_DialogSaveButton}},
        {65, {"view-refresh", QStyle::SP_BrowserReload}},
        {70, {"dialog-ok", QStyle::SP_DialogOkButton}},
        {72, {"configure", QStyle::SP_FileDialogDetailedView}},
        {85, {"user-identity", QStyle::SP_DirHomeIcon}},
        {95, {"folder-open", QStyle::SP_DirOpenIcon}},
        {98, {"zoom-out", QStyle::SP_ArrowDown}},
        {104, {"zoom-in", QStyle::SP_ArrowUp}},
        {116, {"zoom-original", QStyle::SP_FileIcon}},
    };
    return names;
}

// The large toolbar images of the main window.
const std::map<int, IconName>& LargeNames()
{
    static const std::map<int, IconName> names = {
        {5, {"accessories-calculator", QStyle::SP_ComputerIcon}},
        {6, {"help-contents", QStyle::SP_DialogHelpButton}},
        {16, {"view-list-tree", QStyle::SP_DirIcon}},
        {18, {"go-up", QStyle::SP_ArrowUp}},
        {21, {"edit-clear", QStyle::SP_DialogResetButton}},
        {22, {"application-exit", QStyle::SP_DialogCloseButton}},
        {23, {"document-new", QStyle::SP_FileIcon}},
        {51, {"go-down", QStyle::SP_ArrowDown}},
        {70, {"document-print", QStyle::SP_FileIcon}},
        {76, {"document-edit", QStyle::SP_FileDialogDetailedView}},
        {84, {"edit-delete", QStyle::SP_TrashIcon}},
    };
    return names;
}

QIcon Lookup(int index, int count, const std::map<int, IconName>& names)
{
    if (index < 0 || index >= count) return {};
    const auto it = names.find(index);
    const IconName name = it != names.end() ? it->second : IconName{"text-x-generic", QStyle::SP_FileIcon};
    return QIcon::fromTheme(QString::fromLatin1(name.theme), QApplication::style()->standardIcon(name.fallback));
}

}  // namespace

namespace ImageLists {
QIcon Common(int index) { return Lookup(index, CommonCount, CommonNames()); }
QIcon Large(int index) { return Lookup(index, LargeCount, LargeNames()); }
}  // namespace ImageLists
