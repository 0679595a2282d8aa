#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TModifyPassword;
}

// The logged-in operator changes their own password.
class TModifyPassword : public QDialog {
    Q_OBJECT
public:
    explicit TModifyPassword(QWidget* parent = nullptr);
    ~TModifyPassword() override;

    void FormShow();
    Ui::TModifyPassword* Form() const { return ui.get(); }

    static void ShowModifyPassword();

public slots:
    void btnOKClick();
    void btnCloseClick();

private:
    // The first check that fails, as its message; empty when all pass.
    QString Refusal() const;
    std::unique_ptr<Ui::TModifyPassword> ui;
};
