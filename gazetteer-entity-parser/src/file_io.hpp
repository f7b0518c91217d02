#pragma once
// Whole-file reads and writes over file descriptors, with the errors the
// parser folder reports.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "vokra/common/error.hpp"
#include "vokra/gazetteer/errors.hpp"

namespace vokra::gazetteer::detail {

class File {
public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    int fd() const noexcept { return fd_; }
    common::Result<std::string, IoError> read_all();
    // Repeats interrupted writes; a write that takes no byte fails.
    common::Result<void, IoError> write_all(std::string_view data);
    common::Result<void, IoError> sync();
    common::Result<void, IoError> close();

private:
    int fd_ = -1;
};

common::Result<File, IoError> open_for_reading(const std::filesystem::path& path);
// Creates or truncates, permission bits 0666 before the umask.
common::Result<File, IoError> create_file(const std::filesystem::path& path);

}  // namespace vokra::gazetteer::detail
