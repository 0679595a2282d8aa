#pragma once
#include "PageSetup.h"
#include "ReportObject.h"
#include <QSizeF>
#include <QByteArray>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

// How an object draws, shared by every item printed from it.
struct ItemStyle {
    ObjectFont font;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    ObjectFrame frame;
    QColor fill;
    double lineWidth = 0.2;
    bool showText = true;  // bar codes
};

// The drawing style of an object.
std::shared_ptr<const ItemStyle> MakeStyle(const ReportObject& object);

// One positioned piece of a prepared page. Geometry in millimetres from the page's top-left corner.
struct PreparedItem {
    ObjectType type = ObjectType::Text;
    QRectF rect;
    QString text;   // the final text; for a bar code the encoded data
    QVariant value; // the typed value when the text prints a single field or total (for exports)
    std::shared_ptr<const ItemStyle> style;
    std::vector<QRectF> bars;  // bar code modules, relative to rect's top-left corner
    QString error;             // bar code that could not be encoded
    BandKind band = BandKind::MasterData;
    int bandIndex = -1;  // which printed band it belongs to (counts every band printed in the report)
    int row = -1;        // the data row of a master data band
    bool totalPages = false;  // the text prints the total page count (still unknown when laid out)
};

struct PreparedPage {
    QSizeF size;  // mm
    std::vector<PreparedItem> items;
};

// A position in a prepared report (for finding text).
struct ItemPosition {
    int page = -1;
    int item = -1;
    bool Valid() const { return page >= 0; }
};

// The pages of a report as laid out by the engine: what the preview shows, prints and exports.
// The pages are kept as laid out until they hold more than a bound of memory; every page after
// that is kept as a compressed stream and read back whole when it is asked for, so that a report
// of tens of thousands of pages stays small while a common one costs no encoding. The item styles
// are shared by every page.
class PreparedReport {
public:
    // The memory the pages kept as laid out may take before the next ones are encoded.
    static constexpr qint64 DefaultLaidOutBound = qint64(64) * 1024 * 1024;

    PageSetup page;  // the set-up the pages were laid out with (paper, orientation, margins)

    // The bound for the pages added from now on; a page over it is encoded.
    void SetLaidOutBound(qint64 bytes) { laidOutBound_ = bytes; }
    // The memory the pages kept as laid out take, as estimated against the bound.
    qint64 LaidOutBytes() const { return laidOutBytes_; }
    int EncodedPageCount() const;

    int PageCount() const { return int(pages_.size()); }
    bool IsEmpty() const { return pages_.empty(); }
    // A copy of the page, its texts with the page count once it is known (SetTotalPages).
    PreparedPage Page(int index) const;
    std::vector<PreparedPage> Pages() const;  // every page, read back
    // The page is kept as given (moved in, not copied) while under the bound.
    void AddPage(PreparedPage page);
    void ReplacePage(int index, PreparedPage page);

    // The texts marked as printing the total page count (PreparedItem::totalPages) show this
    // number; until it is set they show "…".
    void SetTotalPages(int total);
    bool TotalPagesKnown() const { return totalPages_ >= 0; }

    // The texts of the page's text items in print order, optionally of one kind of band only.
    QStringList Texts(int page) const;
    QStringList Texts(int page, BandKind band) const;
    // The items printed by one kind of band, over every page, in print order. They point into
    // every page read back and kept until the pages change: for looking into small reports.
    std::vector<const PreparedItem*> Items(BandKind band) const;
    // The first text item of the page, from `fromItem` up to before `endItem`, whose text contains
    // `text` (any letter case); -1 when there is none.
    int FindOnPage(const QString& text, int page, int fromItem, int endItem) const;
    // The text item at a position, or nothing (other kinds of item, or no such item).
    std::optional<PreparedItem> TextItem(ItemPosition at) const;
    // Replaces the text of a text item (an edit in the preview); false when nothing changed. A
    // number printed by the item stays a number for the exports while the new text still reads as
    // one ("1,234.50"); otherwise the item holds its text only.
    bool SetText(ItemPosition at, const QString& text);

private:
    using StoredPage = std::variant<PreparedPage, QByteArray>;  // as laid out, or encoded

    StoredPage Store(PreparedPage&& page);
    void Forget(const StoredPage& stored);
    QByteArray Encode(const PreparedPage& page);
    PreparedPage Decode(const QByteArray& stored, bool resolve) const;
    PreparedPage Read(const StoredPage& stored, bool resolve) const;
    void ResolveTotalPages(PreparedItem& item) const;

    std::vector<StoredPage> pages_;
    qint64 laidOutBound_ = DefaultLaidOutBound;
    qint64 laidOutBytes_ = 0;
    mutable std::shared_ptr<const std::vector<PreparedPage>> readBack_;  // for Items
    std::vector<std::shared_ptr<const ItemStyle>> styles_;
    std::unordered_map<const ItemStyle*, quint32> styleIndex_;
    int totalPages_ = -1;
};
