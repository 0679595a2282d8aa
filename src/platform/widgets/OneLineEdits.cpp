#include "OneLineEdits.h"
#include "platform/db/SqliteReason.h"
#include "platform/text/PlainText.h"
#include "platform/ui/Prompts.h"
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

// Each line break ("\r\n" counts as one) becomes one blank; the cursor keeps its place in the text.
void FoldLineBreaks(QString& text, int& pos)
{
    if (std::none_of(text.cbegin(), text.cend(), IsLineBreak)) return;
    QString folded;
    folded.reserve(text.size());
    int foldedPos = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
        folded.append(IsLineBreak(text.at(i)) ? QChar(u' ') : text.at(i));
        if (i < pos) foldedPos = int(folded.size());
    }
    pos = foldedPos;
    text = folded;
}

}  // namespace

LineTextValidator::LineTextValidator(QLineEdit* edit, const QString& field, int width)
    : QValidator(edit), edit_(edit), field_(field), width_(width), acceptedLength_(PlainText::Characters(edit->text()))
{
}

QValidator::State LineTextValidator::validate(QString& input, int& pos) const
{
    FoldLineBreaks(input, pos);
    const qsizetype length = PlainText::Characters(input);
    // Qt's line edit marks the text modified at each change of the clerk's, and unmarked again
    // when the program sets it.
    const bool clerks = edit_->isModified();
    // A text longer than the width that the program set may still be shortened.
    if (width_ > 0 && clerks && length > width_ && length > acceptedLength_) {
        // One character more is typing against the limit; more than one at once came by pasting.
        if (length - acceptedLength_ > 1) RefuseTooLong();
        return Invalid;
    }
    acceptedLength_ = length;
    return Acceptable;
}

void LineTextValidator::RefuseTooLong() const
{
    // Told once the edit has finished its change: a message box opened in the middle of it
    // would run the event loop while the edit is half-changed.
    const QString text = SqliteReason::TooLong(field_, width_);
    QMetaObject::invokeMethod(
        qApp, [text] { CurrentPrompts().Message(QStringLiteral("提示"), text, Prompts::Information, Prompts::Ok); },
        Qt::QueuedConnection);
}

OneLineEdits::OneLineEdits() { qApp->installEventFilter(this); }

OneLineEdits::~OneLineEdits() { qApp->removeEventFilter(this); }

bool OneLineEdits::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Polish) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->validator())
        edit->setValidator(new LineTextValidator(edit));
    return false;
}
