#include "uQueryWait.h"
#include "AviUnit.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/StepWatch.h"
#include "platform/ui/OneWindowEvents.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

constexpr int WaitAfterMs = 1000;
// The wait window is served this often while the query runs: its 取消 answers at once.
constexpr int ServeEveryMs = 30;

// The wait window of one query, shown once the query has run for a while. It is asked after every
// stretch of SQLite's work whether the query may go on.
class QueryWait {
public:
    explicit QueryWait(QWidget* parent) : parent_(parent) { running_.start(); }
    ~QueryWait()
    {
        events_.reset();
        if (window_) window_->close();
    }

    bool CarryOn()
    {
        if (!window_) {
            if (running_.elapsed() < WaitAfterMs) return true;
            Show();
        } else if (served_.elapsed() < ServeEveryMs) {
            return !window_->Cancelled;
        }
        window_->Label1->setText(QStringLiteral("查询已进行 %1 秒，单击【取消】可停止查询。").arg(running_.elapsed() / 1000));
        events_->Process();
        served_.start();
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
    QElapsedTimer running_;
    QElapsedTimer served_;
    std::unique_ptr<TAviForm> window_;
    std::unique_ptr<OneWindowEvents> events_;
};

}  // namespace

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
