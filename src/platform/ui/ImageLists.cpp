/*
 * Maps the fixed image indices of two lists, Common and Large, to desktop theme icons, with a Qt
 * standard icon when the theme lacks one, and tags actions and buttons with the index they were
 * given. A lookup first checks the index against the list's count from the header, then looks in
 * that list's static map. An index in range but not in the map gets a generic text icon. SetCommon
 * and SetLarge store the index in a dynamic property before setting the icon, and IndexOf reads
 * that property back.
 */
#include "ImageLists.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStyle>
#include <map>

namespace {

// The theme name is tried first through QIcon::fromTheme; the standard pixmap comes from the
// current style and is used when the theme has no icon of that name.
struct IconName {
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// Index -> theme icon. Indices not listed show a neutral document icon. One index serves several
// buttons (13 清除; 14 导出; 36 修改; 40 增加子分类; 64 借出 and 导出资产; 67 归还 and 导入资产; 70 查询,
// 查询模块 and 计提折旧, which runs the accrual): each icon fits every button that shows it.
const std::map<int, IconName>& CommonNames()
{
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid. The keys have gaps; an index between them is resolved by NameOf.
    static const std::map<int, IconName> names = {
        {6, {"folder", QStyle::SP_DirIcon}},
        {7, {"view-list-details", QStyle::SP_FileDialogDetailedView}},
        {10, {"edit-delete", QStyle::SP_TrashIcon}},
        {12, {"edit-delete", QStyle::SP_TrashIcon}},
        {13, {"edit-clear-all", QStyle::SP_DialogResetButton}},
        {14, {"document-export", QStyle::SP_DialogSaveButton}},
        {15, {"edit-find", QStyle::SP_FileDialogContentsView}},
        {16, {"document-import", QStyle::SP_DialogOpenButton}},
        {17, {"window-close", QStyle::SP_DialogCloseButton}},
        {27, {"document-edit", QStyle::SP_FileDialogDetailedView}},
        {28, {"folder", QStyle::SP_DirIcon}},
        {31, {"text-x-generic", QStyle::SP_FileIcon}},
        {35, {"go-previous", QStyle::SP_ArrowBack}},
        {36, {"document-edit", QStyle::SP_FileDialogDetailedView}},
        {40, {"list-add", QStyle::SP_FileDialogNewFolder}},
        {43, {"document-print", QStyle::SP_FileIcon}},
        {45, {"document-new", QStyle::SP_FileIcon}},
        {47, {"window-close", QStyle::SP_DialogCloseButton}},
        {50, {"document-export", QStyle::SP_DialogSaveButton}},
        {64, {"document-export", QStyle::SP_DialogSaveButton}},
        {65, {"view-refresh", QStyle::SP_BrowserReload}},
        {67, {"document-import", QStyle::SP_DialogOpenButton}},
        {70, {"system-run", QStyle::SP_MediaPlay}},
        {72, {"configure", QStyle::SP_FileDialogDetailedView}},
        {74, {"document-new", QStyle::SP_FileIcon}},
        {81, {"accessories-calculator", QStyle::SP_ComputerIcon}},
        {85, {"user-identity", QStyle::SP_DirHomeIcon}},
        {91, {"application-exit", QStyle::SP_DialogCloseButton}},
        {92, {"accessories-text-editor", QStyle::SP_FileIcon}},
        {93, {"dialog-password", QStyle::SP_FileIcon}},
        {94, {"document-print", QStyle::SP_FileIcon}},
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
    // Large indices are numbered apart from Common ones: 6 here is the help icon, while Common 6
    // is a folder.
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

// No range check here; callers do it. An unlisted key such as Common 8 yields "text-x-generic"
// with SP_FileIcon.
IconName NameOf(int index, const std::map<int, IconName>& names)
{
    const auto it = names.find(index);
    return it != names.end() ? it->second : IconName{"text-x-generic", QStyle::SP_FileIcon};
}

QIcon Lookup(int index, int count, const std::map<int, IconName>& names)
{
    // The range comes from the count, not the map: Common(118) is in range and gets the generic
    // icon, while Common(119) or -1 gives a null QIcon.
    if (index < 0 || index >= count) return {};
    const IconName name = NameOf(index, names);
    return QIcon::fromTheme(QString::fromLatin1(name.theme), QApplication::style()->standardIcon(name.fallback));
}

QString ThemeName(int index, int count, const std::map<int, IconName>& names)
{
    // Uses the same bounds as Lookup, so an in-range index that is not listed reports
    // "text-x-generic".
    if (index < 0 || index >= count) return {};
    return QString::fromLatin1(NameOf(index, names).theme);
}

const char* const IndexProperty = "imageIndex";

void Assign(QObject* target, int index, const QIcon& icon)
{
    // The property is stored before the icon and on any QObject, so IndexOf reports the index even
    // for a target that is neither an action nor a button. An out-of-range index is stored as
    // given and clears the icon.
    target->setProperty(IndexProperty, index);
    if (auto* action = qobject_cast<QAction*>(target)) action->setIcon(icon);
    else if (auto* button = qobject_cast<QAbstractButton*>(target)) button->setIcon(icon);
}

}  // namespace

namespace ImageLists {
QIcon Common(int index) { return Lookup(index, CommonCount, CommonNames()); }
QIcon Large(int index) { return Lookup(index, LargeCount, LargeNames()); }
QString CommonName(int index) { return ThemeName(index, CommonCount, CommonNames()); }
QString LargeName(int index) { return ThemeName(index, LargeCount, LargeNames()); }
void SetCommon(QObject* target, int index) { Assign(target, index, Common(index)); }
void SetLarge(QObject* target, int index) { Assign(target, index, Large(index)); }

int IndexOf(const QObject* target)
{
    const QVariant index = target->property(IndexProperty);
    // An object never passed to SetCommon or SetLarge has no such property, so the QVariant is
    // invalid and the result is -1.
    return index.isValid() ? index.toInt() : -1;
}
}  // namespace ImageLists
