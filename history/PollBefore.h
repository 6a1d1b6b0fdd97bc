#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace history {

// Calls `attempt` until it returns true or `deadline` passes, pausing
// between tries from 1 ms on, doubling up to 20 ms, so a short wait costs
// little and a long one little processor. Returns whether an attempt
// returned true; `attempt` keeps its own outcome. Never throws except what
// `attempt` throws.
template <class Attempt>
bool PollBefore(std::chrono::steady_clock::time_point deadline, const Attempt& attempt) {
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (attempt()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{20});
    }
}

}  // namespace history
