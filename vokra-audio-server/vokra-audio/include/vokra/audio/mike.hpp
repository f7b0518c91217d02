#pragma once
// The microphone source: a capture thread owns the sound device and sends
// one message per frame through a channel; the source only reads that
// channel. The device back ends (ALSA, PortAudio) provide the thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio {

// A captured frame of exactly frame_size samples, or the capture's error
// (always its last message).
using CaptureMessage = common::Result<std::vector<std::int16_t>>;

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    // Log target of the back end.
    virtual std::string_view log_target() const = 0;
    // Debug line once the first frame arrived.
    virtual std::string_view ready_text() const = 0;
    // Spawns a capture thread that opens the device and sends frames until a
    // send fails or it finds the receiving end gone; it then releases the
    // device and ends. Fails when the thread cannot be spawned.
    virtual Status spawn_capture(std::size_t frame_size, common::Sender<CaptureMessage> frames) = 0;
};

// How much captured audio may wait for a slow reader: a capture thread that
// finds the queue full waits, and the device overruns instead of memory growing.
inline constexpr std::chrono::seconds kMaxQueuedAudio{10};
// Frames the queue holds for a frame size (at least 16).
std::size_t queue_capacity(std::size_t frame_size);

struct MikeTimings {
    int handshake_attempts = 50;
    std::chrono::nanoseconds handshake_step = std::chrono::milliseconds(100);
    // How long an untimed read waits for a frame before giving up.
    std::chrono::nanoseconds read_limit = std::chrono::seconds(3);
};

class MikeSource final : public Source {
public:
    MikeSource(std::size_t frame_size, std::unique_ptr<CaptureBackend> backend, MikeTimings timings = {});

    // Spawns the capture and waits for its first frame (discarded). Fails with
    // the capture's error, or when no frame came within the handshake (the
    // capture is then told to release the device).
    Status start() override;
    // Drops the capture (its thread ends and releases the device); always succeeds.
    Status stop() override;
    // Same as stop.
    Status exit() override;
    // Started while a capture is kept, else Stopped.
    common::Result<SourceState> state() override;
    // Waits up to the read limit; no frame (and Stopped) when the capture lags or ended.
    ReadResult read() override;
    // Waits up to the duration; Timeout (and Stopped) when none came.
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

    std::size_t frame_size() const noexcept { return frame_size_; }

private:
    TimedReadResult read_until(std::optional<std::chrono::nanoseconds> deadline);

    std::size_t frame_size_;
    std::unique_ptr<CaptureBackend> backend_;
    MikeTimings timings_;
    std::optional<common::Receiver<CaptureMessage>> capture_;
};

}  // namespace vokra::audio
