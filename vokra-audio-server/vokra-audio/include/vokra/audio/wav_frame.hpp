#pragma once
// The WAV frame: one AudioFrame as one complete WAV file, the payload of
// audio-frame and replay-response messages and the unit of the TCP audio
// stream. Layout (little-endian): "RIFF", size, "WAVE"; "fmt " (PCM, 1
// channel, 16000 Hz, 16 bits); "time" (8-byte timestamp); with replay
// information "rpid" (request id, padded to even length) and "rprf" (4-byte
// remaining-frame count); "data".

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vokra/audio/frame.hpp"
#include "vokra/audio/wav.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio {

// The replay request a frame answers, and how many frames of that response
// are not sent before it, itself included (N, N - 1, ..., 1).
struct ReplayInfo {
    std::string request_id;
    std::uint32_t rem_frames = 0;

    bool operator==(const ReplayInfo&) const = default;
    // ReplayInfo { request_id: "abc", rem_frames: 3 }
    std::string debug_string() const;
};

// Appends one WAV frame to `out` (callers pass an empty buffer).
common::Result<void> frame_to_wav(std::vector<std::uint8_t>& out, const AudioFrame& frame,
                                  const std::optional<ReplayInfo>& replay = std::nullopt);

struct WavFrame {
    SharedFrame frame;                  // timestamp 0 without a "time" chunk
    std::optional<ReplayInfo> replay;   // present when "rpid" or "rprf" was met
};

// Reads one WAV frame back. Any format of 8- or 16-bit integer samples is
// read as it lies; bytes after the data chunk are ignored.
common::Result<WavFrame, WavError> read_wav_frame(std::span<const std::uint8_t> bytes);

// Frames longer than this are refused without being buffered (a live frame
// of 256 samples is 572 bytes).
inline constexpr std::uint64_t kMaxFrameBytes = 1 << 20;

class FrameError : public common::Error {
public:
    enum class Kind { Malformed, WrongFormat };
    FrameError(Kind kind, std::string text) : common::Error(std::move(text)), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// Reads a frame that is to be decoded (bus audio frames, replay responses,
// the TCP stream). Unlike read_wav_frame it refuses audio other than 16 kHz
// mono 16-bit: the decoder would otherwise be fed samples it cannot
// interpret.
// Malformed: the WAV reader's own text ("no RIFF tag found", ...).
// WrongFormat: "Expected wav in form: <expected> got: <found>".
common::Result<WavFrame, FrameError> read_live_frame(std::span<const std::uint8_t> bytes);

// Total length of a frame from its first 12 bytes: the RIFF size plus 8.
common::Result<std::uint64_t, WavError> wav_frame_length(std::span<const std::uint8_t> header);

}  // namespace vokra::audio
