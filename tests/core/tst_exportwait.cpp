/*
 * Runs ExportGridWithWait over 2500 inserted assets, once to the end and once with the wait window
 * cancelled as soon as it shows. A finished export returns true and writes the file. A cancelled
 * one returns false, writes no file, and its window carried the export title. In both cases no
 * TAviForm may stay visible afterwards.
 */
#include "TestAppFolder.h"
#include "WaitWindow.h"
#include "core/AviUnit.h"
#include "core/uDM.h"
#include "core/uExportWait.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// A long export shows how far it is behind a wait window whose 取消 stops it.
class TestExportWait : public QObject {
    Q_OBJECT

private slots:
    void cancelStopsTheExportAndWritesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    void cancelStopsTheExportAndWritesNothing()
    {
        QFETCH(bool, cancel);
        TestAppFolder folder;
        // The recursive query yields i from 1 to 2500, inserting assets X1 to X2500 for the export
        // to work through.
        folder.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
                                   "insert into Asset(zcCode, zcName) select 'X' || i, 'N' || i from n"));
        Query query(&DM->AdoConn);
        query.SetSQL(QStringLiteral("select zcCode from Asset order by ID"));
        query.Open();
        DataGrid grid;
        grid.SetQuery(&query);
        grid.AddColumn(QStringLiteral("colCode"), QStringLiteral("zcCode"), QStringLiteral("资产编号"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("assets.xlsx"));
        QString title;
        // title receives the title of the wait window that was cancelled, and is checked below.
        if (cancel) CancelWaitWindowOnceShown(title);
        QCOMPARE(ExportGridWithWait(grid, path, nullptr), !cancel);
        QCOMPARE(QFile::exists(path), !cancel);
        if (cancel) QCOMPARE(title, QStringLiteral("正在导出,请等待..."));
        for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TAviForm*>(window) || !window->isVisible());
    }
};

QTEST_MAIN(TestExportWait)
#include "tst_exportwait.moc"
