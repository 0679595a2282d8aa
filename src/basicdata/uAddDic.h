#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TAddDic;
}

// Takes the name of a new dictionary entry (mode 0, stays open for the next one) or the new
// name of an existing entry (mode 1).
class TAddDic : public QDialog {
    Q_OBJECT
public:
    explicit TAddDic(QWidget* parent = nullptr);
    ~TAddDic() override;

    void FormShow();
    Ui::TAddDic* Form() const { return ui.get(); }

    static void ShowAddDic(int Mode, int EntryID, int EntryCategory, const QString& EntryCaption);

public slots:
    void btnOKClick();

private:
    std::unique_ptr<Ui::TAddDic> ui;
    int Mode = 0;  // 0 add, 1 rename
    int EntryID = 0;
    int EntryCategory = 0;
    QString EntryCaption;
};
