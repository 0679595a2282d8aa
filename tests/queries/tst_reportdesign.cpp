// The report template list: the templates of table Report designed and previewed over the main
// window's asset list.
#include "../register/MainWindowFixture.h"
#include "ModalHelper.h"
#include "core/u_PubUtils.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateFile.h"
#include "platform/widgets/TreeList.h"
#include "queries/uReportDesign.h"
#include "ui_uReportDesign.h"
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Every .rmf template next to the sources is copied into the program's Report folder, so the paths
// in the shipped Report table resolve. The company name set here is the prefix of the report
// titles checked below.
struct Fixture : MainWindowFixture {
    std::unique_ptr<TReportDesign> list;

    Fixture()
    {
        const QDir source(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports"));
        for (const QString& name : source.entryList({QStringLiteral("*.rmf")}, QDir::Files))
            QFile::copy(source.filePath(name), folder.File(QStringLiteral("Report/") + name));
        CompanyInfoRec.Name = QStringLiteral("测试单位");
    }

    TreeList* Open()
    {
        // A new list replaces any earlier one and is shown before its tree is handed back.
        list = std::make_unique<TReportDesign>();
        list->show();
        return list->Form()->TLReport;
    }

    void Focus(const QString& caption)
    {
        TreeList* tree = list->Form()->TLReport;
        // Only top-level nodes are searched. If several share the caption, the last one becomes
        // current; if none does, the current node stays as it was.
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (tree->NodeText(tree->topLevelItem(i), QStringLiteral("col_Caption")) == caption) tree->setCurrentItem(tree->topLevelItem(i));
    }

    QStringList ListCodes() const
    {
        QStringList codes;
        // Unlike the base Codes, the list order is kept, because the preview prints rows in that
        // order.
        const int f = form->qryAsset.FindField(QStringLiteral("zcCode"));
        for (int row = 0; row < form->qryAsset.RecordCount(); ++row) codes << form->qryAsset.Text(row, f);
        return codes;
    }
};

QStringList Captions(TreeList* tree)
{
    QStringList captions;
    for (int i = 0; i < tree->NodeCount(); ++i) captions << tree->NodeText(tree->topLevelItem(i), QStringLiteral("col_Caption"));
    return captions;
}

// Clicks a button that opens the preview; the pages it showed (none when no preview opened).
std::shared_ptr<PreparedReport> PreviewOf(QPushButton* button)
{
    auto pages = std::make_shared<PreparedReport>();
    // The pages are shared with the callback and filled once preparation finishes. Any modal is
    // closed, and one that is not a preview leaves the pages empty.
    auto watch = OnNextModal([pages](QWidget* w) {
        if (auto* preview = qobject_cast<ReportPreview*>(w)) {
            preview->FinishPreparation();
            *pages = preview->Prepared();
        }
        w->close();
    });
    button->click();
    return pages;
}

// The codes printed by the basic list's data rows (second cell of each row).
QStringList PrintedCodes(const PreparedReport& report)
{
    QStringList codes;
    int band = -1, cell = 0;
    for (const PreparedItem* item : report.Items(BandKind::MasterData)) {
        // The cell count restarts at 0 whenever the band index changes. For example, items "1",
        // "00002", "电脑" in band 0 followed by "2", "00003" in band 1 give "00002" and "00003".
        cell = item->bandIndex == band ? cell + 1 : 0;
        band = item->bandIndex;
        if (cell == 1) codes << item->text;
    }
    return codes;
}

// The modal windows a click opens (closed again).
QStringList ModalsOpenedBy(QPushButton* button)
{
    // An empty list means the click opened no modal window.
    return OpensModal([button] { button->click(); });
}

}  // namespace

class TestReportDesign : public QObject {
    Q_OBJECT
private slots:
    // The shipped list: every row names a template that is there and prepares over the asset list.
    void shippedTemplatesAreListedAndPrepare()
    {
        Fixture f;
        TreeList* tree = f.Open();
        QCOMPARE(f.list->windowTitle(), QStringLiteral("自定义设计报表"));
        QCOMPARE(Captions(tree), (QStringList{"固定资产标签", "固定资产基本信息", "固定资产详细信息", "固定资产统计（按部门分组）",
                                              "固定资产统计（按分类）", "固定资产条形码"}));
        for (int i = 0; i < tree->NodeCount(); ++i) {
            const QString path = tree->NodeText(tree->topLevelItem(i), QStringLiteral("col_Path"));
            // Stored paths use backslashes under Report; each one must load into the main window's
            // report and prepare at least one page with data rows.
            QVERIFY2(path.startsWith(QStringLiteral("Report\\")), qPrintable(path));
            QVERIFY2(f.form->LoadReportTemplate(path), qPrintable(path));
            const PreparedReport pages = f.form->RMReport1.Prepare();
            QVERIFY2(pages.PageCount() >= 1 && !pages.Items(BandKind::MasterData).empty(), qPrintable(path));
        }
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void listIsInIndexOrderShowingOnlyCaptions()
    {
        Fixture f;
        // The list follows the "Index" column, not the ID or insertion order.
        f.folder.Exec({QStringLiteral("delete from Report"),
                       QStringLiteral("insert into Report(ID,Code,Caption,Path,\"Index\") values(1,'c','丙报表','Report\\Asset.rmf',30)"),
                       QStringLiteral("insert into Report(ID,Code,Caption,Path,\"Index\") values(2,'a','甲报表','Report\\Asset.rmf',10)"),
                       QStringLiteral("insert into Report(ID,Code,Caption,Path,\"Index\") values(3,'b','乙报表','Report\\Asset.rmf',20)")});
        TreeList* tree = f.Open();
        QCOMPARE(Captions(tree), (QStringList{"甲报表", "乙报表", "丙报表"}));
        QCOMPARE(tree->NodeText(tree->topLevelItem(0), QStringLiteral("col_ID")), QStringLiteral("2"));
        QCOMPARE(tree->NodeText(tree->topLevelItem(0), QStringLiteral("col_Code")), QStringLiteral("a"));
        // ID, Code and Path are carried in hidden columns, and only the caption is visible.
        for (const char* hidden : {"col_ID", "col_Code", "col_Path"}) QVERIFY(tree->isColumnHidden(tree->ColumnByName(QLatin1String(hidden))));
        QVERIFY(!tree->isColumnHidden(tree->ColumnByName(QStringLiteral("col_Caption"))));
        QCOMPARE(tree->headerItem()->text(tree->ColumnByName(QStringLiteral("col_Caption"))), QStringLiteral("报表名称"));
    }

    void showReportDesignOpensTheListModally()
    {
        Fixture f;
        int nodes = -1;
        auto watch = OnNextModal([&](QWidget* w) {
            if (auto* form = qobject_cast<TReportDesign*>(w)) nodes = form->Form()->TLReport->NodeCount();
            w->close();
        });
        TReportDesign::ShowReportDesign();
        // The list opened modally holds the six shipped templates.
        QCOMPARE(nodes, 6);
    }

    void missingTableRaisesOutOfCreation()
    {
        Fixture f;
        f.folder.Exec(QStringLiteral("drop table Report"));
        QVERIFY_THROWS_EXCEPTION(std::exception, TReportDesign());
    }

    void withoutAFocusedNodeTheButtonsDoNothing()
    {
        Fixture f;
        TreeList* tree = f.Open();
        tree->setCurrentItem(nullptr);
        QCOMPARE(ModalsOpenedBy(f.list->Form()->btnDesign), QStringList());
        QCOMPARE(ModalsOpenedBy(f.list->Form()->btnPriew), QStringList());
        QVERIFY(f.prompts.messages.isEmpty());
    }

    // The preview runs over the main window's list as it stands: a filter, an empty list, the
    // rows of the last statistics report.
    void previewRunsOverTheMainList()
    {
        Fixture f;
        // Two assets move into department 2, so the statistics report further down has rows with a
        // department.
        f.folder.Exec({QStringLiteral("insert into Dep(ID,PID,Caption) values(2,1,'财务部')"),
                       QStringLiteral("update Asset set zcUseDepID=2 where zcCode in ('00003','00005')")});
        f.Open();
        f.Focus(QStringLiteral("固定资产基本信息"));

        f.form->edtzcName->setText(QStringLiteral("电脑"));
        f.form->btnRefreshClick();
        QCOMPARE(f.ListCodes(), (QStringList{"00002", "00003"}));
        std::shared_ptr<PreparedReport> pages = PreviewOf(f.list->Form()->btnPriew);
        // The data rows are printed in the list's order, and the title carries the company name.
        QCOMPARE(PrintedCodes(*pages), f.ListCodes());
        QVERIFY(pages->Texts(0).contains(QStringLiteral("测试单位固定资产基本信息报表")));

        f.form->edtzcName->setText(QStringLiteral("no such asset"));
        f.form->btnRefreshClick();
        pages = PreviewOf(f.list->Form()->btnPriew);
        QVERIFY(pages->PageCount() >= 1);
        // An empty list still prepares a page, just without data rows.
        QVERIFY(pages->Items(BandKind::MasterData).empty());

        // The statistics report opens its own modal window, which this watcher closes.
        auto watch = OnNextModal([](QWidget* w) { w->close(); });
        f.form->btnReportByDepClick();
        pages = PreviewOf(f.list->Form()->btnPriew);
        QCOMPARE(f.ListCodes().size(), 5);
        // After the statistics report the list holds five rows, with those of department 2 after
        // those without one.
        QCOMPARE(f.ListCodes().mid(3), (QStringList{"00003", "00005"}));  // department 2 after those without one
        QCOMPARE(PrintedCodes(*pages), f.ListCodes());
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void unreadableTemplateIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        // The message names the path joined to the program folder, with backslashes turned into
        // slashes and a leading slash dropped.
        QTest::newRow("missing file") << "Report\\NoSuch.rmf" << "Report/NoSuch.rmf";
        QTest::newRow("absolute path") << "/tmp/Asset.rmf" << "tmp/Asset.rmf";
    }
    void unreadableTemplateIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, named);
        Fixture f;
        f.folder.Exec(QStringLiteral("insert into Report(Code,Caption,Path,\"Index\") values('x','外部报表','%1',99)").arg(path));
        f.Open();
        f.Focus(QStringLiteral("外部报表"));
        for (QPushButton* button : {f.list->Form()->btnPriew, f.list->Form()->btnDesign}) {
            // Prompts are reset so that each button must give exactly one message and open no
            // window.
            f.prompts.Reset();
            QCOMPARE(ModalsOpenedBy(button), QStringList());
            QCOMPARE(f.prompts.messages.size(), 1);
            QVERIFY2(f.prompts.LastText().contains(f.folder.Path() + named), qPrintable(f.prompts.LastText()));
        }
    }

    // The designer opens the focused template; an object moved and a text changed there are saved
    // into the file and shown by the next preview.
    void designedChangesShowInTheNextPreview()
    {
        Fixture f;
        f.Open();
        f.Focus(QStringLiteral("固定资产基本信息"));
        const std::shared_ptr<PreparedReport> before = PreviewOf(f.list->Form()->btnPriew);
        QVERIFY(!before->Items(BandKind::ReportTitle).empty());
        const PreparedItem* title = before->Items(BandKind::ReportTitle).front();
        QCOMPARE(title->text, QStringLiteral("测试单位固定资产基本信息报表"));
        const QRectF oldRect = title->rect;

        bool saved = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* designer = qobject_cast<ReportDesigner*>(w);
            if (designer && !designer->Model().bands.empty() && !designer->Model().bands[0].objects.empty()) {
                // The title object is moved down by 4 and its text extended before saving. Save
                // must succeed and the file must hold the new text.
                designer->SelectObject(0, 0);  // the title of the report title band
                const QRectF rect = designer->Model().bands[0].objects[0].rect;
                designer->SetObjectRect(rect.translated(0, 4));
                designer->SetObjectText(QStringLiteral("[mhtitleBasicInfo]（内部）"));
                saved = designer->Save();
            }
            w->close();
        });
        f.list->Form()->btnDesign->click();
        QVERIFY(saved);
        const ReportTemplate onDisk = TemplateFile::Load(f.folder.File(QStringLiteral("Report/Asset.rmf")));
        QVERIFY(!onDisk.bands.empty() && !onDisk.bands[0].objects.empty());
        QCOMPARE(onDisk.bands[0].objects[0].text, QStringLiteral("[mhtitleBasicInfo]（内部）"));

        const std::shared_ptr<PreparedReport> after = PreviewOf(f.list->Form()->btnPriew);
        QVERIFY(!after->Items(BandKind::ReportTitle).empty());
        const PreparedItem* changed = after->Items(BandKind::ReportTitle).front();
        // The bracketed name in the text is replaced when the report prepares, and the title moves
        // by the same 4 units.
        QCOMPARE(changed->text, QStringLiteral("测试单位固定资产基本信息报表（内部）"));
        QCOMPARE(changed->rect, oldRect.translated(0, 4));
        QVERIFY(f.prompts.messages.isEmpty());
    }
};

QTEST_MAIN(TestReportDesign)
#include "tst_reportdesign.moc"
