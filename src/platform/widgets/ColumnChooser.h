#pragma once
#include <QDialog>

class QListWidget;

// The column chooser: the columns the user may show or hide, each with a check box. A change
// applies at once.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    explicit ColumnChooser(QWidget* parent = nullptr);

    void AddColumn(int column, const QString& caption, bool visible);
    QListWidget* List() const { return list_; }

signals:
    void VisibilityChanged(int column, bool visible);

private:
    QListWidget* list_;
};
