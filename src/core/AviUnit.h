#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// A stay-on-top wait window with an animation, a line of text and a cancel button. Cancel (or
// Esc) only raises the Cancelled flag; the window stays until its user closes it.
class TAviForm : public QDialog {
    Q_OBJECT
public:
    explicit TAviForm(QWidget* parent = nullptr);

    QProgressBar* Animate1;
    QPushButton* Button1;
    QLabel* Label1;
    bool Cancelled = false;

    void Button1Click() { Cancelled = true; }
    void reject() override { Button1Click(); }
    // Starts or stops the animation.
    void SetActive(bool active);

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TAviForm* AviForm;
