/*
 * Worker threads take rows in increasing order from nextToRun_ and store each outcome in
 * finished_, keyed by row. next() waits for row nextToGive_ and removes it. A single mutex and
 * condition variable guard all shared state, and every change notifies all waiters.
 */
#include "series/series_row_runner.h"

#include "series/series_job.h"

SeriesRowRunner::SeriesRowRunner(const SeriesJob& job, int threads)
    : job_(job), rowCount_(job.rowCount()), ahead_(4 * threads) {
    // One thread or fewer starts no workers, and next() then runs each row itself.
    if (threads <= 1) return;
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

SeriesRowRunner::~SeriesRowRunner() {
    {
        const std::lock_guard lock(mutex_);
        // stopping_ is set under the lock so that waiting workers see it. Rows already running
        // finish before the join.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

SeriesRowRunner::Outcome SeriesRowRunner::runRow(int row) const {
    Outcome outcome;
    try {
        outcome.result = job_.runRow(row);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

void SeriesRowRunner::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] {
            // With ahead_ 8 and nextToGive_ 3, rows up to 10 may start.
            return stopping_ || nextToRun_ >= rowCount_ || nextToRun_ - nextToGive_ < ahead_;
        });
        if (stopping_ || nextToRun_ >= rowCount_) return;
        const int row = nextToRun_++;
        // The row runs unlocked, so rows proceed side by side.
        lock.unlock();
        Outcome outcome = runRow(row);
        lock.lock();
        finished_.emplace(row, std::move(outcome));
        changed_.notify_all();
    }
}

std::optional<SeriesRowResult> SeriesRowRunner::next() {
    if (nextToGive_ >= rowCount_) return std::nullopt;
    Outcome outcome;
    if (threads_.empty()) {
        outcome = runRow(nextToGive_++);
    } else {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_.count(nextToGive_) > 0; });
        outcome = std::move(finished_.at(nextToGive_));
        finished_.erase(nextToGive_++);
        // This wakes workers that the ahead_ window was holding back.
        changed_.notify_all();
    }
    // A row's exception reaches the caller in row order, after the lock is released.
    if (outcome.error) std::rethrow_exception(outcome.error);
    return std::move(outcome.result);
}
