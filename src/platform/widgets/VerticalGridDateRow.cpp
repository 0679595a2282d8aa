#include "VerticalGridDateRow.h"
#include "FieldEditors.h"
#include <QDateTime>

VerticalGridDateRow::VerticalGridDateRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridEditorRow(name, caption, owner)
{
}

DateEdit* VerticalGridDateRow::Edit() const { return static_cast<DateEdit*>(Editor()); }

QWidget* VerticalGridDateRow::CreateEditor(QWidget* parent)
{
    auto* edit = new DateEdit(parent);
    edit->LineEdit()->setFrame(false);
    // The calendar and the edit's own clean-up on leaving set the text too: every change counts.
    connect(edit->LineEdit(), &QLineEdit::textChanged, this, &VerticalGridDateRow::Typed);
    return edit;
}

// A date, or an empty text (a row that was given no date yet, which is not Null); anything else
// that is no date is Null.
QVariant VerticalGridDateRow::Normalized(const QVariant& value) const
{
    if (!value.isValid()) return {};
    if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty()) return QStringLiteral("");
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime) {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    const QDate date = DateEdit::Parse(value.toString());
    return date.isValid() ? QVariant(date) : QVariant();
}

QString VerticalGridDateRow::Text() const
{
    return IsNull() ? QString() : Date().toString(QStringLiteral("yyyy-MM-dd"));
}

void VerticalGridDateRow::ShowValue() { Edit()->SetDate(Date()); }

void VerticalGridDateRow::Typed(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        EditorChanged(QVariant());
        return;
    }
    const QDate date = DateEdit::Parse(text);
    if (date.isValid()) EditorChanged(date);
}

bool VerticalGridDateRow::PostEditor()
{
    const bool taken = Edit()->TakeTypedText();
    if (Edit()->Text() != Text()) Redisplay();
    return taken;
}
