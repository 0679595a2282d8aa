#pragma once
#include <QAction>
#include <QDialog>
#include <functional>

// The five shared actions of the forms. An action is enabled only once a handler is bound to it.
class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QWidget* owner);

    QAction* actNew;
    QAction* actModify;
    QAction* actDelete;
    QAction* actClose;
    QAction* actPrint;

    // Binds the handler (run guarded) and enables the action.
    static void Bind(QAction* action, std::function<void()> handler);
    // A further action of the form, disabled until bound, in the given category.
    QAction* AddAction(const QString& name, const QString& caption, int image, const QString& category);

private:
    QAction* Make(QWidget* owner, const QString& name, const QString& caption, int image);
};

// Base of most dialogs: the form font, centred on the screen, the action list.
class TBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);
    TActionList* ActionList1;
};
