#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

// The bounds of one step: its own time-out, the end of the whole test, and the user's
// cancel. Waits go in short slices so a cancel is seen within a fraction of a second.
class StepWait {
public:
    using Clock = std::chrono::steady_clock;

    StepWait(int stepTimeoutMs, Clock::time_point testEnd, const std::atomic<bool>* cancel)
        : end_(std::min(Clock::now() + std::chrono::milliseconds(stepTimeoutMs), testEnd)),
          cancel_(cancel) {}

    bool cancelled() const { return cancel_ && cancel_->load(); }
    bool expired() const { return Clock::now() >= end_; }
    bool over() const { return cancelled() || expired(); }
    // The time left to the end.
    int remainingMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
    }
    // How long the next wait may last: up to 50 ms, never past the end.
    int sliceMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 50));
    }

private:
    Clock::time_point end_;
    const std::atomic<bool>* cancel_;
};
