#pragma once
#include "uBaseForm.h"

class QAction;
class QLineEdit;
class QToolBar;
class QToolButton;

// Base of the list and card forms: a toolbar "工具栏" with new, modify, delete, close and print
// bound to the shared actions, above the form's own client area.
class TBaseEditForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseEditForm(QWidget* parent = nullptr);

    QToolBar* dxBarManager1Bar;
    QToolButton* dxbbNew;
    QToolButton* dxbbModify;
    QToolButton* dxbbDelete;
    QToolButton* dxbbClose;
    QToolButton* dxbbPrint;
    QAction* dxbbExport;  // held by the bar manager, on no toolbar

    // Where the descendant lays out its own widgets.
    QWidget* Client() const { return client_; }

    // Lets only the digits and Backspace through; anything else becomes character 0.
    static void DigitsOnlyKeyPress(QObject* Sender, QChar& Key);
    using KeyPressHandler = void (*)(QObject* Sender, QChar& Key);
    // Makes an edit take digits only, whether typed, pasted or dropped; typed characters go
    // through the form's key-press handler, which calls DigitsOnlyKeyPress.
    static void MakeDigitsOnly(QLineEdit* edit, KeyPressHandler keyPress = &DigitsOnlyKeyPress);

private:
    QToolButton* AddButton(QAction* action, const QString& name);
    QWidget* client_;
};
