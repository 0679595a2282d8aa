// The asset card as laid out: pages, the group "资产" with its labels and controls in reading
// order, the panel below the pages, the hidden browse bar.
#include "LayoutDump.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "register/uAddasset.h"
#include "ui_uAddasset.h"
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

class TestAssetCardLayout : public QObject {
    Q_OBJECT
private slots:
    // Each row runs the same layout checks in one of the card's three modes: 0 (new), 1 (modify)
    // and 2 (copy).
    void layout_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new") << 0;
        QTest::newRow("modify") << 1;
        QTest::newRow("copy") << 2;
    }
    void layout()
    {
        QFETCH(int, mode);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // Gives ID 1 a stored row, so the modify and copy cards built below with ID 1 have an
        // asset to load, while the new card gets ID 0.
        folder.Exec(QStringLiteral("insert into Asset(ID,zcCode,zcName) values(1,'00001','办公桌')"));
        TAddasset card(mode, mode == 0 ? 0 : 1);
        card.FormShow();
        auto* ui = card.Form();
        // The same title is expected in all three modes, not only in new mode.
        QCOMPARE(card.windowTitle(), QStringLiteral("增加资产"));

        QStringList pages;
        // Each page is recorded as its object name and tab text joined by a space, so one
        // comparison checks the order, the widget and the caption of every page.
        for (int i = 0; i < ui->cxPageControl1->count(); ++i)
            pages << ui->cxPageControl1->widget(i)->objectName() + u' ' + ui->cxPageControl1->tabText(i);
        QCOMPARE(pages, (QStringList{"cxTabSheet1 常规", "cxTabSheet2 附属资产", "cxTabSheet3 自定义项", "cxTabSheet4 资产图片"}));

        QCOMPARE(ui->GroupBox1->title(), QStringLiteral("资产"));
        // As the expected list shows, a label appears as its object name followed by its text, and
        // an editor by its name alone; order is the order in which a reader meets them in the
        // group's layout.
        QCOMPARE(LayoutDump::ReadingOrder(ui->GroupBox1->layout()),
                 (QStringList{"Label1 资产编号", "edtCode", "Label2 资产名称", "edtName", "Label3 条码", "edtBarCode",
                              "Label4 资产类别", "edtAsset", "Label5 入账日期", "edtInDate", "Label6 规格型号", "edtGuiGe",
                              "Label7 资产来源", "edtSource", "Label8 使用部门", "edtUseDep", "Label9 出厂日期", "edtOutDate",
                              "Label10 生产厂家", "edtCreateFactory", "Label11 使用情况", "edtUseInfo", "Label12 存放地点",
                              "edtAddress", "Label13 保管人员", "edtUsePerson", "Label14 数量", "edtQuantity", "edtUnit",
                              "Label15 单价", "edtPrice", "Label16 原值", "edtAmount", "Label17 残值率(%)", "edtNetRate",
                              "Label18 残值", "edtCValue", "Label19 预使用年限", "edtYear", "Label20 折旧方式", "edtOldType",
                              "Label21 入账前已折旧", "edtYiZheJiu", "Label22 备注", "edtmemo"}));
        // 入账前已折旧 and its hint are hidden in every mode.
        QVERIFY(ui->Label21->isHidden() && ui->edtYiZheJiu->isHidden() && ui->lblYiZheJie->isHidden());

        // Only entries starting with "cx" or "btn" are kept, so other widgets in the panel can
        // change without breaking this check.
        QCOMPARE(LayoutDump::ReadingOrder(ui->Panel1->layout()).filter(QRegularExpression(QStringLiteral("^(cx|btn)"))),
                 (QStringList{"cxCheckBox1 新增后生成下一条记录", "btnFirst 首条", "btnPrior 上一条", "btnNext 下一条", "btnLast 末条",
                              "btnOK 确定", "btnCancel 取消"}));
        // Generating the next record after an add is on by default.
        QVERIFY(ui->cxCheckBox1->isChecked());
        // Neither button is a default or auto-default button, so Qt's default-button rule never
        // presses 确定 or 取消 when Enter is pressed in an editor.
        QVERIFY(!ui->btnOK->isDefault() && !ui->btnOK->autoDefault() && !ui->btnCancel->autoDefault());
    }
};

QTEST_MAIN(TestAssetCardLayout)
#include "tst_assetcard_layout.moc"
