// Preparing the basic asset list (code, name, model, category, department, keeper, entry date,
// quantity, original and residual value; title, page numbers, totals) over a large register.
// The shipped template "Asset.rmf" is then prepared over the main window's list (AssetJoinSelect).
// Usage: bench_report [asset count]   (default 10,000)
#include "core/uAssetSelect.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Column {
    const char* caption;
    const char* expression;
    double width;
    const char* format;
    HAlign align;
};

const Column kColumns[] = {
    {"资产编码", "[zcCode]", 18, "", HAlign::Left},
    {"资产名称", "[zcName]", 26, "", HAlign::Left},
    {"规格型号", "[zcGuiGe]", 20, "", HAlign::Left},
    {"资产类别", "[zcTypeName]", 20, "", HAlign::Left},
    {"使用部门", "[DepName]", 20, "", HAlign::Left},
    {"保管人", "[EmpName]", 14, "", HAlign::Left},
    {"入账日期", "[zcInZDate]", 18, "yyyy-mm-dd", HAlign::Center},
    {"数量", "[zcQuantity]", 10, "0", HAlign::Right},
    {"原值", "[zcAmount]", 22, ",0.00;-,0.00", HAlign::Right},
    {"残值", "[zcCanValue]", 19, ",0.00;-,0.00", HAlign::Right},
};

ReportObject Cell(double x, double width, double height, const QString& text, const QString& format, HAlign align)
{
    ReportObject o;
    o.rect = QRectF(x, 0, width, height);
    o.text = text;
    o.format = format;
    o.hAlign = align;
    o.frame.SetAll(true);
    return o;
}

ReportBand Band(BandKind kind, double height)
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    return b;
}

ReportTemplate BasicList()
{
    ReportTemplate t;
    t.page.landscape = true;
    ReportBand title = Band(BandKind::ReportTitle, 14);
    ReportObject heading = Cell(0, 277, 12, QStringLiteral("[mhtitleBasicInfo]"), {}, HAlign::Center);
    heading.font.size = 16;
    heading.font.bold = true;
    heading.frame = {};
    title.objects.push_back(heading);
    ReportBand header = Band(BandKind::ColumnHeader, 7);
    ReportBand data = Band(BandKind::MasterData, 6);
    double x = 0;
    for (const Column& c : kColumns) {
        ReportObject caption = Cell(x, c.width, 7, QString::fromUtf8(c.caption), {}, HAlign::Center);
        caption.font.bold = true;
        header.objects.push_back(caption);
        data.objects.push_back(Cell(x, c.width, 6, QString::fromUtf8(c.expression), QString::fromUtf8(c.format), c.align));
        x += c.width;
    }
    ReportBand summary = Band(BandKind::ReportSummary, 7);
    summary.objects.push_back(Cell(0, 277, 7, QStringLiteral("合计：[COUNT()] 项，原值 [SUM(zcAmount)]，残值 [SUM(zcCanValue)]"),
                                   QStringLiteral(",0.00"), HAlign::Right));
    ReportBand footer = Band(BandKind::PageFooter, 8);
    ReportObject pages = Cell(0, 277, 8, QStringLiteral("打印日期：[DATE]    第 [PAGE#] 页 / 共 [TOTALPAGES] 页"), {}, HAlign::Center);
    pages.frame = {};
    footer.objects.push_back(pages);
    t.bands = {title, header, data, summary, footer};
    return t;
}

void FillRegister(Connection& db, int count)
{
    db.BeginTrans();
    for (int i = 2; i <= 21; ++i) db.Execute(QStringLiteral("insert into Dep(ID,PID,Caption) values(%1,1,'部门%1')").arg(i));
    for (int i = 2; i <= 31; ++i) db.Execute(QStringLiteral("insert into AssetType(ID,PID,Caption) values(%1,1,'类别%1')").arg(i));
    for (int i = 1; i <= 200; ++i)
        db.Execute(QStringLiteral("insert into Employee(ID,DepID,EmpName) values(%1,%2,'员工%1')").arg(i).arg(2 + i % 20));
    for (int i = 1; i <= count; ++i)
        db.Execute(QStringLiteral("insert into Asset(zcCode,zcName,zcGuiGe,zcTypeID,zcUseDepID,zcUsePersonID,zcInZDate,zcQuantity,zcAmount,zcCanValue)"
                                  " values('%1','资产名称%2','型号-%3',%4,%5,%6,'20%7-%8-15',1,%9,%10)")
                       .arg(i, 6, 10, QLatin1Char('0'))
                       .arg(i)
                       .arg(i % 97)
                       .arg(2 + i % 30)
                       .arg(2 + i % 20)
                       .arg(1 + i % 200)
                       .arg(10 + i % 15)
                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                       .arg(100 + (i * 37) % 100000)
                       .arg((100 + (i * 37) % 100000) * 0.05, 0, 'f', 2));
    db.CommitTrans();
}

double Milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// The templates shipped beside the database scripts.
QString ShippedTemplate(const QString& name)
{
    return QFileInfo(QStringLiteral(SCHEMA_SQL)).absoluteDir().filePath(QStringLiteral("../reports/") + name);
}

// The basic list as the main window prints it: the shipped template over the rows of its list.
int PrepareShippedList(Connection& db, int count)
{
    Query list(&db);
    list.SetSQL(AssetJoinSelect + QStringLiteral("  where not IsClear and  1=1 "));
    QElapsedTimer timer;
    timer.start();
    list.Open();
    const double openMs = Milliseconds(timer);

    Report report;
    report.LoadFromFile(ShippedTemplate(QStringLiteral("Asset.rmf")));
    report.SetDataSet(&list);
    report.SetOnGetValue([](const QString& name, QVariant& value) {
        if (name.compare(QStringLiteral("mhtitleBasicInfo"), Qt::CaseInsensitive) != 0) return false;
        value = QStringLiteral("本单位固定资产基本信息报表");
        return true;
    });
    timer.restart();
    const PreparedReport prepared = report.Prepare();
    const double prepareMs = Milliseconds(timer);

    std::printf("shipped Asset.rmf over AssetJoinSelect: assets: %d, pages: %d\n", list.RecordCount(), prepared.PageCount());
    std::printf("open list:  %.0f ms\n", openMs);
    std::printf("prepare:    %.0f ms\n", prepareMs);
    return list.RecordCount() == count && prepared.PageCount() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 10000;
    if (argc > 1) {
        char* end = nullptr;
        count = int(std::strtol(argv[1], &end, 10));
        if (end == argv[1] || *end != '\0' || count <= 0) {
            std::fprintf(stderr, "usage: %s [asset count]\n", argv[0]);
            return 2;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvik.mdb"));
    DatabaseFile::Create(path, {QStringLiteral(SCHEMA_SQL), QStringLiteral(SEED_SQL)});
    Connection db;
    db.Open(path);
    FillRegister(db, count);

    Query assets(&db);
    assets.SetSQL(QStringLiteral("select a.*, t.Caption as zcTypeName, d.Caption as DepName, e.EmpName as EmpName from Asset a"
                                 " left join AssetType t on t.ID = a.zcTypeID left join Dep d on d.ID = a.zcUseDepID"
                                 " left join Employee e on e.ID = a.zcUsePersonID where not a.IsClear order by a.zcCode"));
    QElapsedTimer timer;
    timer.start();
    assets.Open();
    const double openMs = Milliseconds(timer);

    Report report;
    report.SetTemplate(BasicList());
    report.SetDataSet(&assets);
    report.SetOnGetValue([](const QString& name, QVariant& value) {
        if (name.compare(QStringLiteral("mhtitleBasicInfo"), Qt::CaseInsensitive) != 0) return false;
        value = QStringLiteral("本单位固定资产基本信息报表");
        return true;
    });
    timer.restart();
    const PreparedReport prepared = report.Prepare();
    const double prepareMs = Milliseconds(timer);

    timer.restart();
    ReportExport::WritePdf(prepared, dir.filePath(QStringLiteral("list.pdf")));
    const double pdfMs = Milliseconds(timer);

    std::printf("assets: %d, pages: %d\n", assets.RecordCount(), prepared.PageCount());
    std::printf("open query: %.0f ms\n", openMs);
    std::printf("prepare:    %.0f ms\n", prepareMs);
    std::printf("write PDF:  %.0f ms\n", pdfMs);
    if (assets.RecordCount() != count || prepared.PageCount() == 0) return 1;
    return PrepareShippedList(db, count);
}
