#pragma once
#include <QString>

// The kinds of bands of a report template, in the order in which a page shows them.
enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    GroupFooter,
    ReportSummary,
    PageFooter,
};

enum class ObjectType { Text, Line, Rectangle, BarCode };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum class Symbology { Code128, Code39, Ean13, QrCode };

// Names used in the template file ("MasterData", "Text", "center", "Code128") and captions shown
// by the designer. The From... functions return false for an unknown name.
namespace ReportNames {
QString Band(BandKind kind);
bool ToBand(const QString& name, BandKind& kind);
QString BandCaption(BandKind kind);  // "主数据" ...
QString Object(ObjectType type);
bool ToObject(const QString& name, ObjectType& type);
QString ObjectCaption(ObjectType type);
QString Align(HAlign align);
bool ToAlign(const QString& name, HAlign& align);
QString Align(VAlign align);
bool ToAlign(const QString& name, VAlign& align);
QString Barcode(Symbology symbology);
bool ToBarcode(const QString& name, Symbology& symbology);
}

// Rank of a band kind in the canonical order of a template (the order above).
inline int BandRank(BandKind kind) { return static_cast<int>(kind); }
