/*
 * Builds the shared action list of each TBaseForm. The five standard actions are created disabled
 * in the constructor, and one becomes usable only when Bind attaches a handler to it. AddAction
 * makes further actions the same way and tags them with a category that the form can read back as
 * a property.
 */
#include "uBaseForm.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"

TActionList::TActionList(QWidget* owner)
    : QObject(owner),
      actNew(Make(owner, QStringLiteral("actNew"), QStringLiteral("新增"), 45)),
      actModify(Make(owner, QStringLiteral("actModify"), QStringLiteral("修改"), 27)),
      actDelete(Make(owner, QStringLiteral("actDelete"), QStringLiteral("删除"), 12)),
      actClose(Make(owner, QStringLiteral("actClose"), QStringLiteral("关闭"), 47)),
      actPrint(Make(owner, QStringLiteral("actPrint"), QStringLiteral("打印"), 43))
{
    setObjectName(QStringLiteral("ActionList1"));
}

QAction* TActionList::Make(QWidget* owner, const QString& name, const QString& caption, int image)
{
    // The action is owned by the widget passed in, which is the form, so it lives as long as the
    // form does.
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    // A negative image index leaves the action without an icon.
    if (image >= 0) ImageLists::SetCommon(action, image);
    action->setEnabled(false);
    return action;
}

QAction* TActionList::AddAction(const QString& name, const QString& caption, int image, const QString& category)
{
    // The list's parent is the form it was built for, so an added action is owned by that form,
    // like the five standard ones.
    QAction* action = Make(qobject_cast<QWidget*>(parent()), name, caption, image);
    action->setProperty("category", category);
    return action;
}

void TActionList::Bind(QAction* action, std::function<void()> handler)
{
    // The action itself is the context of the connection, so the connection ends with the action.
    // Binding the same action twice connects both handlers, and each trigger runs them in order.
    QObject::connect(action, &QAction::triggered, action, [handler = std::move(handler)] { Guarded(handler); });
    action->setEnabled(true);
}

// The action list is parented to the form, so it goes away with the form.
TBaseForm::TBaseForm(QWidget* parent) : QDialog(parent), ActionList1(new TActionList(this))
{
    setWindowTitle(QStringLiteral("BaseForm"));
    setFont(Fonts::FormFont());
}
