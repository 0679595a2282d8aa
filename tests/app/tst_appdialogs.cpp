#include "AppDialogs.h"
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/widgets/DataGrid.h"
#include "register/uMainMenus.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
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
        auto watch = OnNextModal([&](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
            if (w->isVisible()) qobject_cast<QDialog*>(w)->done(0);
        });
        QAction* action = f.form->Menus->Item(item);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(opened, form);
    }

    // Each dialog opens with the keyboard focus where its user starts: its first field to fill.
    void dialogsOpenOnTheirFirstField_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("focused");
        const char* const rows[][2] = {
            {"dxbbNewZC", "edtName"},         {"dxbbModifyZC", "edtName"},      {"dxbbCopyZC", "edtName"},
            {"dxBarButton3", "edtOldPassword"}, {"dxbbBakDb", "edtpath"},     {"dxbbCompany", "edtName"},
            {"dxbbPLModify", "edtFiledName"}, {"dxBarButton4", "CheckListBox1"}, {"dxbbOnLineAsk", "Edit2"},
        };
        for (const auto& row : rows) QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void dialogsOpenOnTheirFirstField()
    {
        QFETCH(QString, item);
        QFETCH(QString, focused);
        MainWindowFixture f;
        RegisterDialogs(*f.form);
        QString actual;
        auto watch = OnNextModal([&](QWidget* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            actual = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            w->close();
            if (w->isVisible()) qobject_cast<QDialog*>(w)->done(0);
        });
        f.form->Menus->Item(item)->trigger();
        QCOMPARE(actual, focused);
    }
};

QTEST_MAIN(TestAppDialogs)
#include "tst_appdialogs.moc"
