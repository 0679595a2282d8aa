// The five movement dialogs as laid out: caption, page, labels and controls in reading order,
// grey read-only facts without a Tab stop, the Tab order and the buttons.
#include "../register/MainWindowFixture.h"
#include "LayoutDump.h"
#include "movements/uBackAsset.h"
#include "movements/uClearAsset.h"
#include "movements/uLendAsset.h"
#include "movements/uMoveAsset.h"
#include "movements/uWeiXiuAsset.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Maps a class name to that class's Open. Any other name, TBackAsset included, falls through to
// the return dialog, which takes no asset ID. The dialog comes back unshown.
std::unique_ptr<QDialog> OpenDialog(const QString& form, const QString& assetID)
{
    if (form == u"TMoveAsset") return TMoveAsset::Open(assetID);
    if (form == u"TAssetClear") return TAssetClear::Open(assetID);
    if (form == u"TWeiXiuAsset") return TWeiXiuAsset::Open(assetID);
    if (form == u"TLendAsset") return TLendAsset::Open(assetID);
    return TBackAsset::Open();
}

}  // namespace

class TestMovementLayout : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the class, its caption and the page in reading order. Labels appear as "name
    // caption" entries and controls by name. The row also lists the read-only facts, the expected
    // Tab order and the print button's caption.
    void dialogs_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::addColumn<QString>("printCaption");

        // mid(0, 7) drops edtAddress for repair, and mid(0, 6) also drops edtUsePerson for
        // lending, matching the facts those dialogs show.
        const QStringList eight = {"edtzcCode", "edtName", "edtUseInfo", "edtGuiGe", "edtBornFactory", "edtDep",
                                   "edtUsePerson", "edtAddress"};
        // Appended to each Tab order, so Tab leaves the last editable field for Print, OK and
        // Cancel in that order.
        const QStringList buttons = {"btnPrint", "btnOK", "btnCancel"};
        // The five facts every movement dialog opens with, in the transfer dialog's order.
        const QStringList head = {"lblzcCode 资产编号", "edtzcCode", "lblName 资产名称", "edtName", "lblUseInfo 使用情况",
                                  "edtUseInfo", "lblGuiGe 规格型号", "edtGuiGe", "lblBornFactory 生产厂家", "edtBornFactory"};
        // The transfer page pairs each fact with its "after" control, so the before and after
        // labels share a caption.
        QTest::newRow("transfer")
            << "TMoveAsset" << "固定资产转移登记"
            << head + QStringList{"lblDep 使用部门", "edtDep", "lblNowDep 使用部门", "edtNowDep",
                           "lblUsePerson 保管人员", "edtUsePerson", "lblNowUsePerson 保管人员", "edtNowUsePerson",
                           "lblAddress 存放地点", "edtAddress", "lblNowAddress 存放地点", "edtNowAddress",
                           "lblMovePerson 转移人", "edtMovePerson", "lblPZR 批准人", "edtPZR",
                           "lblMoveDate 转移时间", "edtMoveDate", "lblMemo 备注", "edtMemo"}
            << eight
            << QStringList{"edtNowDep", "edtNowUsePerson", "edtNowAddress", "edtMovePerson", "edtPZR", "edtMoveDate",
                           "edtMemo"} + buttons
            << "打印";
        QTest::newRow("disposal")
            << "TAssetClear" << "资产清理登记"
            << head + QStringList{"lblDep 使用部门", "edtDep",
                           "lblUsePerson 保管人员", "edtUsePerson", "lblAddress 存放地点", "edtAddress",
                           "lblClearType 清理方式", "edtClearType", "lblClearPerson 清理人员", "edtClearPerson",
                           "lblPZR 批准人", "edtPZR", "lblClearDate 清理时间", "edtClearDate", "lblMemo 备注", "edtMemo"}
            << eight
            << QStringList{"edtClearType", "edtClearPerson", "edtPZR", "edtClearDate", "edtMemo"} + buttons
            << "打印凭证";
        QTest::newRow("repair")
            << "TWeiXiuAsset" << "维修登记"
            << head + QStringList{"lblDep 使用部门", "edtDep",
                           "lblUsePerson 保管人员", "edtUsePerson",
                           "lblBaoDate 报修日期", "edtBaoDate", "lblBaoPerson 报修人", "edtBaoPerson",
                           "lblwxReason 维修原因", "edtwxReason", "lblResult 维修结果", "edtResult",
                           "lblwxFee 维修费", "edtwxFee", "lblwxDate 维修日期", "edtwxDate",
                           "lblPZR 批准人", "edtPZR", "lblMemo 备注", "edtMemo"}
            << eight.mid(0, 7)
            << QStringList{"edtBaoDate", "edtBaoPerson", "edtwxReason", "edtResult", "edtwxFee", "edtwxDate", "edtPZR",
                           "edtMemo"} + buttons
            << "打印";
        QTest::newRow("lending")
            << "TLendAsset" << "资产借出登记"
            << head + QStringList{"lblDep 使用部门", "edtDep",
                           "lblBorrowDep 借用部门", "edtBorrowDep", "lblBorrowPerson 借用人", "edtBorrowPerson",
                           "lblLendPerson 借出人", "edtLendPerson", "lblLendDate 借出日期", "edtLendDate",
                           "lblBackDate 拟还日期", "edtBackDate", "lblQuantity 借用数量", "edtQuantity",
                           "lblPZR 批准人", "edtPZR", "lblMemo 备注", "edtMemo"}
            << eight.mid(0, 6)
            << QStringList{"edtBorrowDep", "edtBorrowPerson", "edtLendPerson", "edtLendDate", "edtBackDate", "edtQuantity",
                           "edtPZR", "edtMemo"} + buttons
            << "打印";
        // The return dialog has no facts, and its Tab order lists only its three editors. The walk
        // therefore stops before the grid and the buttons.
        QTest::newRow("return")
            << "TBackAsset" << "资产归还登记"
            << QStringList{"lblBackDate 归还日期", "edtBackDate", "lblJingShouRen 经手人", "edtJingShouRen",
                           "lblMemo 备注", "edtMemo", "cxPanel1 未归还资产信息", "cxGrid1"}
            << QStringList{}
            << QStringList{"edtBackDate", "edtJingShouRen", "edtMemo"}
            << "打印";
    }
    void dialogs()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QStringList, page);
        QFETCH(QStringList, facts);
        QFETCH(QStringList, tabOrder);
        QFETCH(QString, printCaption);
        // The main window's fixture supplies asset 00002, whose ID every dialog except the return
        // one opens on.
        MainWindowFixture f;
        const QString id = f.folder.Scalar(QStringLiteral("select ID from Asset where zcCode='00002'"));
        auto dialog = OpenDialog(form, id);
        // The class name confirms that OpenDialog picked the dialog this row names.
        QCOMPARE(QString::fromLatin1(dialog->metaObject()->className()), form);
        QCOMPARE(dialog->windowTitle(), caption);

        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
        QVERIFY(pages);
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->tabText(0), QStringLiteral("常规"));
        QCOMPARE(LayoutDump::ReadingOrder(pages->widget(0)->layout()), page);
        QVERIFY(dialog->findChildren<QGroupBox*>().isEmpty());  // no captions of groups

        // Each fact must be read-only, use the button colour as its background and have no Tab
        // stop. Only edtzcCode must also be non-empty, so facts the asset leaves blank still pass.
        const QColor grey = dialog->palette().color(QPalette::Button);
        for (const QString& name : facts) {
            auto* edit = dialog->findChild<QLineEdit*>(name);
            QVERIFY2(edit, qPrintable(name));
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->palette().color(QPalette::Base), grey);
            QVERIFY2(!(edit->focusPolicy() & Qt::TabFocus), qPrintable(name));
            QVERIFY(!edit->text().isEmpty() || name != u"edtzcCode");
        }

        QStringList buttons;
        for (const char* name : {"btnPrint", "btnOK", "btnCancel"}) {
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(button);
            // With neither default nor autoDefault set, Enter in an edit presses no button.
            QVERIFY(!button->isDefault() && !button->autoDefault());
            buttons << button->text();
        }
        QCOMPARE(buttons, (QStringList{printCaption, "确定", "取消"}));

        // Tab from the first editable field runs through the layout in reading order.
        QWidget* first = dialog->findChild<QWidget*>(tabOrder.first());
        // The walk starts at the first editable field and collects as many names as tabOrder
        // holds, three for the return dialog.
        QCOMPARE(LayoutDump::TabOrder(first, int(tabOrder.size())), tabOrder);
    }
};

QTEST_MAIN(TestMovementLayout)
#include "tst_movement_layout.moc"
