#pragma once
// The source over a WAV stream (a file, or a hijack connection): frames of
// frame_size samples cut from the data chunk, the last one possibly shorter,
// then no frame. Only the fixed frame format (16 kHz, mono, 16-bit integers)
// is accepted.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/audio/wav.hpp"

namespace vokra::audio {

class WavSource final : public Source {
public:
    // Reads the header up to the data chunk. Another format fails with
    // "Expected wav in form: <expected> got: <found>"; the reader's errors
    // pass unchanged. The source starts Stopped.
    static common::Result<WavSource> open(std::unique_ptr<ByteReader> stream, std::size_t frame_size);

    WavSource(WavSource&&) noexcept = default;
    WavSource& operator=(WavSource&&) noexcept = default;

    Status start() override;
    Status stop() override;
    Status exit() override;
    common::Result<SourceState> state() override;
    // The next frame_size samples; no frame once the data is exhausted. A
    // stream error fails the read (the partial frame is dropped).
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

    // Bounds the wait for each frame's bytes (streams that can stall).
    void set_frame_time_limit(std::optional<std::chrono::nanoseconds> limit) { frame_limit_ = limit; }

    std::size_t frame_size() const noexcept { return frame_size_; }
    // Samples announced by the data chunk.
    std::uint32_t sample_count() const noexcept { return reader_.sample_count(); }
    const WavSpec& spec() const noexcept { return reader_.spec(); }

private:
    WavSource(WavReader reader, std::size_t frame_size) : reader_(std::move(reader)), frame_size_(frame_size) {}

    WavReader reader_;
    std::size_t frame_size_;
    SourceState state_ = SourceState::Stopped;
    std::optional<std::chrono::nanoseconds> frame_limit_;
};

// Time limits for a WAV stream that arrives on a connection.
struct StreamTimeLimits {
    std::chrono::nanoseconds header = std::chrono::seconds(5);  // the whole header
    std::chrono::nanoseconds frame = std::chrono::seconds(1);   // the bytes of one frame
};

// Opens the WAV stream on a connected socket (owned from now on, closed on
// failure and when the source goes).
common::Result<WavSource> open_wav_stream(int socket_fd, std::size_t frame_size, StreamTimeLimits limits = {});

}  // namespace vokra::audio
