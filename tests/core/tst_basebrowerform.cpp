/*
 * Tests the base browse form's toolbar, filter grid, Clear, Close and export through TestForm,
 * which makes the protected helpers public. Each test creates a TestAppFolder before the form, and
 * the form's query reads that folder's data, as the row count check against folder.Scalar shows.
 * Tests whose clicks may prompt hold a ScriptedPrompts: its queued choices answer the file dialog,
 * and its messages record what was shown. Exported workbooks are read back by a Python script
 * using openpyxl. AddCondition is checked on a bare VerticalGrid, with data rows for each
 * ValueForm.
 */
#include "ScriptedPrompts.h"
#include "PythonReader.h"
#include "TestAppFolder.h"
#include "core/uBaseBrowerForm.h"
#include "platform/db/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridCategoryRow.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridSpinRow.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace {

// The base form with what a descendant reaches opened up.
class TestForm : public TBaseBrowerForm {
public:
    using TBaseBrowerForm::AddCondition;
    using TBaseBrowerForm::AddResultColumn;
    using TBaseBrowerForm::OpenResult;
    using TBaseBrowerForm::SetUpResultGrid;
    using TBaseBrowerForm::ValueForm;
};

// The rows of the first sheet of a workbook, each cell as text ("" for an empty cell).
QList<QStringList> ReadBack(const QString& path)
{
    return RunPythonRows(QStringLiteral("import json, sys, openpyxl\n"
                                        "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                        "print(json.dumps([['' if c is None else str(c) for c in row] for row in "
                                        "sheet.iter_rows(values_only=True)], ensure_ascii=False))\n"),
                         path);
}

// Gives the result grid the columns that several tests share: Caption and CategoryID are visible,
// and ID gets false as a third argument, which the export test shows keeps it out of the sheet.
// SetUpResultGrid is called only after every column is added.
void AddDictionaryColumns(TestForm& form)
{
    form.AddResultColumn("Caption", "名称");
    form.AddResultColumn("CategoryID", "类别");
    form.AddResultColumn("ID", "ID", false);
    form.SetUpResultGrid("Caption");
}

}  // namespace

class TestBaseBrowerForm : public QObject {
    Q_OBJECT
private slots:
    // Walks the bar's actions in order and writes "|" for a separator. Each real button must have
    // a tooltip equal to its caption, must be enabled and must have an icon. The splitter must
    // hold the filter grid first and the result grid second.
    void barShowsItsButtonsInOrder()
    {
        TestAppFolder folder;
        TestForm form;
        QStringList captions;
        QStringList names;
        // Separators add a caption but no name, so seven captions are matched against six object
        // names.
        for (QAction* action : form.dxBarManager1Bar1->actions()) {
            if (action->isSeparator()) {
                captions << "|";
                continue;
            }
            captions << action->text();
            names << form.dxBarManager1Bar1->widgetForAction(action)->objectName();
            QCOMPARE(action->toolTip(), action->text());
            QVERIFY(action->isEnabled());
            QVERIFY(!action->icon().isNull());
        }
        QCOMPARE(captions, (QStringList{"查询", "清除", "删除", "导出", "打印", "|", "关闭"}));
        // The fourth button, the export one, is named dxbbImport; the export tests below click it.
        QCOMPARE(names, (QStringList{"dxbbSearch", "dxbbClear", "dxbbDelete", "dxbbImport", "dxbbPrint", "dxbbClose"}));
        QCOMPARE(form.cxSplitter1->widget(0), form.vgWhere);
        QCOMPARE(form.cxSplitter1->widget(1), form.cxGrid1);
    }

    // Both buttons are clicked with an open result. No message may appear, the form stays shown,
    // and the query still holds every row of dictory, so Delete removed nothing.
    void deleteAndPrintDoNothing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TestForm form;
        form.show();
        form.QryMain.SetSQL("select * from dictory");
        form.QryMain.Open();
        form.dxbbDelete->click();
        form.dxbbPrint->click();
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(form.isVisible());
        QCOMPARE(form.QryMain.RecordCount(), folder.Scalar("select count(*) from dictory").toInt());
    }

    void enterInTheFilterGridClicksSearch()
    {
        TestAppFolder folder;
        TestForm form;
        auto* text = form.vgWhere->AddTextRow("edtzcCode", "资产编号");
        auto* combo = form.vgWhere->AddComboRow("edtUseDep", "使用部门");
        int searches = 0;
        // Searches are counted by the clicked signal, so only a real click counts.
        connect(form.dxbbSearch, &QToolButton::clicked, &form, [&] { ++searches; });

        // Return on the text row and keypad Enter on the combo row each click Search once. A
        // letter clicks nothing and is typed into the editor instead.
        QTest::keyClick(text->KeyTarget(), Qt::Key_Return);
        QCOMPARE(searches, 1);
        QTest::keyClick(combo->KeyTarget(), Qt::Key_Enter);
        QCOMPARE(searches, 2);
        QTest::keyClick(text->KeyTarget(), Qt::Key_A);
        QCOMPARE(searches, 2);
        QCOMPARE(text->Value(), QVariant("a"));  // other keys reach the editor

        // vgWhereKeyPress takes the key by reference. Carriage return (13) must come back
        // unchanged and still click Search.
        QChar key(13);
        form.vgWhereKeyPress(form.vgWhere, key);
        QCOMPARE(key, QChar(13));  // passed on unchanged
        QCOMPARE(searches, 3);

        // A disabled button emits no clicked when clicked, so Return stops counting.
        form.dxbbSearch->setEnabled(false);
        QTest::keyClick(text->KeyTarget(), Qt::Key_Return);
        QCOMPARE(searches, 3);
    }

    void clearEmptiesEveryEditorRowAndKeepsTheResult()
    {
        TestAppFolder folder;
        TestForm form;
        AddDictionaryColumns(form);
        auto* text = form.vgWhere->AddTextRow("edtzcCode", "资产编号");
        auto* combo = form.vgWhere->AddComboRow("edtUseDep", "使用部门");
        // The date and spin rows sit under a category row, so Clear must also reach editor rows
        // nested below a category.
        auto* category = form.vgWhere->AddCategoryRow("crow_a_Date", "日期");
        auto* date = form.vgWhere->AddDateRow("dedt_Begin_Date", "开始日期", category);
        auto* spin = form.vgWhere->AddSpinRow("edtQuantity", "数量", category);
        text->SetValue("A01");
        combo->SetValue("3");
        date->SetValue(QDate(2024, 3, 5));
        spin->SetValue(2);
        const QString sql = "select * from dictory";
        form.OpenResult(sql);
        const int rows = form.tvMain->RowCount();
        QVERIFY(rows > 0);

        // Clear must null all four editor rows but leave the query open, with its SQL and the
        // grid's row count unchanged.
        form.dxbbClear->click();
        for (VerticalGridEditorRow* row : QList<VerticalGridEditorRow*>{text, combo, date, spin})
            QVERIFY2(row->IsNull(), qPrintable(row->Name()));
        QVERIFY(form.QryMain.Active());
        QCOMPARE(form.QryMain.SQL(), sql);
        QCOMPARE(form.tvMain->RowCount(), rows);
    }

    void closeClosesTheForm()
    {
        TestAppFolder folder;
        TestForm form;
        form.show();
        form.dxbbClose->click();
        QVERIFY(!form.isVisible());
    }

    // ---- export

    void exportWritesTheResultGrid_data()
    {
        // Both cases export with the same columns; only whether the query was opened differs.
        QTest::addColumn<bool>("searched");
        QTest::newRow("before any search") << false;
        QTest::newRow("after a search") << true;
    }

    // The path is queued as the file dialog's answer before the button is clicked. Before any
    // search the sheet must hold only the header. After the CategoryID=4 search, ordered by ID, it
    // must hold 1 header row plus 6 data rows. The first and last data rows are checked, with the
    // category read back as the text "4".
    void exportWritesTheResultGrid()
    {
        QFETCH(bool, searched);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TestForm form;
        AddDictionaryColumns(form);
        if (searched) form.OpenResult("select * from dictory where CategoryID=4 order by ID");
        const QString path = folder.File("结果.xlsx");
        prompts.choices.push_back(path);
        form.dxbbImport->click();
        QVERIFY(prompts.messages.isEmpty());

        const QList<QStringList> rows = ReadBack(path);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first(), (QStringList{"名称", "类别"}));  // the hidden column stays out
        if (!searched) {
            QCOMPARE(rows.size(), 1);
            return;
        }
        QCOMPARE(rows.size(), 1 + 6);
        QCOMPARE(rows[1], (QStringList{"出售", "4"}));
        QCOMPARE(rows[6], (QStringList{"盘亏", "4"}));
    }

    // Cancelling the file dialog must be silent and leave no workbook in the test folder.
    void exportCancelledWritesNothing()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TestForm form;
        AddDictionaryColumns(form);
        form.dxbbImport->click();  // no choice queued: the dialog is cancelled
        QVERIFY(prompts.messages.isEmpty());
        // Only the folder's top level is listed for .xlsx files.
        QCOMPARE(QDir(folder.Path()).entryList({"*.xlsx"}), QStringList());
    }

    // A path under folders that do not exist makes the write fail. Exactly one message with the
    // error icon must follow, and the form must stay shown.
    void exportThatCannotWriteShowsTheErrorAndKeepsTheForm()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        TestForm form;
        AddDictionaryColumns(form);
        form.show();
        prompts.choices.push_back(folder.File("no/such/folder/结果.xlsx"));
        form.dxbbImport->click();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(form.isVisible());
    }

    // ---- what the descendants build on

    void resultWithoutABoundFieldFailsNamingIt()
    {
        // m.BackDate is bound to a column, but the select returns only ID and Caption. OpenResult
        // must throw a DbError whose message names the missing field. It must also leave the query
        // closed and the grid with no rows.
        TestAppFolder folder;
        TestForm form;
        form.AddResultColumn("Caption", "名称");
        form.AddResultColumn("m.BackDate", "拟归还日期");
        try {
            form.OpenResult("select ID, Caption from dictory");
            QFAIL("opened");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("m.BackDate"));
        }
        QVERIFY(!form.QryMain.Active());
        QCOMPARE(form.tvMain->RowCount(), 0);
    }

    // Each row gives the editor kind, the value set on it, the ValueForm, and the text
    // AddCondition must append after " and x=". A null or blanks-only value appends nothing, even
    // in QuotedAsTyped. QuotedTrimmed trims the text and doubles single quotes, so " A'01 " gives
    // 'A''01'. QuotedAsTyped keeps the blanks. % and * stay plain characters. Integer writes the
    // number unquoted. Date takes a QDate, or text such as 2024-3-5, 2024/03/05 or 20240305, and
    // writes each as '2024-03-05'.
    void conditionsTakeTheRowsValueInItsForm_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("expected");
        // The forms go through the table as ints and are cast back to ValueForm in the test.
        const int trimmed = int(TestForm::ValueForm::QuotedTrimmed);
        const int typed = int(TestForm::ValueForm::QuotedAsTyped);
        const int integer = int(TestForm::ValueForm::Integer);
        const int date = int(TestForm::ValueForm::Date);
        QTest::newRow("Null") << "text" << QVariant() << trimmed << "";
        QTest::newRow("blanks only") << "text" << QVariant("   ") << typed << "";
        QTest::newRow("quoted trimmed") << "text" << QVariant(" A'01 ") << trimmed << " and x='A''01'";
        QTest::newRow("quoted as typed") << "text" << QVariant(" A'01 ") << typed << " and x=' A''01 '";
        QTest::newRow("wildcards mean nothing") << "text" << QVariant("%*") << trimmed << " and x='%*'";
        QTest::newRow("look-up ID") << "combo" << QVariant("12") << integer << " and x=12";
        QTest::newRow("blank look-up item") << "combo" << QVariant() << integer << "";
        QTest::newRow("spin number") << "spin" << QVariant(3) << integer << " and x=3";
        QTest::newRow("date row") << "date" << QVariant(QDate(2024, 3, 5)) << date << " and x='2024-03-05'";
        QTest::newRow("date typed ISO") << "text" << QVariant(" 2024-3-5 ") << date << " and x='2024-03-05'";
        QTest::newRow("date typed with slashes") << "text" << QVariant("2024/03/05") << date << " and x='2024-03-05'";
        QTest::newRow("date typed compact") << "text" << QVariant("20240305") << date << " and x='2024-03-05'";
    }

    void conditionsTakeTheRowsValueInItsForm()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(int, form);
        QFETCH(QString, expected);
        VerticalGrid grid;
        // Any kind other than text, combo or spin gives a date row. Every row is named edtRow so
        // that AddCondition finds it by that name.
        VerticalGridEditorRow* row = kind == "text"    ? static_cast<VerticalGridEditorRow*>(grid.AddTextRow("edtRow", "行"))
                                     : kind == "combo" ? static_cast<VerticalGridEditorRow*>(grid.AddComboRow("edtRow", "行"))
                                     : kind == "spin"  ? static_cast<VerticalGridEditorRow*>(grid.AddSpinRow("edtRow", "行"))
                                                       : static_cast<VerticalGridEditorRow*>(grid.AddDateRow("edtRow", "行"));
        row->SetValue(value);
        // where starts as "1=1" to show that AddCondition only appends and leaves the existing
        // text alone.
        QString where = "1=1";
        // AddCondition is called through the class, with the grid passed in, so no form is needed.
        TestForm::AddCondition(where, &grid, "edtRow", " and x=", TestForm::ValueForm(form));
        QCOMPARE(where, "1=1" + expected);
    }

    // Text that is no date or no number never reaches the SQL text.
    void conditionsRefuseWhatIsNoValueOfTheirForm_data()
    {
        // None of these texts is a date or number of the given form: a written month, a #-wrapped
        // date, month 13, and an injected condition for Integer.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");
        QTest::newRow("no date") << "5 March" << int(TestForm::ValueForm::Date);
        QTest::newRow("date with #") << "#2024-03-05#" << int(TestForm::ValueForm::Date);
        QTest::newRow("no month 13") << "2024-13-01" << int(TestForm::ValueForm::Date);
        QTest::newRow("no number") << "1 or 1=1" << int(TestForm::ValueForm::Integer);
    }

    void conditionsRefuseWhatIsNoValueOfTheirForm()
    {
        QFETCH(QString, text);
        QFETCH(int, form);
        VerticalGrid grid;
        grid.AddTextRow("edtRow", "行")->SetValue(text);
        QString where;
        // AddCondition must throw std::runtime_error rather than append anything.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 TestForm::AddCondition(where, &grid, "edtRow", " and x=", TestForm::ValueForm(form)));
        // where must still be the null QString it started as.
        QCOMPARE(where, QString());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(TestBaseBrowerForm)
#include "tst_basebrowerform.moc"
