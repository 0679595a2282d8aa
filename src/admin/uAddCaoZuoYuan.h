#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TAddCaoZuoYuan;
}

// Adds an operator (mode 0) or changes the name and password of one (mode 1).
class TAddCaoZuoYuan : public QDialog {
    Q_OBJECT
public:
    explicit TAddCaoZuoYuan(QWidget* parent = nullptr);
    ~TAddCaoZuoYuan() override;

    int Mode = 0;  // 0 add, 1 modify
    QString OperatorCode;  // the operator to modify; empty when adding

    void FormShow();
    Ui::TAddCaoZuoYuan* Form() const { return ui.get(); }

    // The code proposed for a new operator: the largest code plus one, as its last two digits.
    // Throws when the largest code is not a number.
    static QString NextOperatorCode();
    static void ShowAddCaoZuoYuan(int Mode, const QString& Code);

public slots:
    void btnOKClick();
    void btnCloseClick();

private:
    bool Save(const QString& code, const QString& name, const QString& password);
    std::unique_ptr<Ui::TAddCaoZuoYuan> ui;
};
