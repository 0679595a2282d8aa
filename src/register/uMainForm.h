#pragma once
#include <QMainWindow>

class QLabel;

// The main window of the register.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* statusUser_;
};

extern TMainForm* MainForm;
