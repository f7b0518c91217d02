#include "vokra/audio/dummy.hpp"

#include <thread>

#include "vokra/common/log.hpp"

namespace vokra::audio {

namespace log = common::log;

namespace {
constexpr std::string_view kDummyLog = "vokra_audio::dummy";
using Clock = std::chrono::steady_clock;
}  // namespace

DummySource::DummySource(std::size_t frame_size)
    : frame_duration_(audio::frame_duration(frame_size)), frame_size_(frame_size), next_frame_at_(Clock::now()) {}

Status DummySource::start() {
    switch (state_) {
        case SourceState::Stopped:
            next_frame_at_ = Clock::now() + frame_duration_;
            state_ = SourceState::Started;
            return {};
        case SourceState::Started:
            log::warn(kDummyLog, "Silently ignoring double start on DummySource");
            return {};
        case SourceState::Exited: break;
    }
    return std::unexpected(common::Error("Can not start an exited source, even DummySource"));
}

Status DummySource::stop() {
    switch (state_) {
        case SourceState::Started:
            state_ = SourceState::Stopped;
            return {};
        case SourceState::Stopped:
            log::warn(kDummyLog, "Silently ignoring double stop on DummySource");
            return {};
        case SourceState::Exited: break;
    }
    return std::unexpected(common::Error("Can not stop an exited source, even DummySource"));
}

Status DummySource::exit() {
    if (state_ == SourceState::Exited)
        log::warn(kDummyLog, "Silently ignoring double exit on DummySource");
    state_ = SourceState::Exited;
    return {};
}

common::Result<SourceState> DummySource::state() { return state_; }

SharedFrame DummySource::next_frame() {
    next_frame_at_ += frame_duration_;
    return AudioFrame::create(std::vector<std::int16_t>(frame_size_, 0));
}

ReadResult DummySource::read() {
    if (state_ != SourceState::Started) return MaybeFrame{};
    // sleep_until resumes after a signal until the due time.
    std::this_thread::sleep_until(next_frame_at_);
    return next_frame();
}

TimedReadResult DummySource::read_timeout(std::chrono::nanoseconds timeout) {
    if (state_ != SourceState::Started) return MaybeFrame{};
    const auto now = Clock::now();
    if (now < next_frame_at_) {
        std::this_thread::sleep_until(std::min(next_frame_at_, now + timeout));
        if (Clock::now() < next_frame_at_) return std::unexpected(AudioTimeoutError::timeout());
    }
    return next_frame();
}

}  // namespace vokra::audio
