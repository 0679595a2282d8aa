/*
 * Holds the value and editor that every editor row kind shares. SetValue passes a value through
 * Normalized, shows it and signals a change. The editor reports edits back through EditorChanged,
 * and the showing_ flag keeps a value being shown from coming back as an edit.
 */
#include "VerticalGridEditorRow.h"

VerticalGridEditorRow::VerticalGridEditorRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridRow(name, caption, owner)
{
}

VerticalGridEditorRow::~VerticalGridEditorRow()
{
    // A focused editor signals while it is destroyed; the row is already half gone by then.
    if (editor_) editor_->disconnect();
    delete editor_;
}

void VerticalGridEditorRow::AttachEditor(QWidget* host)
{
    // Editor() stays null until the grid calls this with a host widget, and Redisplay does nothing
    // before then.
    editor_ = CreateEditor(host);
    Redisplay();
}

void VerticalGridEditorRow::SetValue(const QVariant& value)
{
    const QVariant normalized = Normalized(value);
    // Checking validity as well makes a move between Null and a valid value count as a change.
    const bool changed = normalized != value_ || normalized.isValid() != value_.isValid();
    value_ = normalized;
    Redisplay();
    if (changed) emit ValueChanged();
}

QString VerticalGridEditorRow::Text() const { return value_.isValid() ? value_.toString() : QString(); }

QWidget* VerticalGridEditorRow::KeyTarget() const
{
    QWidget* target = editor_;
    while (target && target->focusProxy()) target = target->focusProxy();
    return target;
}

void VerticalGridEditorRow::EditorChanged(const QVariant& value)
{
    // Unlike SetValue, the value is taken as the editor gives it, without Normalized.
    if (showing_ || (value == value_ && value.isValid() == value_.isValid())) return;
    value_ = value;
    emit ValueChanged();
}

void VerticalGridEditorRow::Redisplay()
{
    if (!editor_) return;
    showing_ = true;
    ShowValue();
    showing_ = false;
}
