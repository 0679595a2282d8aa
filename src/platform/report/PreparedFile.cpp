/*
 * Writes a PreparedReport as compact JSON and reads it back. ToJson reads each page in turn and
 * writes each distinct style object once into a shared "styles" array that items refer to by
 * index. FromJson checks the format name and version, reads the page setup, then the styles, then
 * the pages, so every item can resolve its style index. Malformed content is reported through
 * Invalid as a ReportError, and Load adds the file path to its message.
 */
#include "PreparedFile.h"
#include "ReportJson.h"
#include "ValueFormat.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <map>

namespace {

using namespace ReportJson;

// The reader accepts only this exact format name and version number.
const char* const kFormatName = "fixedasset-prepared-report";
const int kVersion = 1;

// ---- writing

QJsonObject StyleToJson(const ItemStyle& s)
{
    // Frame and fill are written only when set; otherwise the reader falls back to its defaults.
    QJsonObject json{{"font", FontToJson(s.font)},
                     {"color", s.color.name()},
                     {"hAlign", ReportNames::Align(s.hAlign)},
                     {"vAlign", ReportNames::Align(s.vAlign)},
                     {"wordWrap", s.wordWrap},
                     {"lineWidth", s.lineWidth},
                     {"showText", s.showText}};
    if (s.frame.Any()) json["frame"] = FrameToJson(s.frame);
    if (s.fill.isValid()) json["fill"] = s.fill.name();
    return json;
}

// Positions keep their full precision, so that a reopened report prints exactly the same pages.
QJsonObject ItemToJson(const PreparedItem& item, int style)
{
    QJsonObject json{{"type", ReportNames::Object(item.type)},
                     {"x", item.rect.x()},
                     {"y", item.rect.y()},
                     {"width", item.rect.width()},
                     {"height", item.rect.height()},
                     {"style", style},
                     {"band", ReportNames::Band(item.band)},
                     {"bandIndex", item.bandIndex},
                     {"row", item.row}};
    // Empty texts are left out.
    if (!item.text.isEmpty()) json["text"] = item.text;
    // Only numeric values are kept, written as doubles; any other value is dropped, and the
    // reopened item has none.
    if (ValueFormat::IsNumber(item.value)) json["value"] = item.value.toDouble();
    // Bars and error are written only for barcodes, each bar as [x, y, width, height].
    if (item.type == ObjectType::BarCode) {
        QJsonArray bars;
        for (const QRectF& bar : item.bars) bars.append(QJsonArray{bar.x(), bar.y(), bar.width(), bar.height()});
        json["bars"] = bars;
        if (!item.error.isEmpty()) json["error"] = item.error;
    }
    return json;
}

// ---- reading

QRectF Rect(const QJsonObject& json)
{
    return QRectF(Number(json, "x", 0, -1e6), Number(json, "y", 0, -1e6), Number(json, "width", 0), Number(json, "height", 0));
}

std::shared_ptr<const ItemStyle> StyleFromJson(const QJsonObject& json)
{
    auto s = std::make_shared<ItemStyle>();
    // The font is read only when it is an object; otherwise ItemStyle's default font stays.
    if (json.value(QLatin1String("font")).isObject()) s->font = FontFromJson(json.value(QLatin1String("font")).toObject());
    s->color = Colour(json, "color", Qt::black);
    s->hAlign = Enum(json, "hAlign", HAlign::Left, [](const QString& n, HAlign& a) { return ReportNames::ToAlign(n, a); });
    s->vAlign = Enum(json, "vAlign", VAlign::Center, [](const QString& n, VAlign& a) { return ReportNames::ToAlign(n, a); });
    s->wordWrap = Flag(json, "wordWrap", false);
    if (json.value(QLatin1String("frame")).isObject()) s->frame = FrameFromJson(json.value(QLatin1String("frame")).toObject());
    s->fill = Colour(json, "fill", QColor());
    // The default is ItemStyle's own line width.
    s->lineWidth = Number(json, "lineWidth", s->lineWidth);
    s->showText = Flag(json, "showText", true);
    return s;
}

std::vector<QRectF> BarsFromJson(const QJsonArray& json)
{
    std::vector<QRectF> bars;
    bars.reserve(size_t(json.size()));
    for (const QJsonValue& v : json) {
        const QJsonArray r = v.toArray();
        // A bar with any count other than four numbers fails the whole load.
        if (r.size() != 4) Invalid(QStringLiteral("条码模块应为四个数字"));
        bars.emplace_back(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
    }
    return bars;
}

PreparedItem ItemFromJson(const QJsonObject& json, const std::vector<std::shared_ptr<const ItemStyle>>& styles)
{
    PreparedItem item;
    // Type is the only required key; the other fields fall back to defaults.
    if (!json.contains(QLatin1String("type"))) Invalid(QStringLiteral("对象缺少“type”"));
    item.type = Enum(json, "type", ObjectType::Text, [](const QString& n, ObjectType& t) { return ReportNames::ToObject(n, t); });
    item.rect = Rect(json);
    const int style = int(Number(json, "style", -1, -1));
    // A missing style reads as -1 and fails here, as does any index beyond the styles already
    // read.
    if (style < 0 || style >= int(styles.size())) Invalid(QStringLiteral("对象的样式 %1 不存在").arg(style));
    // Items with the same index share one style object, as they did when saved.
    item.style = styles[size_t(style)];
    item.text = Text(json, "text");
    // A non-numeric value leaves the item without a value.
    if (json.value(QLatin1String("value")).isDouble()) item.value = json.value(QLatin1String("value")).toDouble();
    item.band = Enum(json, "band", BandKind::MasterData, [](const QString& n, BandKind& k) { return ReportNames::ToBand(n, k); });
    item.bandIndex = int(Number(json, "bandIndex", -1, -1));
    item.row = int(Number(json, "row", -1, -1));
    // Bars are read for any item type; a missing or non-array entry gives no bars.
    item.bars = BarsFromJson(json.value(QLatin1String("bars")).toArray());
    item.error = Text(json, "error");
    return item;
}

PreparedPage PageOfJson(const QJsonObject& json, const std::vector<std::shared_ptr<const ItemStyle>>& styles)
{
    PreparedPage page;
    // A page without a size falls back to 210 x 297.
    page.size = QSizeF(Number(json, "width", 210, 1), Number(json, "height", 297, 1));
    for (const QJsonValue& v : json.value(QLatin1String("items")).toArray()) {
        if (!v.isObject()) Invalid(QStringLiteral("对象应为 JSON 对象"));
        page.items.push_back(ItemFromJson(v.toObject(), styles));
    }
    return page;
}

}  // namespace

namespace PreparedFile {

QByteArray ToJson(const PreparedReport& report)
{
    // Items of one object share its style: each style is written once and referred to by index.
    std::map<const ItemStyle*, int> index;
    QJsonArray styles;
    QJsonArray pages;
    for (int p = 0; p < report.PageCount(); ++p) {
        // Page resolves page-count markers, so the file holds the count as it stood at saving.
        const PreparedPage page = report.Page(p);
        QJsonArray items;
        for (const PreparedItem& item : page.items) {
            // A new style gets the next array position as its index, and it is appended only then,
            // so every index matches the style's place in the array.
            auto [at, added] = index.try_emplace(item.style.get(), int(styles.size()));
            if (added) styles.append(StyleToJson(*item.style));
            items.append(ItemToJson(item, at->second));
        }
        pages.append(QJsonObject{{"width", page.size.width()}, {"height", page.size.height()}, {"items", items}});
    }
    QJsonObject root{{"format", kFormatName}, {"version", kVersion}};
    // The report's page setup goes into the root object beside the format keys.
    PageToJson(report.page, root);
    root["styles"] = styles;
    root["pages"] = pages;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

PreparedReport FromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A document whose top level is not an object gives an empty object, which fails the format
    // check below.
    const QJsonObject root = doc.object();
    if (doc.isNull() || root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName))
        Invalid(QStringLiteral("不是本系统保存的报表"));
    const QJsonValue version = root.value(QLatin1String("version"));
    // toInt(-1) gives -1 for a missing or non-integer version, so 1.5 or "1" is rejected too. The
    // message shows the number found, or a placeholder when the key is absent.
    if (version.toInt(-1) != kVersion)
        Invalid(QStringLiteral("格式版本 %1 不受支持，应为 %2").arg(version.isDouble() ? QString::number(version.toDouble()) : QStringLiteral("（无）")).arg(kVersion));
    PreparedReport report;
    report.page = PageFromJson(root);
    std::vector<std::shared_ptr<const ItemStyle>> styles;
    // Styles are read before pages because items refer to them by index.
    for (const QJsonValue& v : root.value(QLatin1String("styles")).toArray()) styles.push_back(StyleFromJson(v.toObject()));
    for (const QJsonValue& v : root.value(QLatin1String("pages")).toArray()) {
        if (!v.isObject()) Invalid(QStringLiteral("页应为 JSON 对象"));
        // AddPage decides whether each page is kept laid out or compressed.
        report.AddPage(PageOfJson(v.toObject(), styles));
    }
    return report;
}

void Save(const PreparedReport& report, const QString& path) { WriteFile(path, ToJson(report), QStringLiteral("报表文件")); }

PreparedReport Load(const QString& path)
{
    const QByteArray content = ReadFile(path, QStringLiteral("报表文件"));
    // Only parsing errors are rewrapped with the path; errors from ReadFile pass through as they
    // are.
    try {
        return FromJson(content);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("无法打开报表文件：%1（%2）").arg(path, e.message()));
    }
}

}  // namespace PreparedFile
