#pragma once
// Helpers of the session tests: a scratch directory, a tone model and a
// source that serves frames from memory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>

#include "vokra/common/log.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace session_test {

namespace fs = std::filesystem;

using vokra::testing::ScratchDir;

// Frames of `frame_size` samples; once they are served, either the end of
// the audio or (with `endless`) time-outs for ever.
class MemorySource final : public vokra::audio::Source {
public:
    MemorySource(const std::vector<std::int16_t>& pcm, std::size_t frame_size, bool endless = false)
        : endless_(endless) {
        for (std::size_t i = 0; i < pcm.size(); i += frame_size) {
            const auto end = std::min(pcm.size(), i + frame_size);
            frames_.push_back(vokra::audio::AudioFrame::with_timestamp(
                i, std::vector<std::int16_t>(pcm.begin() + static_cast<std::ptrdiff_t>(i),
                                             pcm.begin() + static_cast<std::ptrdiff_t>(end))));
        }
    }
    vokra::audio::Status start() override { return {}; }
    vokra::audio::Status stop() override { return {}; }
    vokra::audio::Status exit() override { return {}; }
    vokra::common::Result<vokra::audio::SourceState> state() override { return vokra::audio::SourceState::Started; }
    vokra::audio::ReadResult read() override { return next(); }
    vokra::audio::TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override {
        if (frames_.empty() && endless_) {
            std::this_thread::sleep_for(timeout);
            return std::unexpected(vokra::audio::AudioTimeoutError::timeout());
        }
        return next();
    }
    std::size_t served() const { return served_; }

private:
    vokra::audio::MaybeFrame next() {
        if (frames_.empty()) return std::nullopt;
        auto f = frames_.front();
        frames_.pop_front();
        ++served_;
        return f;
    }
    std::deque<vokra::audio::SharedFrame> frames_;
    bool endless_;
    std::atomic<std::size_t> served_{0};
};

using vokra::common::log::Capture;

}  // namespace session_test
