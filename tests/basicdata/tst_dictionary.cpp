/*
 * Tests the dictionary form, whose tree lists categories and whose grid shows the focused
 * category's entries from QryDic, together with the dialog that adds or renames an entry. While
 * ShowDictory shows the form, the form is ActiveRefreshList. No entries load until a category is
 * focused. Entries added in the dialog show at once in the grid and in lookups. Deleting asks for
 * confirmation and is refused for system entries and for entries in use. A blank name or a refusal
 * by the database keeps the dialog open with the typed name.
 */
#include "basicdata/uAddDic.h"
#include "basicdata/uDictory.h"
#include "ui_uAddDic.h"
#include "ui_uDictory.h"
#include "core/u_PubUtils.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/TreeList.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Lists the entries of category 1. The test fills a combo box with it to see that new entries
// reach the lookups.
const QString SourceLookUp = "select B.ID,b.Caption from Category a inner join dictory b  ON a.ID=b.CategoryID where a.ID=1";

// Makes current the top-level category whose colID equals the number. No match leaves the focus as
// it was.
void FocusCategory(TDictory& form, int category)
{
    TreeList* tree = form.Form()->TLCatetory;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->NodeText(tree->topLevelItem(i), "colID") == QString::number(category)) tree->setCurrentItem(tree->topLevelItem(i));
}

// The entries shown in the grid, in display order.
QStringList GridCaptions(TDictory& form)
{
    // Each grid row is mapped to its record, so the list follows the grid's order rather than the
    // query's.
    DataGrid* grid = form.Form()->cxGrid1;
    const int field = form.QryDic.FindField("Caption");
    QStringList captions;
    for (int row = 0; row < grid->RowCount(); ++row) captions << form.QryDic.Text(grid->RecordRow(row), field);
    return captions;
}

void FocusEntry(TDictory& form, const QString& caption)
{
    const int field = form.QryDic.FindField("Caption");
    for (int r = 0; r < form.QryDic.RecordCount(); ++r)
        if (form.QryDic.Text(r, field) == caption) form.Form()->cxGrid1->FocusRecordRow(r);
    // Checks that focusing the grid row also moved QryDic to that record, which the buttons act
    // on.
    QCOMPARE(form.QryDic.FieldByName("Caption").AsString(), caption);
}

QStringList ComboTexts(const ImageComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.ItemCount(); ++i) texts << combo.ItemText(i);
    return texts;
}

}  // namespace

class TestDictionary : public QObject {
    Q_OBJECT
private slots:
    void showSetsActiveRefreshListWhileOpen()
    {
        TestAppFolder folder;
        IRefreshList* whileOpen = nullptr;
        QStringList categories;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TDictory*>(w);
            // Read while the form is shown; after it closes, ActiveRefreshList must be null again.
            whileOpen = ActiveRefreshList;
            QVERIFY(whileOpen == form);
            TreeList* tree = form->Form()->TLCatetory;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) categories << tree->NodeText(tree->topLevelItem(i), "colCategoryName");
            form->Form()->dxbbClose->click();
        });
        TDictory::ShowDictory();
        QVERIFY(whileOpen);
        QVERIFY(!ActiveRefreshList);
        QCOMPARE(categories, (QStringList{"资产来源", "使用情况", "计量单位", "清理方式", "折旧方式"}));
    }

    // Shown for real: no category is focused by the form or by the keyboard focus, so the
    // entry list stays empty until the user focuses one.
    void opensWithAnEmptyListUntilACategoryIsFocused()
    {
        TestAppFolder folder;
        bool nodeFocused = true;
        int rowsAtOpen = -1;
        int rowsAfterFocus = -1;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TDictory*>(w);
            // Waits until the window is active, then gives the tree keyboard focus and lets the
            // events run, so the check sees what focus alone does.
            QVERIFY(QTest::qWaitForWindowActive(w));
            form->Form()->TLCatetory->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            nodeFocused = form->Form()->TLCatetory->currentItem() != nullptr;
            rowsAtOpen = form->Form()->cxGrid1->RowCount();
            // The Down key makes the first category current, and its entries fill the grid.
            QTest::keyClick(form->Form()->TLCatetory, Qt::Key_Down);
            rowsAfterFocus = form->Form()->cxGrid1->RowCount();
            form->close();
        });
        TDictory::ShowDictory();
        QVERIFY(!nodeFocused);
        QCOMPARE(rowsAtOpen, 0);
        QVERIFY(rowsAfterFocus > 0);  // the seeded sources
    }

    void focusedCategoryListsItsEntriesInOrderOfAdding()
    {
        TestAppFolder folder;
        TDictory form;
        form.LoadCategories();
        // Loading the categories alone leaves the entry query closed.
        QVERIFY(!form.QryDic.Active());
        FocusCategory(form, 5);
        QCOMPARE(GridCaptions(form), (QStringList{"平均年限法", "年数总和法", "双倍余额递减法"}));
        // Only the 名称 column is offered for export.
        QCOMPARE(form.Form()->cxGrid1->ExportCaptions(), QStringList{"名称"});
    }

    void refusals_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("messages");
        // Category 0 stands for no focused category and an empty entry for no focused entry.
        // Modifying with no entries shows no message at all.
        QTest::newRow("new without a category") << 0 << "" << "new" << QStringList{"请选择字典目录然后新增！"};
        QTest::newRow("delete without entries") << 0 << "" << "delete" << QStringList{"没有要删除的记录！"};
        QTest::newRow("modify without entries") << 0 << "" << "modify" << QStringList{};
        QTest::newRow("delete a system entry") << 5 << "年数总和法" << "delete" << QStringList{"系统字典不允许删除！"};
    }
    void refusals()
    {
        QFETCH(int, category);
        QFETCH(QString, entry);
        QFETCH(QString, button);
        QFETCH(QStringList, messages);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TDictory form;
        form.LoadCategories();
        if (category) FocusCategory(form, category);
        if (!entry.isEmpty()) FocusEntry(form, entry);
        // A snapshot of every entry, compared afterwards to prove that nothing was written.
        const QString before = folder.Scalar("select group_concat(ID||Caption) from dictory");
        Ui::TDictory* ui = form.Form();
        (button == u"new" ? ui->dxbbNew : button == u"modify" ? ui->dxbbModify : ui->dxbbDelete)->click();
        QCOMPARE(prompts.Texts(), messages);
        QCOMPARE(folder.Scalar("select group_concat(ID||Caption) from dictory"), before);
    }

    void newEntriesShowAtOnceAndInTheLookUps()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TDictory form;
        // Set by hand, as ShowDictory does while it shows the form, because this form is never
        // shown.
        ActiveRefreshList = &form;
        form.LoadCategories();
        FocusCategory(form, 1);
        const QStringList before = GridCaptions(form);
        QStringList afterFirst;
        QString editAfterFirst;
        bool openAfterFirst = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddDic*>(w);
            // The padded name must be stored trimmed, with its quote intact.
            dialog->Form()->edtName->setText("  租'赁  ");
            dialog->Form()->btnOK->click();
            afterFirst = GridCaptions(form);
            editAfterFirst = dialog->Form()->edtName->text();
            openAfterFirst = dialog->isVisible();
            dialog->Form()->edtName->setText("赠与");
            // The second entry is confirmed with Enter; 取消 then closes the dialog.
            QTest::keyClick(dialog->Form()->edtName, Qt::Key_Return);  // Enter confirms as "确定" does
            dialog->Form()->btnCancel->click();
        });
        form.Form()->dxbbNew->click();
        // Cleared so that later tests do not see a destroyed form as ActiveRefreshList.
        ActiveRefreshList = nullptr;

        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(afterFirst, before + QStringList("租'赁"));
        QVERIFY(editAfterFirst.isEmpty());
        QVERIFY(openAfterFirst);  // open for the next entry
        QCOMPARE(GridCaptions(form), before + QStringList({"租'赁", "赠与"}));
        // The new entry belongs to category 1 and is not a system entry.
        QCOMPARE(folder.Scalar("select count(*) from dictory where Caption='租''赁' and CategoryID=1 and not IsSys"), QStringLiteral("1"));
        ImageComboBox combo;
        FillImageCombo(&combo, SourceLookUp, 45);
        // The two newest entries come last in the combo box, in the order they were added.
        QCOMPARE(ComboTexts(combo).mid(combo.ItemCount() - 2), (QStringList{"租'赁", "赠与"}));
    }

    void systemEntryCanBeRenamed()
    {
        TestAppFolder folder;
        TDictory form;
        form.LoadCategories();
        FocusCategory(form, 5);
        FocusEntry(form, "平均年限法");
        QString shown;
        bool closed = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddDic*>(w);
            shown = dialog->Form()->edtName->text();
            dialog->Form()->edtName->setText("直线法");
            dialog->Form()->btnOK->click();
            closed = !dialog->isVisible();
        });
        form.Form()->dxbbModify->click();
        QCOMPARE(shown, QStringLiteral("平均年限法"));
        QVERIFY(closed);
        // The entry keeps its system flag of 1 after the rename.
        QCOMPARE(folder.Scalar("select Caption||IsSys from dictory where ID=39"), QStringLiteral("直线法1"));
        QCOMPARE(GridCaptions(form).first(), QStringLiteral("直线法"));
    }

    void remove_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void remove()
    {
        QFETCH(bool, confirm);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // The queued answer replies to the confirmation prompt.
        prompts.answers.push_back(confirm ? Prompts::Ok : Prompts::Cancel);
        TDictory form;
        form.LoadCategories();
        FocusCategory(form, 1);
        FocusEntry(form, "自建");
        form.Form()->dxbbDelete->click();
        QCOMPARE(prompts.Texts(), QStringList{"确定要删除名称为【自建】的记录吗？"});
        // ID 2 is 自建. Its row is gone only if the deletion was confirmed.
        QCOMPARE(folder.Scalar("select count(*) from dictory where ID=2"), confirm ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(GridCaptions(form).contains("自建"), !confirm);
    }

    // 自建 (ID 2, category 1) named by each column that stores a dictionary entry.
    void entryInUseIsKept_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("asset source") << "insert into Asset(zcCode,zcName,zcSourceID) values('00001','桌',2)";
        QTest::newRow("usage status") << "insert into Asset(zcCode,zcName,zcUseInfoID) values('00001','桌',2)";
        QTest::newRow("unit") << "insert into Asset(zcCode,zcName,zcJLUnitID) values('00001','桌',2)";
        QTest::newRow("depreciation method") << "insert into Asset(zcCode,zcName,zcOldTypeID) values('00001','桌',2)";
        QTest::newRow("disposal method") << "insert into ClearAsset(zcID,ClearTypeID) values(1,2)";
    }
    void entryInUseIsKept()
    {
        QFETCH(QString, reference);
        TestAppFolder folder;
        folder.Exec(reference);
        ScriptedPrompts prompts;
        TDictory form;
        form.LoadCategories();
        FocusCategory(form, 1);
        FocusEntry(form, "自建");
        form.Form()->dxbbDelete->click();
        QCOMPARE(prompts.Texts(), QStringList{"该字典项已被使用，不能删除！"});
        QCOMPARE(folder.Scalar("select count(*) from dictory where ID=2"), QStringLiteral("1"));
        QVERIFY(GridCaptions(form).contains("自建"));
    }

    // The name takes any length; one longer than the column is refused at saving with the
    // database's reason, and the dialog stays open with it.
    void aNameLongerThanTheColumnIsRefusedAtSaving()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString before = folder.Scalar("select group_concat(ID||Caption) from dictory");
        // 51 characters, one more than the 50 that the expected message names.
        const QString name(51, u'长');
        bool open = false;
        QString kept;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddDic*>(w);
            dialog->Form()->edtName->setText(name);
            dialog->Form()->btnOK->click();
            open = dialog->isVisible();
            kept = dialog->Form()->edtName->text();
            dialog->Form()->btnCancel->click();
        });
        // Opens the dialog in mode 0, which adds an entry, for category 1.
        TAddDic::ShowAddDic(0, 0, 1, QString());
        QVERIFY(open);
        QCOMPARE(kept, name);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith("SQL 提交错误！( 内容超过字段长度（字段：名称，最多50个字符）。"),
                 qPrintable(prompts.LastText()));
        QCOMPARE(folder.Scalar("select group_concat(ID||Caption) from dictory"), before);
    }

    void failingOrEmptyNameKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, refused by the database") << 0 << "新名" << "SQL 提交错误！( 拒绝 )";
        QTest::newRow("rename, refused by the database") << 1 << "新名" << "SQL 提交错误！( 拒绝 )";
        QTest::newRow("add, blank") << 0 << "   " << "名称不能为空！";
        QTest::newRow("rename, blank") << 1 << "" << "名称不能为空！";
    }
    void failingOrEmptyNameKeepsTheDialogOpen()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        const QString before = folder.Scalar("select group_concat(ID||Caption) from dictory");
        // Both inserts and updates are refused, so adding and renaming each meet the database's
        // refusal.
        for (const char* event : {"insert", "update"})
            folder.Exec(QStringLiteral("create trigger refuse_%1 before %1 on dictory begin select raise(abort, '拒绝'); end")
                            .arg(QString::fromLatin1(event)));
        bool open = false;
        QString kept;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TAddDic*>(w);
            dialog->Form()->edtName->setText(typed);
            dialog->Form()->btnOK->click();
            open = dialog->isVisible();
            kept = dialog->Form()->edtName->text();
            dialog->Form()->btnCancel->click();
        });
        // Mode 0 adds and mode 1 renames, as the data rows name them. Both start from 自建, ID 2 in
        // category 1. A blank name, even one of spaces only, gets its own message instead of the
        // database's.
        TAddDic::ShowAddDic(mode, 2, 1, "自建");
        QVERIFY(open);
        QCOMPARE(kept, typed);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().startsWith(message), qPrintable(prompts.LastText()));
        // Neither a blank name nor a refusal changes any entry.
        QCOMPARE(folder.Scalar("select group_concat(ID||Caption) from dictory"), before);
    }
};

QTEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
