#pragma once
// Log records written since construction. One capture serves the whole test
// process (installing a second would replace the first); the filter of the
// first LogLines made is the one in force.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vokra/common/log.hpp"

namespace vokra::testing {

class LogLines {
public:
    explicit LogLines(std::string_view filter = "trace") : first_(capture(filter).lines().size()) {}

    // "LEVEL:module: message" lines.
    std::vector<std::string> lines() const {
        auto all = capture().lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(first_), all.end()};
    }

    bool contains(std::string_view needle) const {
        for (const auto& line : lines())
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }

    bool wait_for(std::string_view needle, std::chrono::milliseconds wait = std::chrono::seconds(10)) const {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            if (contains(needle)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    static vokra::common::log::Capture& capture(std::string_view filter = "trace") {
        static auto* c = new vokra::common::log::Capture(filter);
        return *c;
    }
    std::size_t first_;
};

}  // namespace vokra::testing
