#pragma once
#include <QSpinBox>

// A spin box that may be empty. The value just below the range given to SetAllowedRange stands
// for "no number" and shows as an empty text; clearing the text gives it, and stepping up from
// it gives the lowest allowed number.
class VerticalGridSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit VerticalGridSpinEdit(QWidget* parent = nullptr);

    void SetAllowedRange(int minimum, int maximum);
    bool IsEmpty() const { return value() == minimum(); }
    void SetEmpty() { setValue(minimum()); }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};
