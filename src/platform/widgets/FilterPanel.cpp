#include "FilterPanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

FilterPanel::FilterPanel(QWidget* parent) : QWidget(parent), label_(new QLabel(this)), clear_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    clear_->setText(QStringLiteral("清除过滤"));
    clear_->setAutoRaise(true);
    layout->addWidget(label_, 1);
    layout->addWidget(clear_);
    connect(clear_, &QToolButton::clicked, this, &FilterPanel::ClearRequested);
    SetFilterText(QString());
}

void FilterPanel::SetFilterText(const QString& text)
{
    text_ = text;
    label_->setText(text.isEmpty() ? QStringLiteral("无过滤条件") : text);
    label_->setEnabled(!text.isEmpty());
    clear_->setEnabled(!text.isEmpty());
}
