// The embedded query form: filter rows from the definition's parameters, the conditions they
// give, the checks before a query, the result grid and its export.
#include "ScriptedPrompts.h"
#include "PythonReader.h"
#include "TestAppFolder.h"
#include "WaitWindow.h"
#include "Watchdog.h"
#include "core/uQueryWait.h"
#include "core/AviUnit.h"
#include "core/uDM.h"
#include "platform/db/DbError.h"
#include "platform/db/StepWatch.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FieldEditors.h"
#include "platform/widgets/FilterPanel.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridHeader.h"
#include "platform/widgets/ValueFilterPopup.h"
#include "platform/widgets/QueryModel.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridCategoryRow.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include "platform/widgets/VerticalGridDateRow.h"
#include "platform/widgets/VerticalGridTextRow.h"
#include "queries/stStatView.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <sqlite3.h>

namespace {

// A recursive count with no stop condition: any select put after it keeps producing rows until
// cancelled.
const QString Endless = QStringLiteral("with recursive r(n) as (select 1 union all select n + 1 from r) ");
// The text a handler's own box shows; the tests look for it among the prompts to see when that box
// came.
const QString HandlersBox = QStringLiteral("处理程序的提示");
// The message expected after the step when a handler's use of the database was refused during it.
const QString Reentry = QStringLiteral("数据库正在执行查询，查询结束前不能再使用它。");

// Five aliased columns over the asset register; where 1=1 is where the form inserts conditions,
// and order by keeps the codes in a fixed order for Codes.
const QString Base = QStringLiteral(
    "select a.zcCode as 编号, a.zcName as 名称, a.zcAmount as 原值, a.zcInZDate as 入账日期, a.zcUseDepID as 部门号 "
    "from Asset a where 1=1 order by a.zcCode");

// Definition 50 has a text, a combo and a date parameter, one of an unknown kind and a combo
// whose item query gives nothing; definition 60 has none. Asset 00002 entered with a time of day.
struct Fixture {
    TestAppFolder folder;
    ScriptedPrompts prompts;

    // Adds 财务部 (3) beside the department already there, which gives the department combo two items
    // after its blank one, and three assets whose amounts sum to 7000.5 and department numbers to
    // 7.
    Fixture()
    {
        // Definition 50's first row has blanks around its description and kind, which the built
        // row does not show; TcxMemo gets no row at all, and the last combo's item query finds
        // nothing, so its row gets no items.
        folder.Exec({
            QStringLiteral("insert into Dep(ID,PID,Caption) values(3,1,'财务部')"),
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate,zcUseDepID) values('00001','办公桌',1200.5,'2024-03-05',3)"),
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate,zcUseDepID) values('00002','电脑',5000,'2024-03-06 09:30:00',1)"),
            QStringLiteral("insert into Asset(zcCode,zcName,zcAmount,zcInZDate,zcUseDepID) values('00003','打印机',800,'2024-02-01',3)"),
            QStringLiteral("insert into SearchParam(iMainId,cParamDesc,cParamName,cComType,cSQL) values"
                           "(50,' 名称 ','a.zcName',' TcxTextEdit ',''),"
                           "(50,'部门','a.zcUseDepID','TcxImageComboBox','select ID, Caption from Dep order by ID'),"
                           "(50,'入账日期','a.zcInZDate','TcxDateEdit',''),"
                           "(50,'备注','a.zcMemo','TcxMemo',''),"
                           "(50,'类别','a.zcTypeID','TcxImageComboBox','select ID, Caption from AssetType where ID < 0')"),
        });
    }

    // BaseSQL is set before the rows are built; building them runs every combo's item query, which
    // is why a runaway item query already shows the wait window inside this call.
    static std::unique_ptr<TfrmSearchEmbForm> Form(const QString& id = QStringLiteral("50"), const QString& sql = Base)
    {
        auto form = std::make_unique<TfrmSearchEmbForm>();
        form->setObjectName(QStringLiteral("frmSearchEmbForm") + id);
        form->BaseSQL = sql;
        form->BuildParamRows(id);
        return form;
    }
    // The first column of every record, comma-joined, e.g. 00001,00003 for department 3.
    static QString Codes(TfrmSearchEmbForm* form)
    {
        QStringList codes;
        for (int row = 0; row < form->qryUnit.RecordCount(); ++row) codes << form->qryUnit.Text(row, 0);
        return codes.join(u',');
    }
    // Row names in the order Rows gives, which lists a date group before its begin and end rows.
    static QStringList RowNames(const VerticalGrid* grid)
    {
        QStringList names;
        for (const VerticalGridRow* row : grid->Rows()) names << row->Name();
        return names;
    }
    // Aborts the run when RowAs finds nothing for the name, so a misnamed row fails at once rather
    // than through a null pointer.
    template <class Row>
    static Row* RowOf(TfrmSearchEmbForm* form, const char* name)
    {
        auto* row = form->vgWhere->RowAs<Row>(QString::fromLatin1(name));
        if (!row) qFatal("no row %s", name);
        return row;
    }
};

// Types text the way an input method delivers it: one key event per character (QTest types
// ASCII only).
// Notes the result grids painted while the query counts its result, and what they held then.
struct PaintsWhileCounting : QObject {
    // Filters every event of the application from construction to destruction.
    explicit PaintsWhileCounting(const Query& query) : query_(query) { qApp->installEventFilter(this); }
    ~PaintsWhileCounting() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paints made while the query is still counting its result are noted.
        if (event->type() != QEvent::Paint || !query_.Counting()) return false;
        // Walks up from the painted widget and counts it only when it is a result grid's viewport
        // itself, noting that grid's column and row count at that moment; later matches overwrite
        // earlier ones.
        for (QObject* up = watched; up; up = up->parent())
            if (auto* found = qobject_cast<DataGrid*>(up); found && watched == found->View()->viewport()) {
                grid = found;
                ++viewports;
                columns = found->ColumnCount();
                rows = found->RowCount();
            }
        return false;
    }
    // Held by reference, so the query must outlive this object.
    const Query& query_;
    const DataGrid* grid = nullptr;
    int viewports = 0, columns = 0, rows = 0;
};

// No key release follows the press.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The cells of the first sheet, each as text ("" for an empty cell).
QList<QStringList> ReadWorkbook(const QString& path)
{
    // Read by Python with openpyxl; an empty cell becomes an empty string, and a sheet holding
    // only one empty cell, as a blank sheet reads, becomes an empty list.
    return RunPythonRows(QStringLiteral("import json, sys, openpyxl\n"
                                        "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                        "rows = [['' if c.value is None else str(c.value) for c in r] for r in sheet.iter_rows()]\n"
                                        "print(json.dumps([] if rows == [['']] else rows, ensure_ascii=False))\n"),
                         path);
}

// Whether a statement of the connection is being stepped: SQLite's own view, read past the
// program's connection.
bool Stepping(sqlite3* db)
{
    // Walks every prepared statement of the raw handle; sqlite3_stmt_busy is true for one that has
    // been stepped and not yet reset or run to its end.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

// The wait window's clock for as long as it lives: 100 ms a reading, so that the window comes at
// the query's first looks.
struct FastQueryClock {
    FastQueryClock()
    {
        // Each reading advances the clock by 100, so the tenth reading reaches 1000, one second by
        // this clock.
        SetQueryWaitClock([this] { return now += 100; });
    }
    // An empty function hands the wait window back its usual clock.
    ~FastQueryClock() { SetQueryWaitClock({}); }
    qint64 now = 0;
};

// Notes the reading of the wait window's clock when the window shows.
struct WaitWindowShown : QObject {
    // Holds a reference to the test's counter, so it reads the value current at the moment of the
    // show.
    explicit WaitWindowShown(const qint64& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~WaitWindowShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first show of a TAviForm is noted; at stays -1 if none shows.
        if (event->type() == QEvent::Show && qobject_cast<TAviForm*>(watched) && at < 0) at = clock_;
        return false;
    }
    const qint64& clock_;
    qint64 at = -1;
};

// Another window of the program, painting and ticking like the main window's clock: it notes
// whether it ever ran while a statement of the program's connection was being stepped.
struct OtherWindow : QWidget {
    // A 5 ms timer and every paint both call Note, so the flag catches any run of this window
    // during a step.
    OtherWindow()
    {
        resize(200, 100);
        clock.setInterval(5);
        connect(&clock, &QTimer::timeout, this, [this] {
            ++ticks;
            Note();
        });
        clock.start();
    }
    // Once set, the flag stays set.
    void Note() { ranWhileStepping = ranWhileStepping || Stepping(db); }
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        Note();
    }
    sqlite3* const db = DM->AdoConn.Handle();  // read before any step: the connection refuses it inside one
    QTimer clock;
    int ticks = 0, paints = 0;
    bool ranWhileStepping = false;
};
}  // namespace

class TestQueryForm : public QObject {
    Q_OBJECT
private slots:
    void buildsOneGroupOfRowsPerParameter()
    {
        Fixture f;
        auto form = Fixture::Form();
        form->show();
        QVERIFY(form->pnlWhere->isVisible());
        // Rows follow the parameters in Id order: edt_ for text, cmb_ for combos, and for a date a
        // crow_ group with dedt_Begin_ and dedt_End_ rows named after the column without its
        // alias; the memo parameter gets none.
        QCOMPARE(Fixture::RowNames(form->vgWhere), (QStringList{"edt_a_zcName", "cmb_a_zcUseDepID", "crow_a_zcInZDate",
                                                               "dedt_Begin_zcInZDate", "dedt_End_zcInZDate", "cmb_a_zcTypeID"}));

        auto* text = Fixture::RowOf<VerticalGridTextRow>(form.get(), "edt_a_zcName");
        QCOMPARE(text->Caption(), QStringLiteral("名称"));
        // A text row starts as an empty text rather than Null.
        QVERIFY(!text->IsNull());
        QCOMPARE(text->Text(), QString());

        auto* combo = Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcUseDepID");
        // The combo starts on its blank first item, value -1, ahead of the two departments, the
        // second being 财务部 with value 3.
        QCOMPARE(combo->Text(), QStringLiteral("-1"));
        QCOMPARE(combo->ItemCount(), 3);
        QCOMPARE(combo->ItemText(0), QString());
        QCOMPARE(combo->ItemValue(0).toLongLong(), -1);
        QCOMPARE(combo->ItemText(2), QStringLiteral("财务部"));
        QCOMPARE(combo->ItemValue(2).toLongLong(), 3);
        // An item query with no rows leaves the combo without even the blank item.
        QCOMPARE(Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcTypeID")->ItemCount(), 0);

        auto* group = Fixture::RowOf<VerticalGridCategoryRow>(form.get(), "crow_a_zcInZDate");
        QCOMPARE(group->Caption(), QStringLiteral("入账日期"));
        QCOMPARE(group->Children().size(), 2);
        auto* begin = qobject_cast<VerticalGridDateRow*>(group->Children()[0]);
        auto* end = qobject_cast<VerticalGridDateRow*>(group->Children()[1]);
        QVERIFY(begin && end);
        QCOMPARE(begin->Caption(), QStringLiteral("开始日期"));
        QCOMPARE(end->Caption(), QStringLiteral("结束日期"));
        for (const VerticalGridDateRow* date : {begin, end}) {
            QVERIFY(!date->IsNull());  // an empty text
            QCOMPARE(date->Text(), QString());
        }
        // No columns exist before the first query.
        QCOMPARE(form->grdData->ColumnCount(), 0);
    }

    void insertsTheConditionsBehindWhere_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("combo");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QString>("codes");
        const QVariant none;
        // The text goes into like '%…%' with backslash as escape, so this row matches only 办公桌.
        QTest::newRow("text") << QVariant("桌") << none << QDate() << QDate() << " and a.zcName like '%桌%' escape '\\'" << "00001";
        // Blanks are kept, so ' 桌' matches no name.
        QTest::newRow("blanks kept") << QVariant(" 桌") << none << QDate() << QDate() << " and a.zcName like '% 桌%' escape '\\'" << "";
        // Underscore and percent are escaped with a backslash and match only themselves, which no
        // name contains.
        QTest::newRow("wildcards are text") << QVariant("_") << none << QDate() << QDate() << " and a.zcName like '%\\_%' escape '\\'" << "";
        QTest::newRow("percent is text") << QVariant("%") << none << QDate() << QDate() << " and a.zcName like '%\\%%' escape '\\'" << "";
        // A single quote is doubled inside the literal.
        QTest::newRow("quote doubled") << QVariant("O'Neil") << none << QDate() << QDate() << " and a.zcName like '%O''Neil%' escape '\\'" << "";
        // A combo's value is compared directly, unquoted: department 3 holds 00001 and 00003.
        QTest::newRow("combo choice") << none << QVariant(3) << QDate() << QDate() << " and a.zcUseDepID=3" << "00001,00003";
        // An empty text and the blank choice -1 add nothing; the end date becomes less than the
        // following day, 2024-03-31 giving < '2024-04-01'.
        QTest::newRow("empty choice and text give nothing, dates do")
            << QVariant("") << QVariant(-1) << QDate(2024, 3, 5) << QDate(2024, 3, 31)
            << " and a.zcInZDate >= '2024-03-05' and a.zcInZDate < '2024-04-01'" << "00001,00002";
        // The end day counts whole: an entry at 09:30 on it is inside.
        QTest::newRow("one day") << none << none << QDate(2024, 3, 6) << QDate(2024, 3, 6)
                                 << " and a.zcInZDate >= '2024-03-06' and a.zcInZDate < '2024-03-07'" << "00002";
        // Conditions come in row order, joined by and.
        QTest::newRow("all in row order") << QVariant("电") << QVariant(1) << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                          << " and a.zcName like '%电%' escape '\\' and a.zcUseDepID=1 and a.zcInZDate >= '2024-03-01'"
                                             " and a.zcInZDate < '2024-04-01'"
                                          << "00002";
    }

    void insertsTheConditionsBehindWhere()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, combo);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QString, conditions);
        QFETCH(QString, codes);
        Fixture f;
        auto form = Fixture::Form();
        if (text.isValid()) Fixture::RowOf<VerticalGridTextRow>(form.get(), "edt_a_zcName")->SetValue(text);
        if (combo.isValid()) Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcUseDepID")->SetValue(combo);
        if (begin.isValid()) Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_Begin_zcInZDate")->SetValue(begin);
        if (end.isValid()) Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_End_zcInZDate")->SetValue(end);

        form->btnQuery->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList());
        // where 1=1 becomes where 1=1 and 1=1, then the conditions and a blank, so for 桌 the
        // statement reads where 1=1 and 1=1 and a.zcName like '%桌%' escape '\' followed by the
        // order by.
        QCOMPARE(form->QuerySQL, QString(Base).replace(QStringLiteral("where 1=1"), QStringLiteral("where 1=1 and 1=1") + conditions + u' '));
        QVERIFY(form->qryUnit.Active());
        QCOMPARE(Fixture::Codes(form.get()), codes);
    }

    void appendsWhereWhenTheStatementHasNone()
    {
        Fixture f;
        // This statement has no where at all.
        auto form = Fixture::Form(QStringLiteral("50"), QStringLiteral("select a.zcCode from Asset a"));
        Fixture::RowOf<VerticalGridTextRow>(form.get(), "edt_a_zcName")->SetValue(QStringLiteral("电"));
        form->btnQuery->trigger();
        // Here where 1=1 and the conditions are appended at the end, without the extra and 1=1.
        QCOMPARE(form->QuerySQL, QStringLiteral("select a.zcCode from Asset a where 1=1 and a.zcName like '%电%' escape '\\'"));
        QCOMPARE(Fixture::Codes(form.get()), QStringLiteral("00002"));
    }

    void asksBeforeRunningWithoutCondition_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ran");
        // With parameters and nothing filled in, the clerk is asked; a definition without
        // parameters runs at once, whatever answer is queued.
        QTest::newRow("parameters, OK") << "50" << int(Prompts::Ok) << true << true;
        QTest::newRow("parameters, Cancel") << "50" << int(Prompts::Cancel) << true << false;
        QTest::newRow("no parameters") << "60" << int(Prompts::Cancel) << false << true;
    }

    void asksBeforeRunningWithoutCondition()
    {
        QFETCH(QString, id);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ran);
        Fixture f;
        auto form = Fixture::Form(id);
        form->show();
        QCOMPARE(form->pnlWhere->isVisible(), id == u"50");  // the user sees a filter panel only with parameters
        f.prompts.answers.push_back(Prompts::Button(answer));
        form->btnQuery->trigger();
        QCOMPARE(f.prompts.Texts(), asked ? QStringList{"没有过滤条件被指定时，查询结果可能会非常多且比较耗时，确定继续？"} : QStringList());
        if (asked) QCOMPARE(f.prompts.messages[0].caption, QStringLiteral("确认"));
        // With no condition QuerySQL is the base statement unchanged, asked or not, run or not.
        QCOMPARE(form->QuerySQL, Base);
        QCOMPARE(form->qryUnit.Active(), ran);
        QCOMPARE(Fixture::Codes(form.get()), ran ? QStringLiteral("00001,00002,00003") : QString());
    }

    void refusesIncompleteDateRanges_data()
    {
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("begin only") << QDate(2024, 3, 1) << QDate() << "请选择结束日期！" << "dedt_End_zcInZDate";
        QTest::newRow("end only") << QDate() << QDate(2024, 3, 1) << "请选择开始日期！" << "dedt_Begin_zcInZDate";
        QTest::newRow("begin after end") << QDate(2024, 3, 2) << QDate(2024, 3, 1) << "开始日期不能大于结束日期！"
                                         << "dedt_End_zcInZDate";
    }

    void refusesIncompleteDateRanges()
    {
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        Fixture f;
        auto form = Fixture::Form();
        form->show();
        // A first, valid run for department 3 fills two rows, so the refused run below can be seen
        // to empty them.
        Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcUseDepID")->SetValue(3);
        form->btnQuery->trigger();
        QCOMPARE(form->grdData->RowCount(), 2);
        const QString ran = form->QuerySQL;

        Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_Begin_zcInZDate")->SetValue(begin);
        Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_End_zcInZDate")->SetValue(end);
        form->btnQuery->trigger();
        // One information box, the focus on the row to fix, QuerySQL still the last run's, and the
        // result closed.
        QCOMPARE(f.prompts.Texts(), QStringList{message});
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        QCOMPARE(form->vgWhere->FocusedRow()->Name(), focused);
        QCOMPARE(form->QuerySQL, ran);
        QVERIFY(!form->qryUnit.Active());
        QCOMPARE(form->grdData->RowCount(), 0);
        QCOMPARE(form->grdData->ColumnCount(), 5);  // the columns of the last query stay
    }

    void refusesADefinitionWithoutSql()
    {
        Fixture f;
        // The empty statement is refused before the question about missing conditions, which
        // definition 50 would otherwise raise.
        auto form = Fixture::Form(QStringLiteral("50"), QString());
        form->btnQuery->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList{"请开发人员定义查询SQL！"});
        QVERIFY(!form->qryUnit.Active());
    }

    void showsADatabaseErrorAndNoRows()
    {
        Fixture f;
        // SQLite's message naming the unknown column reaches the error box, and no override cursor
        // is left.
        auto form = Fixture::Form(QStringLiteral("60"), QStringLiteral("select nosuch from Asset a"));
        form->btnQuery->trigger();
        QCOMPARE(f.prompts.messages.size(), 1);
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Error);
        QVERIFY(f.prompts.LastText().contains(QStringLiteral("nosuch")));
        QVERIFY(!form->qryUnit.Active());
        QVERIFY(!QApplication::overrideCursor());
    }

    void columnsFollowTheResultFields()
    {
        Fixture f;
        auto form = Fixture::Form(QStringLiteral("60"));
        form->btnQuery->trigger();
        DataGrid* grid = form->grdData;
        QStringList captions;
        // Captions are looked up by column name, in result order.
        for (int c = 0; c < grid->ColumnCount(); ++c) captions << grid->ColumnCaption(grid->ColumnName(c));
        QCOMPARE(captions, (QStringList{"编号", "名称", "原值", "入账日期", "部门号"}));
        QCOMPARE(grid->FooterText(QStringLiteral("编号")), QString());  // texts are wide: not counted
        QCOMPARE(grid->FooterText(QStringLiteral("名称")), QString());
        QCOMPARE(grid->FooterText(QStringLiteral("原值")), QStringLiteral("7,000.500"));  // fractions: three decimals
        QCOMPARE(grid->FooterText(QStringLiteral("部门号")), QStringLiteral("7"));      // whole numbers summed
        // Cells are formatted like the footer: thousands separator and three decimals.
        QCOMPARE(grid->Model()->CellText(0, 2), QStringLiteral("1,200.500"));
        QCOMPARE(grid->Model()->CellText(1, 3), QStringLiteral("2024-03-06"));  // no time of day

        // A second run builds the columns afresh rather than adding to them.
        form->btnQuery->trigger();
        QCOMPARE(form->grdData->ColumnCount(), 5);
        QCOMPARE(form->grdData->RowCount(), 3);
    }

    // Exactly 10,000 rows load whole; 10,001 are read as shown, with the same totals, sums over
    // every row (not just those read), and the rows in the statement's order.
    void moreThanTenThousandRowsUseGridMode_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("gridMode");
        QTest::newRow("10,000") << 10000 << false;
        QTest::newRow("10,001") << 10001 << true;
    }
    void moreThanTenThousandRowsUseGridMode()
    {
        QFETCH(int, rows);
        QFETCH(bool, gridMode);
        Fixture f;
        // Adds assets 4 up to rows, codes padded by taking the last five characters of '0000' ||
        // i, so with the three fixture assets the register has exactly rows rows; for 10001, 9,998
        // are added.
        f.folder.Exec(QStringLiteral("with recursive n(i) as (select 4 union all select i + 1 from n where i < ") +
                      QString::number(rows) +
                      QStringLiteral(") insert into Asset(zcCode, zcName, zcAmount, zcUseDepID) "
                                     "select substr('0000' || i, -5), 'N' || i, i * 0.5, 1 from n"));
        auto form = Fixture::Form(QStringLiteral("60"));
        form->resize(800, 600);
        // The form must be exposed for the grid to paint while counting.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        PaintsWhileCounting paints(form->qryUnit);
        form->btnQuery->trigger();
        QCOMPARE(form->qryUnit.GridMode(), gridMode);
        DataGrid* grid = form->grdData;
        // A larger result paints its first screen, with its columns, before it has been counted.
        QCOMPARE(paints.viewports > 0, gridMode);
        if (gridMode) {
            QVERIFY(paints.grid == grid);
            QCOMPARE(paints.columns, 5);
            // During counting the grid already showed 10,000 rows and all five columns.
            QCOMPARE(paints.rows, 10000);
        }
        QCOMPARE(grid->RowCount(), rows);
        // Expected total: 7000.5 from the fixture plus i*0.5 for each added asset, formatted in
        // English with three decimals.
        double amount = 7000.5;
        for (int i = 4; i <= rows; ++i) amount += i * 0.5;
        QCOMPARE(grid->FooterText(QStringLiteral("原值")), QLocale(QLocale::English).toString(amount, 'f', 3));
        // Each added asset has department 1, so the sum is 7 plus rows minus 3; 10,004 for 10,000
        // rows.
        QCOMPARE(grid->FooterText(QStringLiteral("部门号")), QString::number(7 + rows - 3));
        // The last row's code is rows itself, e.g. 10001, so the statement's order holds to the
        // end.
        QCOMPARE(grid->Model()->CellText(rows - 1, 0), QStringLiteral("%1").arg(rows, 5, 10, QLatin1Char('0')));
        // Row 2 is still the fixture's 00003, 打印机.
        QCOMPARE(grid->Model()->CellText(2, 1), QStringLiteral("打印机"));
    }

    // A table's autonumber gets no total, whatever its alias; other whole numbers keep theirs.
    void noTotalUnderAnAutonumber()
    {
        Fixture f;
        // 序号 and 部门 are ID columns of Asset and Dep; 部门号 is a plain whole number and 计算 an
        // expression over ID, whose total 6 comes from asset IDs 1, 2 and 3.
        auto form = Fixture::Form(QStringLiteral("60"), QStringLiteral(
            "select a.ID as 序号, d.ID as 部门, a.zcUseDepID as 部门号, a.ID + 0 as 计算 "
            "from Asset a left join Dep d on d.ID = a.zcUseDepID order by a.ID"));
        form->btnQuery->trigger();
        DataGrid* grid = form->grdData;
        QCOMPARE(grid->FooterText(QStringLiteral("序号")), QString());
        QCOMPARE(grid->FooterText(QStringLiteral("部门")), QString());
        QCOMPARE(grid->FooterText(QStringLiteral("部门号")), QStringLiteral("7"));
        QCOMPARE(grid->FooterText(QStringLiteral("计算")), QStringLiteral("6"));
    }

    // The filter bar at the bottom offers the value filters (the headers have none) and clears
    // them; a right click on the footer changes a column's summary.
    void resultGridFiltersFromItsBarAndChangesTotals()
    {
        Fixture f;
        auto form = Fixture::Form(QStringLiteral("60"));
        form->resize(900, 600);
        form->show();
        form->btnQuery->trigger();
        DataGrid* grid = form->grdData;
        FilterPanel* bar = grid->GetFilterPanel();
        // The filter bar is shown with its button, and every header section has an empty
        // filter-button rectangle.
        QVERIFY(bar->isVisible());
        QVERIFY(bar->FilterButton()->isVisible());
        auto* header = qobject_cast<GridHeader*>(grid->View()->horizontalHeader());
        for (int c = 0; c < grid->ColumnCount(); ++c) QVERIFY(header->FilterButtonRect(c).isEmpty());

        // Emitting aboutToShow fills the column menu without opening it; it offers every result
        // column, and action 1 is 名称.
        emit bar->ColumnMenu()->aboutToShow();
        QStringList offered;
        for (const QAction* action : bar->ColumnMenu()->actions()) offered << action->text();
        QCOMPARE(offered, (QStringList{"编号", "名称", "原值", "入账日期", "部门号"}));
        bar->ColumnMenu()->actions().at(1)->trigger();
        auto* popup = grid->findChild<ValueFilterPopup*>();
        QVERIFY(popup);
        const QList<QListWidgetItem*> found = popup->List()->findItems(QStringLiteral("电脑"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Clicking the 电脑 entry filters at once: one row, and the bar names the filter.
        QTest::mouseClick(popup->List()->viewport(), Qt::LeftButton, {}, popup->List()->visualItemRect(found[0]).center());
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(bar->FilterText(), QStringLiteral("[名称] = 电脑"));
        // Clearing brings back all three rows.
        bar->ClearButton()->click();
        QCOMPARE(grid->RowCount(), 3);

        // The footer's menu, opened by a right click under 原值.
        auto* footer = grid->findChild<GridFooter*>();
        // The point five pixels into 原值's header section, mapped through global coordinates into
        // the footer at height 5.
        const int amount = grid->ColumnByName(QStringLiteral("原值"));
        const QPoint under = grid->View()->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(amount) + 5, 0));
        const QPoint at(footer->mapFromGlobal(under).x(), 5);
        QStringList kinds;
        QTimer pickFromMenu;  // acts inside the menu's own loop; disarmed with this function
        pickFromMenu.setSingleShot(true);
        connect(&pickFromMenu, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                kinds << action->text();
                if (action->text() == QStringLiteral("最大值")) action->trigger();
            }
            menu->close();
        });
        // A zero timeout fires only once the context menu's own event loop runs, since sendEvent
        // below does not return while the menu is open.
        pickFromMenu.start(0);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, footer->mapToGlobal(at));
        QApplication::sendEvent(footer, &rightClick);
        // A numeric column offers all six summaries; with 最大值 picked the footer shows 5000 as
        // 5,000.000.
        QCOMPARE(kinds, (QStringList{"合计", "最小值", "最大值", "计数", "平均值", "无"}));
        QCOMPARE(grid->FooterText(QStringLiteral("原值")), QStringLiteral("5,000.000"));

        // A text column can only be counted.
        QMenu menu;
        // Filled directly for the text column 名称: only 计数 and 无, and counting gives 3.
        grid->FillFooterMenu(menu, grid->ColumnByName(QStringLiteral("名称")));
        kinds.clear();
        for (const QAction* action : menu.actions()) kinds << action->text();
        QCOMPARE(kinds, (QStringList{"计数", "无"}));
        menu.actions().at(0)->trigger();
        QCOMPARE(grid->FooterText(QStringLiteral("名称")), QStringLiteral("3"));
    }

    // Date rows start as an empty text, not Null: Enter on one runs the query, as on a text row.
    void enterOnAnUntouchedDateRowRunsTheQuery()
    {
        Fixture f;
        auto form = Fixture::Form();
        form->show();
        auto* begin = Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_Begin_zcInZDate");
        QVERIFY(!begin->IsNull());
        QCOMPARE(begin->Text(), QString());
        form->vgWhere->SetFocusedRow(begin);
        // An untouched date row counts as no condition, so the question comes and Ok lets all
        // three rows load.
        f.prompts.answers = {Prompts::Ok};
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        form->vgWhereKeyDown(&enter);
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("没有过滤条件被指定时，查询结果可能会非常多且比较耗时，确定继续？")});
        QCOMPARE(Fixture::Codes(form.get()), QStringLiteral("00001,00002,00003"));
    }

    // The user's height of the filter panel stays across queries and showings.
    void filterPanelKeepsItsHeight()
    {
        Fixture f;
        auto form = Fixture::Form();
        form->resize(900, 600);
        form->show();
        // FormShow runs once before the sizes are set, and again after the queries to check it
        // keeps them.
        form->FormShow(nullptr);
        auto* splitter = form->findChild<QSplitter*>(QStringLiteral("splWhere"));
        splitter->setSizes({170, 400});
        // The splitter may adjust the asked sizes; the ones it actually took are what must
        // survive.
        const QList<int> sizes = splitter->sizes();
        form->btnQuery->trigger();
        form->btnQuery->trigger();
        form->FormShow(nullptr);
        // Lets deferred layout work finish before the sizes are compared.
        QCoreApplication::processEvents();
        QCOMPARE(splitter->sizes(), sizes);
    }

    void enterRunsTheQueryAndClearEmptiesTheRows()
    {
        Fixture f;
        auto form = Fixture::Form();
        form->show();
        auto* text = Fixture::RowOf<VerticalGridTextRow>(form.get(), "edt_a_zcName");
        form->vgWhere->SetFocusedRow(text);
        // Typed through TypeText because 桌 is not ASCII.
        TypeText(text->LineEdit(), QStringLiteral("桌"));
        // With a condition filled, Enter runs the query without any question.
        QTest::keyClick(text->LineEdit(), Qt::Key_Return);
        QCOMPARE(f.prompts.Texts(), QStringList());
        QCOMPARE(Fixture::Codes(form.get()), QStringLiteral("00001"));

        Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_Begin_zcInZDate")->SetValue(QDate(2024, 1, 1));
        // Clear turns every editor row to Null, not to the empty text they start with, and closes
        // the result.
        form->btnClear->trigger();
        for (const VerticalGridRow* row : form->vgWhere->Rows())
            if (const auto* editorRow = qobject_cast<const VerticalGridEditorRow*>(row)) QVERIFY2(editorRow->IsNull(), qPrintable(row->Name()));
        QVERIFY(!form->qryUnit.Active());

        QTest::keyClick(text->LineEdit(), Qt::Key_Return);  // a Null row starts nothing
        QVERIFY(!form->qryUnit.Active());
        QCOMPARE(f.prompts.Texts(), QStringList());
        // QuerySQL still holds the first run's statement.
        QCOMPARE(form->QuerySQL, QString(Base).replace(QStringLiteral("where 1=1"), QStringLiteral("where 1=1 and 1=1 and a.zcName like '%桌%' escape '\\' ")));
    }

    void exportsTheGridToExcel()
    {
        Fixture f;
        auto form = Fixture::Form(QStringLiteral("60"));
        const QString empty = f.folder.File(QStringLiteral("empty.xlsx"));
        // Each queued choice is the file name the save dialog returns, in order.
        f.prompts.choices.push_back(empty);
        form->btnImport->trigger();  // before any query: an empty grid
        QVERIFY(QFile::exists(empty));
        QCOMPARE(ReadWorkbook(empty), QList<QStringList>());

        form->btnQuery->trigger();
        const QString file = f.folder.File(QStringLiteral("result.xlsx"));
        f.prompts.choices.push_back(file);
        form->btnImport->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList());
        const QList<QStringList> rows = ReadWorkbook(file);
        // Header row plus three asset rows; the amount keeps its stored value, 1200.5, not the
        // grid's formatted text.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], (QStringList{"编号", "名称", "原值", "入账日期", "部门号"}));
        QCOMPARE(rows[1].mid(0, 3), (QStringList{"00001", "办公桌", "1200.5"}));
        QCOMPARE(rows[3][1], QStringLiteral("打印机"));

        f.prompts.choices.push_back(QString());  // cancelled: nothing written
        form->btnImport->trigger();
        QCOMPARE(f.prompts.Texts(), QStringList());
    }

    // A query that would run for good gets the wait window after about a second; its 取消 stops
    // the query, the clerk is told, and the form is usable again with its grid closed. While the
    // query steps, no other window paints and no other handler runs: they do so afterwards.
    void aRunawayQueryIsCancelledFromItsWaitWindow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("assets");
        const QString endless = QStringLiteral("with recursive r(n) as (select 1 union all select n + 1 from r) ");
        // Three ways to run on: rows without end with a first screen shown, a count that never
        // returns a row, and the register crossed with itself three times and ordered; with 2,991
        // added assets (10 to 3000) that is 2,994 rows cubed.
        QTest::newRow("endless rows, first screen shown") << endless + "select n from r" << 0;
        QTest::newRow("endless count, no row yet") << endless + "select count(*) as n from r" << 0;
        QTest::newRow("three copies of the register") << "select a.zcCode from Asset a, Asset b, Asset c order by 1" << 3000;
    }
    void aRunawayQueryIsCancelledFromItsWaitWindow()
    {
        QFETCH(QString, sql);
        QFETCH(int, assets);
        Fixture f;
        if (assets > 0)
            f.folder.Exec(QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < %1) "
                                         "insert into Asset(zcCode, zcName) select 'X' || i, 'N' || i from n")
                              .arg(assets));
        auto form = Fixture::Form(QStringLiteral("60"), sql);
        form->resize(800, 600);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Built after the form is shown, so the handle it reads is taken before any step.
        OtherWindow other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QString title;
        // Once the wait window shows, its title lands in title and the query is cancelled, as the
        // checks below show.
        CancelWaitWindowOnceShown(title);
        other.update();
        // Paint count before the query, with one more paint already requested.
        const int paintsBefore = other.paints;

        form->btnQuery->trigger();

        QCOMPARE(title, QStringLiteral("正在查询,请等待..."));
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("查询已取消！")});
        QCOMPARE(f.prompts.messages[0].icon, Prompts::Information);
        // The form is left with a closed result, no grid rows, no wait window and no override
        // cursor.
        QVERIFY(!form->qryUnit.Active());
        QCOMPARE(form->grdData->RowCount(), 0);
        for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TAviForm*>(window));
        QVERIFY(!QApplication::overrideCursor());
        // The other window never ran during a step; only afterwards do its paints and ticks go on,
        // which QTRY waits for.
        QVERIFY(!other.ranWhileStepping);
        const int ticksAfter = other.ticks;
        QTRY_VERIFY(other.paints > paintsBefore && other.ticks > ticksAfter);
        QVERIFY(!other.ranWhileStepping);

        // The same form then runs the base statement normally, with no new message.
        form->BaseSQL = Base;
        form->btnQuery->trigger();
        QCOMPARE(Fixture::Codes(form.get()).left(17), QStringLiteral("00001,00002,00003"));
        QCOMPARE(f.prompts.messages.size(), 1);
    }

    // The wait window comes once the query has run for one second by the clock it goes by, not
    // sooner and not much later. The clock is the test's: one millisecond a reading.
    void theWaitWindowComesAfterOneSecond()
    {
        Fixture f;
        qint64 now = 0;
        // Each reading advances one millisecond; the scope guard restores the real clock when the
        // test ends.
        SetQueryWaitClock([&now] { return ++now; });
        const auto realClock = qScopeGuard([] { SetQueryWaitClock({}); });
        auto form = Fixture::Form(QStringLiteral("60"), Endless + "select count(*) as n from r");
        WaitWindowShown shown(now);
        QString title;
        CancelWaitWindowOnceShown(title);
        const Watchdog watchdog(std::chrono::seconds(15), "the wait window of a runaway query");

        form->btnQuery->trigger();

        QCOMPARE(title, QStringLiteral("正在查询,请等待..."));
        // The window showed between readings 1000 and 1100: not before one second of this clock
        // and at most 100 readings later.
        QVERIFY2(shown.at >= 1000 && shown.at <= 1100, QByteArray::number(shown.at));
    }

    // An item query that would run for good gets the wait window of the query; its 取消 leaves
    // that row without choices, the clerk is told which row, and the rows after it are filled.
    void aRunawayItemQueryIsCancelledFromItsWaitWindow()
    {
        Fixture f;
        // Definition 70: the first combo's item query never ends, the second is ordinary.
        f.folder.Exec(QStringLiteral("insert into SearchParam(iMainId,cParamDesc,cParamName,cComType,cSQL) values"
                                     "(70,'使用部门','a.zcUseDepID','TcxImageComboBox','") +
                      Endless +
                      QStringLiteral("select n, n from r'),"
                                     "(70,'部门','a.zcDepID','TcxImageComboBox','select ID, Caption from Dep order by ID')"));
        QString title;
        CancelWaitWindowOnceShown(title);
        const Watchdog watchdog(std::chrono::seconds(15), "a runaway item query");

        // Building the rows runs both item queries; the cancellation hits only the first.
        auto form = Fixture::Form(QStringLiteral("70"));

        QCOMPARE(title, QStringLiteral("正在查询,请等待..."));
        QCOMPARE(Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcUseDepID")->ItemCount(), 0);
        // The second combo is filled as usual, blank item plus two departments.
        QCOMPARE(Fixture::RowOf<VerticalGridComboRow>(form.get(), "cmb_a_zcDepID")->ItemCount(), 3);
        // The message names the cancelled row by its caption.
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("“使用部门”的选项查询已取消，这一行没有可选的项目。")});
        for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TAviForm*>(window));
        // The item query is closed after the cancellation.
        QVERIFY(!form->qryTemp.Active());
    }

    // Handlers that run while the query steps: the wait window takes the focus, so a focus-out
    // handler runs there, its box waits for the step's end and its use of the connection fails at
    // once, with the error shown after the step; a queued call of the program waits whole. None
    // hangs.
    void handlersWhileTheQueryStepsReachNoBoxAndNoConnection_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("usesConnection");
        QTest::addColumn<QStringList>("shownAfter");
        // A focus-out handler runs during the step, a queued call only after it; use of the
        // connection inside the step is refused and shown as Reentry, while a queued call that
        // uses it succeeds and shows nothing.
        QTest::newRow("focus-out handler opening a box") << false << false << QStringList{HandlersBox};
        QTest::newRow("focus-out handler using the connection") << false << true << QStringList{Reentry};
        QTest::newRow("queued call opening a box") << true << false << QStringList{HandlersBox};
        QTest::newRow("queued call using the connection") << true << true << QStringList{};
    }
    void handlersWhileTheQueryStepsReachNoBoxAndNoConnection()
    {
        QFETCH(bool, queued);
        QFETCH(bool, usesConnection);
        QFETCH(QStringList, shownAfter);
        Fixture f;
        struct {
            int runs = 0;
            bool inside = false, boxShownInside = false, refused = false;
            qint64 read = 0;
        } seen;
        auto form = Fixture::Form(QStringLiteral("60"), Endless + "select count(*) as n from r");
        // A line edit on the form holds the focus with an edit pending, so its editingFinished
        // fires when the wait window takes the focus.
        auto* edit = new QLineEdit(form.get());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "x");
        // The raw handle, read before the query starts.
        sqlite3* const db = DM->AdoConn.Handle();
        const auto handler = [&] {
            // Only the first run acts; later runs are just counted.
            if (seen.runs++ > 0) return;
            // Records whether the handler ran inside a step.
            seen.inside = Stepping(db);
            // Inside the step the handler cancels the shown wait window itself; for the queued
            // call CancelWaitWindowOnceShown does it.
            if (!queued) CancelShownWaitWindow();
            if (usesConnection) {
                Query q(&DM->AdoConn);
                q.SetSQL(QStringLiteral("select 5"));
                try {
                    q.Open();
                } catch (const DbError&) {
                    seen.refused = true;
                    // The refusal is noted and rethrown, so the guard around the handler reports
                    // it, after the step.
                    throw;
                }
                seen.read = q.Fields(0).AsInteger();
            } else {
                CurrentPrompts().Message(QStringLiteral("提示"), HandlersBox, Prompts::Information, Prompts::Ok);
                // True only if the box were recorded while stepping, which the test rules out.
                seen.boxShownInside = seen.inside && f.prompts.Texts().contains(HandlersBox);
            }
        };
        QString title;
        if (queued) {
            // Posted through StepWatch and wrapped in Guarded, so its error or box goes through
            // the same guard.
            StepWatch::PostCall(form.get(), [&handler] { Guarded(handler); });
            CancelWaitWindowOnceShown(title);
        } else {
            GuardedConnect(edit, &QLineEdit::editingFinished, form.get(), handler);
        }
        // The fast clock brings the wait window after about ten readings.
        FastQueryClock clock;
        const Watchdog watchdog(std::chrono::seconds(15), "a handler while the query steps");

        form->btnQuery->trigger();

        QCOMPARE(f.prompts.Texts().value(0), QStringLiteral("查询已取消！"));
        // When the button's call returns, the focus-out handler has run once and the queued call
        // not yet.
        QCOMPARE(seen.runs, queued ? 0 : 1);
        QVERIFY(!seen.boxShownInside);
        QCOMPARE(seen.refused, usesConnection && !queued);
        // QTRY waits for the queued call, which then runs outside any step.
        QTRY_COMPARE(seen.runs, 1);
        QCOMPARE(seen.inside, !queued);
        // Afterwards the prompts are the cancellation followed by whatever the handler caused.
        QTRY_COMPARE(f.prompts.Texts(), QStringList{QStringLiteral("查询已取消！")} + shownAfter);
        // The queued call's own query read 5.
        if (queued && usesConnection) QCOMPARE(seen.read, qint64(5));
    }

    // A wrongly typed date in a condition row is refused with its message, whether the query is
    // started by its button or by Enter: the query does not run, and the row is focused undone.
    void aWronglyTypedDateStopsTheQuery_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("查询") << false;
        QTest::newRow("Enter in the row") << true;
    }
    void aWronglyTypedDateStopsTheQuery()
    {
        QFETCH(bool, byEnter);
        Fixture f;
        auto form = Fixture::Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* begin = Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_Begin_zcInZDate");
        // A valid range first, so only the wrongly typed date can stop the query.
        begin->SetValue(QDate(2024, 3, 1));
        Fixture::RowOf<VerticalGridDateRow>(form.get(), "dedt_End_zcInZDate")->SetValue(QDate(2024, 3, 31));
        QLineEdit* typed = begin->Edit()->LineEdit();
        typed->setFocus();
        typed->selectAll();
        // 2024-02-30 is typed over the whole begin date.
        QTest::keyClicks(typed, "2024-02-30");

        if (byEnter)
            QTest::keyClick(typed, Qt::Key_Return);
        else
            form->btnQuery->trigger();

        // The message quotes the typed text.
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("“2024-02-30”不是有效的日期，没有被采用。")});
        QVERIFY(!form->qryUnit.Active());
        // No query ran at all, so QuerySQL is still empty.
        QVERIFY(form->QuerySQL.isEmpty());
        // The row falls back to its last accepted date and keeps the focus.
        QCOMPARE(typed->text(), QStringLiteral("2024-03-01"));
        QCOMPARE(form->vgWhere->FocusedRow(), begin);
    }
};

QTEST_MAIN(TestQueryForm)
#include "tst_queryform.moc"
