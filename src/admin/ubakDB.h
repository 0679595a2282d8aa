#pragma once
#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui {
class TbakDB;
}

// Backs the database up into a file named by the time, in a folder the user chooses.
class TbakDB : public QDialog {
    Q_OBJECT
public:
    explicit TbakDB(QWidget* parent = nullptr);
    ~TbakDB() override;

    Ui::TbakDB* Form() const { return ui.get(); }

    // The backup file in the folder: "yyyymmddhhnnss.bak" of the given time.
    static QString BackupPath(const QString& folder, const QDateTime& time);
    static void ShowBakDB();

public slots:
    void edtpathPropertiesButtonClick();
    void cxButton1Click();
    void cxButton2Click();

private:
    std::unique_ptr<Ui::TbakDB> ui;
};
