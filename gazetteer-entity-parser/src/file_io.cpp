/*
 * Wraps POSIX descriptors in a move-only owner. The open functions hand back a File, whose reads
 * and writes loop until the whole content has passed. Opens, reads and writes interrupted by a
 * signal are repeated, and other failures return errno as an IoError. The destructor drops a close
 * error, so a writer that needs to know calls close() first.
 */
#include "file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vokra::gazetteer::detail {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

common::Result<std::string, IoError> File::read_all() {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_os_error());
        }
        if (n == 0) return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

common::Result<void, IoError> File::write_all(std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_os_error());
        }
        if (n == 0) return std::unexpected(IoError::write_zero());
        // A write may take only part of the data: if 4 of 10 bytes went out, the next round sends
        // the other 6.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

common::Result<void, IoError> File::sync() {
    if (::fsync(fd_) != 0) return std::unexpected(last_os_error());
    return {};
}

common::Result<void, IoError> File::close() {
    // fd_ is cleared first, so neither a second call nor the destructor can close a number that
    // has since been reused. EINTR counts as closed, because Linux has released the descriptor by
    // then.
    int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return std::unexpected(last_os_error());
    return {};
}

common::Result<File, IoError> open_for_reading(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(last_os_error());
    return File(fd);
}

common::Result<File, IoError> create_file(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(last_os_error());
    return File(fd);
}

}  // namespace vokra::gazetteer::detail
