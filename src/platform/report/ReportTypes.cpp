/*
 * Translates the report enums (band kinds, object types, horizontal and vertical alignments,
 * barcode symbologies) into their text names and back, and gives band and object kinds a display
 * caption. Each kind's pairs sit in one fixed table that two helpers scan linearly: Lookup goes
 * from name to value, NameOf from value to name. A name that matches nothing yields false and
 * leaves the output as it was; a value that matches nothing yields an empty string.
 */
#include "ReportTypes.h"
#include <array>
#include <utility>

namespace {

// Compares without regard to case and stops at the first match, so "masterdata" gives
// BandKind::MasterData. `out` is written only on a match, so a caller can preset a default and
// ignore the false.
template <typename E, size_t N>
bool Lookup(const std::array<std::pair<E, const char*>, N>& table, const QString& name, E& out)
{
    for (const auto& [value, text] : table)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            out = value;
            return true;
        }
    return false;
}

// Returns the text of the first pair holding the value; a value missing from the table, such as
// one cast from an out-of-range int, gives an empty QString.
template <typename E, size_t N>
QString NameOf(const std::array<std::pair<E, const char*>, N>& table, E value)
{
    for (const auto& [v, text] : table)
        if (v == value) return QLatin1String(text);
    return {};
}

// Each value and each text appears once, so name to value and value to name round-trip exactly.
const std::array<std::pair<BandKind, const char*>, 8> kBands = {{
    {BandKind::ReportTitle, "ReportTitle"},
    {BandKind::PageHeader, "PageHeader"},
    {BandKind::ColumnHeader, "ColumnHeader"},
    {BandKind::GroupHeader, "GroupHeader"},
    {BandKind::MasterData, "MasterData"},
    {BandKind::GroupFooter, "GroupFooter"},
    {BandKind::ReportSummary, "ReportSummary"},
    {BandKind::PageFooter, "PageFooter"},
}};

const std::array<std::pair<ObjectType, const char*>, 4> kObjects = {{
    {ObjectType::Text, "Text"},
    {ObjectType::Line, "Line"},
    {ObjectType::Rectangle, "Rectangle"},
    {ObjectType::BarCode, "BarCode"},
}};

// The texts are lower case: NameOf writes "left", yet Lookup also accepts "Left" or "LEFT".
const std::array<std::pair<HAlign, const char*>, 3> kHAligns = {{
    {HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}}};

const std::array<std::pair<VAlign, const char*>, 3> kVAligns = {{
    {VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}}};

const std::array<std::pair<Symbology, const char*>, 4> kSymbologies = {{
    {Symbology::Code128, "Code128"},
    {Symbology::Code39, "Code39"},
    {Symbology::Ean13, "EAN13"},
    {Symbology::QrCode, "QR"},
}};

}  // namespace

namespace ReportNames {

QString Band(BandKind kind) { return NameOf(kBands, kind); }
bool ToBand(const QString& name, BandKind& kind) { return Lookup(kBands, name, kind); }

// The switch covers every BandKind enumerator. The empty return after it is reached only by a
// value outside them.
QString BandCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("报表标题");
    case BandKind::PageHeader: return QStringLiteral("页眉");
    case BandKind::ColumnHeader: return QStringLiteral("栏头");
    case BandKind::GroupHeader: return QStringLiteral("分组头");
    case BandKind::MasterData: return QStringLiteral("主数据");
    case BandKind::GroupFooter: return QStringLiteral("分组尾");
    case BandKind::ReportSummary: return QStringLiteral("报表合计");
    case BandKind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

QString Object(ObjectType type) { return NameOf(kObjects, type); }
bool ToObject(const QString& name, ObjectType& type) { return Lookup(kObjects, name, type); }

QString ObjectCaption(ObjectType type)
{
    switch (type) {
    case ObjectType::Text: return QStringLiteral("文本");
    case ObjectType::Line: return QStringLiteral("线条");
    case ObjectType::Rectangle: return QStringLiteral("矩形");
    case ObjectType::BarCode: return QStringLiteral("条形码");
    }
    return {};
}

QString Align(HAlign align) { return NameOf(kHAligns, align); }
// These overloads share the name ToAlign, and the type of the output argument picks the table.
// Since "center" appears in both tables, it parses as HAlign::Center or VAlign::Center depending
// on that argument.
bool ToAlign(const QString& name, HAlign& align) { return Lookup(kHAligns, name, align); }
QString Align(VAlign align) { return NameOf(kVAligns, align); }
bool ToAlign(const QString& name, VAlign& align) { return Lookup(kVAligns, name, align); }
QString Barcode(Symbology symbology) { return NameOf(kSymbologies, symbology); }
bool ToBarcode(const QString& name, Symbology& symbology) { return Lookup(kSymbologies, name, symbology); }

}  // namespace ReportNames
