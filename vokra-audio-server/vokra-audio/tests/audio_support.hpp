#pragma once
// Helpers for the audio tests: temporary directories, WAV files made with
// sox, and a scripted source.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vokra/audio/source.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace audio_test {

using TempDir = vokra::testing::ScratchDir;

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes a WAV of `samples` samples of a tone with sox; `format` holds sox's
// output options, for example "-r 16000 -c 1 -b 16 -e signed-integer".
inline std::filesystem::path sox_tone(const TempDir& dir, const std::string& name, std::size_t samples,
                                      const std::string& format = "-r 16000 -c 1 -b 16 -e signed-integer") {
    if (samples == 0) throw std::invalid_argument("sox cannot make an empty tone");
    const auto path = dir / name;
    const std::string cmd = "sox -q " + format + " -n " + format + " '" + path.string() + "' synth " +
                            std::to_string(samples) + "s sine 440 vol 0.5";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("sox failed: " + cmd);
    return path;
}

// A source whose reads deliver scripted frames; records the operations called.
class ScriptedSource final : public vokra::audio::Source {
public:
    std::deque<vokra::audio::ReadResult> reads;  // answers of read(), then no frame
    std::vector<std::string> calls;
    vokra::audio::SourceState current = vokra::audio::SourceState::Started;
    bool fail_start = false;
    bool fail_stop = false;

    vokra::audio::Status start() override {
        calls.push_back("start");
        if (fail_start) return std::unexpected(vokra::common::Error("start refused"));
        current = vokra::audio::SourceState::Started;
        return {};
    }
    vokra::audio::Status stop() override {
        calls.push_back("stop");
        if (fail_stop) return std::unexpected(vokra::common::Error("stop refused"));
        current = vokra::audio::SourceState::Stopped;
        return {};
    }
    vokra::audio::Status exit() override {
        calls.push_back("exit");
        current = vokra::audio::SourceState::Exited;
        return {};
    }
    vokra::common::Result<vokra::audio::SourceState> state() override { return current; }
    vokra::audio::ReadResult read() override {
        calls.push_back("read");
        if (reads.empty()) return vokra::audio::MaybeFrame{};
        auto r = std::move(reads.front());
        reads.pop_front();
        return r;
    }
    vokra::audio::TimedReadResult read_timeout(std::chrono::nanoseconds) override {
        calls.push_back("read_timeout");
        auto r = read();
        calls.pop_back();
        if (!r) return std::unexpected(vokra::audio::AudioTimeoutError::other(r.error()));
        return *r;
    }
};

inline vokra::audio::ReadResult frame_at(std::uint64_t ts, std::size_t samples = 4) {
    return vokra::audio::MaybeFrame{vokra::audio::AudioFrame::with_timestamp(ts, std::vector<std::int16_t>(samples, 1))};
}

}  // namespace audio_test
