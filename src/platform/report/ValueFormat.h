#pragma once
#include "platform/ui/NumberFormat.h"
#include <QString>
#include <QVariant>

// The display format of a report object, applied to each number and date that its text prints.
// A format with a digit placeholder ("0" or "#") is a Delphi number format (",0.00;-,0.00",
// "0.00%") used for numbers; any other format is a Delphi date pattern ("yyyy-mm-dd",
// "yyyy年mm月dd日") used for dates. Values the format does not apply to print in their plain form:
// numbers with up to 15 significant digits, dates as "yyyy-mm-dd" (with " hh:nn:ss" when they
// carry a time), texts as they are.
class ValueFormat {
public:
    ValueFormat() = default;
    explicit ValueFormat(const QString& format);

    QString Text(const QVariant& value) const;
    bool IsPlain() const { return number_.IsEmpty() && datePattern_.isEmpty(); }
    static bool IsNumber(const QVariant& value);
    static bool IsDate(const QVariant& value);
    static QString PlainText(const QVariant& value);

private:
    NumberFormat number_;
    QString datePattern_;
};
