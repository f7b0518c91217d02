#include "vokra/audio/byte_stream.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vokra::audio {

namespace {
common::Error os_error(std::string what, int err) {
    return common::Error(what + ": " + std::strerror(err));
}
}  // namespace

common::Result<std::size_t> MemoryReader::read_some(std::span<std::uint8_t> buf) {
    const std::size_t n = std::min(buf.size(), bytes_.size() - pos_);
    std::memcpy(buf.data(), bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

common::Result<std::unique_ptr<FileReader>> FileReader::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(os_error("cannot open " + path.string(), errno));
    return std::make_unique<FileReader>(fd);
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

common::Result<std::size_t> FileReader::read_some(std::span<std::uint8_t> buf) {
    for (;;) {
        const ssize_t n = ::read(fd_, buf.data(), buf.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(os_error("read failed", errno));
    }
}

SocketReader::~SocketReader() {
    if (fd_ >= 0) ::close(fd_);
}

common::Result<std::size_t> SocketReader::read_some(std::span<std::uint8_t> buf) {
    using clock = std::chrono::steady_clock;
    for (;;) {
        int wait_ms = -1;
        if (deadline_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - clock::now());
            wait_ms = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error("poll on connection failed", errno));
        }
        if (ready == 0) return std::unexpected(common::Error("timed out waiting for data on the connection"));
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR || errno == EAGAIN) continue;
        return std::unexpected(os_error("receive failed", errno));
    }
}

}  // namespace vokra::audio
