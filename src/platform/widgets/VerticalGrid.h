#pragma once
#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <vector>

class QKeyEvent;
class VerticalGridCategoryRow;
class VerticalGridCheckRow;
class VerticalGridComboRow;
class VerticalGridDateRow;
class VerticalGridEditorRow;
class VerticalGridRow;
class VerticalGridSpinRow;
class VerticalGridTextRow;

// A vertical grid: named rows, each a caption beside a value, one row under the other. Editor
// rows hold a value that may be Null (text, look-up, date, spin, check); category rows head the
// rows nested under them. Any row may have rows nested under it and be collapsed.
//
// Rows stand in one column filling the width, or, in the bands view, in bands of equal width side
// by side: a band holds as many rows as the grid's height shows, the next rows continue in the
// next band to the right. The user sets the width of the captions by dragging the line between
// caption and value, and in the bands view the width of the bands by dragging a band's right
// edge. Tab moves to the next row's editor. Every key pressed in an editor is reported by
// KeyPressed, after the editor's pending text has been taken into the value on Enter.
//
// The layout (caption and band widths, and for each named row its place among its siblings,
// visibility and expansion) is written to an ini file and read back by row name.
class VerticalGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VerticalGrid(QWidget* parent = nullptr);
    ~VerticalGrid() override;

    // ---- rows; a parent of nullptr makes a top-level row. Rows are appended after their siblings.
    VerticalGridCategoryRow* AddCategoryRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    VerticalGridTextRow* AddTextRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    VerticalGridComboRow* AddComboRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    VerticalGridDateRow* AddDateRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    VerticalGridSpinRow* AddSpinRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    VerticalGridCheckRow* AddCheckRow(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
    void ClearRows();

    // Every row, each followed by the rows nested under it (depth first), hidden ones included.
    QList<VerticalGridRow*> Rows() const;
    const QList<VerticalGridRow*>& TopRows() const { return topRows_; }
    VerticalGridRow* RowByName(const QString& name) const;  // case-insensitive; nullptr when none
    VerticalGridEditorRow* EditorRow(const QString& name) const;  // nullptr for none or a category row
    // The named row as the given kind (include its header); nullptr when there is none of that kind.
    template <class Row>
    Row* RowAs(const QString& name) const
    {
        return qobject_cast<Row*>(RowByName(name));
    }
    // Moves a row to another place among its siblings.
    void MoveRow(VerticalGridRow* row, int index);

    // Takes what is pending in the editors into the rows' values. False when a row refused what
    // was typed (the clerk is told): that row is focused.
    [[nodiscard]] bool PostEditor();
    VerticalGridRow* FocusedRow() const { return focusedRow_; }
    // Focuses the row (its editor, for an editor row) and brings it into view.
    void SetFocusedRow(VerticalGridRow* row);

    // ---- look
    bool BandsView() const { return bandsView_; }
    void SetBandsView(bool on);
    int BandWidth() const { return bandWidth_; }
    void SetBandWidth(int width);
    int RowHeaderWidth() const { return headerWidth_; }
    void SetRowHeaderWidth(int width);
    void SetGridLineColor(const QColor& color);
    void SetCategoryColors(const QColor& background, const QColor& text);
    int RowHeight() const { return rowHeight_; }
    // Where the rows are now: the number of bands and a shown row's band (-1 when not shown).
    int BandCount() const;
    int BandOf(const VerticalGridRow* row) const;

    // ---- layout file; the file is written afresh, a missing file restores nothing
    void StoreToIniFile(const QString& path) const;
    void RestoreFromIniFile(const QString& path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void KeyPressed(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A shown row and where it stands, in content coordinates.
    struct Cell {
        VerticalGridRow* row;
        QRect rect;
        int band;
    };
    enum class Drag { None, Header, Band };

    template <class Row>
    Row* Add(const QString& name, const QString& caption, VerticalGridRow* parent);
    void Insert(VerticalGridRow* row, VerticalGridRow* parent);
    QList<VerticalGridRow*>& Siblings(VerticalGridRow* row);
    void CollectRows(const QList<VerticalGridRow*>& rows, QList<VerticalGridRow*>& out, bool shownOnly) const;

    void Relayout();
    int RowsPerBand(int rowCount) const;
    static int GroupLength(const QList<VerticalGridRow*>& shown, int index);
    void PlaceEditors();
    void UpdateScrollBars();
    void UpdateTabOrder();
    void EnsureVisible(const VerticalGridRow* row);
    int CurrentBandWidth() const;
    int CurrentHeaderWidth() const;
    QPoint Offset() const;
    const Cell* CellOf(const VerticalGridRow* row) const;
    const Cell* CellAt(const QPoint& contentPos) const;
    QRect CaptionRect(const Cell& cell) const;
    QRect ValueRect(const Cell& cell) const;
    QRect ExpanderRect(const Cell& cell) const;
    Drag DragAt(const QPoint& contentPos) const;
    void PaintCell(QPainter& painter, const Cell& cell) const;
    void PaintCaption(QPainter& painter, const Cell& cell, const QRect& rect) const;

    QList<VerticalGridRow*> topRows_;
    QHash<QObject*, VerticalGridEditorRow*> keyTargets_;
    QPointer<VerticalGridRow> focusedRow_;
    std::vector<Cell> cells_;
    QSize contentSize_;
    bool bandsView_ = false;
    int bandWidth_ = 260;
    int headerWidth_ = 100;
    int rowHeight_;
    QColor lineColor_;
    QColor categoryBackground_;
    QColor categoryText_;
    Drag drag_ = Drag::None;
    int dragBand_ = 0;
};
