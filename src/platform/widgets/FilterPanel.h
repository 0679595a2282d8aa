#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

// The line under a grid that always shows its filter: the active value filters as text
// ("[资产名称] = 桌子") and a button that clears them.
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit FilterPanel(QWidget* parent = nullptr);

    void SetFilterText(const QString& text);  // empty: no filter
    QString FilterText() const { return text_; }
    QToolButton* ClearButton() const { return clear_; }

signals:
    void ClearRequested();

private:
    QString text_;
    QLabel* label_;
    QToolButton* clear_;
};
