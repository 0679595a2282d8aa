/*
 * Converts a report's paper setting between a paper name, a millimetre size, an orientation and
 * Qt's page layout. Width and height are kept in portrait order, and orientation is a separate
 * flag that PageSize applies. Standard papers come from the kPapers table, and any other size is
 * named Custom. FromPageLayout snaps a size within half a millimetre of a standard paper to that
 * paper, so a round trip through a print dialog keeps the name.
 */
#include "PageSetup.h"
#include <QPageSize>
#include <array>
#include <cmath>

namespace {

struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
};

const std::array<Paper, 6> kPapers = {{
    {"A3", QPageSize::A3},
    {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},
    {"B5", QPageSize::B5},
    {"Letter", QPageSize::Letter},
    {"Legal", QPageSize::Legal},
}};

// Tolerance for recognising a standard paper: for example, 210.3 x 296.8 mm still counts as A4,
// but 211 x 297 does not.
bool Near(double a, double b) { return std::abs(a - b) < 0.5; }

}  // namespace

// For example, A4 in landscape gives 297 x 210.
QSizeF PageSetup::PageSize() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }

QRectF PageSetup::PrintableRect() const
{
    const QSizeF size = PageSize();
    // Given in page coordinates; for A4 portrait with 10 mm margins this is (10, 10, 190, 277).
    // Margins wider than the page are not clamped and give a negative width or height.
    return QRectF(margins.left(), margins.top(), size.width() - margins.left() - margins.right(),
                  size.height() - margins.top() - margins.bottom());
}

bool PageSetup::SetPaper(const QString& name)
{
    // Custom keeps the current width and height, so the caller sets them.
    if (name.compare(u"Custom", Qt::CaseInsensitive) == 0) {
        paper = QStringLiteral("Custom");
        return true;
    }
    // Matching ignores case, but the stored name takes the table's spelling, so "a4" becomes "A4"
    // with 210 x 297.
    for (const Paper& p : kPapers)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            const QSizeF mm = QPageSize::size(p.id, QPageSize::Millimeter);
            paper = QLatin1String(p.name);
            width = mm.width();
            height = mm.height();
            return true;
        }
    return false;
}

QPageLayout PageSetup::ToPageLayout() const
{
    QPageSize size;
    // This comparison is exact; for Custom or an unknown name no entry matches and the size stays
    // invalid, so the size is built from width and height instead.
    for (const Paper& p : kPapers)
        if (paper == QLatin1String(p.name)) size = QPageSize(p.id);
    if (!size.isValid()) size = QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Minimum margins of zero, so the layout accepts any margins set here.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Millimeter,
                       QMarginsF(0, 0, 0, 0));
}

void PageSetup::FromPageLayout(const QPageLayout& layout)
{
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    width = mm.width();
    height = mm.height();
    paper = QStringLiteral("Custom");
    // Paper starts as Custom, and a table entry replaces it only when both sides are within Near.
    // Its exact size is then used, so 209.9 mm becomes 210.
    for (const Paper& p : kPapers) {
        const QSizeF standard = QPageSize::size(p.id, QPageSize::Millimeter);
        if (Near(standard.width(), width) && Near(standard.height(), height)) {
            paper = QLatin1String(p.name);
            width = standard.width();
            height = standard.height();
        }
    }
    // Orientation and margins come from the layout as they are, independent of the paper match.
    landscape = layout.orientation() == QPageLayout::Landscape;
    margins = layout.margins(QPageLayout::Millimeter);
}

QStringList PageSetup::PaperNames()
{
    QStringList names;
    for (const Paper& p : kPapers) names << QLatin1String(p.name);
    // Custom comes last, after the table's names in table order; the editor's combo box shows them
    // in this order.
    names << QStringLiteral("Custom");
    return names;
}
