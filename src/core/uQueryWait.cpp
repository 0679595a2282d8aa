#include "uQueryWait.h"
#include "AviUnit.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/StepWatch.h"
#include "platform/ui/OneWindowEvents.h"
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <memory>

namespace {

constexpr int WaitAfterMs = 1000;
// The wait window is served this often while the query runs: its 取消 answers at once.
constexpr int ServeEveryMs = 30;

std::function<qint64()> testClock;

qint64 NowMs()
{
    if (testClock) return testClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The wait window of one query, shown once the query has run for a while. It is asked after every
// stretch of SQLite's work whether the query may go on.
class QueryWait {
public:
    explicit QueryWait(QWidget* parent) : parent_(parent), start_(NowMs()) {}
    ~QueryWait()
    {
        events_.reset();
        if (window_) window_->close();
    }

    bool CarryOn()
    {
        const qint64 now = NowMs();
        if (!window_) {
            if (now - start_ < WaitAfterMs) return true;
            Show();
        } else if (now - served_ < ServeEveryMs) {
            return !window_->Cancelled;
        }
        window_->Label1->setText(QStringLiteral("查询已进行 %1 秒，单击【取消】可停止查询。").arg((now - start_) / 1000));
        events_->Process();
        served_ = NowMs();
        return !window_->Cancelled;
    }

private:
    void Show()
    {
        window_ = std::make_unique<TAviForm>(parent_);
        window_->setWindowTitle(QStringLiteral("正在查询,请等待..."));
        window_->setWindowModality(Qt::ApplicationModal);
        window_->show();
        events_ = std::make_unique<OneWindowEvents>(window_.get());
    }

    QWidget* parent_;
    const qint64 start_;
    qint64 served_ = 0;
    std::unique_ptr<TAviForm> window_;
    std::unique_ptr<OneWindowEvents> events_;
};

}  // namespace

void SetQueryWaitClock(std::function<qint64()> clock) { testClock = std::move(clock); }

bool OpenStoppable(Query& query, QWidget* parent)
{
    QueryWait wait(parent);
    StepWatch watch(*query.GetConnection(), [&wait] { return wait.CarryOn(); });
    try {
        query.Open();
    } catch (const DbError&) {
        if (watch.Stopped()) return false;
        throw;
    }
    return true;
}
