// The asset card's page "附属资产": sub-assets tied to the code the card shows, stored at once.
#include "register/uAddasset.h"
#include "register/uAttachAssetPage.h"
#include "ui_uAddasset.h"
#include "ui_uAttachAssetPage.h"
#include "core/uCommon.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/QueryModel.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The main window's list as far as navigation sees it: a cursor over asset IDs.
class FakeList : public IMainFunction {
public:
    // Registering through SetMainFunction on construction and clearing it on destruction lets the
    // card's navigation reach this list only while the object lives; the cursor starts on the
    // first ID.
    explicit FakeList(QList<int> ids) : ids_(std::move(ids)) { SetMainFunction(this); }
    ~FakeList() override { SetMainFunction(nullptr); }
    void RefreshAssetList() override {}
    void FirstAsset() override { at_ = 0; }
    // With an empty list the cursor becomes -1, and QList::value then makes CurrentAssetID return
    // 0 instead of failing.
    void LastAsset() override { at_ = int(ids_.size()) - 1; }
    // The cursor is clamped at both ends: with IDs {1, 2} and the cursor on 2, NextAsset stays on
    // 2, and PriorAsset from 1 stays on 1.
    void PriorAsset() override { at_ = std::max(0, at_ - 1); }
    void NextAsset() override { at_ = std::min(int(ids_.size()) - 1, at_ + 1); }
    int CurrentAssetID() override { return ids_.value(at_); }
    bool FillFieldCombo(ImageComboBox*) override { return false; }
    void GetSelectedAssetIDs(QStringList&) override {}
    void RebuildTree() override {}

private:
    QList<int> ids_;
    int at_ = 0;
};

// ui and page point into the form, so they are valid only while form lives; form is declared first
// because members are initialised in declaration order and the other two are read from it.
struct Card {
    std::unique_ptr<TAddasset> form;
    Ui::TAddasset* ui;
    TAttachAssetPage* page;
    // Tests pass 0 for a new card, 1 with an asset ID to open a stored asset, and 2 with an ID for
    // a copy.
    explicit Card(int mode = 0, int id = 0)
        : form(std::make_unique<TAddasset>(mode, id)), ui(form->Form()), page(ui->cxTabSheet2)
    {
        form->FormShow();
        form->show();
    }
    // Switching to the first sheet and back makes the tab control report a change even when the
    // sub-asset sheet is already current, so the page reloads for whatever code edtCode holds now.
    void ShowPage()
    {
        ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet1);
        ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet2);
    }
    DataGrid* Grid() const { return page->Form()->cxGrid1; }
    // Clicking the navigator's own button runs the same path a user's click would.
    void Click(TAttachAssetPage::NavigatorButton button) { page->Navigator(button)->click(); }
    bool Edit(int row, const char* column, const QString& text)
    {
        // The column is looked up by its view name, and the result tells whether the model
        // accepted the value.
        const QModelIndex cell = Grid()->Model()->index(row, Grid()->ColumnByName(QString::fromLatin1(column)));
        return Grid()->Model()->setData(cell, text, Qt::EditRole);
    }
    // Adds a sub-asset through the navigator and the grid's cells.
    void AddRow(const QString& name, const QString& quantity = QString())
    {
        Click(TAttachAssetPage::nbInsert);
        // Insert leaves the new record focused, so the focused row is the one to fill.
        const int row = Grid()->FocusedRecordRow();
        QVERIFY(Edit(row, "tvAttachName", name));
        // An empty quantity leaves the column at whatever the new row starts with.
        if (!quantity.isEmpty()) QVERIFY(Edit(row, "tvAttachQuantity", quantity));
    }
    QStringList Names() const
    {
        QStringList names;
        // Each grid row is mapped through RecordRow before reading, so names come back in the
        // order the grid shows them.
        for (int row = 0; row < Grid()->RowCount(); ++row) names << Grid()->Model()->CellText(Grid()->RecordRow(row), Grid()->ColumnByName(QStringLiteral("tvAttachName")));
        return names;
    }
};

}  // namespace

class TestAssetCardSubAssets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;

private slots:
    // Every test starts on a fresh folder, which is why a new card's first proposed code is 00001.
    void init() { folder = std::make_unique<TestAppFolder>(); }
    void cleanup() { folder.reset(); }

    void subAssetsAreAddedAndKeptApartByCode()
    {
        ScriptedPrompts prompts;
        Card card;
        // The trailing spaces are trimmed before the code is used: the row below is stored under
        // "00007".
        card.ui->edtCode->setText(QStringLiteral("00007  "));
        card.ShowPage();
        card.AddRow(QStringLiteral("键盘"), QStringLiteral("2"));
        // The row is in the table right after the cell edits, without OK; Quantity reads back as
        // 2.0, and zcID stays null because no asset was saved.
        QCOMPARE(folder->Scalar(QStringLiteral("select zcCode||'|'||Name||'|'||Quantity||'|'||ifnull(zcID,'null') from attachAsset")),
                 QStringLiteral("00007|键盘|2.0|null"));

        card.ui->edtCode->setText(QStringLiteral("00008"));
        card.ShowPage();
        // The page shows only rows of the code on the card, so 00008 starts empty while 00007's
        // row stays stored.
        QCOMPARE(card.Names(), QStringList());
        card.AddRow(QStringLiteral("鼠标"));
        card.AddRow(QStringLiteral("网线"));
        QCOMPARE(card.Names(), (QStringList{"鼠标", "网线"}));

        card.ui->edtCode->setText(QStringLiteral("00007"));
        card.ShowPage();
        QCOMPARE(card.Names(), QStringList{QStringLiteral("键盘")});
        QCOMPARE(card.Grid()->ColumnCaption(QStringLiteral("tvAttachzcCode")), QStringLiteral("主资产编号"));
        QVERIFY(!card.Grid()->ColumnVisible(QStringLiteral("tvAttachID")) && !card.Grid()->ColumnVisible(QStringLiteral("tvAttachzcID")));
        QCOMPARE(prompts.Texts(), QStringList());
    }

    void textTypedInACellStaysInItsRowWhenANewRowIsAdded()
    {
        ScriptedPrompts prompts;
        Card card;
        card.ShowPage();
        card.AddRow(QStringLiteral("甲"));
        // Edit opens an editor on the focused cell; the last visible line edit in the viewport is
        // taken as that editor.
        card.Click(TAttachAssetPage::nbEdit);
        QLineEdit* editor = nullptr;
        for (auto* e : card.Grid()->View()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        QVERIFY(editor);
        editor->setText(QStringLiteral("乙"));
        card.AddRow(QStringLiteral("丙"));
        // 乙, typed but not posted, is written to the first row before the insert, so 甲 is replaced
        // and 丙 goes into a row of its own.
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(zcCode||'/'||Name) from attachAsset")), QStringLiteral("00001/乙,00001/丙"));
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // The grid's editors take no more characters than their columns hold: typing stops there, and
    // a paste that does not fit in the room left is refused with the reason, not cut.
    void cellEditorsHoldWhatTheirColumnsHold_data()
    {
        QTest::addColumn<QString>("column");
        // The header text is what the refusal message names.
        QTest::addColumn<QString>("field");  // as its header reads
        QTest::addColumn<int>("width");
        QTest::newRow("name") << "tvAttachName"
                              << "名称" << 50;
        QTest::newRow("model") << "tvAttachGuiGe"
                               << "规格型号" << 50;
        QTest::newRow("remark") << "tvAttachremark"
                                << "备注" << 200;
    }
    void cellEditorsHoldWhatTheirColumnsHold()
    {
        QFETCH(QString, column);
        QFETCH(QString, field);
        QFETCH(int, width);
        ScriptedPrompts prompts;
        Card card;
        card.ShowPage();
        card.AddRow(QStringLiteral("甲"));
        const QModelIndex cell = card.Grid()->Model()->index(card.Grid()->FocusedRecordRow(), card.Grid()->ColumnByName(column));
        // The delegate builds the editor directly so its limits can be tested without opening the
        // cell.
        QWidget* editor = card.Grid()->View()->itemDelegate()->createEditor(card.Grid()->View()->viewport(), {}, cell);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        QVERIFY(edit);
        // One key more than the width is typed; the editor's limit drops the last one.
        QTest::keyClicks(edit, QString(width + 1, u'x'));
        QCOMPARE(edit->text(), QString(width, u'x'));
        QCOMPARE(prompts.Texts(), QStringList());
        edit->setText(QStringLiteral("甲"));
        // The pasted text alone fits the column, but with the 1 character already there it does
        // not: for the name, 1 + 50 = 51 > 50, so nothing is pasted.
        QGuiApplication::clipboard()->setText(QString(width, u'长'));
        QTest::keySequence(edit, QKeySequence::Paste);
        QCoreApplication::processEvents();  // the refusal is told once the edit has finished its change
        QCOMPARE(edit->text(), QStringLiteral("甲"));
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("内容超过字段长度（字段：%1，最多%2个字符）。").arg(field).arg(width)});
        // The editor was made by hand with the viewport as parent, so it is deleted here.
        delete editor;
    }

    // Rows are joined as code|name, separated by commas.
    QString Stored() { return folder->Scalar(QStringLiteral("select group_concat(zcCode||'|'||Name, ',') from attachAsset")); }

    void aCardLeftUnsavedTakesItsSubAssetsAway_data()
    {
        // true closes the window through its close box, false clicks Cancel.
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("取消") << false;
        QTest::newRow("close box") << true;
    }

    void aCardLeftUnsavedTakesItsSubAssetsAway()
    {
        QFETCH(bool, closeBox);
        // A row left under the code by an earlier version is not this card's: the card neither
        // proposes that code nor shows or takes the row.
        folder->Exec(QStringLiteral("insert into attachAsset(zcCode,Name) values('00001','旧行')"));
        ScriptedPrompts prompts;
        {
            Card card;
            // The Asset table is empty, yet 00002 is proposed because the stored row already uses
            // 00001.
            QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00002"));
            card.ui->edtCode->setText(QStringLiteral("00001"));
            card.ShowPage();
            QCOMPARE(card.Names(), QStringList());
            card.AddRow(QStringLiteral("键盘"));
            card.AddRow(QStringLiteral("鼠标"));
            // The two new rows are stored at once next to the old one.
            QCOMPARE(Stored(), QStringLiteral("00001|旧行,00001|键盘,00001|鼠标"));
            if (closeBox) card.form->close();
            else card.ui->btnCancel->click();
            QVERIFY(!card.form->isVisible());
        }
        // Leaving the card removes only the rows it added.
        QCOMPARE(Stored(), QStringLiteral("00001|旧行"));
        QCOMPARE(prompts.Texts(), QStringList());
        // The next new card inherits nothing of the first, and still passes over the old row's code.
        Card next;
        QCOMPARE(next.ui->edtCode->text(), QStringLiteral("00002"));
        next.ShowPage();
        QCOMPARE(next.Names(), QStringList());
    }

    void onlyRowsOfSavedCodesStay()
    {
        ScriptedPrompts prompts;
        {
            Card card;  // "新增后生成下一条记录" is ticked
            card.ui->edtName->setText(QStringLiteral("主机"));
            card.ShowPage();
            card.AddRow(QStringLiteral("键盘"));  // under 00001, saved below
            // After a successful save with the option ticked, the card moves on to the next code,
            // 00002.
            card.ui->btnOK->click();
            QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00002"));
            card.ShowPage();
            card.AddRow(QStringLiteral("鼠标"));  // under 00002, then the code is changed
            // 鼠标 stays under 00002; since no asset is saved under 00002, that row goes when the
            // card is left.
            card.ui->edtCode->setText(QStringLiteral("00009"));
            card.ShowPage();
            card.AddRow(QStringLiteral("网线"));  // under 00009, saved below
            card.ui->edtBarCode->setText(QStringLiteral("B2"));
            card.ui->btnOK->click();
            card.ShowPage();
            // Because the second save also moves on to a new code, 音箱 is dropped by Cancel
            // together with 鼠标.
            card.AddRow(QStringLiteral("音箱"));  // under the next code, never saved
            card.ui->btnCancel->click();
        }
        // Only the two saves prompt; changing codes and cancelling show nothing.
        QCOMPARE(prompts.Texts(), (QStringList{QStringLiteral("增加资产成功！"), QStringLiteral("增加资产成功！")}));
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(zcCode) from Asset")), QStringLiteral("00001,00009"));
        QCOMPARE(Stored(), QStringLiteral("00001|键盘,00009|网线"));
    }

    void modifyKeepsWhatItsPageWrites()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName) values('00001','桌')"));
        {
            // On a card opened for stored asset 1, rows the page writes stay even when the card is
            // cancelled.
            Card card(1, 1);
            card.ShowPage();
            card.AddRow(QStringLiteral("抽屉"));
            card.ui->btnCancel->click();
        }
        QCOMPARE(Stored(), QStringLiteral("00001|抽屉"));
    }

    void aStoredCodeOnANewCardShowsAndChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new card") << 0;
        QTest::newRow("copy card") << 2;
    }

    void aStoredCodeOnANewCardShowsAndChangesNothing()
    {
        QFETCH(int, mode);
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('00001','桌')"),
                      QStringLiteral("insert into attachAsset(zcCode,Name) values('00001','抽屉')")});
        ScriptedPrompts prompts;
        {
            // A copy card needs the ID of the asset it copies from.
            Card card(mode, mode == 2 ? 1 : 0);
            card.ui->edtCode->setText(QStringLiteral("00001"));
            card.ShowPage();
            // A new or copied card typed with an existing asset's code neither shows that asset's
            // rows nor lets Insert add one; the stored 抽屉 is untouched.
            QCOMPARE(card.Names(), QStringList());
            card.Click(TAttachAssetPage::nbInsert);
            QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("已存在编号为【00001】的资产！")});
            QCOMPARE(card.Grid()->RowCount(), 0);
            card.ui->btnCancel->click();
        }
        QCOMPARE(Stored(), QStringLiteral("00001|抽屉"));
    }

    void priceIsStoredAsMoney()
    {
        ScriptedPrompts prompts;
        Card card;
        card.ShowPage();
        // Quantity keeps all six decimals, while the price is rounded to four places: 12.345678
        // becomes 12.3457.
        card.AddRow(QStringLiteral("键盘"), QStringLiteral("1.234567"));
        QVERIFY(card.Edit(card.Grid()->FocusedRecordRow(), "tvAttachPrice", QStringLiteral("12.345678")));
        QCOMPARE(folder->Scalar(QStringLiteral("select Quantity||'|'||Price from attachAsset")), QStringLiteral("1.234567|12.3457"));
    }

    void aRowNotPostedWhenTheCardClosesIsNotStored()
    {
        {
            Card card;
            card.ShowPage();
            card.Click(TAttachAssetPage::nbInsert);
            // Post is enabled because the empty row is still being inserted; Cancel drops it
            // rather than storing it.
            QVERIFY(card.page->Navigator(TAttachAssetPage::nbPost)->isEnabled());
            card.ui->btnCancel->click();
        }
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from attachAsset")), QStringLiteral("0"));
    }

    void deleteRemovesTheRowAtOnceWithoutAQuestion()
    {
        folder->Exec({QStringLiteral("insert into Asset(ID,zcCode,zcName) values(1,'00001','桌')"),
                      QStringLiteral("insert into attachAsset(zcCode,Name) values('00001','甲'),('00001','乙'),('00002','丙')")});
        ScriptedPrompts prompts;
        Card card(1, 1);
        card.ShowPage();
        // Grid row 1 is 乙, the second of the two rows under 00001; 丙 under 00002 is never shown.
        card.Grid()->FocusRecordRow(1);
        card.Click(TAttachAssetPage::nbDelete);
        // No message is shown before the row is removed.
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(card.Names(), QStringList{QStringLiteral("甲")});
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(Name) from attachAsset")), QStringLiteral("甲,丙"));
    }

    void aPageInViewFollowsTheNavigatedAsset()
    {
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('00001','桌'),('00002','椅')"),
                      QStringLiteral("insert into attachAsset(zcCode,Name) values('00001','甲'),('00002','乙')")});
        // The cursor starts on ID 1, so Next moves it to 2.
        FakeList list({1, 2});
        Card card(1, 1);
        card.ShowPage();
        QCOMPARE(card.Names(), QStringList{QStringLiteral("甲")});
        // Next reloads the card for the next ID, and because the sub-asset page is in view it
        // follows without ShowPage being called again.
        card.ui->btnNext->click();
        QCOMPARE(card.Names(), QStringList{QStringLiteral("乙")});
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before and cleanup after
// every test.
QTEST_MAIN(TestAssetCardSubAssets)
#include "tst_assetcard_subassets.moc"
