#pragma once
// A directory for one test, named after the test and the process (and
// numbered, so that a test may make several), removed with everything in it
// when the test ends. The process's directory that holds them goes with the
// last of them: a run of the suites leaves nothing behind in the temporary
// directory.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace vokra::testing {

class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Appended piece by piece: g++ 12 at -O3 warns falsely about a
        // literal plus a temporary string.
        std::string name = info->test_suite_name();
        name += '.';
        name += info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // A test may hold more than one: each gets a number of its own.
        static std::atomic<unsigned> made{0};
        name += '.';
        name += std::to_string(made++);
        std::string process = "vokra-test-";
        process += std::to_string(::getpid());
        path_ = std::filesystem::temp_directory_path() / process / name;
        const std::lock_guard lock(process_dir().mutex);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        ++process_dir().held;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        const std::lock_guard lock(process_dir().mutex);
        if (--process_dir().held == 0) std::filesystem::remove(path_.parent_path(), ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    // The directories of this process that are still there, counted under a
    // lock so that one made on another thread is never left without its
    // parent.
    struct ProcessDir {
        std::mutex mutex;
        unsigned held = 0;
    };
    static ProcessDir& process_dir() {
        static ProcessDir dir;
        return dir;
    }

    std::filesystem::path path_;
};

}  // namespace vokra::testing
