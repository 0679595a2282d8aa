// Times the stored query 资产明细查询 of the shipped database on a large register: the first
// screen of its result grid, then the count and the footer totals, beside SQLite alone stepping
// the same statement (its time to the first row and to the last).
// Usage: bench_query [assets]   (default 100000)
#include "RegisterFixture.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/db/PagedRows.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/widgets/DataGrid.h"
#include "queries/stStatView.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QWindow>
#include <cstdio>
#include <sqlite3.h>

namespace {
// Notes when widgets are painted while the query counts its result.
struct PaintsWhileCounting : QObject {
    PaintsWhileCounting(const Query& query, const QElapsedTimer& clock) : query_(query), clock_(clock)
    {
        qApp->installEventFilter(this);
    }
    ~PaintsWhileCounting() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && query_.Counting()) {
            last = double(clock_.nsecsElapsed()) / 1e6;
            ++count;
            rows = query_.RecordCount();
        }
        return QObject::eventFilter(watched, event);
    }
    const Query& query_;
    const QElapsedTimer& clock_;
    double last = -1;
    int count = 0;
    int rows = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int assets = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("register of %d assets\n", assets);
    RegisterFixture fixture(assets);
    fixture.Connect();
    const auto definition = CreateOpenQuery(QStringLiteral("select cSQL from SearchMain where cDesc='资产明细查询'"));
    const QString sql = definition->Fields(0).AsString().trimmed();

    {
        // Once untimed, so that the floor and the form both find the file in the system's cache.
        Statement warm(DM->AdoConn.Handle(), sql);
        while (warm.Step()) {
        }
    }
    {
        // The floor: the statement stepped by SQLite alone.
        QElapsedTimer t;
        t.start();
        Statement st(DM->AdoConn.Handle(), sql);
        int rows = st.Step() ? 1 : 0;
        std::printf("%-40s %10.1f ms\n", "floor: first row", double(t.nsecsElapsed()) / 1e6);
        while (st.Step()) ++rows;
        std::printf("%-40s %10.1f ms\n", "floor: last row", double(t.nsecsElapsed()) / 1e6);
        std::printf("  rows: %d\n", rows);
    }

    TfrmSearchEmbForm form;
    form.resize(1280, 800);
    form.show();
    // Painting needs the window exposed, which the event loop reports.
    for (int i = 0; i < 500 && !(form.windowHandle() && form.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    form.BuildParamRows(QStringLiteral("-1"));  // no filter rows: the statement runs without the question
    form.BaseSQL = sql;
    form.QuerySQL = sql;
    QElapsedTimer t;
    // A result larger than the threshold is painted while it is still being counted: the first
    // screen is the last paint before the count.
    PaintsWhileCounting paints(form.qryUnit, t);
    t.start();
    form.RunQuery();
    form.grdData->View()->viewport()->repaint();
    const double firstScreen = paints.last >= 0 ? paints.last : double(t.nsecsElapsed()) / 1e6;
    std::printf("%-40s %10.1f ms\n", "query: first screen", firstScreen);
    std::printf("  painted while counting: %d widgets, rows then: %d\n", paints.count, paints.rows);
    const QString count = form.grdData->FooterText(QStringLiteral("资产编号"));
    const QString amount = form.grdData->FooterText(QStringLiteral("原值"));
    const QString quantity = form.grdData->FooterText(QStringLiteral("数量"));
    std::printf("%-40s %10.1f ms\n", "query: count and footers", double(t.nsecsElapsed()) / 1e6);
    std::printf("  grid mode: %d  count: %s  原值: %s  数量: %s\n", form.qryUnit.GridMode(), qPrintable(count),
                qPrintable(amount), qPrintable(quantity));
    std::printf("%-40s %10.1f MB\n", "query: peak memory", PeakMemoryMB());
    {
        // The data layer's share: the result opened in grid mode alone, then one total's column.
        Query rows(&DM->AdoConn);
        rows.SetGridMode(10000);
        rows.SetSQL(sql);
        TimeIt("query: open alone", [&] { rows.Open(); });
        TimeIt("query: one column read whole", [&] {
            if (rows.GridMode()) rows.Paged()->LoadColumn(rows.FindField(QStringLiteral("原值")));
        });
    }
    return 0;
}
