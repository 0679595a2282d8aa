#pragma once
#include <QMarginsF>
#include <QRectF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A sheet of labels: columns x rows cells of one size, filled across and then down.
struct LabelSheet {
    int columns = 0;  // 0: not a label sheet
    int rows = 0;     // 0: as many rows as fit on the page
    double width = 60;
    double height = 30;
    double hGap = 0;  // between columns
    double vGap = 0;  // between rows
    bool Enabled() const { return columns > 0; }
    bool operator==(const LabelSheet&) const = default;
};

// Paper, orientation and margins of a report, in millimetres.
struct PageSetup {
    QString paper = QStringLiteral("A4");  // A3, A4, A5, B5, Letter, Legal or Custom
    double width = 210;                    // paper size in portrait orientation
    double height = 297;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    LabelSheet labels;

    // The sheet as printed (orientation applied).
    QSizeF PageSize() const;
    QRectF PrintableRect() const;
    // Sets the paper by name with its standard size; false for an unknown name.
    bool SetPaper(const QString& name);
    // Qt's description of this page, and the reverse.
    QPageLayout ToPageLayout() const;
    void FromPageLayout(const QPageLayout& layout);
    static QStringList PaperNames();
    bool operator==(const PageSetup&) const = default;
};
