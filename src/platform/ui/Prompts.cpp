#include "Prompts.h"
#include "platform/db/StepWatch.h"
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The columns of Qt's file list.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

// The file list of Qt's file dialog with its dates and sizes in the program's (Chinese) locale:
// Qt takes them from the system's locale, which the program does not set.
class FileListInLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == SizeColumn && !files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
        if (index.column() == DateColumn) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

    // The file system model sorts folders first; the view's header sorts through here.
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }
};

// The patterns of one file type: after its bar, or in its last parentheses as Qt reads them.
QString TypePatterns(const QString& type)
{
    const qsizetype bar = type.indexOf(u'|');
    if (bar >= 0) return type.mid(bar + 1).trimmed();
    const qsizetype open = type.lastIndexOf(u'(');
    return open >= 0 && type.endsWith(u')') ? type.mid(open + 1).chopped(1) : type;
}

// Each type as "shown (patterns)", for a dialog that shows only what comes before the patterns.
QStringList NameFilters(const QString& filter)
{
    QStringList types;
    for (const QString& type : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const qsizetype bar = type.indexOf(u'|');
        types << (bar >= 0 ? type.left(bar) : type) + QStringLiteral(" (") + TypePatterns(type) + u')';
    }
    return types;
}

// Qt's own file dialog rather than the desktop's, so that it speaks the program's language.
void PrepareFileDialog(QFileDialog& dialog, const QString& filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setProxyModel(new FileListInLocale(&dialog));
    if (!filter.isEmpty()) dialog.setNameFilters(NameFilters(filter));
    // Qt's default leaves too little room for a date with its time.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QString date = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(20, 28)), QLocale::ShortFormat);
        const int needed = details->fontMetrics().horizontalAdvance(date) + 2 * details->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        if (details->header()->sectionSize(DateColumn) < needed) details->header()->resizeSection(DateColumn, needed);
    }
}

QStringList ChosenFiles(QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList(); }

class QtPrompts : public Prompts {
public:
    Button Message(const QString& caption, const QString& text, Icon icon, int buttons) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Question,
                                                  QMessageBox::Critical, QMessageBox::Warning};
        QMessageBox box(icons[icon], caption, text, QMessageBox::NoButton, QApplication::activeWindow());
        const std::pair<Button, QMessageBox::StandardButton> map[] = {
            {Yes, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}};
        for (const auto& [ours, theirs] : map)
            if (buttons & ours) box.addButton(theirs);
        if (buttons & Cancel) box.setEscapeButton(QMessageBox::Cancel);
        else if (buttons & No) box.setEscapeButton(QMessageBox::No);
        const int answer = box.exec();
        for (const auto& [ours, theirs] : map)
            if (answer == theirs) return ours;
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }

    bool InputText(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok) value = answer;
        return ok;
    }

    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, folder);
        PrepareFileDialog(dialog, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return ChosenFiles(dialog).value(0);
    }

    QStringList OpenFileNames(const QString& caption, const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, folder);
        PrepareFileDialog(dialog, filter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return ChosenFiles(dialog);
    }

    QString SaveFileName(const QString& caption, const QString& fileName, const QString& filter, const QString& defaultSuffix) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, fileName);
        PrepareFileDialog(dialog, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        return ChosenFiles(dialog).value(0);
    }

    QString ExistingFolder(const QString& caption, const QString& folder) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, folder);
        PrepareFileDialog(dialog, QString());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return ChosenFiles(dialog).value(0);
    }
};

// The prompts while a statement steps (StepWatch::LookingIn): a window opened there would run its
// own event loop inside the step, with every handler of the program, and could not be closed. A
// message is kept and shown once the step has ended; a question cannot wait for its answer, so it
// gets the answer of Esc, and a chooser is cancelled.
class PromptsAfterStep : public Prompts {
public:
    Button Message(const QString& caption, const QString& text, Icon icon, int buttons) override
    {
        if (buttons & Cancel) return Cancel;
        if (buttons & No) return No;
        StepWatch::PostCall(qApp, [caption, text, icon, buttons] { CurrentPrompts().Message(caption, text, icon, buttons); });
        return (buttons & Yes) ? Yes : Ok;
    }
    bool InputText(const QString&, const QString&, QString&) override { return false; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QStringList OpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingFolder(const QString&, const QString&) override { return {}; }
};

QtPrompts& QtDefault()
{
    static QtPrompts prompts;
    return prompts;
}

Prompts* installed = nullptr;

}  // namespace

Prompts& CurrentPrompts()
{
    static PromptsAfterStep afterStep;
    if (StepWatch::LookingIn()) return afterStep;
    return installed ? *installed : QtDefault();
}
void SetPrompts(Prompts* prompts) { installed = prompts; }
