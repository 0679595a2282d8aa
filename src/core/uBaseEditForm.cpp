/*
 * Implements the base edit form: a fixed toolbar whose buttons are bound to the shared action
 * list's new, modify, delete, close and print actions, above a client area that takes the
 * remaining height. It also holds the helpers that limit a line edit to digits. MakeDigitsOnly
 * installs both a key filter and a validator.
 */
#include "uBaseEditForm.h"
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Filters typed characters through DigitsOnlyKeyPress; the validator covers paste and drop.
class DigitsOnlyFilter : public QObject {
public:
    DigitsOnlyFilter(QObject* parent, TBaseEditForm::KeyPressHandler keyPress) : QObject(parent), keyPress_(keyPress) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text and keys held with Ctrl or Alt are let through, so shortcuts such as
        // Ctrl+C and Ctrl+V still reach the edit.
        if (key->text().isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QChar c = key->text().at(0);
        if (c.unicode() == 8 || c.unicode() == 127) return false;  // Backspace and Delete keep editing
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Escape)
            return false;  // navigation keys belong to the form
        // The handler may change c: a null character eats the key. Any other value lets the edit
        // take the key as it was typed, not the changed character.
        keyPress_(watched, c);
        return c.unicode() == 0;
    }

private:
    TBaseEditForm::KeyPressHandler keyPress_;
};

}  // namespace

TBaseEditForm::TBaseEditForm(QWidget* parent) : TBaseForm(parent), client_(new QWidget(this))
{
    dxBarManager1Bar = new QToolBar(QStringLiteral("工具栏"), this);
    dxBarManager1Bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    dxBarManager1Bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarManager1Bar->setMovable(false);
    dxBarManager1Bar->setFloatable(false);
    dxBarManager1Bar->setContextMenuPolicy(Qt::PreventContextMenu);
    dxbbNew = AddButton(ActionList1->actNew, QStringLiteral("dxbbNew"));
    dxbbModify = AddButton(ActionList1->actModify, QStringLiteral("dxbbModify"));
    dxbbDelete = AddButton(ActionList1->actDelete, QStringLiteral("dxbbDelete"));
    dxbbClose = AddButton(ActionList1->actClose, QStringLiteral("dxbbClose"));
    dxbbPrint = AddButton(ActionList1->actPrint, QStringLiteral("dxbbPrint"));
    dxbbExport = new QAction(QStringLiteral("New Item"), this);
    dxbbExport->setObjectName(QStringLiteral("dxbbExport"));
    dxbbExport->setToolTip(QStringLiteral("New Item"));

    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the bar sits flush against the form's edge and the client area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dxBarManager1Bar);
    layout->addWidget(client_, 1);
}

QToolButton* TBaseEditForm::AddButton(QAction* action, const QString& name)
{
    dxBarManager1Bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(dxBarManager1Bar->widgetForAction(action));
    button->setObjectName(name);
    return button;
}

void TBaseEditForm::DigitsOnlyKeyPress(QObject*, QChar& Key)
{
    const bool digit = Key >= u'0' && Key <= u'9';
    // Anything but a digit or Backspace (8) becomes character 0, which the filter reads as a key
    // to eat.
    if (!digit && Key.unicode() != 8) Key = QChar(0);
}

void TBaseEditForm::MakeDigitsOnly(QLineEdit* edit, KeyPressHandler keyPress)
{
    edit->installEventFilter(new DigitsOnlyFilter(edit, keyPress));
    // The validator accepts only digits, so pasted or dropped text containing anything else is
    // refused; empty text is allowed.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
