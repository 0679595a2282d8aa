#include "uMainForm.h"
#include "core/uDM.h"
#include "platform/ui/Fonts.h"
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), statusUser_(new QLabel(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("沐衡固定资产管理软件"));
    setFont(Fonts::FormFont());
    statusBar()->addWidget(statusUser_);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormShow() { statusUser_->setText(QStringLiteral("当前登陆：") + LoginInfo.UserName); }

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}
