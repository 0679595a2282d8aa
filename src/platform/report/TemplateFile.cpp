/*
 * Converts a ReportTemplate to and from the JSON text of a template file. Writing runs ToJson,
 * then BandToJson for each band, then ObjectToJson for each object; reading runs the same chain
 * backwards through FromJson, BandFromJson and ObjectFromJson, and sorts the bands at the end. The
 * page keys live directly in the root object, next to "format" and "version". A reading failure
 * goes through Invalid and reaches Load, which rethrows it with the file's path.
 */
#include "TemplateFile.h"
#include "ReportError.h"
#include "ReportJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace ReportJson;

// FromJson rejects any file whose "format" differs from this name.
const char* const kFormatName = "fixedasset-report";
// Files with a higher version are rejected. A lower version, or a missing one (toInt gives 0), is
// accepted.
const int kVersion = 1;

// ---- writing

QJsonObject ObjectToJson(const ReportObject& o)
{
    // Every object stores its type and its rectangle in mm; the other keys depend on the type.
    QJsonObject json{{"type", ReportNames::Object(o.type)},
                     {"x", Mm(o.rect.x())},
                     {"y", Mm(o.rect.y())},
                     {"width", Mm(o.rect.width())},
                     {"height", Mm(o.rect.height())}};
    if (!o.name.isEmpty()) json["name"] = o.name;
    switch (o.type) {
    case ObjectType::Text:
    case ObjectType::BarCode:
        json["text"] = o.text;
        json["font"] = FontToJson(o.font);
        json["color"] = o.color.name();
        json["hAlign"] = ReportNames::Align(o.hAlign);
        // A bar code shares text, font, colour and hAlign with a text object. It then adds its own
        // two keys and leaves the switch before the text-only keys (format, vAlign, wordWrap,
        // frame, fill).
        if (o.type == ObjectType::BarCode) {
            json["symbology"] = ReportNames::Barcode(o.symbology);
            json["showText"] = o.showText;
            break;
        }
        if (!o.format.isEmpty()) json["format"] = o.format;
        json["vAlign"] = ReportNames::Align(o.vAlign);
        json["wordWrap"] = o.wordWrap;
        // Frame and fill are written only when they show, so the file leaves out their defaults.
        if (o.frame.Any()) json["frame"] = FrameToJson(o.frame);
        if (o.fill.isValid()) json["fill"] = o.fill.name();
        break;
    case ObjectType::Rectangle:
        if (o.fill.isValid()) json["fill"] = o.fill.name();
        json["lineWidth"] = Mm(o.lineWidth);
        json["color"] = o.color.name();
        break;
    case ObjectType::Line:
        json["lineWidth"] = Mm(o.lineWidth);
        json["color"] = o.color.name();
        break;
    }
    return json;
}

QJsonObject BandToJson(const ReportBand& band)
{
    // Condition and newPage are written only for group headers, and stretch only when it is true.
    QJsonObject json{{"kind", ReportNames::Band(band.kind)}, {"height", Mm(band.height)}};
    if (band.kind == BandKind::GroupHeader) {
        json["condition"] = band.condition;
        json["newPage"] = band.newPage;
    }
    if (band.stretch) json["stretch"] = true;
    QJsonArray objects;
    for (const ReportObject& o : band.objects) objects.append(ObjectToJson(o));
    json["objects"] = objects;
    return json;
}

// ---- reading

ReportObject ObjectFromJson(const QJsonObject& json)
{
    ReportObject o;
    // Enum supplies Text as the fallback, so the check below is needed: a missing "type" becomes
    // an error instead of quietly producing a text object.
    o.type = Enum(json, "type", ObjectType::Text,
                  [](const QString& s, ObjectType& t) { return ReportNames::ToObject(s, t); });
    if (!json.contains(QLatin1String("type"))) Invalid(QStringLiteral("对象缺少“type”"));
    o.name = Text(json, "name");
    o.rect = QRectF(Number(json, "x", 0, -1e6), Number(json, "y", 0, -1e6), Number(json, "width", 0),
                    Number(json, "height", 0));
    o.text = Text(json, "text");
    o.format = Text(json, "format");
    // Font and frame are read only when the key holds a JSON object; otherwise the defaults of the
    // new ReportObject stay.
    if (json.value(QLatin1String("font")).isObject()) o.font = FontFromJson(json.value(QLatin1String("font")).toObject());
    o.color = Colour(json, "color", Qt::black);
    o.hAlign = Enum(json, "hAlign", HAlign::Left, [](const QString& s, HAlign& a) { return ReportNames::ToAlign(s, a); });
    o.vAlign = Enum(json, "vAlign", VAlign::Center, [](const QString& s, VAlign& a) { return ReportNames::ToAlign(s, a); });
    o.wordWrap = Flag(json, "wordWrap", false);
    if (json.value(QLatin1String("frame")).isObject()) o.frame = FrameFromJson(json.value(QLatin1String("frame")).toObject());
    o.fill = Colour(json, "fill", QColor());
    // The default is the value the new object already holds. Reading does not look at the type, so
    // a key that was never written for that type just yields its default.
    o.lineWidth = Number(json, "lineWidth", o.lineWidth);
    o.symbology = Enum(json, "symbology", Symbology::Code128,
                       [](const QString& s, Symbology& b) { return ReportNames::ToBarcode(s, b); });
    o.showText = Flag(json, "showText", true);
    return o;
}

ReportBand BandFromJson(const QJsonObject& json)
{
    ReportBand band;
    // Presence is checked first, because Enum alone would turn a missing kind into MasterData.
    if (!json.contains(QLatin1String("kind"))) Invalid(QStringLiteral("栏目缺少“kind”"));
    band.kind = Enum(json, "kind", BandKind::MasterData, [](const QString& s, BandKind& k) { return ReportNames::ToBand(s, k); });
    band.height = Number(json, "height", band.height);
    band.condition = Text(json, "condition");
    band.newPage = Flag(json, "newPage", false);
    band.stretch = Flag(json, "stretch", false);
    // A missing "objects" key gives an empty array and so a band with no objects; an entry that is
    // not an object is rejected.
    for (const QJsonValue& v : json.value(QLatin1String("objects")).toArray()) {
        if (!v.isObject()) Invalid(QStringLiteral("对象应为 JSON 对象"));
        band.objects.push_back(ObjectFromJson(v.toObject()));
    }
    return band;
}

}  // namespace

namespace TemplateFile {

QByteArray ToJson(const ReportTemplate& report)
{
    // "format" and "version" go first; PageToJson then adds the page keys to the same root object.
    QJsonObject root{{"format", kFormatName}, {"version", kVersion}};
    PageToJson(report.page, root);
    QJsonArray variables;
    for (const TemplateVariable& v : report.variables) variables.append(QJsonObject{{"name", v.name}, {"value", v.value}});
    root["variables"] = variables;
    QJsonArray bands;
    for (const ReportBand& b : report.bands) bands.append(BandToJson(b));
    root["bands"] = bands;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ReportTemplate FromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A null document means a parse error; the message gives Qt's reason and the offset. A
    // top-level array parses, but its root object is empty, so the format check below rejects it.
    if (doc.isNull()) Invalid(QStringLiteral("JSON 错误：%1（位置 %2）").arg(error.errorString()).arg(error.offset));
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName)) Invalid(QStringLiteral("不是本系统的报表模板"));
    if (root.value(QLatin1String("version")).toInt() > kVersion) Invalid(QStringLiteral("模板版本过新"));
    ReportTemplate report;
    report.page = PageFromJson(root);
    // An entry that is not an object becomes a variable with an empty name and value, because
    // toObject then returns an empty object.
    for (const QJsonValue& v : root.value(QLatin1String("variables")).toArray())
        report.variables.push_back({v.toObject().value(QLatin1String("name")).toString(),
                                    v.toObject().value(QLatin1String("value")).toString()});
    for (const QJsonValue& v : root.value(QLatin1String("bands")).toArray()) {
        if (!v.isObject()) Invalid(QStringLiteral("栏目应为 JSON 对象"));
        report.bands.push_back(BandFromJson(v.toObject()));
    }
    // The bands are sorted after reading, so the order in the file does not matter.
    report.SortBands();
    return report;
}

ReportTemplate Load(const QString& path)
{
    // ReadFile is outside the try, so its errors are not wrapped a second time; only errors in the
    // content get the "invalid file" text with the path.
    const QByteArray content = ReadFile(path, QStringLiteral("报表模板文件"));
    try {
        return FromJson(content);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("报表模板文件无效：%1（%2）").arg(path, e.message()));
    }
}

void Save(const ReportTemplate& report, const QString& path) { WriteFile(path, ToJson(report), QStringLiteral("报表模板文件")); }

}  // namespace TemplateFile
