#pragma once
#include <QFrame>

class QListWidget;
class QListWidgetItem;

// The drop-down of a column's value filter: "(全部)" and the column's distinct values ("(空白)"
// for the empty value). Choosing an entry reports it and closes the popup.
class ValueFilterPopup : public QFrame {
    Q_OBJECT
public:
    ValueFilterPopup(const QStringList& values, const QString& current, bool filtered, QWidget* parent = nullptr);

    static QString AllText() { return QStringLiteral("(全部)"); }
    static QString BlankText() { return QStringLiteral("(空白)"); }
    QListWidget* List() const { return list_; }

signals:
    void AllChosen();
    void ValueChosen(const QString& value);

private:
    void Choose(QListWidgetItem* item);
    QListWidget* list_;
};
