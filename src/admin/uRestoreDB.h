#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Ui {
class TRestoreDB;
}

// A chosen file that is not an intact database of this program; the current data stay as they are.
class RestoreRefused : public std::runtime_error {
public:
    explicit RestoreRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromUtf8(what()); }
};

// A backup made by a later version of the program: told in a sentence of its own.
class BackupTooNew : public RestoreRefused {
public:
    BackupTooNew() : RestoreRefused(QStringLiteral("该备份由较新版本的程序创建，不能还原。")) {}
};

// A backup that a killed program left with a change unfinished, in a place where it may not be
// written to undo the change: told in a sentence of its own.
class BackupUnfinished : public RestoreRefused {
public:
    explicit BackupUnfinished(const QString& file)
        : RestoreRefused(
              QStringLiteral("所选文件“%1”留有未完成的修改，须先撤销才能还原，撤销需要写入该文件及其所在文件夹的权限。未还原。")
                  .arg(file))
    {
    }
};

// Puts a backup in place of the database. The chosen file is checked first, the current file is
// kept as a safety copy in "BakDB", and the program goes on with the restored data.
class TRestoreDB : public QDialog {
    Q_OBJECT
public:
    explicit TRestoreDB(QWidget* parent = nullptr);
    ~TRestoreDB() override;

    Ui::TRestoreDB* Form() const { return ui.get(); }

    // Replaces the database file of the program folder with the backup, reopens the connection
    // and refreshes the main window. Returns the path of the safety copy of the replaced data.
    // The chosen file is only read, never changed. Throws RestoreRefused when the file is no intact
    // database with this program's tables or one of a later version (BackupTooNew; nothing has
    // changed then), another exception with the step that failed when the copy of the file, the
    // safety copy or the replacement itself failed.
    // `notices` receives what the upgrade of an older backup has to tell.
    static QString RestoreDatabase(const QString& FileName, QStringList* notices = nullptr);
    // Called with "rename" and "reopen" just before those steps of the swap; tests make them fail
    // there. Does nothing otherwise.
    static std::function<void(const QString&)>& SwapHook();
    static void ShowRestoreDB();

public slots:
    void edtPathPropertiesButtonClick();
    void cxButton1Click();
    void cxButton2Click();

private:
    std::unique_ptr<Ui::TRestoreDB> ui;
};
