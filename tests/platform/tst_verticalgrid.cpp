/*
 * Qt Test cases that drive VerticalGrid through its public calls: converting values for each kind
 * of editor row, nesting and finding rows, folding and hiding rows, laying rows out in bands, Tab
 * and Enter handling, dragging the caption width, and saving and restoring the layout in an INI
 * file. Helper functions build a row of a given kind, read what its editor shows and list row
 * names in order. Tests that need real geometry, focus or clicks use ShownGrid and must call Show
 * before sending mouse events. ScriptedPrompts records the grid's refusal messages so tests can
 * compare them, and the QTemporaryDir member holds the INI files.
 */
#include "ScriptedPrompts.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridCategoryRow.h"
#include "platform/widgets/VerticalGridCheckRow.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridSpinEdit.h"
#include "platform/widgets/VerticalGridSpinRow.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

// Uses the name as both the row name and its caption. Any kind other than the four listed, "check"
// included, gives a check row.
VerticalGridEditorRow* AddRowOfKind(VerticalGrid& grid, const QString& kind, const QString& name)
{
    if (kind == "text") return grid.AddTextRow(name, name);
    if (kind == "combo") return grid.AddComboRow(name, name);
    if (kind == "date") return grid.AddDateRow(name, name);
    if (kind == "spin") return grid.AddSpinRow(name, name);
    return grid.AddCheckRow(name, name);
}

// What the row's editor shows.
QString Shown(VerticalGridEditorRow* row)
{
    if (auto* r = qobject_cast<VerticalGridTextRow*>(row)) return r->LineEdit()->text();
    if (auto* r = qobject_cast<VerticalGridComboRow*>(row)) return r->DisplayText();
    if (auto* r = qobject_cast<VerticalGridDateRow*>(row)) return r->Edit()->Text();
    if (auto* r = qobject_cast<VerticalGridSpinRow*>(row)) return r->SpinEdit()->text();
    // Any row not matched above is taken as a check row. An unchecked box reads as empty, so it
    // compares equal to QString() for a Null value.
    return qobject_cast<VerticalGridCheckRow*>(row)->CheckBox()->isChecked() ? "checked" : "";
}

QStringList Names(const QList<VerticalGridRow*>& rows)
{
    QStringList names;
    // Keeps the order of the list, so tests can compare row order as well as membership.
    for (const VerticalGridRow* row : rows) names << row->Name();
    return names;
}

// A grid shown in its own window, so that sizes, focus and mouse clicks are real.
struct ShownGrid {
    // Declared before grid, so it is constructed first and &window is valid in grid's initializer.
    QWidget window;
    // Parented to window, so the window deletes the grid when ShownGrid goes out of scope.
    VerticalGrid* grid = new VerticalGrid(&window);

    // Puts the grid at the window's top-left corner, so grid and window sizes match exactly.
    ShownGrid() { grid->move(0, 0); }
    void Show(int width, int height)
    {
        window.resize(width, height);
        grid->resize(width, height);
        window.show();
        // Waits until the window is active, so focus and key events reach the grid's editors.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QPoint RowPoint(const VerticalGridRow* row, int x = 20) const
    {
        // Rows stand rowHeight + 1 apart in a single band.
        const QList<VerticalGridRow*> rows = grid->Rows();
        // Index of the row among the rows that are laid out. Rows before it that are collapsed or
        // hidden (BandOf -1) take no place.
        int index = 0;
        for (const VerticalGridRow* r : rows) {
            if (r == row) break;
            if (grid->BandOf(r) >= 0) ++index;
        }
        // Returns the middle of the row. For example, with RowHeight 20, the third laid-out row
        // gives y = 2 * 21 + 10 = 52. The default x of 20 falls inside the caption.
        return {x, index * (grid->RowHeight() + 1) + grid->RowHeight() / 2};
    }
};

}  // namespace

// The temporary directory lives as long as the test object, so every slot writes its INI files in
// one folder that is removed at the end.
class TestVerticalGrid : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // ---- values

    void valuesStartNullAndTakeTheRowsType_data()
    {
        // For each case: the row kind, the value passed to SetValue, and the expected Value(),
        // Text() and editor display.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text keeps blanks") << "text" << QVariant(" a'b ") << QVariant(" a'b ") << " a'b " << " a'b ";
        QTest::newRow("text of a number") << "text" << QVariant(12) << QVariant("12") << "12" << "12";
        QTest::newRow("date from ISO text") << "date" << QVariant("2024-03-05") << QVariant(QDate(2024, 3, 5)) << "2024-03-05"
                                            << "2024-03-05";
        QTest::newRow("date from date-time") << "date" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 30)))
                                             << QVariant(QDate(2024, 3, 5)) << "2024-03-05" << "2024-03-05";
        // "5 March" is not a date the row parses, so the value becomes Null and nothing is shown.
        QTest::newRow("date from no date") << "date" << QVariant("5 March") << QVariant() << "" << "";
        // An empty text is a date row's "not given yet", which is not Null.
        QTest::newRow("date from empty text") << "date" << QVariant("") << QVariant(QString("")) << "" << "";
        QTest::newRow("spin") << "spin" << QVariant(7) << QVariant(7) << "7" << "7";
        QTest::newRow("spin from text") << "spin" << QVariant(" 12 ") << QVariant(12) << "12" << "12";
        // A spin row's lowest number is 0 (see the Up key in typingSetsTheValue), so -1 is refused
        // and the row stays Null.
        QTest::newRow("spin below its range") << "spin" << QVariant(-1) << QVariant() << "" << "";
        QTest::newRow("spin of a fraction") << "spin" << QVariant(2.5) << QVariant() << "" << "";
        QTest::newRow("check") << "check" << QVariant(true) << QVariant(true) << "true" << "checked";
        // A combo row keeps a value that matches no item, but shows nothing until such an item
        // exists.
        QTest::newRow("combo without such item") << "combo" << QVariant("5") << QVariant("5") << "5" << "";
    }

    void valuesStartNullAndTakeTheRowsType()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        VerticalGrid grid;
        VerticalGridEditorRow* row = AddRowOfKind(grid, kind, "edtRow");
        QVERIFY(row->IsNull());
        QCOMPARE(Shown(row), QString());

        row->SetValue(input);
        QCOMPARE(row->Value(), expected);
        // Null is tied to an invalid QVariant only. The empty-text date case expects a valid empty
        // string, so it is not Null.
        QCOMPARE(row->IsNull(), !expected.isValid());
        QCOMPARE(row->Text(), text);
        QCOMPARE(Shown(row), shown);

        // An invalid QVariant resets every kind of row to Null with an empty editor.
        row->SetValue(QVariant());
        QVERIFY(row->IsNull());
        QCOMPARE(Shown(row), QString());
    }

    void typingSetsTheValue()
    {
        VerticalGrid grid;
        auto* text = grid.AddTextRow("edtText", "文字");
        auto* date = grid.AddDateRow("edtDate", "日期");
        auto* spin = grid.AddSpinRow("edtSpin", "数量");
        auto* check = grid.AddCheckRow("edtCheck", "选中");

        // The value follows each keystroke, and leading and trailing blanks are kept.
        QTest::keyClicks(text->LineEdit(), " desk ");
        QCOMPARE(text->Value(), QVariant(" desk "));

        // Month and day without leading zeros still parse, here as 5 March 2024.
        QTest::keyClicks(date->Edit()->LineEdit(), "2024-3-5");
        QCOMPARE(date->Value(), QVariant(QDate(2024, 3, 5)));
        date->Edit()->LineEdit()->selectAll();
        QTest::keyClick(date->Edit()->LineEdit(), Qt::Key_Backspace);
        // Deleting the whole text gives Null, not a refused date.
        QVERIFY(date->IsNull());

        // A date half typed is no value; posting the editor refuses it, undoes it and says so.
        ScriptedPrompts prompts;
        date->SetValue(QDate(2024, 1, 2));
        date->Edit()->LineEdit()->selectAll();
        QTest::keyClicks(date->Edit()->LineEdit(), "2024-13");
        // The incomplete text leaves the last good value in place. Only the editor text differs.
        QCOMPARE(date->Value(), QVariant(QDate(2024, 1, 2)));
        QVERIFY(!grid.PostEditor());
        QCOMPARE(date->Edit()->Text(), QString("2024-01-02"));
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("“2024-13”不是有效的日期，没有被采用。")});
        // The editor was reset to valid text by the refusal, so a second post succeeds with no new
        // message.
        QVERIFY(grid.PostEditor());

        QTest::keyClicks(spin->SpinEdit(), "12");
        QCOMPARE(spin->Value(), QVariant(12));
        spin->SpinEdit()->selectAll();
        QTest::keyClick(spin->SpinEdit(), Qt::Key_Backspace);
        QVERIFY(spin->IsNull());
        QTest::keyClick(spin->SpinEdit(), Qt::Key_Up);  // stepping up from empty: the lowest number
        QCOMPARE(spin->Value(), QVariant(0));

        // The box starts unchecked, so one click gives true.
        check->CheckBox()->click();
        QCOMPARE(check->Value(), QVariant(true));
    }

    void comboRowIsFilledAsComboItemsAndKeepsItsValue()
    {
        VerticalGrid grid;
        auto* row = grid.AddComboRow("edtUseDep", "使用部门");
        row->SetValue("3");  // before the items: kept, nothing shown
        QCOMPARE(row->DisplayText(), QString());

        // The combo row is itself a ComboItems, so the generic item interface fills it.
        ComboItems& items = *row;
        items.ClearItems();
        // The blank item has an invalid value and image -1. It is what a Null value selects.
        items.AddItem(QString(), QVariant(), -1);
        items.AddItem("财务部", "2", 45);
        items.AddItem("行政部", "3", 45);
        QCOMPARE(row->ItemCount(), 3);
        QVERIFY(row->ItemValue(0).isNull());
        QCOMPARE(row->ItemImage(2), 45);
        // The value "3", set before any items existed, now matches the third item and is shown.
        QCOMPARE(row->DisplayText(), QString("行政部"));

        items.ClearItems();  // emptying the items keeps the value
        QCOMPARE(row->Value(), QVariant("3"));

        items.AddItem(QString(), QVariant(), -1);
        items.AddItem("财务部", "2", 45);
        row->SetValue(QVariant());  // shows the blank item
        QCOMPARE(row->Combo()->currentIndex(), 0);
        QTest::keyClick(row->Combo(), Qt::Key_Down);  // the user picks: blank -> 财务部
        QCOMPARE(row->Value(), QVariant("2"));
        QTest::keyClick(row->Combo(), Qt::Key_Up);  // back to the blank item: Null
        QVERIFY(row->IsNull());
    }

    // ---- rows

    void rowsNestAndAreFoundByName()
    {
        VerticalGrid grid;
        auto* top = grid.AddTextRow("edtA", "甲");
        auto* category = grid.AddCategoryRow("crow_a_Date", "日期");
        auto* begin = grid.AddDateRow("dedt_Begin_Date", "开始日期", category);
        auto* end = grid.AddDateRow("dedt_End_Date", "结束日期", category);
        auto* last = grid.AddTextRow("edtB", "乙");
        auto* nested = grid.AddTextRow("edtB1", "乙一", last);

        // Rows() lists rows in the order they were added, with each row's children right after it.
        QCOMPARE(Names(grid.Rows()), (QStringList{"edtA", "crow_a_Date", "dedt_Begin_Date", "dedt_End_Date", "edtB", "edtB1"}));
        // Lookup by name ignores case.
        QCOMPARE(grid.RowByName("DEDT_END_DATE"), end);
        QVERIFY(grid.RowByName("nothing") == nullptr);
        // A category row is found by RowByName but is not an editor row, so EditorRow gives null.
        QVERIFY(grid.EditorRow("crow_a_Date") == nullptr);
        QCOMPARE(grid.RowAs<VerticalGridDateRow>("dedt_Begin_Date"), begin);
        // RowAs returns null when the row exists but is of another type.
        QVERIFY(grid.RowAs<VerticalGridTextRow>("dedt_Begin_Date") == nullptr);
        QCOMPARE(begin->ParentRow(), category);
        // Level counts the parents above a row; top-level rows are 0.
        QCOMPARE(nested->Level(), 1);
        QCOMPARE(top->Level(), 0);

        grid.MoveRow(last, 0);
        // Moving a parent carries its child with it, so edtB1 still follows edtB.
        QCOMPARE(Names(grid.Rows()).first(2), (QStringList{"edtB", "edtB1"}));
    }

    void collapsedAndHiddenRowsLeaveTheLayout()
    {
        ShownGrid shown;
        VerticalGrid& grid = *shown.grid;
        auto* category = grid.AddCategoryRow("crow_a_Date", "日期");
        auto* begin = grid.AddDateRow("dedt_Begin_Date", "开始日期", category);
        auto* parent = grid.AddTextRow("edtB", "乙");
        auto* child = grid.AddTextRow("edtB1", "乙一", parent);
        shown.Show(400, 300);
        QVERIFY(begin->Editor()->isVisible());

        // A click on the category row folds its rows away, a second click unfolds them.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, shown.RowPoint(category));
        QVERIFY(!category->Expanded());
        // BandOf returns -1 for a row that takes no place in the layout, and its editor is hidden.
        QCOMPARE(grid.BandOf(begin), -1);
        QVERIFY(!begin->Editor()->isVisible());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, shown.RowPoint(category));
        QVERIFY(category->Expanded());
        QVERIFY(begin->Editor()->isVisible());

        // Hiding a parent also takes its children out of the layout.
        parent->SetVisible(false);
        QCOMPARE(grid.BandOf(child), -1);
        QVERIFY(!child->Editor()->isVisible());
    }

    void bandsHoldTheRowsTheHeightShows()
    {
        ShownGrid shown;
        VerticalGrid& grid = *shown.grid;
        QList<VerticalGridRow*> rows;
        for (int i = 0; i < 10; ++i) rows << grid.AddTextRow(QString("edt%1").arg(i), QString("行%1").arg(i));
        grid.SetBandsView(true);
        grid.SetBandWidth(200);
        // The frame is counted twice, top and bottom.
        const int frame = 2 * grid.frameWidth();
        // Height that holds exactly rowCount rows. For example, RowHeight 20 and frameWidth 1 give
        // heightFor(3) = 3 * 21 + 2 = 65.
        const auto heightFor = [&](int rowCount) { return rowCount * (grid.RowHeight() + 1) + frame; };
        // Three bands fit the width, four do not: with room for three rows a band the scroll bar
        // is needed and leaves room for two.
        shown.Show(700, heightFor(3));
        // The scroll bar leaves two rows a band, so ten rows need five bands.
        QCOMPARE(grid.BandCount(), 5);
        QTRY_VERIFY(grid.horizontalScrollBar()->isVisible());

        // Taller: the scroll bar's room goes back to the rows once the bands fit without it.
        grid.resize(700, heightFor(4));
        // Four rows a band: ten rows fill 4 + 4 + 2, which is three bands.
        QCOMPARE(grid.BandCount(), 3);
        QList<int> bands;
        for (VerticalGridRow* row : rows) bands << grid.BandOf(row);
        QCOMPARE(bands, (QList<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
        QCOMPARE(static_cast<VerticalGridEditorRow*>(rows[4])->Editor()->x(),
                 static_cast<VerticalGridEditorRow*>(rows[0])->Editor()->x() + 200 + 3);
        QTRY_VERIFY(!grid.horizontalScrollBar()->isVisible());

        // All ten rows fit one band.
        grid.resize(700, heightFor(10));
        QCOMPARE(grid.BandCount(), 1);
        grid.resize(700, heightFor(4));
        // Without bands every row stays in one band even when the height holds only four rows, so
        // the vertical scroll bar takes over.
        grid.SetBandsView(false);
        QCOMPARE(grid.BandCount(), 1);
        QTRY_VERIFY(grid.verticalScrollBar()->isVisible());  // the scroll area shows its bars later
        QVERIFY(!grid.horizontalScrollBar()->isVisible());   // one band fills the width
    }

    // A category row never stands at the foot of a band with its rows in the next one; a group
    // longer than a band is split as it must.
    void bandsKeepAGroupTogether()
    {
        ShownGrid shown;
        VerticalGrid& grid = *shown.grid;
        auto* a = grid.AddTextRow("edtA", "甲");
        auto* b = grid.AddTextRow("edtB", "乙");
        auto* group = grid.AddCategoryRow("crow_a_d", "日期");
        auto* begin = grid.AddDateRow("dedt_Begin_d", "开始日期", group);
        auto* end = grid.AddDateRow("dedt_End_d", "结束日期", group);
        auto* c = grid.AddTextRow("edtC", "丙");
        grid.SetBandsView(true);
        grid.SetBandWidth(200);
        const int frame = 2 * grid.frameWidth();
        // Four rows a band. After a and b, the three-row group would not fit the two places left,
        // so it starts band 1 and c follows it there.
        shown.Show(900, 4 * (grid.RowHeight() + 1) + frame);
        QList<int> bands;
        for (VerticalGridRow* row : QList<VerticalGridRow*>{a, b, group, begin, end, c}) bands << grid.BandOf(row);
        QCOMPARE(bands, (QList<int>{0, 0, 1, 1, 1, 1}));

        // Two rows a band. The three-row group fits no band, so it is split: group and begin in
        // band 1, end and c in band 2.
        grid.resize(900, 2 * (grid.RowHeight() + 1) + frame);  // the group cannot fit one band
        bands.clear();
        for (VerticalGridRow* row : QList<VerticalGridRow*>{a, b, group, begin, end, c}) bands << grid.BandOf(row);
        QCOMPARE(bands, (QList<int>{0, 0, 1, 1, 2, 2}));
    }

    // ---- keys

    void tabMovesToTheNextRowsEditor()
    {
        ShownGrid shown;
        VerticalGrid& grid = *shown.grid;
        auto* a = grid.AddTextRow("edtA", "甲");
        auto* hidden = grid.AddTextRow("edtHidden", "隐藏");
        auto* b = grid.AddDateRow("edtB", "乙");
        auto* c = grid.AddComboRow("edtC", "丙");
        // Tab must skip a hidden row's editor.
        hidden->SetVisible(false);
        shown.Show(400, 300);

        grid.SetFocusedRow(a);
        // SetFocusedRow puts keyboard focus on the row's key target.
        QCOMPARE(QApplication::focusWidget(), a->KeyTarget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b->KeyTarget());
        // FocusedRow follows the focus that Tab moves.
        QCOMPARE(grid.FocusedRow(), b);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c->KeyTarget());

        // The order follows the rows when they move.
        grid.MoveRow(c, 0);
        // After the move the order is c, a, hidden, b, so Tab from c reaches a.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), a->KeyTarget());
    }

    // Enter posts the editor before the key is reported: a date typed whole is taken (in its
    // shown form) first; a text that is no date is refused with its message and undone, and the
    // Enter goes no further.
    void keysAreReportedAndEnterPostsTheEditorFirst()
    {
        ScriptedPrompts prompts;
        VerticalGrid grid;
        auto* text = grid.AddTextRow("edtText", "文字");
        auto* date = grid.AddDateRow("edtDate", "日期");
        date->SetValue(QDate(2024, 1, 2));
        QList<int> keys;
        QString dateShownAtEnter;
        // Captures the date text at the moment Return is reported, to show that posting happened
        // before the report.
        connect(&grid, &VerticalGrid::KeyPressed, &grid, [&](QKeyEvent* event) {
            keys << event->key();
            if (event->key() == Qt::Key_Return) dateShownAtEnter = date->Edit()->Text();
        });

        // keyClick without Shift types a lower-case "x", which the check below expects.
        QTest::keyClick(text->KeyTarget(), Qt::Key_X);
        date->Edit()->LineEdit()->selectAll();
        QTest::keyClicks(date->KeyTarget(), "2024-1");
        // Clears earlier keys so that only what the Return produces is compared.
        keys.clear();
        QTest::keyClick(date->KeyTarget(), Qt::Key_Return);
        // A refused Enter is not reported.
        QCOMPARE(keys, QList<int>());
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("“2024-1”不是有效的日期，没有被采用。")});
        QCOMPARE(date->Edit()->Text(), QString("2024-01-02"));

        date->Edit()->LineEdit()->selectAll();
        // Eight digits without separators are accepted and shown in the ISO form.
        QTest::keyClicks(date->KeyTarget(), "20240305");
        keys.clear();
        QTest::keyClick(date->KeyTarget(), Qt::Key_Return);
        QCOMPARE(keys, (QList<int>{Qt::Key_Return}));
        QCOMPARE(dateShownAtEnter, QString("2024-03-05"));
        QCOMPARE(date->Value(), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(text->Value(), QVariant("x"));
        // The valid Enter adds no message to the one from the refused date.
        QCOMPARE(prompts.Texts().size(), 1);
    }

    // ---- mouse

    void draggingTheCaptionLineSetsTheCaptionWidth()
    {
        ShownGrid shown;
        VerticalGrid& grid = *shown.grid;
        auto* row = grid.AddTextRow("edtA", "甲");
        grid.SetRowHeaderWidth(100);
        shown.Show(400, 200);
        const int y = shown.RowPoint(row).y();
        // With a 100-wide caption, x = 99 is on the dividing line. Pressing there starts a drag of
        // the caption width.
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(99, y));
        QTest::mouseMove(grid.viewport(), QPoint(150, y));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(150, y));
        QCOMPARE(grid.RowHeaderWidth(), 150);
        // The editor starts one pixel to the right of the caption width.
        QCOMPARE(row->Editor()->x(), 151);
    }

    // ---- layout file

    void layoutRoundTripsThroughAnIniFile()
    {
        const QString path = dir.filePath("layout.ini");
        {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            // Writes a stale section first, to show that StoreToIniFile rewrites the file instead
            // of merging into it.
            stale.write("[Stale]\nKey=1\n");
        }
        VerticalGrid stored;
        auto* category = stored.AddCategoryRow("crow_a_Date", "日期");
        stored.AddDateRow("dedt_Begin_Date", "开始日期", category);
        auto* end = stored.AddDateRow("dedt_End_Date", "结束日期", category);
        stored.AddTextRow("edtA", "甲");
        auto* b = stored.AddTextRow("edtB", "乙");
        stored.AddTextRow("edtGone", "旧行");
        stored.SetBandWidth(320);
        stored.SetRowHeaderWidth(130);
        stored.MoveRow(b, 0);
        // Index 0 here is among the category's own rows, so end moves ahead of begin inside the
        // category.
        stored.MoveRow(end, 0);
        category->SetExpanded(false);
        stored.RowByName("edtA")->SetVisible(false);
        stored.StoreToIniFile(path);

        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.readAll().contains("Stale"));  // written afresh

        // The same rows declared in their first order, one row more and one fewer.
        VerticalGrid restored;
        auto* category2 = restored.AddCategoryRow("crow_a_Date", "日期");
        restored.AddDateRow("dedt_Begin_Date", "开始日期", category2);
        restored.AddDateRow("dedt_End_Date", "结束日期", category2);
        restored.AddTextRow("edtA", "甲");
        restored.AddTextRow("edtB", "乙");
        restored.AddTextRow("edtNew", "新行");
        // edtGone exists only in the file and edtNew only in the grid.
        restored.RestoreFromIniFile(path);

        QCOMPARE(Names(restored.Rows()),
                 (QStringList{"edtB", "crow_a_Date", "dedt_End_Date", "dedt_Begin_Date", "edtA", "edtNew"}));
        QCOMPARE(restored.BandWidth(), 320);
        QCOMPARE(restored.RowHeaderWidth(), 130);
        QVERIFY(!category2->Expanded());
        QVERIFY(!restored.RowByName("edtA")->Visible());
        // A row the file does not mention keeps its default visibility.
        QVERIFY(restored.RowByName("edtNew")->Visible());
    }

    void restoringWithoutAFileChangesNothing()
    {
        VerticalGrid grid;
        grid.AddTextRow("edtA", "甲");
        grid.AddTextRow("edtB", "乙");
        grid.SetRowHeaderWidth(90);
        // A missing file leaves the rows and widths unchanged and throws nothing.
        grid.RestoreFromIniFile(dir.filePath("missing.ini"));
        QCOMPARE(Names(grid.Rows()), (QStringList{"edtA", "edtB"}));
        QCOMPARE(grid.RowHeaderWidth(), 90);
    }

    void storingWhereNoFileCanBeWrittenFails()
    {
        VerticalGrid grid;
        grid.AddTextRow("edtA", "甲");
        // The folder does not exist, so the file cannot be created and StoreToIniFile throws
        // std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, grid.StoreToIniFile(dir.filePath("no/such/folder/layout.ini")));
    }
};

// QTEST_MAIN builds the QApplication that the widgets need. The moc include is required because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestVerticalGrid)
#include "tst_verticalgrid.moc"
