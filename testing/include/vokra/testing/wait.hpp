#pragma once
// Waiting in tests for something that happens on another thread or in
// another process, where no event can be waited on: the condition is polled
// often, and the limit only matters when the test fails.

#include <chrono>
#include <thread>

namespace vokra::testing {

// True as soon as the condition holds (looked at every `step`); false when it
// still does not after `limit`.
template <class Condition>
bool eventually(Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds(10),
                std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(step);
    }
    return condition();
}

}  // namespace vokra::testing
