/*
 * A scroll area that shows named rows as caption/value pairs. The rows form a tree, held in
 * topRows_ and each row's children_. Relayout flattens the shown rows into cells_: one rectangle
 * per row, in content coordinates, either in one band or in several bands side by side. Painting,
 * hit testing, scrolling and editor placement all read cells_ and shift it by the scroll bars'
 * offset. Editor rows put their editor widgets on the viewport over the value part of their cell.
 * The grid filters each editor's key target to follow focus and Enter. Band and header widths and
 * each named row's place, visibility and expansion can be stored to, and restored from, an ini
 * file.
 */
#include "VerticalGrid.h"
#include "VerticalGridCategoryRow.h"
#include "VerticalGridCheckRow.h"
#include "VerticalGridComboRow.h"
#include "VerticalGridDateRow.h"
#include "VerticalGridSpinRow.h"
#include "VerticalGridTextRow.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ImageLists.h"
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int Line = 1;      // the grid line between rows and between caption and value
constexpr int BandGap = 3;   // the line between bands, wide enough to be dragged
constexpr int Indent = 12;   // per level of nesting, and room for the expand sign
// The least widths of the caption and value parts; together, 70, they are the least band width.
constexpr int MinHeaderWidth = 30;
constexpr int MinValueWidth = 40;
// Pixels on either side of a border within which a press starts a drag.
constexpr int DragZone = 3;

const QString GridSection = QStringLiteral("VerticalGrid");

// A row's settings are kept in a section named after it, so rows without a name are left out of
// the file.
QString RowSection(const VerticalGridRow* row) { return QStringLiteral("Row ") + row->Name(); }

// Sorts rows by the places read from a layout file; rows without one keep their place.
void SortByPlaces(QList<VerticalGridRow*>& rows, const QHash<VerticalGridRow*, int>& places)
{
    // A row without a stored place sorts by its present index. For A, B, C with only C stored at
    // 0, the keys are A 0, B 1, C 0, and the stable sort gives A, C, B.
    QHash<VerticalGridRow*, int> current;
    for (int i = 0; i < rows.size(); ++i) current.insert(rows[i], i);
    std::stable_sort(rows.begin(), rows.end(), [&](VerticalGridRow* a, VerticalGridRow* b) {
        return places.value(a, current.value(a)) < places.value(b, current.value(b));
    });
}

}  // namespace

// The row height is the font height plus 8 pixels; the colours start from the palette and can be
// set later.
VerticalGrid::VerticalGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      rowHeight_(fontMetrics().height() + 8),
      lineColor_(palette().color(QPalette::Mid)),
      categoryBackground_(palette().color(QPalette::Window)),
      categoryText_(palette().color(QPalette::WindowText))
{
    // The grid takes no focus itself: keyboard focus belongs to the row editors.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // Tracking lets mouseMoveEvent see moves without a pressed button, so the split cursor can
    // show over draggable borders.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

VerticalGrid::~VerticalGrid()
{
    // The editors go with their rows while the grid is still whole.
    keyTargets_.clear();
    // Every row is collected while the tree is still linked, since Rows walks topRows_ and the
    // children lists.
    const QList<VerticalGridRow*> rows = Rows();
    topRows_.clear();
    qDeleteAll(rows);
}

// ---- rows

template <class Row>
Row* VerticalGrid::Add(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    // Each row is built with the grid as its third argument and then linked into the tree.
    auto* row = new Row(name, caption, this);
    Insert(row, parent);
    return row;
}

VerticalGridCategoryRow* VerticalGrid::AddCategoryRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridCategoryRow>(name, caption, parent);
}

VerticalGridTextRow* VerticalGrid::AddTextRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridTextRow>(name, caption, parent);
}

VerticalGridComboRow* VerticalGrid::AddComboRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridComboRow>(name, caption, parent);
}

VerticalGridDateRow* VerticalGrid::AddDateRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridDateRow>(name, caption, parent);
}

VerticalGridSpinRow* VerticalGrid::AddSpinRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridSpinRow>(name, caption, parent);
}

VerticalGridCheckRow* VerticalGrid::AddCheckRow(const QString& name, const QString& caption, VerticalGridRow* parent)
{
    return Add<VerticalGridCheckRow>(name, caption, parent);
}

void VerticalGrid::Insert(VerticalGridRow* row, VerticalGridRow* parent)
{
    // parentRow_ must be set first, because Siblings picks the list by it.
    row->parentRow_ = parent;
    Siblings(row).append(row);
    // Any change a row reports lays out the whole grid again.
    connect(row, &VerticalGridRow::Changed, this, &VerticalGrid::Relayout);
    if (auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row)) {
        // The editor goes onto the viewport. Its key target is filtered and mapped back to the
        // row, for focus tracking and Enter.
        editorRow->AttachEditor(viewport());
        QWidget* target = editorRow->KeyTarget();
        target->installEventFilter(this);
        keyTargets_.insert(target, editorRow);
    }
    // Tab order and layout are rebuilt on each insert, so adding n rows walks the tree n times.
    UpdateTabOrder();
    Relayout();
}

void VerticalGrid::ClearRows()
{
    keyTargets_.clear();
    // Reset so that no paint or click compares against a deleted row.
    focusedRow_ = nullptr;
    const QList<VerticalGridRow*> rows = Rows();
    topRows_.clear();
    qDeleteAll(rows);
    Relayout();
}

QList<VerticalGridRow*>& VerticalGrid::Siblings(VerticalGridRow* row)
{
    // A reference into the parent's children list or into topRows_, so callers can edit the list
    // in place.
    return row->parentRow_ ? row->parentRow_->children_ : topRows_;
}

void VerticalGrid::CollectRows(const QList<VerticalGridRow*>& rows, QList<VerticalGridRow*>& out, bool shownOnly) const
{
    for (VerticalGridRow* row : rows) {
        // Pre-order. With shownOnly, a hidden row drops its whole subtree and a collapsed row
        // drops its children; otherwise every row is listed.
        if (shownOnly && !row->Visible()) continue;
        out << row;
        if (!shownOnly || row->Expanded()) CollectRows(row->Children(), out, shownOnly);
    }
}

QList<VerticalGridRow*> VerticalGrid::Rows() const
{
    QList<VerticalGridRow*> rows;
    CollectRows(topRows_, rows, false);
    return rows;
}

VerticalGridRow* VerticalGrid::RowByName(const QString& name) const
{
    // The first match in tree order, compared without case.
    for (VerticalGridRow* row : Rows())
        if (row->Name().compare(name, Qt::CaseInsensitive) == 0) return row;
    return nullptr;
}

VerticalGridEditorRow* VerticalGrid::EditorRow(const QString& name) const
{
    // Null both for an unknown name and for a row that has no editor.
    return qobject_cast<VerticalGridEditorRow*>(RowByName(name));
}

void VerticalGrid::MoveRow(VerticalGridRow* row, int index)
{
    QList<VerticalGridRow*>& siblings = Siblings(row);
    siblings.removeOne(row);
    // The index is clamped after removal: with three siblings, moving one to index 9 puts it last,
    // at 2.
    siblings.insert(std::clamp(index, 0, int(siblings.size())), row);
    UpdateTabOrder();
    Relayout();
}

bool VerticalGrid::PostEditor()
{
    // Editors are posted in tree order. The first one that refuses gets the focus, and the ones
    // after it are not posted.
    for (VerticalGridRow* row : Rows()) {
        auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row);
        if (editorRow && !editorRow->PostEditor()) {
            SetFocusedRow(editorRow);
            return false;
        }
    }
    return true;
}

void VerticalGrid::SetFocusedRow(VerticalGridRow* row)
{
    focusedRow_ = row;
    EnsureVisible(row);
    // Focusing the editor also sends its key target a FocusIn that eventFilter sees.
    if (auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row)) editorRow->Editor()->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

// Tab follows the rows from top to bottom, band after band.
void VerticalGrid::UpdateTabOrder()
{
    // Built from Rows, so hidden and collapsed rows stay in the chain too.
    QWidget* previous = nullptr;
    for (VerticalGridRow* row : Rows()) {
        auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row);
        if (!editorRow) continue;
        if (previous) setTabOrder(previous, editorRow->Editor());
        previous = editorRow->Editor();
    }
}

// ---- look

void VerticalGrid::SetBandsView(bool on)
{
    bandsView_ = on;
    Relayout();
}

void VerticalGrid::SetBandWidth(int width)
{
    // Never narrower than a caption and a value at their least, 70 pixels.
    bandWidth_ = std::max(width, MinHeaderWidth + MinValueWidth);
    Relayout();
}

void VerticalGrid::SetRowHeaderWidth(int width)
{
    headerWidth_ = std::max(width, MinHeaderWidth);
    Relayout();
}

void VerticalGrid::SetGridLineColor(const QColor& color)
{
    lineColor_ = color;
    viewport()->update();
}

void VerticalGrid::SetCategoryColors(const QColor& background, const QColor& text)
{
    categoryBackground_ = background;
    categoryText_ = text;
    viewport()->update();
}

// Bands are numbered in layout order, so the last cell holds the highest band.
int VerticalGrid::BandCount() const { return cells_.empty() ? 0 : cells_.back().band + 1; }

int VerticalGrid::BandOf(const VerticalGridRow* row) const
{
    const Cell* cell = CellOf(row);
    return cell ? cell->band : -1;
}

QSize VerticalGrid::sizeHint() const
{
    // Two bands and the gap between them in the bands view; otherwise the header plus 200. In both
    // cases, four rows high.
    const int width = bandsView_ ? 2 * bandWidth_ + BandGap : headerWidth_ + 200;
    return {width + 2 * frameWidth(), 4 * (rowHeight_ + Line) + 2 * frameWidth()};
}

QSize VerticalGrid::minimumSizeHint() const { return {MinHeaderWidth + MinValueWidth, rowHeight_ + 2 * frameWidth()}; }

// ---- geometry

int VerticalGrid::CurrentBandWidth() const
{
    // Outside the bands view, the one band fills the viewport's width, but not less than 70.
    return bandsView_ ? bandWidth_ : std::max(viewport()->width(), MinHeaderWidth + MinValueWidth);
}

int VerticalGrid::CurrentHeaderWidth() const
{
    // The header keeps at least 30 pixels and leaves the value at least 40. At band width 100, a
    // header of 90 becomes 60.
    return std::clamp(headerWidth_, MinHeaderWidth, std::max(MinHeaderWidth, CurrentBandWidth() - MinValueWidth));
}

// Adding this offset turns viewport coordinates into the content coordinates of cells_.
QPoint VerticalGrid::Offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

// Lays the shown rows out: one band, or in the bands view as many rows a band as fit the height.
// A category row starts a new band rather than leave its rows for the next one, unless the
// group is longer than a band anyway.
void VerticalGrid::Relayout()
{
    QList<VerticalGridRow*> shown;
    CollectRows(topRows_, shown, true);
    const int pitch = rowHeight_ + Line;
    // Outside the bands view, every shown row goes into one band.
    const int perBand = bandsView_ ? RowsPerBand(int(shown.size())) : std::max(1, int(shown.size()));
    const int width = CurrentBandWidth();
    cells_.clear();
    int band = 0, slot = 0, deepest = 0;
    for (int i = 0; i < shown.size(); ++i) {
        // A full band moves layout to the next band.
        if (slot == perBand) {
            ++band;
            slot = 0;
        }
        if (slot > 0 && shown[i]->IsCategory()) {
            const int group = GroupLength(shown, i);
            // With 10 rows a band, a category at slot 7 with a group of 4 starts a new band. A
            // group of 12 stays, since it would overflow any band.
            if (slot + group > perBand && group <= perBand) {
                ++band;
                slot = 0;
            }
        }
        // Band b starts at b times (width + gap), and the row at slot s is s pitches down.
        cells_.push_back({shown[i], QRect(band * (width + BandGap), slot * pitch, width, rowHeight_), band});
        // deepest is the most rows any band holds, which sets the content height.
        deepest = std::max(deepest, ++slot);
    }
    contentSize_ = QSize(bandsView_ ? BandCount() * (width + BandGap) : width, deepest * pitch);
    UpdateScrollBars();
    PlaceEditors();
    viewport()->update();
}

// The category row at the index with the shown rows below it.
int VerticalGrid::GroupLength(const QList<VerticalGridRow*>& shown, int index)
{
    int length = 1;
    for (int i = index + 1; i < shown.size(); ++i) {
        bool inside = false;
        // Walks each following row's ancestors; the group ends at the first row that is not a
        // descendant of the category.
        for (const VerticalGridRow* up = shown[i]->ParentRow(); up && !inside; up = up->ParentRow()) inside = up == shown[index];
        if (!inside) break;
        ++length;
    }
    return length;
}

// As many rows as the height shows. The horizontal scroll bar takes its share of the height
// only when the bands do not fit the width without it.
int VerticalGrid::RowsPerBand(int rowCount) const
{
    const int pitch = rowHeight_ + Line;
    const QRect area = contentsRect();  // the viewport without any scroll bar
    // The last row needs no line below it. With rows of 24 and a pitch of 25, a height of 99 gives
    // (99 + 1) / 25 = 4 rows.
    const int perBand = std::max(1, (area.height() + Line) / pitch);
    // Division rounded up: 9 rows at 4 a band need 3 bands.
    const int bands = (rowCount + perBand - 1) / perBand;
    if (bands * (CurrentBandWidth() + BandGap) <= area.width()) return perBand;
    return std::max(1, (area.height() - horizontalScrollBar()->sizeHint().height() + Line) / pitch);
}

void VerticalGrid::UpdateScrollBars()
{
    const QSize view = viewport()->size();
    // A range of zero when the content fits, which leaves the bar at 0.
    horizontalScrollBar()->setRange(0, std::max(0, contentSize_.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contentSize_.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // One arrow step scrolls one row.
    verticalScrollBar()->setSingleStep(rowHeight_ + Line);
}

void VerticalGrid::PlaceEditors()
{
    const QPoint offset = Offset();
    for (VerticalGridRow* row : Rows()) {
        auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row);
        if (!editorRow) continue;
        const Cell* cell = CellOf(row);
        // Rows without a cell are hidden or inside a collapsed row, so their editors are hidden
        // too.
        if (!cell) {
            editorRow->Editor()->hide();
            continue;
        }
        // The value rectangle moved from content into viewport coordinates.
        editorRow->Editor()->setGeometry(ValueRect(*cell).translated(-offset));
        editorRow->Editor()->show();
    }
}

void VerticalGrid::EnsureVisible(const VerticalGridRow* row)
{
    const Cell* cell = CellOf(row);
    if (!cell) return;
    const QRect rect = cell->rect;
    const QSize view = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    // A cell wider than the view is aligned by its left edge. right() is left + width - 1, hence
    // the + 1 when the right edge is shown.
    if (rect.left() < h->value() || rect.width() > view.width()) h->setValue(rect.left());
    else if (rect.right() >= h->value() + view.width()) h->setValue(rect.right() - view.width() + 1);
    QScrollBar* v = verticalScrollBar();
    if (rect.top() < v->value()) v->setValue(rect.top());
    else if (rect.bottom() >= v->value() + view.height()) v->setValue(rect.bottom() - view.height() + 1);
}

const VerticalGrid::Cell* VerticalGrid::CellOf(const VerticalGridRow* row) const
{
    // A linear search; each call walks cells_.
    for (const Cell& cell : cells_)
        if (cell.row == row) return &cell;
    return nullptr;
}

const VerticalGrid::Cell* VerticalGrid::CellAt(const QPoint& contentPos) const
{
    for (const Cell& cell : cells_)
        if (cell.rect.contains(contentPos)) return &cell;
    return nullptr;
}

QRect VerticalGrid::CaptionRect(const Cell& cell) const
{
    // A category's caption spans the whole cell, since it has no value part.
    if (cell.row->IsCategory()) return cell.rect;
    return {cell.rect.x(), cell.rect.y(), CurrentHeaderWidth(), cell.rect.height()};
}

QRect VerticalGrid::ValueRect(const Cell& cell) const
{
    // The value part starts after the header and the one-pixel line between them.
    const int header = CurrentHeaderWidth() + Line;
    return {cell.rect.x() + header, cell.rect.y(), cell.rect.width() - header, cell.rect.height()};
}

QRect VerticalGrid::ExpanderRect(const Cell& cell) const
{
    // Rows without children get a null rectangle, which later code tests for.
    if (cell.row->Children().isEmpty()) return {};
    // A 9-pixel square, indented by the row's level and centred in the height.
    const int x = cell.rect.x() + cell.row->Level() * Indent + 2;
    return {x, cell.rect.y() + (cell.rect.height() - 9) / 2, 9, 9};
}

// ---- painting

void VerticalGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.translate(-Offset());
    const int gap = bandsView_ ? BandGap : 0;
    // Each cell is first filled in the line colour, with the band gap and one line added to its
    // size. Captions and values painted over it then leave lines visible below rows, right of
    // bands and between the two parts.
    for (const Cell& cell : cells_) painter.fillRect(cell.rect.adjusted(0, 0, gap, Line), lineColor_);
    for (const Cell& cell : cells_) PaintCell(painter, cell);
}

void VerticalGrid::PaintCell(QPainter& painter, const Cell& cell) const
{
    const QRect caption = CaptionRect(cell);
    if (cell.row->IsCategory()) {
        painter.fillRect(caption, categoryBackground_);
    } else {
        const bool focused = cell.row == focusedRow_;
        // The focused row's caption takes the highlight colour; its value part stays on the base
        // colour.
        painter.fillRect(caption, palette().color(focused ? QPalette::Highlight : QPalette::Button));
        painter.fillRect(ValueRect(cell), palette().base());
    }
    PaintCaption(painter, cell, caption);
}

void VerticalGrid::PaintCaption(QPainter& painter, const Cell& cell, const QRect& rect) const
{
    const VerticalGridRow* row = cell.row;
    const QRect expander = ExpanderRect(cell);
    QColor text = palette().color(row == focusedRow_ ? QPalette::HighlightedText : QPalette::ButtonText);
    if (row->IsCategory()) text = categoryText_;
    painter.save();
    // A boxed minus; a collapsed row adds the upright stroke that makes it a plus.
    if (!expander.isNull()) {
        painter.setPen(text);
        painter.drawRect(expander.adjusted(0, 0, -1, -1));
        const QPoint c = expander.center();
        painter.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
        if (!row->Expanded()) painter.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    }
    // The text starts 3 pixels in, plus one indent per level and one more when there is an
    // expander.
    int x = rect.x() + 3 + row->Level() * Indent + (expander.isNull() ? 0 : Indent);
    // A 16-pixel image, then 3 pixels of space before the text.
    if (row->ImageIndex() >= 0) {
        ImageLists::Common(row->ImageIndex()).paint(&painter, QRect(x, rect.y() + (rect.height() - 16) / 2, 16, 16));
        x += 19;
    }
    QFont font = painter.font();
    font.setBold(row->IsCategory());
    painter.setFont(font);
    painter.setPen(text);
    // The text width is never negative; elidedText cuts the caption to fit it.
    const QRect textRect(x, rect.y(), std::max(0, rect.right() - x - 2), rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(row->Caption(), Qt::ElideRight, textRect.width()));
    painter.restore();
}

// ---- events

void VerticalGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the band width in the single-band view and the rows per band in
    // the bands view.
    Relayout();
}

void VerticalGrid::scrollContentsBy(int, int)
{
    // The moves passed in are not needed: painting reads the scroll bars, and the editors are
    // placed again from them.
    PlaceEditors();
    viewport()->update();
}

VerticalGrid::Drag VerticalGrid::DragAt(const QPoint& contentPos) const
{
    // Outside the laid-out content there is no border to drag.
    if (cells_.empty() || contentPos.y() < 0 || contentPos.y() >= contentSize_.height() || contentPos.x() < 0)
        return Drag::None;
    const int width = CurrentBandWidth();
    // With width 200 and gap 3, x = 410 gives band 2 and local x 4.
    const int band = contentPos.x() / (width + BandGap);
    if (band >= BandCount()) return Drag::None;
    const int local = contentPos.x() - band * (width + BandGap);
    // The last three pixels of a band drag the band width; this happens only in the bands view.
    if (bandsView_ && local >= width - DragZone) return Drag::Band;
    // Within three pixels either side of the caption/value border.
    if (std::abs(local - CurrentHeaderWidth()) <= DragZone) return Drag::Header;
    return Drag::None;
}

void VerticalGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint pos = event->position().toPoint() + Offset();
    drag_ = DragAt(pos);
    if (drag_ != Drag::None) {
        // The band under the press fixes which band's edges the drag measures from.
        dragBand_ = pos.x() / (CurrentBandWidth() + BandGap);
        return;
    }
    const Cell* cell = CellAt(pos);
    if (!cell) return;
    VerticalGridRow* row = cell->row;
    // A category toggles on a click anywhere in it. Other rows toggle only on the expander, and
    // only when they have children.
    const bool toggles = !row->Children().isEmpty() && (row->IsCategory() || ExpanderRect(*cell).contains(pos));
    // Focus moves before the toggle, while the cell pointer still belongs to the present layout,
    // since toggling can lay the grid out again.
    SetFocusedRow(row);
    if (toggles) row->SetExpanded(!row->Expanded());
}

void VerticalGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint() + Offset();
    if (drag_ == Drag::Header) {
        const int bandX = dragBand_ * (CurrentBandWidth() + BandGap);
        // The header width is measured from the dragged band's left edge and capped so the value
        // keeps 40 pixels; SetRowHeaderWidth applies the lower bound.
        SetRowHeaderWidth(std::min(pos.x() - bandX, CurrentBandWidth() - MinValueWidth));
    } else if (drag_ == Drag::Band) {
        // The right edge of band b stands at (b + 1) * width + b * gap.
        SetBandWidth((pos.x() - dragBand_ * BandGap) / (dragBand_ + 1));
    } else {
        // With no drag going on, only the cursor follows the borders under the pointer.
        viewport()->setCursor(DragAt(pos) == Drag::None ? Qt::ArrowCursor : Qt::SplitHCursor);
    }
}

void VerticalGrid::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::None; }

// A double click is two clicks for the grid: the second must not toggle a row back.
void VerticalGrid::mouseDoubleClickEvent(QMouseEvent*) {}

bool VerticalGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that are not editor key targets map to null and pass straight through.
    VerticalGridEditorRow* row = keyTargets_.value(watched);
    if (row && event->type() == QEvent::FocusIn) {
        // Set directly rather than through SetFocusedRow, since the editor already has focus.
        focusedRow_ = row;
        EnsureVisible(row);
        viewport()->update();
    } else if (row && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on a text the row refused goes no further: the clerk was told, the row undid it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !row->PostEditor()) return true;
        // Every other key press, and an Enter the row accepted, is reported, and the event still
        // goes on to the target.
        emit KeyPressed(key);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- layout file

void VerticalGrid::StoreToIniFile(const QString& path) const
{
    IniFile ini(path);
    // Cleared first, so the file holds only the present rows.
    ini.Clear();
    ini.WriteInteger(GridSection, QStringLiteral("BandWidth"), bandWidth_);
    ini.WriteInteger(GridSection, QStringLiteral("RowHeaderWidth"), headerWidth_);
    for (VerticalGridRow* row : Rows()) {
        if (row->Name().isEmpty()) continue;
        const QList<VerticalGridRow*>& siblings = row->parentRow_ ? row->parentRow_->children_ : topRows_;
        // The index counts all siblings, unnamed ones included, and matches what SortByPlaces
        // compares.
        ini.WriteInteger(RowSection(row), QStringLiteral("Index"), int(siblings.indexOf(row)));
        ini.WriteBool(RowSection(row), QStringLiteral("Visible"), row->Visible());
        ini.WriteBool(RowSection(row), QStringLiteral("Expanded"), row->Expanded());
    }
    ini.UpdateFile();
}

void VerticalGrid::RestoreFromIniFile(const QString& path)
{
    // A missing file leaves the whole layout as it is.
    if (!QFile::exists(path)) return;
    const IniFile ini(path);
    // The same least widths as SetBandWidth and SetRowHeaderWidth.
    bandWidth_ = std::max(ini.ReadInteger(GridSection, QStringLiteral("BandWidth"), bandWidth_), MinHeaderWidth + MinValueWidth);
    headerWidth_ = std::max(ini.ReadInteger(GridSection, QStringLiteral("RowHeaderWidth"), headerWidth_), MinHeaderWidth);
    const QList<VerticalGridRow*> rows = Rows();
    QHash<VerticalGridRow*, int> places;
    for (VerticalGridRow* row : rows) {
        if (row->Name().isEmpty()) continue;
        const QString section = RowSection(row);
        // The fields are set directly, so the rows report no change; one Relayout at the end
        // covers them all.
        row->visible_ = ini.ReadBool(section, QStringLiteral("Visible"), row->visible_);
        row->expanded_ = ini.ReadBool(section, QStringLiteral("Expanded"), row->expanded_);
        // Only rows with a stored index get a place; the others keep theirs.
        if (ini.ValueExists(section, QStringLiteral("Index")))
            places.insert(row, ini.ReadInteger(section, QStringLiteral("Index"), 0));
    }
    // rows was taken before any sorting, so every children list is reached even as the lists are
    // reordered.
    SortByPlaces(topRows_, places);
    for (VerticalGridRow* row : rows) SortByPlaces(row->children_, places);
    UpdateTabOrder();
    Relayout();
}
