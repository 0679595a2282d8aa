#pragma once
#include "RowStore.h"
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The rows of a statement read on a thread of its own, on a read-only connection to the database
// file, a few batches ahead of the one who takes them: the reading then costs no time of the
// caller's (an export writes while the next rows are read). Memory stays at a few batches.
class RowsAhead {
public:
    RowsAhead(const QString& file, const QString& sql, const std::vector<bool>& dates);
    ~RowsAhead();  // stops the reading
    RowsAhead(const RowsAhead&) = delete;
    RowsAhead& operator=(const RowsAhead&) = delete;

    // The next batch of rows, in the statement's order; false once every row has been taken or the
    // reading failed (Failed()).
    bool Next(RowStore& batch);
    bool Failed() const;

private:
    void Read(std::stop_token stop, QString file, QString sql, std::vector<bool> dates);

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<RowStore> ready_;
    bool done_ = false;
    bool failed_ = false;
    std::jthread reader_;  // last: stopped and joined before the members above go
};
