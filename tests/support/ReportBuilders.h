#pragma once
#include "platform/report/ReportBand.h"
#include <QAction>
#include <QTest>
#include <QToolButton>
#include <vector>

// Small builders of report templates and a click on a preview's or designer's toolbar button,
// shared by the report tests.

// A text object 6 mm high at the top of its band.
inline ReportObject Text(double x, double width, const QString& text, const QString& format = {})
{
    ReportObject o;
    o.rect = QRectF(x, 0, width, 6);
    o.text = text;
    o.format = format;
    return o;
}

inline ReportBand Band(BandKind kind, double height, std::vector<ReportObject> objects, const QString& condition = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.objects = std::move(objects);
    b.condition = condition;
    return b;
}

// Clicks the tool button of that name, or chooses the menu item of that name.
inline void Click(QWidget* parent, const char* name)
{
    if (auto* item = parent->findChild<QAction*>(QLatin1String(name))) return item->trigger();
    auto* button = parent->findChild<QToolButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}
