/*
 * Reads WAV frames from a TCP byte stream and hands them out one at a time. Received bytes gather
 * in pending_, and take_frame() cuts whole frames from its front, so frame borders need not match
 * the receives. read() and read_timeout() both run read_for(), which looks for a buffered frame
 * first and touches the socket only when there is none. A value of -1 in fd_ means stopped, so
 * start() must succeed before a read, even on a source fresh from create().
 */
#include "vokra/audio/client/tcp_source.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/io_error.hpp"
#include "vokra/common/log.hpp"

namespace vokra::audio::client {

namespace vlog = vokra::common::log;

namespace {
constexpr const char* kTcpModule = "vokra_audio_client_tavrin::tcp";
constexpr std::size_t kReceiveSize = 1024;
constexpr const char* kUnstarted = "Attempt to read an unstarted connection";

common::Error system_error(int code) { return common::IoError(std::error_code(code, std::system_category())); }
}  // namespace

std::string SocketAddress::text() const {
    char host[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage);
        ::inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
        return fmt::format("[{}]:{}", host, ntohs(a->sin6_port));
    }
    const auto* a = reinterpret_cast<const sockaddr_in*>(&storage);
    ::inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    return fmt::format("{}:{}", host, ntohs(a->sin_port));
}

common::Result<SocketAddress> resolve_socket_address(const std::string& host_port) {
    // The last colon splits host from port: "[::1]:80" gives "[::1]" and "80". The brackets then
    // come off, because getaddrinfo() takes the bare address.
    const auto colon = host_port.rfind(':');
    if (colon == std::string::npos) return std::unexpected(common::Error("invalid socket address"));
    std::string host = host_port.substr(0, colon);
    const std::string port = host_port.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0 || found == nullptr)
        return std::unexpected(common::Error(rc != 0 ? ::gai_strerror(rc) : "no address"));
    SocketAddress out;
    std::memcpy(&out.storage, found->ai_addr, found->ai_addrlen);
    out.length = found->ai_addrlen;
    ::freeaddrinfo(found);
    return out;
}

common::Result<TcpSource> TcpSource::create(const SocketAddress& address) {
    vlog::debug(kTcpModule, "Address resolved to {}", address.text());
    TcpSource source(address);
    vlog::debug(kTcpModule, "Starting, to check");
    // A trial connection, closed again at once, makes an unreachable server fail here; the caller
    // must still call start() before reading.
    if (auto r = source.start(); !r) return std::unexpected(r.error());
    (void)source.stop();
    vlog::debug(kTcpModule, "Stopped.");
    return source;
}

// Leaves -1 in the moved-from source, so its destructor does not close the descriptor that now
// belongs here.
TcpSource::TcpSource(TcpSource&& other) noexcept
    : address_(other.address_), fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

TcpSource& TcpSource::operator=(TcpSource&& other) noexcept {
    if (this != &other) {
        close_connection();
        address_ = other.address_;
        fd_ = std::exchange(other.fd_, -1);
        pending_ = std::move(other.pending_);
    }
    return *this;
}

TcpSource::~TcpSource() { close_connection(); }

void TcpSource::close_connection() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Status TcpSource::start() {
    if (fd_ >= 0) vlog::warn(kTcpModule, "Already connected, dropping and reconnecting.");
    // The new socket connects before the old one is closed, so a failed reconnect leaves the
    // current connection and its buffered bytes in place.
    const int fd = ::socket(address_.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(system_error(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address_.storage), address_.length) != 0) {
        // close() may change errno, so the code of the failed connect is saved first.
        const int code = errno;
        ::close(fd);
        return std::unexpected(system_error(code));
    }
    close_connection();
    fd_ = fd;
    // Leftover bytes belong to the old stream; new data appended to them would be cut at the wrong
    // places.
    pending_.clear();
    return {};
}

Status TcpSource::stop() {
    close_connection();
    return {};
}

Status TcpSource::exit() {
    vlog::info(kTcpModule, "TCP audio source can not exit, stop() instead()");
    return stop();
}

common::Result<SourceState> TcpSource::state() { return fd_ >= 0 ? SourceState::Started : SourceState::Stopped; }

// Gives nullopt when more bytes are needed. Errors return before the erase, so the offending bytes
// stay in front and later calls fail the same way until start() clears them. A frame that is
// merely malformed is erased, and the loop tries the next one.
common::Result<std::optional<SharedFrame>> TcpSource::take_frame() {
    for (;;) {
        if (pending_.size() < 12) return std::nullopt;
        auto length = wav_frame_length(std::span(pending_.data(), 12));
        if (!length) return std::unexpected(common::Error(length.error()));
        // Checked as soon as 12 bytes are in, before waiting for the body, so an oversized length
        // is refused rather than buffered.
        if (*length > kMaxFrameBytes)
            return std::unexpected(common::Error(
                fmt::format("Ill-formed WAVE file: a frame of {} bytes is beyond the limit of {}", *length, kMaxFrameBytes)));
        if (pending_.size() < *length) return std::nullopt;
        const auto n = static_cast<std::ptrdiff_t>(*length);
        auto frame = read_live_frame(std::span(pending_.data(), static_cast<std::size_t>(n)));
        if (!frame && frame.error().kind() == FrameError::Kind::WrongFormat)
            return std::unexpected(common::Error(frame.error()));
        pending_.erase(pending_.begin(), pending_.begin() + n);
        if (frame) return std::optional(std::move(frame->frame));
        vlog::warn(kTcpModule, "Dropping a malformed audio frame: {}", frame.error().message());
    }
}

TimedReadResult TcpSource::read_for(std::optional<std::chrono::nanoseconds> timeout) {
    auto other = [](common::Error e) -> TimedReadResult { return std::unexpected(AudioTimeoutError::other(std::move(e))); };
    if (fd_ < 0) return other(common::Error(kUnstarted));
    for (;;) {
        auto ready = take_frame();
        if (!ready) return other(ready.error());
        if (*ready) return std::move(**ready);
        if (timeout) {
            pollfd p{fd_, POLLIN, 0};
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*timeout).count();
            // poll() counts whole milliseconds, and 0 would return without waiting: 500
            // microseconds truncates to 0 and is raised to 1.
            const int rc = ::poll(&p, 1, static_cast<int>(std::max<long long>(ms, 1)));
            if (rc == 0) return std::unexpected(AudioTimeoutError::timeout());
            if (rc < 0) {
                if (errno == EINTR) continue;
                return other(system_error(errno));
            }
        }
        std::uint8_t scratch[kReceiveSize];
        const ssize_t n = ::recv(fd_, scratch, sizeof scratch, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return other(system_error(errno));
        }
        if (n == 0) {
            // The peer has closed: this read ends without a frame, and the next one finds fd_ at
            // -1 and reports an unstarted connection.
            close_connection();
            return std::nullopt;
        }
        pending_.insert(pending_.end(), scratch, scratch + n);
    }
}

ReadResult TcpSource::read() {
    auto r = read_for(std::nullopt);
    if (r) return std::move(*r);
    // Unwraps the error that read_for() wrapped with other(), so callers of read() see the
    // original message.
    if (const common::Error* inner = r.error().underlying()) return std::unexpected(*inner);
    return std::unexpected(common::Error(r.error()));
}

TimedReadResult TcpSource::read_timeout(std::chrono::nanoseconds timeout) { return read_for(timeout); }

}  // namespace vokra::audio::client
