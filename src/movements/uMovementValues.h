#pragma once
#include <QString>

class DateEdit;
class ImageComboBox;
class QWidget;

// How the movement dialogs read their controls: for the SQL they write and for their vouchers.
namespace MovementValues {

// The text a control shows: a line edit's text (a number edit's formatted text), a date edit's
// "yyyy-mm-dd", an image combo box's chosen item (empty when none is chosen).
QString ShownText(const QWidget* Control);

// The ID held by an image combo box, "0" when no item or the blank item is chosen.
QString ComboID(const ImageComboBox* Combo);
// A date for SQL; an empty date edit gives the stored "no date", '1900-01-01'.
QString Date(const DateEdit* Edit);
// As Date, and every date on or before 1900-01-01 gives '1900-01-01' as well.
QString DateFrom1900(const DateEdit* Edit);
// The value of a currency edit for SQL, rounded to its four decimals.
QString Currency(double Value);

}  // namespace MovementValues
