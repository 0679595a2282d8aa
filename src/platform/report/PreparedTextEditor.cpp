/*
 * A modal dialog that edits one text: a plain-text field filled with the given text, above OK and
 * Cancel buttons. Edit builds the dialog on the stack, runs it modally and copies the field's text
 * back to the caller only when OK was pressed.
 */
#include "PreparedTextEditor.h"
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

PreparedTextEditor::PreparedTextEditor(const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("编辑文本"));
    auto* layout = new QVBoxLayout(this);
    edtText = new QPlainTextEdit(text, this);
    edtText->setObjectName(QStringLiteral("edtText"));
    // Tab moves the focus to the buttons instead of inserting a tab character, so a tab cannot be
    // typed into the text.
    edtText->setTabChangesFocus(true);
    layout->addWidget(edtText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 180);
    // The whole old text starts selected, so typing at once replaces it.
    edtText->selectAll();
}

QString PreparedTextEditor::Text() const { return edtText->toPlainText(); }

bool PreparedTextEditor::Edit(QString& text, QWidget* parent)
{
    PreparedTextEditor editor(text, parent);
    // On Cancel or on closing the window, `text` keeps the value it came in with.
    if (editor.exec() != QDialog::Accepted) return false;
    text = editor.Text();
    return true;
}
