// The report preview over the main asset list, as the program opens it: the list in grid mode
// behind, the shipped basic list template "Asset.rmf", the preview shown and exposed. Measured in
// a process of its own per run: the time from the command to the first page painted, to the whole
// report prepared, the process's CPU time (over all threads) to each, and its peak memory. Two lists: every asset, and one
// category (a tenth of the register). With --baseline, the same runs of another build of this benchmark (the program as it was)
// go beside them, alternating, one process at a time. Usage: bench_report [asset count] [--rounds n] [--baseline
// path/to/bench_report] [--database file]
//        (default 10,000 assets, 1 round; --database keeps the register made for the next runs)
#include "CpuClock.h"
#include "core/uAssetSelect.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridMode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

void FillRegister(Connection& db, int count)
{
    db.BeginTrans();
    for (int i = 2; i <= 21; ++i) db.Execute(QStringLiteral("insert into Dep(ID,PID,Caption) values(%1,1,'部门%1')").arg(i));
    for (int i = 2; i <= 31; ++i) db.Execute(QStringLiteral("insert into AssetType(ID,PID,Caption) values(%1,1,'类别%1')").arg(i));
    for (int i = 1; i <= 200; ++i)
        db.Execute(QStringLiteral("insert into Employee(ID,DepID,EmpName) values(%1,%2,'员工%1')").arg(i).arg(2 + i % 20));
    for (int i = 1; i <= count; ++i)
        db.Execute(QStringLiteral(
                       "insert into "
                       "Asset(zcCode,zcName,zcGuiGe,zcTypeID,zcUseDepID,zcUsePersonID,zcInZDate,zcQuantity,zcAmount,zcCanValue)"
                       " values('%1','资产名称%2','型号-%3',%4,%5,%6,'20%7-%8-15',1,%9,%10)")
                       .arg(i, 6, 10, QLatin1Char('0'))
                       .arg(i)
                       .arg(i % 97)
                       .arg(2 + i % 10)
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

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double StatusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

struct Measured {
    double firstMs = -1;
    double wholeMs = -1;
    double firstCpuMs = -1;
    double wholeCpuMs = -1;
    int pages = 0;
};

// Watches the preview: the first paint of its page, then the end of its preparation (looked for
// between events: a preview without the "preparing" property prepared everything before it
// showed), then closes it.
class PreviewWatch : public QObject {
public:
    PreviewWatch(const QElapsedTimer& clock, const double& cpuStart, Measured& measured)
        : clock_(clock), cpuStart_(cpuStart), measured_(measured)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted_ || watched->objectName() != QLatin1String("pageView")) return false;
        painted_ = true;
        static_cast<QWidget*>(watched)->removeEventFilter(this);
        watched->event(event);  // the page is painted before the time is taken
        measured_.firstMs = Milliseconds(clock_);
        measured_.firstCpuMs = ProcessCpuMs() - cpuStart_;
        Finish(static_cast<QWidget*>(watched)->window());
        return true;
    }

private:
    void Finish(QWidget* preview)
    {
        if (preview->property("preparing").toBool()) {
            QTimer::singleShot(1, this, [this, preview] { Finish(preview); });
            return;
        }
        measured_.wholeMs = Milliseconds(clock_);
        measured_.wholeCpuMs = ProcessCpuMs() - cpuStart_;
        QTimer::singleShot(0, preview, &QWidget::close);
    }

    const QElapsedTimer& clock_;
    const double& cpuStart_;  // read once the command starts, as the clock is
    Measured& measured_;
    bool painted_ = false;
};

// One run in this process: the list opened as the main window opens it, then the preview.
int RunChild(const QString& database, const QString& list)
{
    Connection db;
    db.Open(database);
    Query assets(&db);
    assets.SetGridMode(GridMode::ListThreshold(), QStringLiteral("ID"), {QStringLiteral("zcAmount")});
    const QString where = list == QLatin1String("category") ? QStringLiteral("  where not a.IsClear and a.zcTypeID = 2 ")
                                                            : QStringLiteral("  where not IsClear and  1=1 ");
    assets.SetSQL(AssetJoinSelect + where);
    assets.Open();

    DataGrid grid;
    grid.SetQuery(&assets);
    grid.resize(1280, 800);
    grid.show();
    QApplication::processEvents();
    const double beforeCommand = StatusMegabytes("VmRSS");

    Report report;
    report.SetDataSet(&assets);
    report.SetModifyPrepared(true);
    report.SetOnGetValue([](const QString& name, QVariant& value) {
        if (name.compare(QStringLiteral("mhtitleBasicInfo"), Qt::CaseInsensitive) != 0) return false;
        value = QStringLiteral("本单位固定资产基本信息报表");
        return true;
    });
    Measured measured;
    QElapsedTimer clock;
    double cpuStart = 0;
    PreviewWatch watch(clock, cpuStart, measured);
    // The page view takes the watch as it is polished, before it first paints.
    struct Offer : QObject {
        PreviewWatch* watch = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Polish && o->objectName() == QLatin1String("pageView")) o->installEventFilter(watch);
            return false;
        }
    } offer;
    offer.watch = &watch;
    qApp->installEventFilter(&offer);
    cpuStart = ProcessCpuMs();
    clock.start();
    report.LoadFromFile(ShippedTemplate(QStringLiteral("Asset.rmf")));
    report.ShowPreview(&grid);
    qApp->removeEventFilter(&offer);
    const double afterClose = StatusMegabytes("VmRSS");
    std::printf("RESULT %.1f %.1f %.1f %.1f %.1f %d %.1f %.1f\n", measured.firstMs, measured.wholeMs, StatusMegabytes("VmHWM"),
                afterClose, beforeCommand, assets.RecordCount(), measured.firstCpuMs, measured.wholeCpuMs);
    return measured.firstMs >= 0 && measured.wholeMs >= 0 ? 0 : 1;
}

struct Run {
    double firstMs, wholeMs, peakMb, afterCloseMb, beforeMb, firstCpuMs, wholeCpuMs;
};

bool RunProcess(const QString& program, const QString& database, const QString& list, Run& run)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--child"), database, list});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return false;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.value(0) != "RESULT" || f.size() < 9) continue;
        run = {f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
               f[5].toDouble(), f[7].toDouble(), f[8].toDouble()};
        return true;
    }
    return false;
}

QString Spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.front(), 0, 'f', 0)
        .arg(values[values.size() / 2], 0, 'f', 0)
        .arg(values.back(), 0, 'f', 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child")) return RunChild(args.value(2), args.value(3));

    int count = 10000, rounds = 1;
    QString baseline, database;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--baseline"))
            baseline = args.value(++i);
        else if (args[i] == QLatin1String("--database"))
            database = args.value(++i);
        else
            count = args[i].toInt();
    }
    if (count <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [asset count] [--rounds n] [--baseline program] [--database file]\n", argv[0]);
        return 2;
    }

    // A register made once with --database is used again by later runs of the same size.
    QTemporaryDir dir;
    const QString path = database.isEmpty() ? dir.filePath(QStringLiteral("tarvik.mdb")) : database;
    if (!QFileInfo::exists(path)) {
        DatabaseFile::Create(path, {QStringLiteral(SCHEMA_SQL), QStringLiteral(SEED_SQL)});
        Connection db;
        db.Open(path);
        FillRegister(db, count);
    }

    std::map<QString, QString> programs{{QStringLiteral("now"), app.applicationFilePath()}};
    if (!baseline.isEmpty()) programs[QStringLiteral("before")] = baseline;
    std::printf("assets: %d, rounds: %d, load average at the start: %s\n", count, rounds, qPrintable(LoadAverage()));
    std::map<QString, std::vector<Run>> runs;  // by "list variant"
    for (int round = 0; round < rounds; ++round)
        for (const QString& list : {QStringLiteral("list"), QStringLiteral("category")})
            for (const auto& [variant, program] : programs) {
                Run run{};
                if (!RunProcess(program, path, list, run)) {
                    std::fprintf(stderr, "%s %s failed\n", qPrintable(variant), qPrintable(list));
                    return 1;
                }
                runs[list + u' ' + variant].push_back(run);
            }
    std::printf("load average at the end: %s\n", qPrintable(LoadAverage()));
    std::printf("%-16s %24s %24s %24s %24s %24s %24s %24s   (min / median / max)\n", "", "first page ms", "first page cpu ms",
                "whole ms", "whole cpu ms", "peak MB", "before command MB", "after close MB");
    for (const auto& [name, list] : runs) {
        std::vector<double> first, firstCpu, whole, wholeCpu, peak, before, after;
        for (const Run& r : list) {
            first.push_back(r.firstMs);
            firstCpu.push_back(r.firstCpuMs);
            whole.push_back(r.wholeMs);
            wholeCpu.push_back(r.wholeCpuMs);
            peak.push_back(r.peakMb);
            before.push_back(r.beforeMb);
            after.push_back(r.afterCloseMb);
        }
        std::printf("%-16s %24s %24s %24s %24s %24s %24s %24s\n", qPrintable(name), qPrintable(Spread(first)),
                    qPrintable(Spread(firstCpu)), qPrintable(Spread(whole)), qPrintable(Spread(wholeCpu)),
                    qPrintable(Spread(peak)), qPrintable(Spread(before)), qPrintable(Spread(after)));
    }
    return 0;
}
