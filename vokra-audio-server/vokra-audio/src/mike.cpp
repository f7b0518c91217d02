#include "vokra/audio/mike.hpp"

#include <thread>

#include <fmt/format.h>

#include "vokra/common/log.hpp"

namespace vokra::audio {

namespace log = common::log;

std::size_t queue_capacity(std::size_t frame_size) {
    const auto samples = static_cast<std::size_t>(kMaxQueuedAudio.count()) * kSampleRate;
    return std::max<std::size_t>(16, frame_size == 0 ? samples : samples / frame_size);
}

MikeSource::MikeSource(std::size_t frame_size, std::unique_ptr<CaptureBackend> backend, MikeTimings timings)
    : frame_size_(frame_size), backend_(std::move(backend)), timings_(timings) {}

Status MikeSource::start() {
    auto [tx, rx] = common::bounded<CaptureMessage>(queue_capacity(frame_size_));
    if (auto r = backend_->spawn_capture(frame_size_, std::move(tx)); !r) return r;
    const auto target = backend_->log_target();
    for (int attempt = 0; attempt < timings_.handshake_attempts; ++attempt) {
        log::debug(target, "Attempt {}", attempt);
        auto message = rx.try_recv();
        if (message) {
            if (!*message) return std::unexpected(message->error());
            capture_ = std::move(rx);  // the first frame is discarded
            log::debug(target, "{}", backend_->ready_text());
            return {};
        }
        if (message.error() == common::RecvError::Disconnected)
            return std::unexpected(common::Error("failure to setup audio capture"));
        std::this_thread::sleep_for(timings_.handshake_step);
    }
    // Dropping rx tells the capture thread to release the device.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(timings_.handshake_step *
                                                                              timings_.handshake_attempts);
    return std::unexpected(common::Error(
        fmt::format("audio capture delivered no frame within {} ms; the device was released", waited.count())));
}

Status MikeSource::stop() {
    capture_.reset();
    return {};
}

Status MikeSource::exit() {
    log::info(backend_->log_target(), "Portaudio mike never exits, translating to stop().");
    return stop();
}

common::Result<SourceState> MikeSource::state() {
    return capture_ ? SourceState::Started : SourceState::Stopped;
}

TimedReadResult MikeSource::read_until(std::optional<std::chrono::nanoseconds> deadline) {
    if (!capture_) return std::unexpected(AudioTimeoutError::other(common::Error("Can not read a stopped source")));
    const auto limit = deadline.value_or(timings_.read_limit);
    auto message = capture_->recv_timeout(limit);
    if (message) {
        if (!*message) {
            capture_.reset();
            return std::unexpected(AudioTimeoutError::other(std::move(message->error())));
        }
        return MaybeFrame{AudioFrame::create(std::move(**message))};
    }
    capture_.reset();
    if (message.error() == common::RecvError::Disconnected) return MaybeFrame{};
    if (deadline) return std::unexpected(AudioTimeoutError::timeout());
    log::error(backend_->log_target(), "Mike capture lagging. Give up.");
    return MaybeFrame{};
}

ReadResult MikeSource::read() {
    auto r = read_until(std::nullopt);
    if (!r) return std::unexpected(common::Error(r.error().display()));
    return *r;
}

TimedReadResult MikeSource::read_timeout(std::chrono::nanoseconds timeout) { return read_until(timeout); }

}  // namespace vokra::audio
