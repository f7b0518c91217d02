#pragma once
// One captured frame of audio: 16 kHz, mono, signed 16-bit samples, stamped
// with the wall-clock time at which it was handed out. Frames are immutable
// and shared by reference count.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <vector>

namespace vokra::audio {

inline constexpr std::uint32_t kSampleRate = 16000;

class AudioFrame;
using SharedFrame = std::shared_ptr<const AudioFrame>;

class AudioFrame {
public:
    // Takes the samples and stamps the frame with the wall clock now.
    static SharedFrame create(std::vector<std::int16_t> samples);
    // A frame with a given stamp (frames read back from their WAV form).
    static SharedFrame with_timestamp(std::uint64_t timestamp, std::vector<std::int16_t> samples);

    // Milliseconds since the Unix epoch; 0 when the clock read before it.
    std::uint64_t timestamp() const noexcept { return timestamp_; }
    std::uint64_t sample_count() const noexcept { return samples_.size(); }
    std::span<const std::int16_t> samples() const noexcept { return samples_; }

private:
    struct Token {};

public:
    AudioFrame(Token, std::uint64_t timestamp, std::vector<std::int16_t> samples)
        : timestamp_(timestamp), samples_(std::move(samples)) {}

private:
    std::uint64_t timestamp_;
    std::vector<std::int16_t> samples_;
};

// Whole seconds × 1000 + nanoseconds / 1,000,000 (truncated); 0 before the epoch.
std::uint64_t timestamp_from(const std::timespec& wall) noexcept;
// The wall clock now, as a frame timestamp.
std::uint64_t wall_clock_ms() noexcept;

// Time covered by a frame of frame_size samples at 16 kHz: exactly
// frame_size / 16000 s (62,500 ns per sample).
std::chrono::nanoseconds frame_duration(std::size_t frame_size) noexcept;

}  // namespace vokra::audio
