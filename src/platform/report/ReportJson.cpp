/*
 * Provides the helpers that convert a report template's page setup, label sheet, fonts and frames
 * to and from JSON, and that read and write its file. Writers round millimetre values to
 * hundredths through Mm. Readers take each key through Number, Flag, Text or Colour, which return
 * a fallback when the key is missing. Number and Colour pass a present but unusable value to
 * Invalid, while Flag and Text quietly use the fallback. File errors become ReportError messages
 * naming the kind of file.
 */
#include "ReportJson.h"
#include "platform/os/SafeFile.h"
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

QJsonObject LabelsToJson(const LabelSheet& labels)
{
    using ReportJson::Mm;
    return {{"columns", labels.columns}, {"rows", labels.rows},     {"width", Mm(labels.width)},
            {"height", Mm(labels.height)}, {"hGap", Mm(labels.hGap)}, {"vGap", Mm(labels.vGap)}};
}

// Columns and rows default to 0. Width and height keep LabelSheet's defaults and must be at least
// 1. Gaps default to 0.
LabelSheet LabelsFromJson(const QJsonObject& json)
{
    using ReportJson::Number;
    LabelSheet labels;
    labels.columns = int(Number(json, "columns", 0));
    labels.rows = int(Number(json, "rows", 0));
    labels.width = Number(json, "width", labels.width, 1);
    labels.height = Number(json, "height", labels.height, 1);
    labels.hGap = Number(json, "hGap", 0);
    labels.vGap = Number(json, "vGap", 0);
    return labels;
}

}  // namespace

namespace ReportJson {

// Rounds to hundredths: 12.3456 becomes 12.35.
double Mm(double value) { return std::round(value * 100.0) / 100.0; }

// A missing key gives the fallback. A present value must be a JSON number not below min; otherwise
// Invalid is called with the key's name.
double Number(const QJsonObject& json, const char* key, double fallback, double min)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined()) return fallback;
    if (!v.isDouble()) Invalid(QStringLiteral("“%1”应为数字").arg(QLatin1String(key)));
    if (v.toDouble() < min) Invalid(QStringLiteral("“%1”的值 %2 超出范围").arg(QLatin1String(key)).arg(v.toDouble()));
    return v.toDouble();
}

// A missing key or a value that is not a bool gives the fallback.
bool Flag(const QJsonObject& json, const char* key, bool fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

// A missing key or a value that is not a string gives the fallback.
QString Text(const QJsonObject& json, const char* key, const QString& fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

// Only a missing key gives the fallback. A present value must name a valid QColor, or Invalid is
// called with the text.
QColor Colour(const QJsonObject& json, const char* key, const QColor& fallback)
{
    if (!json.contains(QLatin1String(key))) return fallback;
    const QColor c(Text(json, key));
    if (!c.isValid()) Invalid(QStringLiteral("颜色“%1”无效").arg(Text(json, key)));
    return c;
}

// A missing path or a directory is reported as not existing before any open is tried. A failed
// open adds the file's error text.
QByteArray ReadFile(const QString& path, const QString& kind)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw ReportError(QStringLiteral("%1不存在：%2").arg(kind, path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ReportError(QStringLiteral("无法读取%1：%2（%3）").arg(kind, path, file.errorString()));
    return file.readAll();
}

// The message of SafeFile's runtime_error is kept, prefixed with the kind of file.
void WriteFile(const QString& path, const QByteArray& content, const QString& kind)
{
    try {
        SafeFile::Write(path, content);
    } catch (const std::runtime_error& e) {
        throw ReportError(QStringLiteral("无法保存%1：%2").arg(kind, QString::fromUtf8(e.what())));
    }
}

QJsonObject FontToJson(const ObjectFont& font)
{
    return {{"family", font.family}, {"size", font.size}, {"bold", font.bold}, {"italic", font.italic},
            {"underline", font.underline}};
}

ObjectFont FontFromJson(const QJsonObject& json)
{
    ObjectFont font;
    font.family = Text(json, "family", font.family);
    // The size must be at least 1; bold, italic and underline default to off.
    font.size = Number(json, "size", font.size, 1);
    font.bold = Flag(json, "bold", false);
    font.italic = Flag(json, "italic", false);
    font.underline = Flag(json, "underline", false);
    return font;
}

QJsonObject FrameToJson(const ObjectFrame& frame)
{
    return {{"left", frame.left}, {"top", frame.top}, {"right", frame.right}, {"bottom", frame.bottom},
            {"width", Mm(frame.width)}};
}

ObjectFrame FrameFromJson(const QJsonObject& json)
{
    ObjectFrame frame;
    // A side is drawn only when its flag is stored as true.
    frame.left = Flag(json, "left", false);
    frame.top = Flag(json, "top", false);
    frame.right = Flag(json, "right", false);
    frame.bottom = Flag(json, "bottom", false);
    frame.width = Number(json, "width", frame.width);
    return frame;
}

void PageToJson(const PageSetup& page, QJsonObject& root)
{
    root["page"] = QJsonObject{{"paper", page.paper},
                               {"width", Mm(page.width)},
                               {"height", Mm(page.height)},
                               {"orientation", page.landscape ? "landscape" : "portrait"},
                               {"margins", QJsonObject{{"left", Mm(page.margins.left())},
                                                       {"top", Mm(page.margins.top())},
                                                       {"right", Mm(page.margins.right())},
                                                       {"bottom", Mm(page.margins.bottom())}}}};
    // The labels object is written only for an enabled label sheet; PageFromJson keeps the default
    // labels when it is absent.
    if (page.labels.Enabled()) root["labels"] = LabelsToJson(page.labels);
}

PageSetup PageFromJson(const QJsonObject& root)
{
    // A missing or non-object "page" gives an empty object, so every value takes its default.
    const QJsonObject json = root.value(QLatin1String("page")).toObject();
    PageSetup page;
    const QString paper = Text(json, "paper", page.paper);
    // The paper name is checked first. Width and height are then read from the file and fall back
    // to the values left after SetPaper.
    if (!page.SetPaper(paper)) Invalid(QStringLiteral("纸张“%1”无效").arg(paper));
    page.width = Number(json, "width", page.width, 1);
    page.height = Number(json, "height", page.height, 1);
    // Any orientation other than "landscape", including a missing one, means portrait.
    page.landscape = Text(json, "orientation") == u"landscape";
    const QJsonObject m = json.value(QLatin1String("margins")).toObject();
    // Each margin defaults to 10 mm.
    page.margins = QMarginsF(Number(m, "left", 10), Number(m, "top", 10), Number(m, "right", 10), Number(m, "bottom", 10));
    if (root.value(QLatin1String("labels")).isObject()) page.labels = LabelsFromJson(root.value(QLatin1String("labels")).toObject());
    return page;
}

}  // namespace ReportJson
