#pragma once
#include "PageSetup.h"
#include "ReportError.h"
#include "ReportObject.h"
#include <QJsonObject>

// The JSON pieces shared by the template file and the prepared-report file: reading typed keys
// with a clear reason when they are wrong, and fonts, frames, page and label set-up.
namespace ReportJson {
// Millimetres are kept to a hundredth so that files stay readable and round trips are exact.
double Mm(double value);
[[noreturn]] inline void Invalid(const QString& reason) { throw ReportError(reason); }

double Number(const QJsonObject& json, const char* key, double fallback, double min = 0);
bool Flag(const QJsonObject& json, const char* key, bool fallback);
QString Text(const QJsonObject& json, const char* key, const QString& fallback = {});
QColor Colour(const QJsonObject& json, const char* key, const QColor& fallback);

// A named value read through one of the ReportNames::To... functions; an unknown name is invalid.
template <typename E, typename Parse>
E Enum(const QJsonObject& json, const char* key, E fallback, Parse parse)
{
    if (!json.contains(QLatin1String(key))) return fallback;
    E value = fallback;
    if (!parse(Text(json, key), value)) Invalid(QStringLiteral("“%1”的值“%2”无效").arg(QLatin1String(key), Text(json, key)));
    return value;
}

// Reads or replaces a whole file; failures throw ReportError naming the kind of file ("报表模板文件")
// and its path.
QByteArray ReadFile(const QString& path, const QString& kind);
void WriteFile(const QString& path, const QByteArray& content, const QString& kind);

QJsonObject FontToJson(const ObjectFont& font);
ObjectFont FontFromJson(const QJsonObject& json);
QJsonObject FrameToJson(const ObjectFrame& frame);
ObjectFrame FrameFromJson(const QJsonObject& json);
// The page with its label sheet ("labels" beside "page" in the file).
void PageToJson(const PageSetup& page, QJsonObject& root);
PageSetup PageFromJson(const QJsonObject& root);
}
