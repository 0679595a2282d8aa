// The query-definition designer: definitions, their SQL and their parameters, each change one
// statement (a deletion two in one transaction) mirrored in the trees.
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include "queries/stStatCollect.h"
#include "queries/stStatCustom.h"
#include "queries/stStatView.h"
#include "ui_stStatCustom.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QImage>
#include <QTest>

namespace {

// 报表 (5) holds 子一 (7, which holds 孙 9) and 子二 (8); 其他 (6) holds 其他子 (10). Each
// definition has one parameter.
struct Fixture {
    // Gives the tests their database: Exec runs statements on it, Scalar reads one value back, and
    // the designer built after the fixture works on the same data.
    TestAppFolder folder;
    // Records each message box the designer raises and answers them from the queued answers in
    // order; tests read them back through Texts, messages and LastText.
    ScriptedPrompts prompts;

    // Both tables are emptied first so that only these fixed ids exist: definitions 5 to 10 and
    // parameters 1 to 6, which the tests name directly, for instance MaxID of SearchParam giving
    // 6.
    Fixture()
    {
        // Of the definitions only 5 and 7 carry SQL; parameter 3 is the one combo, its item SQL
        // reading Dep, and every other parameter is a text edit.
        folder.Exec({
            QStringLiteral("delete from SearchMain"),
            QStringLiteral("delete from SearchParam"),
            QStringLiteral("insert into SearchMain(id,iParentId,cDesc,cSQL) values(5,0,'报表','select 1'),"
                           "(7,5,'子一','select zcCode from Asset a where 1=1'),(9,7,'孙',''),(8,5,'子二',''),"
                           "(6,0,'其他',''),(10,6,'其他子','')"),
            QStringLiteral("insert into SearchParam(Id,iMainId,cParamDesc,cParamName,cComType,cSQL) values"
                           "(1,5,'p5','a.x','TcxTextEdit',''),(2,7,'名称','a.zcName','TcxTextEdit',''),"
                           "(3,7,'部门','a.zcUseDepID','TcxImageComboBox','select ID, Caption from Dep'),"
                           "(4,9,'p9','a.x','TcxTextEdit',''),(5,8,'p8','a.x','TcxTextEdit',''),(6,10,'p10','a.x','TcxTextEdit','')"),
        });
    }
    // One string for the whole table, rows as id|parent|description|SQL joined by ';' in id order,
    // so a test can compare everything before and after an action in one check.
    QString Definitions() { return folder.Scalar(QStringLiteral("select group_concat(r, ';') from (select id||'|'||iParentId||'|'||cDesc||'|'||cSQL as r from SearchMain order by id)")); }
    // The same for parameters, cells as Id|definition|description|kind|name|SQL; ParamRows puts
    // name before kind, which is why the parameter test reorders the stored cells.
    QString Params() { return folder.Scalar(QStringLiteral("select group_concat(r, ';') from (select Id||'|'||iMainId||'|'||cParamDesc||'|'||cComType||'|'||cParamName||'|'||cSQL as r from SearchParam order by Id)")); }
};

// Searches every level by exact caption in column 0 and stops the whole run unless exactly one
// node matches, so a repeated caption cannot quietly pick the wrong node.
QTreeWidgetItem* Node(TreeList* tree, const QString& desc)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(desc, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.size() != 1) qFatal("no single node %s", qPrintable(desc));
    return found.first();
}

// Making the node current is what the designer reacts to: it then loads that definition's SQL and
// parameter list, as the first test shows.
void Focus(TfrmstStatCustom* designer, const QString& desc) { designer->tlViewer->setCurrentItem(Node(designer->tlViewer, desc)); }

// Reads the parameter list's top-level rows by column name, each as Id|description|name|kind|SQL,
// for example 2|名称|a.zcName|TcxTextEdit| with an empty last cell when a row has no item SQL.
QStringList ParamRows(TfrmstStatCustom* designer)
{
    QStringList rows;
    TreeList* list = designer->tlParam;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (const char* column : {"colId", "colcParamDesc", "colcParamName", "colcComType", "colcSQL"})
            cells << list->NodeText(list->topLevelItem(i), QString::fromLatin1(column));
        rows << cells.join(u'|');
    }
    return rows;
}

// Only the node's direct children, in tree order and comma-joined, so 报表 gives 子一,子二 and 孙 does
// not appear.
QString Children(TreeList* tree, const QString& desc)
{
    QStringList names;
    QTreeWidgetItem* node = Node(tree, desc);
    for (int i = 0; i < node->childCount(); ++i) names << node->child(i)->text(0);
    return names.join(u',');
}

// Sends one key press per character, with key code 0 and the character as its text and no release,
// straight to the widget, so characters such as 中 reach its key handling too.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

}  // namespace

class TestQueryDesigner : public QObject {
    Q_OBJECT
private slots:
    // Definition 子一 has both SQL and two parameters in the fixture, so focusing it fills the memo
    // and the list.
    void showsTheFocusedDefinition()
    {
        Fixture f;
        TfrmstStatCustom designer;
        QCOMPARE(designer.windowTitle(), QStringLiteral("自定义报表"));
        // At construction nothing is current, so neither the parameter list nor the SQL memo has
        // content.
        QVERIFY(designer.tlParam->topLevelItemCount() == 0 && designer.Form()->memoSql->toPlainText().isEmpty());
        Focus(&designer, QStringLiteral("子一"));
        // Rows come in Id order; the combo row carries its item SQL in the last cell and the text
        // row an empty one.
        QCOMPARE(ParamRows(&designer), (QStringList{"2|名称|a.zcName|TcxTextEdit|", "3|部门|a.zcUseDepID|TcxImageComboBox|select ID, Caption from Dep"}));
        QCOMPARE(designer.Form()->memoSql->toPlainText(), QStringLiteral("select zcCode from Asset a where 1=1"));
        Focus(&designer, QStringLiteral("报表"));  // a top-level definition shows no SQL
        QCOMPARE(ParamRows(&designer), QStringList{"1|p5|a.x|TcxTextEdit|"});
        QCOMPARE(designer.Form()->memoSql->toPlainText(), QString());
    }

    // Every action here works on a focused definition or parameter; adding a top-level definition
    // needs no focus and is left out.
    void nothingHappensWithoutAFocus_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"btnSubAdd", "btnViewDel", "btnSQLAdd", "btnSQLDel", "btnParamAdd", "btnParamDel"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }

    void nothingHappensWithoutAFocus()
    {
        QFETCH(QString, action);
        Fixture f;
        const QString definitions = f.Definitions();
        const QString params = f.Params();
        TfrmstStatCustom designer;
        // All inputs are filled, so that if nothing happens it is for the missing focus and not
        // for an empty field.
        designer.Form()->edtNodeDesc->setText(QStringLiteral("x"));
        designer.Form()->memoSql->setPlainText(QStringLiteral("select 1"));
        designer.Form()->cbxComType->setCurrentText(QStringLiteral("TcxTextEdit"));
        if (action == u"btnParamDel") Focus(&designer, QStringLiteral("子一"));  // a definition, but no parameter row
        designer.findChild<QAction*>(action)->trigger();
        // Not even a confirmation or warning appears, and both tables are unchanged.
        QCOMPARE(f.prompts.Texts(), QStringList());
        QCOMPARE(f.Definitions(), definitions);
        QCOMPARE(f.Params(), params);
    }

    void addsDefinitionsAtTheEndOfTheirLevel()
    {
        Fixture f;
        TfrmstStatCustom designer;
        // Leading and trailing blanks are dropped on save while the quotes stay part of the text,
        // as the stored row below shows.
        designer.Form()->edtNodeDesc->setText(QStringLiteral(" 月报 'A' "));
        designer.btnRootAdd->trigger();
        // The newest definition is the one with the highest id, so this reads back what each add
        // just wrote.
        const QString newest = QStringLiteral("select iParentId||'|'||cDesc from SearchMain where id=(select max(id) from SearchMain)");
        QCOMPARE(f.folder.Scalar(newest), QStringLiteral("0|月报 'A'"));
        // The fixture has two top-level definitions, so the new one lands third, at index 2, the
        // end of its level.
        QTreeWidgetItem* root = designer.tlViewer->topLevelItem(2);
        QCOMPARE(root->text(0), QStringLiteral("月报 'A'"));
        QCOMPARE(designer.tlViewer->NodeText(root, QStringLiteral("colNodeId")), f.folder.Scalar(QStringLiteral("select max(id) from SearchMain")));
        // After a top-level add the description is cleared and no node is current.
        QCOMPARE(designer.Form()->edtNodeDesc->text(), QString());
        QVERIFY(!designer.tlViewer->currentItem());

        Focus(&designer, QStringLiteral("子一"));
        designer.Form()->edtNodeDesc->setText(QStringLiteral("明细"));
        // With 子一 current the new definition gets parent 7 and goes after its existing child 孙,
        // while the focus stays on 子一.
        designer.btnSubAdd->trigger();
        QCOMPARE(f.folder.Scalar(newest), QStringLiteral("7|明细"));
        QCOMPARE(Children(designer.tlViewer, QStringLiteral("子一")), QStringLiteral("孙,明细"));
        QCOMPARE(designer.tlViewer->currentItem()->text(0), QStringLiteral("子一"));
        QCOMPARE(f.prompts.Texts(), QStringList());
    }

    void deletesADefinitionWithEverythingBelowIt_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("paramsOf");
        // Confirmed, definition 5 goes with 7, 8 and 9 below it and with parameters 1 to 5,
        // leaving definitions 6 and 10 and only the parameter of 10; cancelled, the owners stay
        // 5,7,7,9,8,10 in Id order.
        QTest::newRow("confirmed") << int(Prompts::Ok) << "6,10" << "10";
        QTest::newRow("cancelled") << int(Prompts::Cancel) << "5,6,7,8,9,10" << "5,7,7,9,8,10";
    }

    void deletesADefinitionWithEverythingBelowIt()
    {
        QFETCH(int, answer);
        QFETCH(QString, remaining);
        QFETCH(QString, paramsOf);
        Fixture f;
        TfrmstStatCustom designer;
        Focus(&designer, QStringLiteral("报表"));
        // The queued answer decides the confirmation, the only prompt raised.
        f.prompts.answers.push_back(Prompts::Button(answer));
        designer.btnViewDel->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList{"确定要删除结点【报表】吗？"});
        QCOMPARE(f.folder.Scalar(QStringLiteral("select group_concat(id) from (select id from SearchMain order by id)")), remaining);
        QCOMPARE(f.folder.Scalar(QStringLiteral("select group_concat(iMainId) from (select iMainId from SearchParam order by Id)")), paramsOf);
        // Of the two top-level definitions one remains after a confirmed deletion.
        QCOMPARE(designer.tlViewer->topLevelItemCount(), answer == Prompts::Ok ? 1 : 2);
        QCOMPARE(ParamRows(&designer).size(), answer == Prompts::Ok ? 0 : 1);  // the list follows the new focus
    }

    // Both deletions are one transaction: when the second fails, the first is undone too.
    void aFailedDeletionLeavesEverything()
    {
        Fixture f;
        // The trigger makes every delete on SearchParam abort, so the parameter deletion fails
        // inside the same transaction as the definition deletion.
        f.folder.Exec(QStringLiteral("create trigger NoParamDelete before delete on SearchParam begin select raise(abort, 'locked'); end"));
        const QString definitions = f.Definitions();
        TfrmstStatCustom designer;
        Focus(&designer, QStringLiteral("子一"));
        designer.btnViewDel->trigger();
        // Two messages: the deletion's confirmation and then the error, whose text starts with the
        // designer's commit-error prefix.
        QCOMPARE(f.prompts.messages.size(), 2);
        QVERIFY(f.prompts.LastText().startsWith(QStringLiteral("SQL 提交错误！( ")));
        // Definitions and tree are as before, so the undone definition deletion left no trace in
        // either.
        QCOMPARE(f.Definitions(), definitions);
        QCOMPARE(Children(designer.tlViewer, QStringLiteral("报表")), QStringLiteral("子一,子二"));
    }

    void savesAndClearsTheSql()
    {
        Fixture f;
        TfrmstStatCustom designer;
        Focus(&designer, QStringLiteral("子二"));
        // Surrounding blanks and the trailing newline are dropped when the SQL is saved.
        designer.Form()->memoSql->setPlainText(QStringLiteral("  select 'x' from Asset a where 1=1 \n"));
        designer.btnSQLAdd->trigger();
        QCOMPARE(f.folder.Scalar(QStringLiteral("select cSQL from SearchMain where id=8")), QStringLiteral("select 'x' from Asset a where 1=1"));
        // Moving away and back reloads the memo from the table, showing what was stored.
        Focus(&designer, QStringLiteral("子一"));
        Focus(&designer, QStringLiteral("子二"));
        QCOMPARE(designer.Form()->memoSql->toPlainText(), QStringLiteral("select 'x' from Asset a where 1=1"));

        // Answers are used in order: the first deletion is cancelled and keeps the SQL, the second
        // is confirmed.
        f.prompts.answers = {Prompts::Cancel, Prompts::Ok};
        designer.btnSQLDel->trigger();
        QCOMPARE(f.folder.Scalar(QStringLiteral("select cSQL from SearchMain where id=8")), QStringLiteral("select 'x' from Asset a where 1=1"));
        designer.btnSQLDel->trigger();
        QCOMPARE(f.prompts.Texts(), (QStringList{"确定要删除【子二】的查询SQL？", "确定要删除【子二】的查询SQL？"}));
        // quote gives '' rather than NULL, so a cleared SQL is stored as an empty string.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select quote(cSQL) from SearchMain where id=8")), QStringLiteral("''"));
        QCOMPARE(designer.Form()->memoSql->toPlainText(), QString());
    }

    void refusesAComboWithoutItemSql()
    {
        Fixture f;
        TfrmstStatCustom designer;
        // Shown and activated, since the focus check below needs an active window.
        designer.show();
        QVERIFY(QTest::qWaitForWindowActive(&designer));
        Focus(&designer, QStringLiteral("子二"));
        designer.Form()->cbxComType->setCurrentText(QStringLiteral("TcxImageComboBox"));
        // Blanks and a newline count as no item SQL.
        designer.Form()->memoDictSql->setPlainText(QStringLiteral("  \n "));
        const QString params = f.Params();
        designer.btnParamAdd->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList{"请输入项目来源SQL字符串！"});
        QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("提示"));
        // After the warning the item SQL box has the focus, and no parameter was stored.
        QVERIFY(designer.Form()->memoDictSql->hasFocus());
        QCOMPARE(f.Params(), params);
    }

    void addsAndDeletesParameters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");
        // For every kind but the combo the typed item SQL is not stored; the combo keeps it with
        // its blanks dropped, and no kind is stored as an empty kind.
        QTest::newRow("text") << "TcxTextEdit" << "8|部门 'B'|TcxTextEdit|a.zcUseDepID|";
        QTest::newRow("date") << "TcxDateEdit" << "8|部门 'B'|TcxDateEdit|a.zcUseDepID|";
        QTest::newRow("no type") << "" << "8|部门 'B'||a.zcUseDepID|";
        QTest::newRow("combo") << "TcxImageComboBox" << "8|部门 'B'|TcxImageComboBox|a.zcUseDepID|select ID, Caption from Dep";
    }

    void addsAndDeletesParameters()
    {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        Fixture f;
        TfrmstStatCustom designer;
        Focus(&designer, QStringLiteral("子二"));
        // The description is stored trimmed and with its quotes.
        designer.Form()->edtParamDesc->setText(QStringLiteral(" 部门 'B' "));
        designer.Form()->edtParamName->setText(QStringLiteral("a.zcUseDepID"));
        designer.Form()->cbxComType->setCurrentText(type);
        designer.Form()->memoDictSql->setPlainText(QStringLiteral(" select ID, Caption from Dep "));
        designer.btnParamAdd->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList());
        // The new parameter has the highest Id, read back to find its stored row.
        const QString id = f.folder.Scalar(QStringLiteral("select max(Id) from SearchParam"));
        QCOMPARE(f.folder.Scalar(QStringLiteral("select iMainId||'|'||cParamDesc||'|'||cComType||'|'||cParamName||'|'||cSQL from SearchParam where Id=") + id), stored);
        const QStringList cells = stored.split(u'|');
        // Reorders the stored cells (definition, description, kind, name, SQL) into the list's
        // order of Id, description, name, kind, SQL, so the new last row matches what was stored.
        QCOMPARE(ParamRows(&designer).last(), QStringList({id, cells[1], cells[3], cells[2], cells[4]}).join(u'|'));
        // All four inputs are cleared after an add.
        QVERIFY(designer.Form()->edtParamDesc->text().isEmpty() && designer.Form()->edtParamName->text().isEmpty());
        QVERIFY(designer.Form()->cbxComType->currentText().isEmpty() && designer.Form()->memoDictSql->toPlainText().isEmpty());

        // Only the focused row goes, whatever else is selected.
        designer.tlParam->selectAll();
        designer.tlParam->setCurrentItem(designer.tlParam->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        // Cancel keeps both rows; the second press is confirmed.
        f.prompts.answers = {Prompts::Cancel, Prompts::Ok};
        designer.btnParamDel->trigger();
        QCOMPARE(ParamRows(&designer).size(), 2);
        designer.btnParamDel->trigger();
        QCOMPARE(f.prompts.Texts(), (QStringList{"确定要删除参数【部门 'B'】？", "确定要删除参数【部门 'B'】？"}));
        QCOMPARE(ParamRows(&designer), QStringList{"5|p8|a.x|TcxTextEdit|"});
        // Parameters 1 to 6 remain, so only the new row left the table.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select group_concat(Id) from (select Id from SearchParam order by Id)")), QStringLiteral("1,2,3,4,5,6"));
    }

    void maxIdIsOneForAnEmptyTable()
    {
        Fixture f;
        // With Ids 1 to 6 MaxID gives 6, and with no rows 1.
        QCOMPARE(TfrmstStatCustom::MaxID(QStringLiteral("SearchParam")), 6);
        f.folder.Exec(QStringLiteral("delete from SearchParam"));
        QCOMPARE(TfrmstStatCustom::MaxID(QStringLiteral("SearchParam")), 1);
    }

    void parameterNameTakesLettersDigitsAndDots()
    {
        Fixture f;
        TfrmstStatCustom designer;
        designer.show();
        QLineEdit* name = designer.Form()->edtParamName;
        name->setFocus();
        // The underscore, the blank and 中 are dropped, leaving abc.1.
        TypeText(name, QStringLiteral("a_b c.1中"));
        QCOMPARE(name->text(), QStringLiteral("abc.1"));
        // Backspace passes the filter and removes the 1.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("abc."));
        QApplication::clipboard()->setText(QStringLiteral("x_y"));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);  // pasted text is not filtered
        QCOMPARE(name->text(), QStringLiteral("abc.x_y"));
        // Other control characters are dropped: no undo, no select-all.
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("abc.x_y"));
        // With the cursor at the start, Delete below removes the a.
        name->setCursorPosition(0);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!name->hasSelectedText());
        QTest::keyClick(name, Qt::Key_Delete);  // no character: passes
        QCOMPARE(name->text(), QStringLiteral("bc.x_y"));
        name->selectAll();
        // Cut with everything selected does pass, clearing the field.
        QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(name->text(), QString());
    }

    // The parameter list draws its grid lines: each cell is framed.
    void parameterListHasGridLines()
    {
        Fixture f;
        TfrmstStatCustom designer;
        designer.show();
        TreeList* list = designer.tlParam;
        // One added row with a caption is enough to find a cell to sample.
        QTreeWidgetItem* row = list->AddNode();
        list->SetNodeText(row, QStringLiteral("colcParamDesc"), QStringLiteral("名称"));
        // Without root decoration column 0 starts at the view's left edge, so the first section's
        // size gives its right border.
        QVERIFY(!list->rootIsDecorated());
        const QRect cell = list->visualItemRect(row);
        const QImage image = list->viewport()->grab().toImage();
        const QColor line = list->palette().color(QPalette::Mid);
        // The pixel at the row's bottom below its centre must be the palette's Mid colour, a
        // horizontal grid line; the last pixel of column 0 at the row's middle is the vertical
        // one.
        QCOMPARE(image.pixelColor(cell.center().x(), cell.bottom()).rgb(), line.rgb());
        QCOMPARE(image.pixelColor(list->header()->sectionSize(0) - 1, cell.center().y()).rgb(), line.rgb());
    }

    // What the designer writes, the query module runs the next time it opens.
    void aDesignedDefinitionRunsInTheQueryModule()
    {
        Fixture f;
        f.folder.Exec(QStringLiteral("insert into Asset(zcCode,zcName) values('00001','电脑'),('00002','桌子')"));
        {
            // The designer lives only in this block, so it is gone before the query window is
            // built and reads the definitions.
            TfrmstStatCustom designer;
            Focus(&designer, QStringLiteral("其他"));
            designer.Form()->edtNodeDesc->setText(QStringLiteral("按名称"));
            // The new definition goes under 其他 while the focus stays there, so it is focused by
            // name before its SQL and parameter are added.
            designer.btnSubAdd->trigger();
            Focus(&designer, QStringLiteral("按名称"));
            // Its where 1=1 is what the query form places the filter's conditions behind.
            designer.Form()->memoSql->setPlainText(QStringLiteral("select a.zcCode as 编号 from Asset a where 1=1 order by a.zcCode"));
            designer.btnSQLAdd->trigger();
            designer.Form()->edtParamDesc->setText(QStringLiteral("名称"));
            // The name a.zcName becomes the filter row edt_a_zcName: the dot turns into an
            // underscore behind the text row's prefix.
            designer.Form()->edtParamName->setText(QStringLiteral("a.zcName"));
            designer.Form()->cbxComType->setCurrentText(QStringLiteral("TcxTextEdit"));
            designer.btnParamAdd->trigger();
        }
        TfrmStampCollect window;
        window.tlViewer->setCurrentItem(Node(window.tlViewer, QStringLiteral("按名称")));
        TfrmSearchEmbForm* form = TfrmStampCollect::NodeForm(window.tlViewer->currentItem());
        QVERIFY(form);
        form->vgWhere->RowAs<VerticalGridTextRow>(QStringLiteral("edt_a_zcName"))->SetValue(QStringLiteral("桌"));
        form->btnQuery->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList());
        // Of the two assets only 桌子 matches 桌, giving one row with code 00002.
        QCOMPARE(form->qryUnit.RecordCount(), 1);
        QCOMPARE(form->qryUnit.Text(0, 0), QStringLiteral("00002"));
    }
};

QTEST_MAIN(TestQueryDesigner)
#include "tst_querydesigner.moc"
