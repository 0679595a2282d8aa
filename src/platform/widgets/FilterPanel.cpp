/*
 * Builds the filter line of a grid: a filter button, a text label that stretches across the
 * middle, and a clear button. The clear button only re-emits ClearRequested. The filter button's
 * column menu holds nothing of its own; each time it opens, ColumnMenuAboutToShow hands it to the
 * owner to fill.
 */
#include "FilterPanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

FilterPanel::FilterPanel(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), clear_(new QToolButton(this)), filter_(new QToolButton(this)),
      columns_(new QMenu(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    clear_->setText(QStringLiteral("清除过滤"));
    clear_->setAutoRaise(true);
    filter_->setText(QStringLiteral("过滤"));
    filter_->setAutoRaise(true);
    filter_->setPopupMode(QToolButton::InstantPopup);
    filter_->setMenu(columns_);
    // Stays hidden until SetFilterButtonVisible(true) asks for it.
    filter_->hide();
    layout->addWidget(filter_);
    layout->addWidget(label_, 1);
    layout->addWidget(clear_);
    connect(clear_, &QToolButton::clicked, this, &FilterPanel::ClearRequested);
    connect(columns_, &QMenu::aboutToShow, this, [this] { emit ColumnMenuAboutToShow(columns_); });
    SetFilterText(QString());
}

void FilterPanel::SetFilterButtonVisible(bool visible) { filter_->setVisible(visible); }

void FilterPanel::SetFilterText(const QString& text)
{
    text_ = text;
    // An empty text shows the placeholder greyed out and disables the clear button, since there is
    // nothing to clear.
    label_->setText(text.isEmpty() ? QStringLiteral("无过滤条件") : text);
    label_->setEnabled(!text.isEmpty());
    clear_->setEnabled(!text.isEmpty());
}
