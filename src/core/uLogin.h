#pragma once
#include "platform/db/Query.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TLogin;
}

// The login dialog: at start-up the operator picks a name and types the password (mode 0); as the
// lock screen the operator is fixed and only the password is asked (mode 1).
class TLogin : public QDialog {
    Q_OBJECT
public:
    explicit TLogin(QWidget* parent = nullptr);
    ~TLogin() override;

    int Mode = 0;
    Query qryLogin;

    void FormShow();
    // Types the operator (start-up mode only) and the password and presses 登陆 once, without
    // showing the dialog; a refused login then leaves the dialog as 取消 does. True when accepted.
    bool LoginWithoutScreen(const QString& code, const QString& password);
    Ui::TLogin* Form() const { return ui.get(); }

public slots:
    void btnLoginClick();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TLogin> ui;
};

// Shows the login dialog; true when the operator was accepted. Leaving the lock screen (mode 1)
// without the right password ends the program.
bool ShowLogin(int Mode);
