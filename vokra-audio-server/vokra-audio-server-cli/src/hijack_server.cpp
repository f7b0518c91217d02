#include "vokra/audio_server/hijack_server.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "vokra/audio_server/net.hpp"
#include "vokra/common/log.hpp"

namespace vokra::audio_server {

namespace log = common::log;

void run_hijack_server(int listener, std::string address, std::size_t frame_size,
                       common::Sender<audio::WavSource> streams, audio::StreamTimeLimits limits) {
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
        // The header must come within the stream's time limit, so a silent
        // client cannot hold the server.
        auto source = audio::open_wav_stream(fd, frame_size, limits);
        if (!source) {
            log::error(kCliLog, "Failed to hijack channel: {}", source.error().display());
            continue;
        }
        if (auto sent = streams.send(std::move(*source)); !sent) {
            log::error(kCliLog, "Failed to hijack channel: sending on a closed channel");
            continue;
        }
        log::debug(kCliLog, "Succesfully hijacked");
    }
}

}  // namespace vokra::audio_server
