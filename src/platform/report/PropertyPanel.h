#pragma once
#include "ReportBand.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The designer's property fields for the selected object or band. Every edit is reported at once
// with the whole edited object (or band).
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(QWidget* parent = nullptr);

    void ShowObject(const ReportObject& object);
    void ShowBand(const ReportBand& band);
    void ShowNothing();
    // Puts text into the object's text at the cursor (the name list's double-click).
    void InsertText(const QString& text);

signals:
    void ObjectChanged(const ReportObject& object);
    void BandChanged(const ReportBand& band);

private:
    QGroupBox* BuildObjectBox();
    QGroupBox* BuildBandBox();
    QDoubleSpinBox* Spin(const char* name, double min, double max, double step);
    QCheckBox* Check(const char* name, const QString& text);
    QComboBox* Combo(const char* name, const QStringList& items, bool editable = false);
    void ReadObject();
    void ReadBand();
    void UpdateVisibility();

    bool loading_ = false;
    ReportObject object_;
    ReportBand band_;

    QLabel* title_;
    QGroupBox* objectBox_;
    QGroupBox* bandBox_;
    QDoubleSpinBox *x_, *y_, *width_, *height_;
    QPlainTextEdit* text_;
    QComboBox* format_;
    QComboBox* fontName_;
    QDoubleSpinBox* fontSize_;
    QCheckBox *bold_, *italic_, *underline_, *wordWrap_;
    QComboBox *hAlign_, *vAlign_;
    QCheckBox *frameLeft_, *frameTop_, *frameRight_, *frameBottom_;
    QDoubleSpinBox* frameWidth_;
    QComboBox* fill_;
    QComboBox* colour_;
    QDoubleSpinBox* lineWidth_;
    QComboBox* symbology_;
    QCheckBox* showText_;
    QDoubleSpinBox* bandHeight_;
    QLineEdit* condition_;
    QCheckBox* newPage_;
    QCheckBox* stretch_;
};
