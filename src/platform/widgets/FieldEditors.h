#pragma once
#include "platform/ui/NumberFormat.h"
#include <QDate>
#include <QLineEdit>
#include <QWidget>

class QToolButton;

// Editors that Qt has no match for: a number edit with a display format, a date edit that may be
// empty, and a read-only text with an ellipsis button.

// A number edit: shows its value in a Delphi display format (",0.00;-,0.00") while it does not
// have the focus and the plain number, with "." as the point, while it is edited. Only digits, one
// point and a leading minus can be typed or pasted. An empty or unfinished text ("-", ".") counts
// as 0. ValueChanged is emitted whenever the value changes, by typing or by SetValue.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void SetDisplayFormat(const QString& pattern);
    double Value() const { return value_; }
    void SetValue(double value);

signals:
    void ValueChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextEdited(const QString& text);
    void ShowValue();
    NumberFormat format_;
    double value_ = 0;
};

// A date edit that may be empty: typed or pasted as "yyyy-m-d", "yyyy/m/d", "yyyy.m.d" or
// "yyyymmdd", or chosen from a drop-down calendar; shown as "yyyy-mm-dd". A digit typed where no
// text is selected takes the place of the digit at the cursor, the cursor stepping over the
// separators, so that a date is typed over the one shown; a key the edit cannot take beeps. A
// text that is no date when the edit is left goes back to the last valid date (or to empty) and
// the clerk is told which text was not taken; the mouse click that took the focus away is
// dropped, so the command it aimed at does not go on with the date put back.
class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    QLineEdit* LineEdit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    QString Text() const { return edit_->text(); }
    // Invalid when the edit is empty or its text is no date.
    QDate Date() const;
    // An invalid date empties the edit.
    void SetDate(const QDate& date);
    void Clear() { SetDate(QDate()); }

    // A box whose command checks the typed date itself keeps a text that is no date when it is
    // left, so that the command refuses it rather than run with the date before.
    void SetKeepsTextThatIsNoDate(bool keep) { keepsTextThatIsNoDate_ = keep; }

    static QDate Parse(const QString& text);

    // Takes what was typed as leaving the box does: a date or an empty text is taken; a text that
    // is no date gives false, and is undone with a message unless the box keeps it.
    bool TakeTypedText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TypeOver(const QString& typed);
    void EditingFinished();
    void RefuseTypedText(const QString& text);
    void ShowCalendar();
    QLineEdit* edit_;
    QToolButton* button_;
    QDate last_;
    bool keepsTextThatIsNoDate_ = false;
};

// A read-only text with an ellipsis button at its right end that opens a picker. Ctrl+Enter in
// the text does what a click on the button does.
class ButtonEdit : public QWidget {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    QLineEdit* LineEdit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); }

signals:
    void ButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
};
