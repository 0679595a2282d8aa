/*
 * Reads a statement's rows on a thread of its own and hands them to the caller in order. The
 * constructor starts reader_, which opens its own connection beside the file and prepares the
 * statement read-only. The reader fills batches of up to BatchRows rows and queues at most
 * BatchesAhead of them. Next takes batches from the front of the queue. Both sides share ready_,
 * done_ and failed_ under mutex_, and each wakes the other through changed_.
 */
#include "RowsAhead.h"
#include "Connection.h"
#include "Statement.h"

namespace {
constexpr int BatchRows = 1024;
constexpr size_t BatchesAhead = 3;
}  // namespace

RowsAhead::RowsAhead(const QString& file, const QString& sql, const std::vector<bool>& dates)
    : reader_([this, file, sql, dates](std::stop_token stop) { Read(stop, file, sql, dates); })
{
}

RowsAhead::~RowsAhead()
{
    // A reader blocked in changed_.wait with its stop token wakes and returns; reader_ is then
    // joined as it is destroyed.
    reader_.request_stop();
    changed_.notify_all();
}

void RowsAhead::Read(std::stop_token stop, QString file, QString sql, std::vector<bool> dates)
{
    bool failed = false;
    try {
        Connection connection;
        connection.OpenBeside(file);
        Statement st(connection.Handle(), sql, Statement::Access::ReadOnly);
        bool more = true;
        while (more && !stop.stop_requested()) {
            RowStore batch;
            batch.Reset(dates, false);
            while (batch.RowCount() < BatchRows && (more = st.Step())) batch.ReadRow(st.Handle());
            std::unique_lock lock(mutex_);
            changed_.wait(lock, stop, [this] { return ready_.size() < BatchesAhead; });
            if (stop.stop_requested()) return;
            // An empty last batch is dropped: 2048 rows give two full batches, then a third pass
            // reads none and ends the loop.
            if (batch.RowCount() > 0) ready_.push_back(std::move(batch));
            changed_.notify_all();
        }
    } catch (...) {
        failed = true;
    }
    const std::lock_guard lock(mutex_);
    done_ = true;
    failed_ = failed;
    changed_.notify_all();
}

bool RowsAhead::Next(RowStore& batch)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    // The queue is empty only when done_ is set, so false means every row was taken or the reading
    // failed; Failed() tells which.
    if (ready_.empty()) return false;
    batch = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    return true;
}

bool RowsAhead::Failed() const
{
    const std::lock_guard lock(mutex_);
    return failed_;
}
