#pragma once
// Capture and playback through PortAudio's callback streams. PortAudio is
// initialised per capture and per play and terminated again on every path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vokra/audio/mike.hpp"
#include "vokra/audio/player.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio::portaudio {

// A PortAudio error code with PortAudio's text for it.
class PortAudioError : public common::Error {
public:
    explicit PortAudioError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A MikeSource whose capture thread ("portaudio.capture") opens the input
// device with the given name (byte for byte; the lowest index wins), or the
// default input device, for 16 kHz mono 16-bit frames of frame_size samples.
std::unique_ptr<MikeSource> make_mike_source(std::size_t frame_size, std::optional<std::string> device_name,
                                             MikeTimings timings = {});

class PortAudioPlayer final : public Player {
public:
    // No output: PortAudio's default output device.
    explicit PortAudioPlayer(std::optional<std::uint32_t> output) : output_(output) {}

    // Plays 16-bit integer WAV files at their own rate and channel count,
    // padded with silence that covers the output latency; other sample
    // formats are refused before anything is played.
    common::Result<void> play(std::unique_ptr<ByteReader> wav, std::string_view request_id) override;

private:
    std::optional<std::uint32_t> output_;
    std::mutex playback_;
};

}  // namespace vokra::audio::portaudio
