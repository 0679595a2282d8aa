/*
 * Holds the pages of a prepared report, each stored either laid out or as compressed bytes.
 * Laid-out pages are kept until their estimated memory would pass laidOutBound_. Encode and Decode
 * share the styles_ table, so compressed items keep pointing to the same style objects. Items that
 * print the page count keep a marker while stored; Page and Pages replace it with totalPages_ on
 * reading, so the count can be set after all pages are added. AddPage, ReplacePage and
 * SetTotalPages drop the readBack_ cache that Items hands out pointers into.
 */
#include "PreparedReport.h"
#include "ValueFormat.h"
#include "Evaluator.h"
#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QStringList>
#include <algorithm>

// Copies the object's presentation fields into a new shared style. Items built from one object can
// then share a single pointer, which the writers below store once.
std::shared_ptr<const ItemStyle> MakeStyle(const ReportObject& o)
{
    auto style = std::make_shared<ItemStyle>();
    style->font = o.font;
    style->color = o.color;
    style->hAlign = o.hAlign;
    style->vAlign = o.vAlign;
    style->wordWrap = o.wordWrap;
    style->frame = o.frame;
    style->fill = o.fill;
    style->lineWidth = o.lineWidth;
    style->showText = o.showText;
    return style;
}

namespace {

const quint32 kNoStyle = 0xFFFFFFFF;
// The fastest compression: pages are written while the clerk already pages through the report.
const int kCompression = 1;

// Each block a page holds costs the allocator's and the string's headers beside its bytes.
constexpr qint64 kBlockOverhead = 32;

// A null text costs nothing. Otherwise the estimate is the overhead plus the capacity in QChars;
// for example, capacity 10 gives 32 + 20 = 52 bytes.
qint64 TextSize(const QString& text) { return text.isNull() ? 0 : kBlockOverhead + text.capacity() * qint64(sizeof(QChar)); }

// The memory a page kept as laid out takes: its items, their texts, values and bar modules.
qint64 LaidOutSize(const PreparedPage& page)
{
    // Capacity, not size, is counted, because reserved slots take memory too.
    qint64 bytes = qint64(sizeof(PreparedPage)) + kBlockOverhead + qint64(page.items.capacity() * sizeof(PreparedItem));
    for (const PreparedItem& item : page.items) {
        bytes += TextSize(item.text) + TextSize(item.error);
        // Read in place: a copy of each text out of its variant costs more than the sum.
        if (item.value.typeId() == QMetaType::QString) bytes += TextSize(*static_cast<const QString*>(item.value.constData()));
        // Only barcodes carry bars, so the vector's block is counted only when it is non-empty.
        if (!item.bars.empty()) bytes += kBlockOverhead + qint64(item.bars.capacity() * sizeof(QRectF));
    }
    return bytes;
}

void WriteRect(QDataStream& out, const QRectF& r) { out << r.x() << r.y() << r.width() << r.height(); }

QRectF ReadRect(QDataStream& in)
{
    double x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return QRectF(x, y, w, h);
}

QString TotalPagesText(int total) { return total >= 0 ? QString::number(total) : QStringLiteral("…"); }

}  // namespace

QByteArray PreparedReport::Encode(const PreparedPage& page)
{
    QByteArray raw;
    QDataStream out(&raw, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The header is width, height and item count, little-endian; Decode reads it in this same
    // order.
    out << page.size.width() << page.size.height() << quint32(page.items.size());
    for (const PreparedItem& item : page.items) {
        quint32 style = kNoStyle;
        if (item.style) {
            // The style is stored as an index into styles_, which only grows. The same pointer
            // always gets the same index, and styles_ keeps each style alive for Decode.
            const auto [at, added] = styleIndex_.try_emplace(item.style.get(), quint32(styles_.size()));
            if (added) styles_.push_back(item.style);
            style = at->second;
        }
        // The field order must match Decode exactly; a change on one side garbles every later
        // field.
        out << quint8(item.type) << quint8(item.band) << quint8(item.totalPages) << style << qint32(item.bandIndex)
            << qint32(item.row);
        WriteRect(out, item.rect);
        out << item.text << item.value;
        // Error and bars follow only for barcodes, and Decode skips them on the same condition.
        if (item.type != ObjectType::BarCode) continue;
        out << item.error << quint32(item.bars.size());
        for (const QRectF& bar : item.bars) WriteRect(out, bar);
    }
    QByteArray packed = qCompress(raw, kCompression);
    // Trimming the buffer makes the stored page hold only its compressed bytes.
    packed.squeeze();  // the buffer was made for the worst case, about as large as the raw page
    return packed;
}

PreparedPage PreparedReport::Decode(const QByteArray& stored, bool resolve) const
{
    const QByteArray raw = qUncompress(stored);
    QDataStream in(raw);
    in.setByteOrder(QDataStream::LittleEndian);
    PreparedPage page;
    double width = 0, height = 0;
    quint32 count = 0;
    in >> width >> height >> count;
    page.size = QSizeF(width, height);
    // The item count from the header sizes the vector; each item is then read in order.
    page.items.resize(count);
    for (PreparedItem& item : page.items) {
        quint8 type = 0, band = 0, totalPages = 0;
        quint32 style = kNoStyle;
        qint32 bandIndex = -1, row = -1;
        in >> type >> band >> totalPages >> style >> bandIndex >> row;
        // Type and band are cast back from their bytes without checking.
        item.type = ObjectType(type);
        item.band = BandKind(band);
        item.totalPages = totalPages != 0;
        // kNoStyle leaves the item without a style.
        if (style != kNoStyle) item.style = styles_[style];
        item.bandIndex = bandIndex;
        item.row = row;
        item.rect = ReadRect(in);
        in >> item.text >> item.value;
        // With resolve false the marker stays, which SetText relies on to store other items
        // unchanged.
        if (item.totalPages && resolve) ResolveTotalPages(item);
        if (item.type != ObjectType::BarCode) continue;
        quint32 bars = 0;
        in >> item.error >> bars;
        item.bars.resize(bars);
        for (QRectF& bar : item.bars) bar = ReadRect(in);
    }
    return page;
}

// The item keeps its marker while stored, so that the count is put in as the page is read.
void PreparedReport::ResolveTotalPages(PreparedItem& item) const
{
    const QString marker(Evaluator::TotalPagesMarker());
    // Every occurrence of the marker is replaced. While the count is unknown (negative), the text
    // shows an ellipsis instead.
    item.text.replace(marker, TotalPagesText(totalPages_));
    // A value that is just the marker becomes the count as an integer, or the ellipsis text while
    // the count is unknown.
    if (item.value.typeId() == QMetaType::QString && item.value.toString() == marker)
        item.value = totalPages_ >= 0 ? QVariant(totalPages_) : QVariant(TotalPagesText(totalPages_));
}

PreparedPage PreparedReport::Read(const StoredPage& stored, bool resolve) const
{
    // An encoded page is decompressed. A laid-out page is copied, so the stored page keeps its
    // markers.
    if (const auto* encoded = std::get_if<QByteArray>(&stored)) return Decode(*encoded, resolve);
    PreparedPage page = std::get<PreparedPage>(stored);
    if (resolve)
        for (PreparedItem& item : page.items)
            if (item.totalPages) ResolveTotalPages(item);
    return page;
}

PreparedReport::StoredPage PreparedReport::Store(PreparedPage&& page)
{
    const qint64 bytes = LaidOutSize(page);
    // For example, with the bound 1000 bytes away and a page estimated at 1200, the page is
    // compressed and laidOutBytes_ does not change.
    if (laidOutBytes_ + bytes > laidOutBound_) return Encode(page);
    laidOutBytes_ += bytes;
    return std::move(page);
}

void PreparedReport::Forget(const StoredPage& stored)
{
    // Compressed pages were never counted, so only laid-out ones give back their bytes.
    if (const auto* laidOut = std::get_if<PreparedPage>(&stored)) laidOutBytes_ -= LaidOutSize(*laidOut);
}

int PreparedReport::EncodedPageCount() const
{
    return int(std::count_if(pages_.begin(), pages_.end(), [](const StoredPage& p) { return p.index() == 1; }));
}

// at throws for an index outside the pages.
PreparedPage PreparedReport::Page(int index) const { return Read(pages_.at(size_t(index)), true); }

std::vector<PreparedPage> PreparedReport::Pages() const
{
    std::vector<PreparedPage> pages;
    pages.reserve(pages_.size());
    for (const StoredPage& stored : pages_) pages.push_back(Read(stored, true));
    return pages;
}

void PreparedReport::AddPage(PreparedPage page)
{
    // Items' pointers refer into the cache, which no longer matches once pages change.
    readBack_.reset();
    pages_.push_back(Store(std::move(page)));
}

void PreparedReport::ReplacePage(int index, PreparedPage page)
{
    readBack_.reset();
    StoredPage& stored = pages_.at(size_t(index));
    Forget(stored);
    // Forgetting first frees the old page's share of the bound before the new page is measured
    // against it.
    stored = Store(std::move(page));
}

void PreparedReport::SetTotalPages(int total)
{
    readBack_.reset();
    // Only later reads see the new count; pages already stored keep their markers.
    totalPages_ = total;
}

QStringList PreparedReport::Texts(int page) const
{
    QStringList texts;
    for (const PreparedItem& item : Page(page).items)
        if (item.type == ObjectType::Text) texts << item.text;
    return texts;
}

QStringList PreparedReport::Texts(int page, BandKind band) const
{
    QStringList texts;
    for (const PreparedItem& item : Page(page).items)
        if (item.type == ObjectType::Text && item.band == band) texts << item.text;
    return texts;
}

std::vector<const PreparedItem*> PreparedReport::Items(BandKind band) const
{
    // All pages are read once into the cache. The returned pointers stay valid only until AddPage,
    // ReplacePage or SetTotalPages resets it.
    if (!readBack_) readBack_ = std::make_shared<const std::vector<PreparedPage>>(Pages());
    std::vector<const PreparedItem*> items;
    for (const PreparedPage& page : *readBack_)
        for (const PreparedItem& item : page.items)
            if (item.band == band) items.push_back(&item);
    return items;
}

int PreparedReport::FindOnPage(const QString& text, int page, int fromItem, int endItem) const
{
    // An empty search text or an out-of-range page gives -1. The item range [fromItem, endItem) is
    // clamped to the page.
    if (text.isEmpty() || page < 0 || page >= PageCount()) return -1;
    const PreparedPage read = Page(page);
    const int end = std::min(endItem, int(read.items.size()));
    for (int i = std::max(0, fromItem); i < end; ++i) {
        const PreparedItem& candidate = read.items[size_t(i)];
        // Barcodes are searched too, by their text, ignoring case.
        if ((candidate.type == ObjectType::Text || candidate.type == ObjectType::BarCode) &&
            candidate.text.contains(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

std::optional<PreparedItem> PreparedReport::TextItem(ItemPosition at) const
{
    if (at.page < 0 || at.page >= PageCount() || at.item < 0) return std::nullopt;
    PreparedPage page = Page(at.page);
    if (at.item >= int(page.items.size())) return std::nullopt;
    PreparedItem& item = page.items[size_t(at.item)];
    if (item.type != ObjectType::Text) return std::nullopt;
    // The returned item has its page-count markers resolved.
    return std::move(item);
}

bool PreparedReport::SetText(ItemPosition at, const QString& text)
{
    const std::optional<PreparedItem> found = TextItem(at);
    // An unchanged text returns false without storing anything.
    if (!found || found->text == text) return false;
    // The other texts of the page keep their marker of the page count.
    PreparedPage page = Read(pages_[size_t(at.page)], false);
    // This item's marker is dropped below, so the new text stands literally even if it held the
    // count.
    PreparedItem& item = page.items[size_t(at.item)];
    // A number typed with its thousands grouped still reads as one; a comma elsewhere ("12,34")
    // is no number the program could tell, so the item keeps the text only.
    QVariant value;
    // Only an item that held a number gets a new value. For example, "1,234.5" gives 1234.5, while
    // text that does not parse leaves the value empty.
    if (ValueFormat::IsNumber(item.value)) {
        bool ok = false;
        const double number = QLocale::c().toDouble(text.trimmed(), &ok);
        if (ok) value = number;
    }
    item.text = text;
    item.value = value;
    item.totalPages = false;
    // The page is stored again and may be compressed if the bound is now reached.
    ReplacePage(at.page, std::move(page));
    return true;
}
