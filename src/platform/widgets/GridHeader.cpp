/*
 * A clickable, movable horizontal header that reserves a 16-pixel drop-down button at the right
 * edge of each section the hasButton_ callback approves. A press on the button emits
 * FilterButtonClicked instead of reaching QHeaderView, and buttonPressed_ makes the matching
 * release get swallowed. mouseHeld_ tracks a left press or double click handed to the base class,
 * which lets ResizingByMouse tell user resizes apart. No button appears until SetFilterButtons has
 * been given a hasButton callback.
 */
#include "GridHeader.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionHeader>

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
}

void GridHeader::SetFilterButtons(std::function<bool(int)> hasButton, std::function<bool(int)> isFiltered)
{
    // Repaints the viewport so buttons appear, vanish or change colour at once.
    hasButton_ = std::move(hasButton);
    isFiltered_ = std::move(isFiltered);
    viewport()->update();
}

QRect GridHeader::ButtonRect(const QRect& section) const
{
    return QRect(section.right() - ButtonWidth + 1, section.top(), ButtonWidth, section.height());
}

QRect GridHeader::FilterButtonRect(int logicalIndex) const
{
    if (!hasButton_ || !hasButton_(logicalIndex) || isSectionHidden(logicalIndex)) return {};
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return ButtonRect(section);
}

// The section's border takes the press in the button's last pixels: a drag there resizes.
int GridHeader::ButtonAt(const QPoint& pos) const
{
    const int logical = logicalIndexAt(pos);
    if (logical < 0) return -1;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    if (pos.x() > sectionViewportPosition(logical) + sectionSize(logical) - grip) return -1;
    return FilterButtonRect(logical).contains(pos) ? logical : -1;
}

// The label and the sort arrow take the room left of the button; the button is a small arrow.
// The section's own painting clips the painter to its room, so the button comes first.
void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Sections 32 pixels wide or narrower paint as plain sections without a button, leaving their
    // room to the label.
    if (!hasButton_ || !hasButton_(logicalIndex) || rect.width() <= 2 * ButtonWidth) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader background;
    initStyleOption(&background);
    background.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &background, painter, this);

    const QRect button = ButtonRect(rect);
    const QPointF c = QRectF(button).center();
    // A downward triangle 8 pixels wide and 4.5 high, centred in the button.
    const QPolygonF arrow{QPointF(c.x() - 4, c.y() - 2), QPointF(c.x() + 4, c.y() - 2), QPointF(c.x(), c.y() + 2.5)};
    const bool filtered = isFiltered_ && isFiltered_(logicalIndex);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(filtered ? QPalette::Highlight : QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
    // The base class paints the label and sort arrow into the rect narrowed by 16 pixels; for
    // example, a 100-pixel section gives them 84.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -ButtonWidth, 0), logicalIndex);
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const int logical = event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : -1;
    buttonPressed_ = logical >= 0;  // the popup may take the release: every press starts afresh
    if (logical < 0) {
        mouseHeld_ = event->button() == Qt::LeftButton;
        QHeaderView::mousePressEvent(event);
        return;
    }
    // Accepting the press without calling the base class keeps it from starting a sort click or a
    // section drag.
    event->accept();
    emit FilterButtonClicked(logical);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    mouseHeld_ = false;
    // The release that belongs to a button press is consumed, so the base class never sees a
    // release without its press.
    if (buttonPressed_) {
        buttonPressed_ = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouseHeld_ = event->button() == Qt::LeftButton;
    QHeaderView::mouseDoubleClickEvent(event);
}
