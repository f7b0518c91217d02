#pragma once
// Helpers shared by the bridge's tests: a scratch directory per test and
// tone models written into it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "vokra/common/log.hpp"
#include "vokra/testing/tone_models.hpp"

namespace bridge_test {

namespace fs = std::filesystem;

// A directory removed with everything in it when the test ends.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / ("decoder-bridge-" + std::to_string(::getpid())) / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// Log records since construction. One capture serves the whole process and is
// never removed: the logging facade keeps each installed sink for good, and a
// removed one would be reported as a leak.
class LogLines {
public:
    LogLines() : first_(capture().lines().size()) {}
    std::vector<std::string> lines() const {
        auto all = capture().lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(first_), all.end()};
    }
    bool contains(std::string_view needle) const {
        for (const auto& l : lines())
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

private:
    static vokra::common::log::Capture& capture() {
        static auto* c = new vokra::common::log::Capture("trace");
        return *c;
    }
    std::size_t first_;
};

inline void write_file(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline fs::path write_model(const fs::path& dir, const vokra::testing::ToneModelRecipe& recipe) {
    vokra::testing::write_tone_model(dir, recipe);
    return dir;
}

}  // namespace bridge_test
