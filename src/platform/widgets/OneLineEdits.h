#pragma once
#include <QObject>
#include <QValidator>

class QLineEdit;

// The text of a one-line edit. A line break pasted into it becomes a blank, so that what is stored
// is what the edit shows. With a width, what the clerk types or pastes holds at most that many
// characters, counted as the database counts them: typing stops there, and a paste that does not
// fit in the room left is refused whole with the reason the database would give, never cut. A text
// the program sets (setText) is taken as it is: only the clerk's changes are held to the width.
class LineTextValidator : public QValidator {
    Q_OBJECT
public:
    // `field` names the field in the refusal, as the clerk reads it; a width of 0 sets no limit.
    explicit LineTextValidator(QLineEdit* edit, const QString& field = QString(), int width = 0);

    State validate(QString& input, int& pos) const override;

private:
    void RefuseTooLong() const;
    QLineEdit* edit_;
    QString field_;
    int width_;
    mutable qsizetype acceptedLength_;
};

// While it lives, every line edit of the application that has no validator of its own takes a
// LineTextValidator without a width when it is first shown. The program keeps one for its whole
// run.
class OneLineEdits : public QObject {
    Q_OBJECT
public:
    OneLineEdits();
    ~OneLineEdits() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
