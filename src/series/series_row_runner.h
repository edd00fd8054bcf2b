#pragma once

#include "series/series_row_result.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SeriesJob;

// Runs the rows of a series on several threads and gives their results in row order. Each
// row works on its own configuration under its own lock, so rows can run side by side; a few
// rows run ahead of the one being read, no more. With one thread the rows run one after the
// other on the caller's thread, as they are read.
class SeriesRowRunner {
public:
    SeriesRowRunner(const SeriesJob& job, int threads);
    ~SeriesRowRunner(); // the rows still running finish; none is started any more
    SeriesRowRunner(const SeriesRowRunner&) = delete;
    SeriesRowRunner& operator=(const SeriesRowRunner&) = delete;

    // The next row's result, waiting for it; nothing after the last row. What a row threw is
    // thrown here, in its turn.
    std::optional<SeriesRowResult> next();

private:
    struct Outcome {
        std::optional<SeriesRowResult> result;
        std::exception_ptr error;
    };
    Outcome runRow(int row) const;
    void work();

    const SeriesJob& job_;
    const int rowCount_;
    const int ahead_; // rows run but not yet read, at most
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Outcome> finished_;
    int nextToRun_ = 0;
    int nextToGive_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
