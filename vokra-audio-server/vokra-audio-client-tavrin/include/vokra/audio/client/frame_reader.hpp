#pragma once
// The reader of every WAV frame that reaches the recognition service (bus
// audio frames, replay responses, the TCP stream). Unlike the general frame
// reader it refuses audio other than 16 kHz mono 16-bit: the decoder would
// otherwise be fed samples it cannot interpret.

#include <cstdint>
#include <expected>
#include <span>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio::client {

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

// Malformed: the WAV reader's own text ("no RIFF tag found", ...).
// WrongFormat: "Expected wav in form: <expected> got: <found>".
common::Result<WavFrame, FrameError> read_live_frame(std::span<const std::uint8_t> bytes);

}  // namespace vokra::audio::client
