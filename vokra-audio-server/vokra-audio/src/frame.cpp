#include "vokra/audio/frame.hpp"

namespace vokra::audio {

SharedFrame AudioFrame::create(std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioFrame>(Token{}, wall_clock_ms(), std::move(samples));
}

SharedFrame AudioFrame::with_timestamp(std::uint64_t timestamp, std::vector<std::int16_t> samples) {
    return std::make_shared<const AudioFrame>(Token{}, timestamp, std::move(samples));
}

std::uint64_t timestamp_from(const std::timespec& wall) noexcept {
    if (wall.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(wall.tv_sec) * 1000 +
           static_cast<std::uint64_t>(wall.tv_nsec) / 1'000'000;
}

std::uint64_t wall_clock_ms() noexcept {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return timestamp_from(now);
}

std::chrono::nanoseconds frame_duration(std::size_t frame_size) noexcept {
    const auto seconds = static_cast<std::int64_t>(frame_size / kSampleRate);
    const auto nanos = static_cast<std::int64_t>(frame_size % kSampleRate) * 62'500;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos);
}

}  // namespace vokra::audio
