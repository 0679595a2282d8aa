/*
 * Builds the wait window: a progress bar used as a busy indicator, a label and a centred cancel
 * button. A close coming from the title bar is turned into a cancel, so only a close made by code
 * hides the window.
 */
#include "AviUnit.h"
#include "platform/ui/Fonts.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TAviForm* AviForm = nullptr;

TAviForm::TAviForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Animate1(new QProgressBar(this)),
      Button1(new QPushButton(QStringLiteral("取消"), this)),
      Label1(new QLabel(QStringLiteral("Label1"), this))
{
    setObjectName(QStringLiteral("AviForm"));
    setWindowTitle(QStringLiteral("正在导入,请等待..."));
    setFont(Fonts::FormFont());
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    // With range 0..1 and no value set, the bar stands still and empty; SetActive(true) sets the
    // range 0..0, which Qt draws as a moving busy bar.
    Animate1->setRange(0, 1);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button does not become the dialog's default button, so Enter does not press Cancel.
    Button1->setAutoDefault(false);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(320);
    connect(Button1, &QPushButton::clicked, this, &TAviForm::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Animate1);
    layout->addWidget(Label1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void TAviForm::SetActive(bool active) { Animate1->setRange(0, active ? 0 : 1); }

void TAviForm::closeEvent(QCloseEvent* event)
{
    // Only its user closes the window, after the work; a close from the title bar or the window
    // manager is a Cancel.
    if (event->spontaneous()) {
        Button1Click();
        event->ignore();
        return;
    }
    event->accept();
}
