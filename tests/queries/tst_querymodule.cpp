// The query module: the tree of stored definitions, one query form per leaf, the filter-grid
// layouts in "Config", and every definition the database arrives with.
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/ui/FormRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include "queries/stStatCollect.h"
#include "queries/stStatCustom.h"
#include "queries/stStatView.h"
#include "ui_stStatCollect.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

namespace {

// Each test builds its own Fixture. Its folder runs SQL through Exec and Scalar, and its prompts
// record every message so the tests can count and read them.
struct Fixture {
    TestAppFolder folder;
    ScriptedPrompts prompts;

    // Replaces the shipped definitions: each row "id,parent,description".
    void Definitions(const QStringList& rows)
    {
        // Both tables are emptied, so the tree holds only the given rows and no parameter row
        // still points at a shipped id.
        folder.Exec({QStringLiteral("delete from SearchMain"), QStringLiteral("delete from SearchParam")});
        for (const QString& row : rows) {
            // The fields are split on bare commas and the description is quoted as it stands, so a
            // description can hold neither a comma nor an apostrophe. Every definition gets the
            // same statement; its outer spaces are expected to be trimmed in BaseSQL.
            const QStringList f = row.split(u',');
            folder.Exec(QStringLiteral("insert into SearchMain(id,iParentId,cDesc,cSQL) values(%1,%2,'%3',' select zcCode from Asset a where 1=1 ')")
                            .arg(f[0], f[1], f[2]));
        }
    }
    // A few rows in every table the shipped queries read.
    void SomeData()
    {
        // The rows refer to each other: employee 5 is in department 3, and asset 1 is of type 2
        // with department 3 and person 5. The move, repair, lend and return rows use asset 1,
        // while the clearing row uses asset 2. With these rows, each of the nine shipped leaves
        // yields exactly one row when run unfiltered.
        folder.Exec({
            QStringLiteral("insert into AssetType(ID,PID,Caption) values(2,1,'办公设备')"),
            QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'财务部')"),
            QStringLiteral("insert into Employee(ID,DepID,EmpName) values(5,3,'张三')"),
            QStringLiteral("insert into Asset(ID,zcCode,zcName,zcGuiGe,zcTypeID,zcUseDepID,zcUsePersonID,zcUseInfoID,zcInZDate,"
                           "zcUseYear,zcQuantity,zcAmount) values(1,'00001','电脑','X1',2,3,5,8,'2024-03-05',5,1,6000)"),
            QStringLiteral("insert into Asset(ID,zcCode,zcName,zcTypeID,zcUseDepID,zcInZDate,zcAmount,IsClear) "
                           "values(2,'00002','旧桌',2,3,'2020-01-01',300,-1)"),
            QStringLiteral("insert into MoveAsset(zcID,zcDepID,NowDepID,zcUsePersonID,NowUsePersonID,MovePerson,MoveDate) "
                           "values(1,1,3,0,5,'李四','2024-04-01')"),
            QStringLiteral("insert into ClearAsset(zcID,ClearTypeID,ClearPersonID,PZR,ClearDate) values(2,24,5,'王五','2024-05-01')"),
            QStringLiteral("insert into wxAsset(zcID,baoDate,baoPersonID,wxReason,wxFee,wxDate) values(1,'2024-06-01',5,'屏幕坏',350.5,'2024-06-03')"),
            QStringLiteral("insert into LendAsset(ID,zcID,LendPersonID,BorrowPersonID,borrowDepID,LendDate,BackDate,LendQuantity,IsBack) "
                           "values(1,1,5,5,3,'2024-07-01','2024-07-31',1,-1)"),
            QStringLiteral("insert into BackAsset(zcID,LendID,BackDate,JingShouren) values(1,1,'2024-07-20','5')"),
        });
    }
};

// The tree as text: "A[A1[A1a],A2],B".
QString Dump(const QTreeWidgetItem* node)
{
    // A leaf prints only its text. Otherwise the children follow in brackets, in order, separated
    // by commas; for example, A with children A1 (holding A1a) and A2 gives "A[A1[A1a],A2]".
    QString text = node->text(0);
    if (node->childCount() == 0) return text;
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i) children << Dump(node->child(i));
    return text + u'[' + children.join(u',') + u']';
}

QString Dump(const TreeList* tree)
{
    QStringList top;
    // An empty tree gives an empty string, which is what the "empty table" data row expects.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) top << Dump(tree->topLevelItem(i));
    return top.join(u',');
}

QTreeWidgetItem* Node(TreeList* tree, const QString& desc)
{
    // The search looks in column 0 at every depth for an exact match. Zero or several matches
    // abort the whole test run, so the descriptions used must be unique in the tree.
    const QList<QTreeWidgetItem*> found = tree->findItems(desc, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.size() != 1) qFatal("no single node %s", qPrintable(desc));
    return found.first();
}

TfrmSearchEmbForm* Focus(TfrmStampCollect* window, const QString& desc)
{
    QTreeWidgetItem* node = Node(window->tlViewer, desc);
    // Making the node current is what drives the window to switch forms. NodeForm then gives null
    // for top-level nodes, for nodes with children and for forms that failed to build.
    window->tlViewer->setCurrentItem(node);
    return TfrmStampCollect::NodeForm(node);
}

// Fills every filter row: texts with "1", each combo with its last choice, every date group
// with the whole of 2000 to 2030.
void FillEveryRow(TfrmSearchEmbForm* form)
{
    // A row matches at most one of the three casts. Combos with fewer than two items are left
    // alone. A date row whose name starts with dedt_Begin gets 2000-01-01 and every other date row
    // gets 2030-12-31, so each range spans the whole period.
    for (VerticalGridRow* row : form->vgWhere->Rows()) {
        if (auto* text = qobject_cast<VerticalGridTextRow*>(row)) text->SetValue(QStringLiteral("1"));
        if (auto* combo = qobject_cast<VerticalGridComboRow*>(row); combo && combo->ItemCount() > 1)
            combo->SetValue(combo->ItemValue(combo->ItemCount() - 1));
        if (auto* date = qobject_cast<VerticalGridDateRow*>(row))
            date->SetValue(row->Name().startsWith(QStringLiteral("dedt_Begin")) ? QDate(2000, 1, 1) : QDate(2030, 12, 31));
    }
}

}  // namespace

class TestQueryModule : public QObject {
    Q_OBJECT
private slots:
    void formClassesAreRegisteredByName()
    {
        QVERIFY(FormRegistry::IsRegistered(QStringLiteral("TfrmSearchEmbForm")));
        QVERIFY(FormRegistry::IsRegistered(QStringLiteral("TfrmstStatCustom")));
        // An unknown class name throws rather than returning a null form.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FormRegistry::Create(QStringLiteral("TNoSuchForm"), nullptr));
    }

    void treeMatchesChildrenToParents_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("tree");
        QTest::newRow("empty table") << QStringList() << "";
        // Trace: 6 points to a missing parent 99, 7 is its own parent, and 8 and 9 point at each
        // other, so none of them reaches the top and all are left out. B1 is listed after A2 but
        // still lands under B, and siblings keep row order.
        QTest::newRow("levels in row order, orphans left out")
            << QStringList{"1,0,A", "2,0,B", "3,1,A1", "4,3,A1a", "5,1,A2", "6,99,orphan", "7,7,self", "8,9,loop1", "9,8,loop2",
                           "10,2,B1", "11,0,C"}
            << "A[A1[A1a],A2],B[B1],C";
        // An id 0 below a top-level row names every top-level row as its child: the walk stops at
        // a row already on its path.
        QTest::newRow("a row with id 0 leads back to the top") << QStringList{"1,0,A", "0,1,Z"} << "A[Z]";
    }

    void treeMatchesChildrenToParents()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, tree);
        Fixture f;
        f.Definitions(rows);
        // Both the query window and the designer build their trees from the same table and must
        // agree. Until a leaf is focused, the stack shows the lblPrepare placeholder.
        TfrmStampCollect window;
        QCOMPARE(Dump(window.tlViewer), tree);
        TfrmstStatCustom designer;
        QCOMPARE(Dump(designer.tlViewer), tree);
        QCOMPARE(window.Form()->stkForms->currentWidget(), window.Form()->lblPrepare);
        QVERIFY(!window.btnCustom->isVisible());
    }

    void onlyLeavesBelowTheTopOpenAForm()
    {
        Fixture f;
        // Deep sits two levels down under a folder, and Leaf sits directly under Top.
        f.Definitions({"1,0,Top", "2,1,Folder", "3,2,Deep", "4,1,Leaf", "5,0,Empty"});
        TfrmStampCollect window;
        for (const char* desc : {"Top", "Folder", "Empty"}) {
            QVERIFY(!Focus(&window, QString::fromLatin1(desc)));
            // A node that opens no form leaves the caption at a single space.
            QCOMPARE(window.Form()->pnlCaption->text(), QStringLiteral(" "));
        }
        TfrmSearchEmbForm* deep = Focus(&window, QStringLiteral("Deep"));
        QVERIFY(deep);
        // The form's name ends in the definition's id (3), and its stored statement comes back
        // with its outer spaces trimmed.
        QCOMPARE(deep->objectName(), QStringLiteral("frmSearchEmbForm3"));
        QCOMPARE(deep->BaseSQL, QStringLiteral("select zcCode from Asset a where 1=1"));
        // The caption joins only the parent and the leaf with " - ", leaving out Top.
        QCOMPARE(window.Form()->pnlCaption->text(), QStringLiteral("Folder - Deep"));  // one level of ancestry
        QCOMPARE(window.Form()->stkForms->currentWidget(), deep);

        Focus(&window, QStringLiteral("Top"));  // a folder changes nothing
        QCOMPARE(window.Form()->pnlCaption->text(), QStringLiteral("Folder - Deep"));
        QCOMPARE(window.Form()->stkForms->currentWidget(), deep);
    }

    void keepsOneFormPerLeafWithItsValues()
    {
        Fixture f;
        TfrmStampCollect window;
        // The shipped definitions are used here, because Definitions is not called.
        TfrmSearchEmbForm* details = Focus(&window, QStringLiteral("资产明细查询"));
        auto* name = details->vgWhere->RowAs<VerticalGridTextRow>(QStringLiteral("edt_a_zcName"));
        name->SetValue(QStringLiteral("电脑"));
        details->btnQuery->trigger();
        QVERIFY(details->qryUnit.Active());

        TfrmSearchEmbForm* moves = Focus(&window, QStringLiteral("资产转移记录"));
        QVERIFY(moves && moves != details);
        QCOMPARE(window.Form()->pnlCaption->text(), QStringLiteral("变动查询 - 资产转移记录"));
        // Returning to a leaf gives back the same cached form, with the typed filter and the open
        // query intact. QueryForms lists the forms in the order they were created.
        QCOMPARE(Focus(&window, QStringLiteral("资产明细查询")), details);
        QCOMPARE(window.Form()->stkForms->currentWidget(), details);
        QCOMPARE(name->Text(), QStringLiteral("电脑"));
        QVERIFY(details->qryUnit.Active());
        QCOMPARE(window.QueryForms(), (QList<TfrmSearchEmbForm*>{details, moves}));
    }

    void aFormThatFailsToBuildIsNotKept()
    {
        Fixture f;
        f.Definitions({"1,0,Top", "2,1,Leaf"});
        // The item query reads a column that does not exist, so building the form fails.
        f.folder.Exec(QStringLiteral("insert into SearchParam(iMainId,cParamDesc,cParamName,cComType,cSQL) "
                                     "values(2,'部门','a.zcUseDepID','TcxImageComboBox','select nosuch from Dep')"));
        TfrmStampCollect window;
        QVERIFY(!Focus(&window, QStringLiteral("Leaf")));
        // The failure shows exactly one error prompt and keeps no form. The override cursor must
        // be gone afterwards, so a busy cursor set while building is restored on failure.
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
        QVERIFY(window.QueryForms().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Stored SQL only reads: a definition's statement or an item query that would write is refused
    // with the statement, and the database stays as it was.
    void storedSqlThatWritesIsRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("itemSql");
        QTest::addColumn<QString>("refused");
        const QString select = QStringLiteral("select zcCode from Asset a where 1=1");
        // Both statements return rows through returning, so they would yield a result set while
        // still writing. The expected message quotes the statement as it was stored.
        const QString deletes = QStringLiteral("delete from Asset where 1=1 returning ID");
        const QString locksOut = QStringLiteral("update InSys set FWord='x' returning FCode");
        QTest::newRow("definition") << deletes << QString() << deletes;
        QTest::newRow("item query") << select << locksOut << locksOut;
    }
    void storedSqlThatWritesIsRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, itemSql);
        QFETCH(QString, refused);
        Fixture f;
        f.SomeData();
        f.Definitions({"1,0,Top", "2,1,Leaf"});
        // Quotes are doubled so the statement survives inside the SQL string literal.
        f.folder.Exec(QStringLiteral("update SearchMain set cSQL='%1' where id=2").arg(QString(statement).replace(u'\'', QStringLiteral("''"))));
        if (!itemSql.isEmpty())
            f.folder.Exec(QStringLiteral("insert into SearchParam(iMainId,cParamDesc,cParamName,cComType,cSQL) "
                                         "values(2,'部门','a.zcUseDepID','TcxImageComboBox','%1')")
                              .arg(QString(itemSql).replace(u'\'', QStringLiteral("''"))));
        // This snapshot, together with the Asset count of 2 from SomeData, shows afterwards that
        // neither write ran.
        const QString words = f.folder.Scalar(QStringLiteral("select group_concat(FWord) from InSys"));
        TfrmStampCollect window;
        // When the refusal comes while building the form, no form is returned and no query is
        // triggered; the single message is expected either way.
        if (TfrmSearchEmbForm* form = Focus(&window, QStringLiteral("Leaf"))) form->btnQuery->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("查询语句不能修改数据库：") + refused});
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("2"));
        QCOMPARE(f.folder.Scalar(QStringLiteral("select group_concat(FWord) from InSys")), words);
    }

    void storesEachLayoutWhenTheWindowCloses()
    {
        Fixture f;
        // The layout file is named after the form's object name and lives under Config.
        const QString file = f.folder.File(QStringLiteral("Config/frmSearchEmbForm2.ini"));
        {
            TfrmStampCollect window;
            TfrmSearchEmbForm* form = Focus(&window, QStringLiteral("资产明细查询"));
            QCOMPARE(form->LayoutFileName(), file);
            form->vgWhere->SetRowHeaderWidth(150);
            form->vgWhere->RowByName(QStringLiteral("edt_a_zcGuiGe"))->SetVisible(false);
            Focus(&window, QStringLiteral("按部门统计"));
            Focus(&window, QStringLiteral("资产明细查询"));  // coming back keeps what the user set
            QCOMPARE(form->vgWhere->RowHeaderWidth(), 150);
            // Nothing is written while the window stays open, even after switching between forms.
            QVERIFY(!QFile::exists(file));
        }
        QDir config(f.folder.File(QStringLiteral("Config")));
        QStringList written = config.entryList(QDir::Files);
        written.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("run-")); });  // the run's own mark
        // One file is written for each form created during the window's life, here ids 2 and 3.
        // Reopening restores the width and the hidden row and leaves the other rows visible.
        QCOMPARE(written, (QStringList{"frmSearchEmbForm2.ini", "frmSearchEmbForm3.ini"}));

        TfrmStampCollect window;
        TfrmSearchEmbForm* form = Focus(&window, QStringLiteral("资产明细查询"));
        QCOMPARE(form->vgWhere->RowHeaderWidth(), 150);
        QVERIFY(!form->vgWhere->RowByName(QStringLiteral("edt_a_zcGuiGe"))->Visible());
        QVERIFY(form->vgWhere->RowByName(QStringLiteral("edt_a_zcName"))->Visible());
        QCOMPARE(f.prompts.Texts(), QStringList());
    }

    void aLayoutThatCannotBeWrittenIsReportedOnce()
    {
        Fixture f;
        // Without the Config folder, both forms' layouts fail to save when the window closes, yet
        // the test expects only one error prompt.
        QVERIFY(QDir(f.folder.File(QStringLiteral("Config"))).removeRecursively());
        {
            TfrmStampCollect window;
            Focus(&window, QStringLiteral("资产明细查询"));
            Focus(&window, QStringLiteral("资产转移记录"));
        }
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
    }

    void everyShippedDefinitionRuns_data()
    {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("filled");
        // Each of the four runs combines an empty or filled database with no filter or every
        // filter set.
        QTest::newRow("empty database, no filter") << false << false;
        QTest::newRow("empty database, every filter") << false << true;
        QTest::newRow("some rows, no filter") << true << false;
        QTest::newRow("some rows, every filter") << true << true;
    }

    void everyShippedDefinitionRuns()
    {
        QFETCH(bool, data);
        QFETCH(bool, filled);
        Fixture f;
        if (data) f.SomeData();
        TfrmStampCollect window;
        // The database arrives with two top-level groups holding four and five leaves.
        QCOMPARE(Dump(window.tlViewer), QStringLiteral("资产查询[资产明细查询,按部门统计,按类别统计,按使用情况统计],"
                                                       "变动查询[资产转移记录,资产清理记录,资产维修记录,资产借出记录,资产归还记录]"));
        int rows = 0;
        for (QTreeWidgetItemIterator it(window.tlViewer); *it; ++it) {
            // Top-level nodes are skipped because they open no form.
            if (!(*it)->parent()) continue;
            TfrmSearchEmbForm* form = Focus(&window, (*it)->text(0));
            QVERIFY2(form, qPrintable((*it)->text(0)));
            if (filled) FillEveryRow(form);
            form->btnQuery->trigger();
            // The last prompt text is attached to the failure output, so a refused or failed query
            // names its cause.
            QVERIFY2(form->qryUnit.Active(), qPrintable((*it)->text(0) + u' ' + f.prompts.LastText()));
            QVERIFY(form->grdData->ColumnCount() > 0);
            rows += form->qryUnit.RecordCount();
        }
        // Only the question before a query without condition, once per definition with parameters.
        QCOMPARE(f.prompts.Texts().filter(QStringLiteral("没有过滤条件")).size(), filled ? 0 : 8);
        // With no filter, the eight questions are the only messages; with every filter set, no
        // message appears at all.
        QCOMPARE(f.prompts.messages.size(), filled ? 0 : 8);
        if (!data) QCOMPARE(rows, 0);
        // Unfiltered, each of the nine leaves finds exactly one row in SomeData. Filtered rows are
        // not counted, because the filled values need not match.
        if (data && !filled) QCOMPARE(rows, 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
    }

    void showStampCollectRunsTheWindowModally()
    {
        Fixture f;
        QString title;
        bool customShown = true;
        bool openAfterEsc = false;
        // The callback runs once the window is shown modally. Escape must leave it open, and
        // btnClose ends it so that ShowStampCollect returns.
        auto watch = OnNextModal([&](QWidget* w) {
            title = w->windowTitle();
            auto* window = qobject_cast<TfrmStampCollect*>(w);
            if (!window) return;
            customShown = window->btnCustom->isVisible();
            QTest::keyClick(window, Qt::Key_Escape);
            openAfterEsc = window->isVisible();
            window->btnClose->trigger();
        });
        TfrmStampCollect::ShowStampCollect();
        QCOMPARE(title, QStringLiteral("综合查询"));
        QVERIFY(!customShown);
        QVERIFY(openAfterEsc);
    }
};

QTEST_MAIN(TestQueryModule)
#include "tst_querymodule.moc"
