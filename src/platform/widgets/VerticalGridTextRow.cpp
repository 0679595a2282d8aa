/*
 * Edits a text value in a frameless line edit; any valid value is kept as its string, and Null
 * shows as an empty edit.
 */
#include "VerticalGridTextRow.h"
#include <QLineEdit>

VerticalGridTextRow::VerticalGridTextRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridEditorRow(name, caption, owner)
{
}

QLineEdit* VerticalGridTextRow::LineEdit() const { return static_cast<QLineEdit*>(Editor()); }

QWidget* VerticalGridTextRow::CreateEditor(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // textEdited comes only from typing, not from setText in ShowValue. An emptied edit gives an
    // empty string, not Null.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { EditorChanged(text); });
    return edit;
}

QVariant VerticalGridTextRow::Normalized(const QVariant& value) const
{
    return value.isValid() ? QVariant(value.toString()) : QVariant();
}

void VerticalGridTextRow::ShowValue() { LineEdit()->setText(Text()); }
