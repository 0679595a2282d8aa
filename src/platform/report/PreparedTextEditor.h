#pragma once
#include <QDialog>

class QPlainTextEdit;

// The small editor of one text of a prepared report, opened by a double click in the preview.
class PreparedTextEditor : public QDialog {
    Q_OBJECT
public:
    explicit PreparedTextEditor(const QString& text, QWidget* parent = nullptr);
    QString Text() const;
    // Shows the editor modally; true with the new text in `text` when OK was pressed.
    static bool Edit(QString& text, QWidget* parent = nullptr);

private:
    QPlainTextEdit* edtText = nullptr;
};
