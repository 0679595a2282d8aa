/*
 * Tests the batch-modify dialog, which writes one chosen field to every selected asset, and checks
 * that the import dialog does no more than choose a file. BatchFixture builds the main window,
 * filters the list to one type name and selects every row left, then creates and shows the dialog,
 * so each test starts from the same two selected rows. Choose picks a field from the field combo,
 * which switches the editor panel. The test then fills the matching editor, queues a scripted
 * answer and calls btnOKClick. Outcomes are read from the recorded prompt texts and from the
 * column read back through Column.
 */
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/excel/ExcelWriter.h"
#include "register/uBatchModifyAsset.h"
#include "register/uImportAsset.h"
#include "ui_uBatchModifyAsset.h"
#include "ui_uImportAsset.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The main window with three of its assets selected and the dialog shown on them.
struct BatchFixture {
    // Declared before dialog, so it is constructed first and destroyed after the dialog, by C++
    // member order.
    MainWindowFixture f;
    std::unique_ptr<TBatchModifyAsset> dialog;

    BatchFixture()
    {
        // The filter is set before SelectAll so that only rows of this type name get selected,
        // which is why the tests expect exactly two IDs.
        f.form->tvMain->SetValueFilter(QStringLiteral("tvMainzcTypeName"), QStringLiteral("电脑"));
        f.form->tvMain->SelectAll();
        // The dialog is created only after the selection exists, and
        // opensWithTheTextEditorAndTheCount relies on it having taken those two IDs.
        dialog = std::make_unique<TBatchModifyAsset>();
        dialog->FormShow();
    }
    Ui::TBatchModifyAsset* ui() const { return dialog->Form(); }
    // Matches item values by the field name plus '_', so "zcName" finds "zcName_…" but not a
    // longer name that merely starts with it. The loop does not break, so the last match wins. If
    // nothing matches, the current index is left unchanged.
    void Choose(const QString& field)
    {
        auto* combo = ui()->edtFiledName;
        for (int i = 0; i < combo->ItemCount(); ++i)
            if (combo->ItemValue(i).toString().startsWith(field + u'_')) combo->setCurrentIndex(i);
    }
    QString Column(const QString& column)
    {
        // Joins the column's values for the non-cleared rows with zcTypeID=3 in ID order, writing
        // null as the text 'null'; two rows of 12 give "12,12". The column name is put into the
        // SQL as text, so it must be a real Asset column.
        return f.folder.Scalar(QStringLiteral("select group_concat(coalesce(%1,'null')) from (select %1 from Asset where zcTypeID=3 and not IsClear order by ID)").arg(column));
    }
};
}  // namespace

class TestBatchModify : public QObject {
    Q_OBJECT
private slots:
    // A fresh dialog shows the text panel with no field chosen. Pressing OK then only prompts
    // once, asking for a field, and writes nothing.
    void opensWithTheTextEditorAndTheCount()
    {
        BatchFixture b;
        QCOMPARE(b.dialog->SelectedIDs.size(), 2);
        QCOMPARE(b.ui()->Label2->text(), QStringLiteral("当前要修改的记录数为【2】条记录"));
        QVERIFY(!b.ui()->pnlChar->isHidden());
        QVERIFY(b.ui()->pnlDate->isHidden() && b.ui()->pnlCombox->isHidden());
        QVERIFY(b.ui()->edtFiledName->Value().isNull());
        QCOMPARE(b.ui()->edtFiledName->ItemText(1), QStringLiteral("资产名称"));
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.Texts(), QStringList{QStringLiteral("请选择要修改的字段名称！")});
    }

    // Going back to the blank item keeps the date panel and ChosenField. OK still refuses, because
    // the combo's own value is empty.
    void blankItemAfterAColumnKeepsItsEditor()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcInZDate"));
        QVERIFY(!b.ui()->pnlDate->isHidden());
        b.ui()->edtFiledName->setCurrentIndex(0);
        QVERIFY(!b.ui()->pnlDate->isHidden());
        QCOMPARE(b.dialog->ChosenField, QStringLiteral("zcInZDate"));
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.LastText(), QStringLiteral("请选择要修改的字段名称！"));
    }

    // input is what goes into the editor, shown is what the confirmation quotes, and stored is
    // what Column returns for both rows. The text row keeps its spaces in the question but is
    // stored trimmed. 0.123456 is shown and stored as 0.1235, rounded to four decimals. The combo
    // value 2 is quoted by its item text.
    void writes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text with a quote, trimmed") << "zcName" << "  O'Brien 桌 " << "  O'Brien 桌 " << "O'Brien 桌,O'Brien 桌";
        QTest::newRow("date") << "zcInZDate" << "2023-07-08" << "2023-07-08" << "2023-07-08,2023-07-08";
        QTest::newRow("whole number") << "zcUseYear" << "12" << "12" << "12,12";
        QTest::newRow("largest whole number") << "zcUseYear" << "2147483647" << "2147483647" << "2147483647,2147483647";
        QTest::newRow("money") << "zcYiZheJiu" << "1234.5" << "1234.5" << "1234.5,1234.5";
        QTest::newRow("money rounded to four decimals") << "zcYiZheJiu" << "0.123456" << "0.1235" << "0.1235,0.1235";
        QTest::newRow("combo") << "zcSourceID" << "2" << "自建" << "2,2";
    }
    void writes()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        BatchFixture b;
        b.Choose(field);
        // Each field kind has its own editor, and the final else covers the combo field.
        if (field == u"zcName") b.ui()->edtChar->setText(input);
        else if (field == u"zcInZDate") b.ui()->edtDate->SetDate(QDate::fromString(input, Qt::ISODate));
        else if (field == u"zcUseYear") b.ui()->edtOnlyChar->setText(input);
        else if (field == u"zcYiZheJiu") b.ui()->edtFloat->SetValue(input.toDouble());
        else b.ui()->edtCombox->SetValue(input);
        // Queued before OK so that the confirmation question is answered Ok.
        b.f.prompts.answers.push_back(Prompts::Ok);
        b.dialog->btnOKClick();
        // Exactly two prompts in order: the question, built from the field's display text and the
        // shown value, then the success message.
        QCOMPARE(b.f.prompts.Texts(), (QStringList{QStringLiteral("你确定批量修改【") + b.ui()->edtFiledName->Text() +
                                                        QStringLiteral("】的数据为【") + shown + QStringLiteral("】吗？"),
                                                    QStringLiteral("批量修改成功！")}));
        QCOMPARE(b.Column(field), stored);
        // Rows of other types must stay untouched. Only the text row writes a name containing
        // Brien, so this is the row where the check bites.
        QCOMPARE(b.f.folder.Scalar(QStringLiteral("select count(*) from Asset where zcTypeID<>3 and zcName like '%Brien%'")), QStringLiteral("0"));
    }

    // After the update, the main window's query already holds the new names, without the test
    // refreshing it.
    void theListShowsTheModifiedRows()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcName"));
        b.ui()->edtChar->setText(QStringLiteral("新名称"));
        b.f.prompts.answers.push_back(Prompts::Ok);
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.LastText(), QStringLiteral("批量修改成功！"));
        Query& list = b.f.form->qryAsset;
        QStringList names;
        // The list also holds rows of other types, so only the 电脑 rows are collected.
        for (int row = 0; row < list.RecordCount(); ++row)
            if (list.Text(row, list.FindField(QStringLiteral("zcTypeName"))) == QStringLiteral("电脑"))
                names << list.Text(row, list.FindField(QStringLiteral("zcName")));
        QCOMPARE(names, (QStringList{QStringLiteral("新名称"), QStringLiteral("新名称")}));
    }

    // Answering Cancel to the question leaves both rows with their fixture names.
    void cancelWritesNothingAndTheDialogStays()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcName"));
        b.ui()->edtChar->setText(QStringLiteral("新名称"));
        b.f.prompts.answers.push_back(Prompts::Cancel);
        b.dialog->btnOKClick();
        QCOMPARE(b.Column(QStringLiteral("zcName")), QStringLiteral("台式电脑,O'Neil 显示器"));
    }

    // Only the text field gets input, and it is all spaces. The other editors stay untouched, so
    // each field reaches OK with an empty value.
    void emptyValuesAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << "zcName";
        QTest::newRow("digits") << "zcUseYear";
        QTest::newRow("combo") << "zcUsePersonID";
        QTest::newRow("look-up") << "zcTypeID";
    }
    void emptyValuesAreRefused()
    {
        QFETCH(QString, field);
        BatchFixture b;
        b.Choose(field);
        if (field == u"zcName") b.ui()->edtChar->setText(QStringLiteral("   "));
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.Texts(), QStringList{QStringLiteral("字段值不能为空！")});
    }

    // Typing "-1.5" keeps only the digits "15", so minus signs and points never reach the editor.
    // Both 99999999999 and 2147483648, one past 2147483647, are refused with the range message
    // before any question, so exactly two prompts appear and the column is unchanged.
    void digitsOnlyAndInRange()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcUseYear"));
        QTest::keyClicks(b.ui()->edtOnlyChar, QStringLiteral("-1.5"));
        QCOMPARE(b.ui()->edtOnlyChar->text(), QStringLiteral("15"));
        const QString years = b.Column(QStringLiteral("zcUseYear"));
        b.ui()->edtOnlyChar->setText(QStringLiteral("99999999999"));
        b.dialog->btnOKClick();
        b.ui()->edtOnlyChar->setText(QStringLiteral("2147483648"));
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.Texts(), QStringList(2, QStringLiteral("字段值必须是0到2147483647之间的整数！")));
        QCOMPARE(b.Column(QStringLiteral("zcUseYear")), years);
    }

    // One employee who is still employed and one who has left are added. The keeper combo lists a
    // blank first item, then only the one still employed.
    void keeperListLeavesOutLeavers()
    {
        BatchFixture b;
        b.f.folder.Exec({QStringLiteral("insert into Employee(DepID,EmpName,Leave) values(1,'在职',0)"),
                         QStringLiteral("insert into Employee(DepID,EmpName,Leave) values(1,'离职',1)")});
        b.Choose(QStringLiteral("zcUsePersonID"));
        QStringList names;
        for (int i = 0; i < b.ui()->edtCombox->ItemCount(); ++i) names << b.ui()->edtCombox->ItemText(i);
        QCOMPARE(names, (QStringList{QString(), QStringLiteral("在职")}));
    }

    // Cancelling the department picker leaves the look-up empty, so OK refuses. Setting LookUpID
    // and LookUpCaption directly has the same effect as a pick, and the ID 1 is written to both
    // rows.
    void lookUpFromThePicker()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcUseDepID"));
        auto watch = OnNextModal([](QWidget* w) { w->close(); });  // the department picker cancelled
        b.dialog->edtLookUpPropertiesButtonClick();
        QCOMPARE(b.ui()->edtLookUp->text(), QString());
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.LastText(), QStringLiteral("字段值不能为空！"));
        b.dialog->LookUpID = QStringLiteral("1");
        b.dialog->LookUpCaption = QStringLiteral("本单位");
        b.f.prompts.answers.push_back(Prompts::Ok);
        b.dialog->btnOKClick();
        QCOMPARE(b.Column(QStringLiteral("zcUseDepID")), QStringLiteral("1,1"));
    }

    // setText bypasses the paste check, so 51 characters reach the update and the database rejects
    // them. The second prompt carries the SQL error, and neither row has changed.
    void failingUpdateKeepsTheDialog()
    {
        BatchFixture b;
        b.Choose(QStringLiteral("zcName"));
        b.ui()->edtChar->setText(QString(51, u'长'));
        b.f.prompts.answers.push_back(Prompts::Ok);
        b.dialog->btnOKClick();
        QCOMPARE(b.f.prompts.messages.size(), 2);
        QVERIFY(b.f.prompts.messages[1].text.startsWith(QStringLiteral("SQL 提交错误！( ")));
        QCOMPARE(b.Column(QStringLiteral("zcName")), QStringLiteral("台式电脑,O'Neil 显示器"));
    }

    // The text editor takes the width of the column chosen and refuses a paste that does not fit
    // under the column's name in the list (保管地址 is 存放地点 on the card).
    void aTextIsHeldToTheChosenColumnUnderItsName_data()
    {
        // pasted counts characters, not UTF-16 units. The clipboard text starts with 𠮷, which
        // takes two units, so 50 characters are 51 units and must still be accepted at a width of
        // 50.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("pasted");  // characters
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("资产名称, its width") << "zcName" << 50 << QStringList();
        QTest::newRow("资产名称, past its width")
            << "zcName" << 51 << QStringList{"内容超过字段长度（字段：资产名称，最多50个字符）。"};
        QTest::newRow("保管地址, past 资产名称's width") << "zcSaveAddress" << 100 << QStringList();
        QTest::newRow("保管地址, past its width")
            << "zcSaveAddress" << 101 << QStringList{"内容超过字段长度（字段：保管地址，最多100个字符）。"};
    }
    void aTextIsHeldToTheChosenColumnUnderItsName()
    {
        QFETCH(QString, field);
        QFETCH(int, pasted);
        QFETCH(QStringList, messages);
        BatchFixture b;
        // zcName is chosen first so that, for zcSaveAddress, the width is shown to change from 50
        // to 100 when the chosen field changes.
        b.Choose(QStringLiteral("zcName"));
        b.Choose(field);
        QGuiApplication::clipboard()->setText(QStringLiteral("𠮷") + QString(pasted - 1, u'长'));
        QTest::keySequence(b.ui()->edtChar, QKeySequence::Paste);
        QCoreApplication::processEvents();  // a refusal is told once the edit has finished its change
        QCOMPARE(b.f.prompts.Texts(), messages);
        // A refused paste leaves the editor empty, and an accepted paste leaves the text in it.
        QCOMPARE(b.ui()->edtChar->text().isEmpty(), !messages.isEmpty());
    }

    // A workbook with a header and one row is chosen. The dialog only shows its path, and the
    // Asset table stays empty.
    void importDialogChoosesAFileOnly()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // A real workbook of assets is chosen: still nothing is read from it or written.
        const QString workbook = folder.File(QStringLiteral("资产.xlsx"));
        {
            ExcelWriter writer(workbook);
            writer.AddSheet();
            writer.WriteHeader({QStringLiteral("资产编号"), QStringLiteral("资产名称")});
            writer.WriteRow({QStringLiteral("00001"), QStringLiteral("办公桌")});
            writer.Close();
        }
        TImportAsset dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导入资产信息"));
        prompts.choices.push_back(workbook);
        dialog.edtFilepathPropertiesButtonClick();
        QCOMPARE(dialog.Form()->edtFilepath->text(), workbook);
        // An empty choice leaves the previous path in place.
        prompts.choices.push_back(QString());
        dialog.edtFilepathPropertiesButtonClick();
        QCOMPARE(dialog.Form()->edtFilepath->text(), workbook);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.Form()->edtFilepath->LineEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);  // the chooser, cancelled
        // The Ctrl+Return press opened a third chooser. It had no queued choice, so the path
        // stayed as it was.
        QCOMPARE(prompts.choosers.size(), 3);
        QCOMPARE(dialog.Form()->edtFilepath->text(), workbook);
        // 上一步, 下一步, 取消 and Escape neither close the dialog nor change its page. Only close() hides
        // it.
        for (QPushButton* b : {dialog.Form()->btnUP, dialog.Form()->btn, dialog.Form()->btnCancel}) b->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Form()->cxPageControl1->currentIndex(), 0);  // 下一步 and 上一步 move no page
        dialog.Form()->cxPageControl1->setCurrentIndex(2);  // the last page "开始导入" by its tab
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(folder.Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestBatchModify)
#include "tst_batchmodify.moc"
