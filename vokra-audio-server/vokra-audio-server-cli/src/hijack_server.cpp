#include "vokra/audio_server/hijack_server.hpp"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "vokra/broadcast_tcp_server/net.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio_server {

namespace log = common::log;
using broadcast_tcp_server::is_transient_accept_error;
using common::IoError;

namespace {

// Connections whose header is still being read. Each is read on a thread of
// its own, so a client that connects and stays silent holds up no other;
// past the limit the oldest waiting connection is shut down, so that a
// crowd of idle clients cannot keep out the one that sends its header.
struct PendingHeaders {
    std::mutex mutex;
    std::deque<int> fds;  // owned by their reader threads, which remove them

    void add(int fd) {
        std::lock_guard lock(mutex);
        if (fds.size() >= kMaxPendingHijackHeaders) {
            log::warn(kCliLog, "Too many hijack clients have not sent their header: dropping the oldest");
            ::shutdown(fds.front(), SHUT_RDWR);
            fds.pop_front();
        }
        fds.push_back(fd);
    }
    void remove(int fd) {
        std::lock_guard lock(mutex);
        std::erase(fds, fd);
    }
};

// Tells a refused client why on its own connection (it may not see the audio
// server's log): one line, then the end of what the server sends. What the
// client still sends is read and dropped for a moment, so that closing with
// unread data does not reset the connection before the line is read.
void refuse(int fd, const std::string& why) {
    const std::string line = "refused: " + why + "\n";
    (void)::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char dropped[4096];
    for (std::size_t total = 0; total < (std::size_t{16} << 20);) {
        const ssize_t n = ::recv(fd, dropped, sizeof dropped, 0);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
}

void read_header(std::shared_ptr<PendingHeaders> pending, int fd, std::size_t frame_size,
                 common::Sender<audio::WavSource> streams, audio::StreamTimeLimits limits,
                 const HijackRefused& refused) {
    // The source owns a duplicate; this descriptor stays valid (and the
    // socket shut-downable) until it leaves the pending list.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    auto source = own < 0 ? common::Result<audio::WavSource>(std::unexpected(
                                common::Error(IoError("could not duplicate the connection", errno))))
                          : audio::open_wav_stream(own, frame_size, limits);
    pending->remove(fd);
    if (!source) {
        log::error(kCliLog, "Failed to hijack channel: {}", source.error().display());
        // Told first: answering the client may wait a moment for it to close.
        if (refused) refused(source.error().display());
        refuse(fd, source.error().display());
        ::close(fd);
        return;
    }
    ::close(fd);
    if (auto sent = streams.send(std::move(*source)); !sent) {
        log::error(kCliLog, "Failed to hijack channel: sending on a closed channel");
        return;
    }
    log::debug(kCliLog, "Succesfully hijacked");
}

}  // namespace

void run_hijack_server(int listener, std::string address, std::size_t frame_size,
                       common::Sender<audio::WavSource> streams, audio::StreamTimeLimits limits,
                       HijackRefused refused) {
    auto pending = std::make_shared<PendingHeaders>();
    auto told = std::make_shared<const HijackRefused>(std::move(refused));
    for (;;) {
        log::debug(kCliLog, "Hijack server ready on {}", address);
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const IoError error("accept failed", errno);
            log::warn(kCliLog, "Hijacking failed while establishing connection: {}", error.display());
            if (!is_transient_accept_error(error.code())) {
                log::error(kCliLog, "Hijack server on {} stops: its socket no longer accepts connections", address);
                ::close(listener);
                return;
            }
            // Out of descriptors or memory: give the system a moment instead of spinning.
            if (error.code() == EMFILE || error.code() == ENFILE || error.code() == ENOBUFS || error.code() == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // The header must come within the stream's time limit.
        pending->add(fd);
        try {
            common::spawn("audio.hijack.hdr", [pending, fd, frame_size, streams, limits, told] {
                read_header(pending, fd, frame_size, streams, limits, *told);
            }).detach();
        } catch (const std::system_error& e) {
            pending->remove(fd);
            ::close(fd);
            log::error(kCliLog, "Failed to hijack channel: {}", e.what());
        }
    }
}

}  // namespace vokra::audio_server
