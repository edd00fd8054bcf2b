#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Runs work(0), work(1), ... work(count - 1) on several threads and gives the results in that
// order, each as soon as it and all before it are done. Only for work whose runs touch
// nothing in common (a series: each row its own configuration, under its own lock). A few
// runs go ahead of the one being read, no more. With one thread each run happens on the
// caller's thread when it is read.
template <class Result> class OrderedParallelRuns {
public:
    OrderedParallelRuns(int count, int threads, std::function<Result(int)> work)
        : work_(std::move(work)), count_(count), ahead_(4 * threads) {
        if (threads <= 1) return;
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { runWhileAny(); });
    }
    // The runs still going finish; no other starts.
    ~OrderedParallelRuns() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    OrderedParallelRuns(const OrderedParallelRuns&) = delete;
    OrderedParallelRuns& operator=(const OrderedParallelRuns&) = delete;

    // No run starts after this (a series cancelled); next() still gives those begun, in
    // order, then nothing.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }

    // The next result, waiting for it; nothing after the last (or after the last begun, once
    // stopped). What a run threw is thrown here, in its turn.
    std::optional<Result> next() {
        if (nextToGive_ >= count_) return std::nullopt;
        Outcome outcome;
        if (threads_.empty()) {
            if (stopping_) return std::nullopt;
            outcome = run(nextToGive_++);
        } else {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] {
                return finished_.count(nextToGive_) > 0 || (stopping_ && nextToGive_ >= nextToRun_);
            });
            if (finished_.count(nextToGive_) == 0) return std::nullopt; // never begun
            outcome = std::move(finished_.at(nextToGive_));
            finished_.erase(nextToGive_++);
            changed_.notify_all();
        }
        if (outcome.error) std::rethrow_exception(outcome.error);
        return std::move(outcome.result);
    }

private:
    struct Outcome {
        std::optional<Result> result;
        std::exception_ptr error;
    };

    Outcome run(int index) const {
        Outcome outcome;
        try {
            outcome.result = work_(index);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }

    void runWhileAny() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] {
                return stopping_ || nextToRun_ >= count_ || nextToRun_ - nextToGive_ < ahead_;
            });
            if (stopping_ || nextToRun_ >= count_) return;
            const int index = nextToRun_++;
            lock.unlock();
            Outcome outcome = run(index);
            lock.lock();
            finished_.emplace(index, std::move(outcome));
            changed_.notify_all();
        }
    }

    const std::function<Result(int)> work_;
    const int count_;
    const int ahead_; // runs done or going but not yet read, at most
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Outcome> finished_;
    int nextToRun_ = 0;
    int nextToGive_ = 0; // changed only by the reader, under the lock when there are threads
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
