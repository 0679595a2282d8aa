/*
 * Keeps a row's name as its object name, together with what the grid shows for it. Each setter
 * emits Changed only when the value really differs, so setting the same value twice signals once.
 */
#include "VerticalGridRow.h"

VerticalGridRow::VerticalGridRow(const QString& name, const QString& caption, QObject* owner)
    : QObject(owner), caption_(caption)
{
    setObjectName(name);
}

VerticalGridRow::~VerticalGridRow() = default;

void VerticalGridRow::SetCaption(const QString& caption)
{
    if (caption_ == caption) return;
    caption_ = caption;
    emit Changed();
}

void VerticalGridRow::SetImageIndex(int index)
{
    if (image_ == index) return;
    image_ = index;
    emit Changed();
}

void VerticalGridRow::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    emit Changed();
}

void VerticalGridRow::SetExpanded(bool expanded)
{
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    emit Changed();
}

int VerticalGridRow::Level() const
{
    int level = 0;
    // Counts the parents up to the top: a row under a row that is under a top-level row is level
    // 2.
    for (const VerticalGridRow* row = parentRow_; row; row = row->parentRow_) ++level;
    return level;
}
