/*
 * Turns the movement dialogs' controls into display text for vouchers and into SQL literals: IDs,
 * dates and rounded amounts.
 */
#include "uMovementValues.h"
#include "MoneyRound.h"
#include "platform/db/SqlText.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/FieldEditors.h"
#include <QLineEdit>

namespace MovementValues {

QString ShownText(const QWidget* Control)
{
    // The order matters: combo first, then date edit, then line edit. Any other widget gives empty
    // text.
    if (const auto* combo = qobject_cast<const ImageComboBox*>(Control)) return combo->Text();
    if (const auto* date = qobject_cast<const DateEdit*>(Control)) return date->Text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(Control)) return edit->text();
    return {};
}

QString ComboID(const ImageComboBox* Combo)
{
    const QVariant value = Combo->Value();
    // A Null value gives "0"; anything else is written as an integer, so only digits reach the
    // SQL.
    return value.isNull() ? QStringLiteral("0") : SqlText::Integer(value.toLongLong());
}

QString Date(const DateEdit* Edit) { return SqlText::Date(Edit->Date()); }

QString DateFrom1900(const DateEdit* Edit)
{
    const QDate date = Edit->Date();
    // For example, 1899-12-31 and an empty edit both give NoDate, while 1900-01-02 is kept.
    return date.isValid() && date > QDate(1900, 1, 1) ? SqlText::Date(date) : SqlText::NoDate();
}

QString Currency(double Value) { return SqlText::Number(RoundMoney(Value)); }

}  // namespace MovementValues
