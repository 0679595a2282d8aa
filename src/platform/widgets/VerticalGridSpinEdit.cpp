/*
 * Reserves one number just below the allowed range as the empty value, shown as no text.
 */
#include "VerticalGridSpinEdit.h"
#include <algorithm>
#include <limits>

VerticalGridSpinEdit::VerticalGridSpinEdit(QWidget* parent) : QSpinBox(parent) { SetAllowedRange(0, 999999999); }

void VerticalGridSpinEdit::SetAllowedRange(int minimum, int maximum)
{
    // At the lowest int there is no number below, so the minimum itself becomes the empty value.
    // E.g. SetAllowedRange(0, 10) gives a spin range of -1 to 10, with -1 empty.
    const int empty = minimum > std::numeric_limits<int>::min() ? minimum - 1 : minimum;
    // std::max keeps the range valid when the maximum is below the minimum.
    setRange(empty, std::max(maximum, empty));
}

QString VerticalGridSpinEdit::textFromValue(int value) const
{
    return value == minimum() ? QString() : QSpinBox::textFromValue(value);
}

int VerticalGridSpinEdit::valueFromText(const QString& text) const
{
    return text.trimmed().isEmpty() ? minimum() : QSpinBox::valueFromText(text);
}

QValidator::State VerticalGridSpinEdit::validate(QString& text, int& pos) const
{
    // Empty text is accepted so the user can clear the box, and valueFromText then turns it into
    // the empty value.
    return text.trimmed().isEmpty() ? QValidator::Acceptable : QSpinBox::validate(text, pos);
}
