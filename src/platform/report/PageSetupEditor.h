#pragma once
#include "PageSetup.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

// The designer's page set-up: paper, orientation, margins and the label sheet.
class PageSetupEditor : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupEditor(const PageSetup& page, QWidget* parent = nullptr);
    PageSetup Result() const;
    // Shows the dialog; true and the new set-up when the user confirmed.
    static bool Edit(PageSetup& page, QWidget* parent);

private:
    QDoubleSpinBox* Spin(const char* name, double value, double max);
    void PaperChanged();

    PageSetup page_;
    QComboBox* paper_;
    QDoubleSpinBox *width_, *height_;
    QRadioButton *portrait_, *landscape_;
    QDoubleSpinBox *left_, *top_, *right_, *bottom_;
    QGroupBox* labels_;
    QSpinBox *columns_, *rows_;
    QDoubleSpinBox *labelWidth_, *labelHeight_, *hGap_, *vGap_;
};
