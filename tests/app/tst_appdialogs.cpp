#include "AppDialogs.h"
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/widgets/DataGrid.h"
#include "register/uMainMenus.h"
#include <QAction>
#include <QTest>

// Every menu item of the main window opens the dialog of its part once the program has
// registered them.
class TestAppDialogs : public QObject {
    Q_OBJECT
private slots:
    void itemsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        const char* const rows[][2] = {
            {"dxbbNewZC", "TAddasset"},        {"dxbbModifyZC", "TAddasset"},     {"dxbbCopyZC", "TAddasset"},
            {"dxbbPLModify", "TBatchModifyAsset"}, {"dxbbZheJiuMng", "TzcGetOld"}, {"dxbbDiaoBo", "TMoveAsset"},
            {"dxbbZCClear", "TAssetClear"},    {"dxbbWeiXiu", "TWeiXiuAsset"},    {"dxbbJieCHu", "TLendAsset"},
            {"dxbbGuiHuan", "TBackAsset"},     {"dxBarButton1", "TCaozuoYuan"},  {"dxBarButton3", "TModifyPassword"},
            {"dxbbBakDb", "TbakDB"},           {"dxBarButton2", "TRestoreDB"},   {"dxBarButton4", "TSysInit"},
            {"dxbbAbout", "Tfrmabout"},        {"dxbbOnLineAsk", "Tfrm_OnLineAsk"}, {"btnReportDesgin", "TReportDesign"},
            {"dxBarLargeButton2", "TAddasset"}, {"dxBarLargeButton5", "TzcGetOld"}, {"btnSearchMng", "TfrmStampCollect"},
            {"dxBarLargeButton1", "TAssetType"}, {"dxbbCompany", "TCompanyInfo"},
        };
        for (const auto& row : rows) QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void itemsOpenTheirDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        f.form->tvMain->SelectAll();
        QString opened;
        OnNextModal([&](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
            if (w->isVisible()) qobject_cast<QDialog*>(w)->done(0);
        });
        QAction* action = f.form->Menus->Item(item);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(opened, form);
    }
};

QTEST_MAIN(TestAppDialogs)
#include "tst_appdialogs.moc"
