#include "platform/widgets/FieldEditors.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Prompts.h"
#include <QApplication>
#include <QCalendarWidget>
#include <cmath>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

// ---- NumberEdit

namespace {
// A plain number as it may be typed: a leading minus, up to fifteen digits, a point and up to ten
// decimals. No thousands separators, no exponent.
const QRegularExpression& PlainNumber()
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{0,15}(\\.[0-9]{0,10})?$"));
    return number;
}
}  // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(PlainNumber(), this));
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::OnTextEdited);
    ShowValue();
}

void NumberEdit::SetDisplayFormat(const QString& pattern)
{
    format_ = NumberFormat(pattern);
    ShowValue();
}

void NumberEdit::SetValue(double value)
{
    const bool changed = value != value_;
    value_ = value;
    ShowValue();
    if (changed) emit ValueChanged();
}

void NumberEdit::OnTextEdited(const QString& text)
{
    // The validator cannot refuse a change while the edit shows its display format (a paste
    // before the edit has the focus), so the text is checked here as well.
    if (!PlainNumber().match(text.trimmed()).hasMatch()) {
        ShowValue();
        return;
    }
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) value = 0;
    if (value == value_) return;
    value_ = value;
    emit ValueChanged();
}

void NumberEdit::ShowValue()
{
    if (hasFocus())
        setText(SqlText::Number(value_));
    else
        setText(format_.Format(value_));
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    ShowValue();
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    ShowValue();
}

// ---- DateEdit

namespace {
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

// What a date may be typed or pasted as: up to eight digits in a row, or year, month and day with
// "-", "/" or "." between them. Blanks and line breaks around a pasted date are dropped.
class DateTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression shape(QStringLiteral("^([0-9]{0,8}|[0-9]{1,4}[-/.][0-9]{0,2}([-/.][0-9]{0,2})?)$"));
        int leading = 0;
        while (leading < input.size() && input.at(leading).isSpace()) ++leading;
        input = input.trimmed();
        pos = std::clamp(pos - leading, 0, int(input.size()));
        return shape.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// Drops the mouse press being delivered while it is armed: the press whose focus change
// refused a date. It disarms itself after that press, or when the event loop next runs (the
// focus left by the keyboard, no press follows).
class PendingPressDrop : public QObject {
public:
    explicit PendingPressDrop(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("PendingPressDrop"));
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { Disarm(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
        Disarm();
        return true;
    }

private:
    void Disarm()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }
};
}  // namespace

DateEdit::~DateEdit()
{
    // The line edit loses its focus while it is destroyed and would report that to this edit.
    edit_->disconnect(this);
}

DateEdit::DateEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    edit_->setObjectName(QStringLiteral("LineEdit"));
    edit_->setValidator(new DateTextValidator(edit_));
    edit_->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    button_->setObjectName(QStringLiteral("Button"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::editingFinished, this, &DateEdit::EditingFinished);
    connect(edit_, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(button_, &QToolButton::clicked, this, &DateEdit::ShowCalendar);
    edit_->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && TypeOver(key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Typing over the text: a digit replaces the next digit at or after the cursor; a separator typed
// at a separator, or just after one the cursor stepped over, only moves on. False leaves the key to
// the edit: with a selection, at the end of the text, or for any other key.
bool DateEdit::TypeOver(const QString& typed)
{
    if (typed.size() != 1 || edit_->isReadOnly() || edit_->hasSelectedText()) return false;
    const QString text = edit_->text();
    const int cursor = edit_->cursorPosition();
    int at = cursor;
    while (at < text.size() && IsSeparator(text.at(at))) ++at;
    if (at >= text.size()) return false;
    if (IsSeparator(typed.at(0))) {
        if (at == cursor && (cursor == 0 || !IsSeparator(text.at(cursor - 1)))) return false;
        edit_->setCursorPosition(at);
        return true;
    }
    if (!IsDigit(typed.at(0)) || !IsDigit(text.at(at))) return false;
    edit_->setSelection(at, 1);
    edit_->insert(typed);  // through the validator and the edit's undo, as a typed key
    at = edit_->cursorPosition();
    while (at < edit_->text().size() && IsSeparator(edit_->text().at(at))) ++at;
    edit_->setCursorPosition(at);
    return true;
}

QDate DateEdit::Parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{8}$"));
    if (digitsOnly.match(t).hasMatch()) return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    t.replace(u'/', u'-').replace(u'.', u'-');
    return QDate::fromString(t, QStringLiteral("yyyy-M-d"));
}

QDate DateEdit::Date() const { return Parse(edit_->text()); }

void DateEdit::SetDate(const QDate& date)
{
    last_ = date.isValid() ? date : QDate();
    edit_->setText(last_.isValid() ? last_.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

void DateEdit::EditingFinished() { TakeTypedText(); }

bool DateEdit::TakeTypedText()
{
    const QString text = edit_->text().trimmed();
    if (text.isEmpty()) {
        SetDate(QDate());
        return true;
    }
    const QDate typed = Parse(text);
    if (typed.isValid()) {
        SetDate(typed);
        return true;
    }
    if (keepsTextThatIsNoDate_) return false;
    SetDate(last_);
    RefuseTypedText(text);
    return false;
}

void DateEdit::RefuseTypedText(const QString& text)
{
    CurrentPrompts().Message(QStringLiteral("提示"), QStringLiteral("“%1”不是有效的日期，没有被采用。").arg(text),
                             Prompts::Information, Prompts::Ok);
    // Armed after the message: a press inside the message box must reach it.
    new PendingPressDrop(this);
}

void DateEdit::ShowCalendar()
{
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    calendar->setSelectedDate(Date().isValid() ? Date() : QDate::currentDate());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    connect(calendar, &QCalendarWidget::clicked, &menu, [this, &menu](const QDate& date) {
        SetDate(date);
        menu.close();
    });
    menu.exec(mapToGlobal(QPoint(0, height())));
}

// ---- ButtonEdit

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    edit_->setObjectName(QStringLiteral("LineEdit"));
    edit_->setReadOnly(true);
    button_->setObjectName(QStringLiteral("Button"));
    button_->setText(QStringLiteral("…"));
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, &ButtonEdit::ButtonClick);
}

bool ButtonEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    emit ButtonClick();
    return true;
}
