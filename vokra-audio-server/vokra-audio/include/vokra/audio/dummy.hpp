#pragma once
// The silent source: frames of zeros at the pace of real capture, one per
// frame_duration(frame_size). A reader that falls behind gets the frames that
// fell due back to back; none is skipped.

#include <chrono>
#include <cstddef>

#include "vokra/audio/source.hpp"

namespace vokra::audio {

class DummySource final : public Source {
public:
    explicit DummySource(std::size_t frame_size);

    Status start() override;
    Status stop() override;
    // Always succeeds.
    Status exit() override;
    common::Result<SourceState> state() override;
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

    std::chrono::nanoseconds frame_duration() const noexcept { return frame_duration_; }

private:
    SharedFrame next_frame();

    std::chrono::nanoseconds frame_duration_;
    std::size_t frame_size_;
    std::chrono::steady_clock::time_point next_frame_at_;
    SourceState state_ = SourceState::Stopped;
};

}  // namespace vokra::audio
