#pragma once
// Playback over ALSA: each play opens the PCM, sets it to the file's channel
// count and rate (no conversion) with S16_LE interleaved samples, writes the
// samples period by period while a reader thread ("alsa.player") decodes
// them, drains and closes the device.

#include <mutex>
#include <optional>
#include <string>

#include "vokra/audio/alsa/pcm.hpp"
#include "vokra/audio/player.hpp"

namespace vokra::audio::alsa {

class AlsaPlayer final : public Player {
public:
    // No device: the PCM named "default".
    explicit AlsaPlayer(std::optional<std::string> device, std::shared_ptr<PcmSystem> system = library());

    // Fails with the WAV reader's error, an AlsaError naming the failing call,
    // "Playback of samples ... is not supported" for anything but 16-bit
    // integer samples, or "Playback for <id> failed: wrote <n> samples out of
    // <m>". The device is closed again whatever happens.
    common::Result<void> play(std::unique_ptr<ByteReader> wav, std::string_view request_id) override;

private:
    std::optional<std::string> device_;
    std::shared_ptr<PcmSystem> system_;
    std::mutex playback_;
};

}  // namespace vokra::audio::alsa
