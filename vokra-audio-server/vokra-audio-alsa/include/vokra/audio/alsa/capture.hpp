#pragma once
// Microphone capture over ALSA: a MikeSource whose capture thread
// ("alsa.capture", with its buffer allocator "alsa.capture.allocator") opens
// the named PCM at every start, captures 16 kHz mono S16_LE in frames of
// frame_size samples, and closes it when the source lets go.

#include <cstddef>
#include <memory>
#include <string>

#include "vokra/audio/alsa/pcm.hpp"
#include "vokra/audio/mike.hpp"

namespace vokra::audio::alsa {

// How long the capture thread waits for the device before it looks whether
// the source still listens.
inline constexpr int kCaptureWaitMs = 100;

// The device buffer asked for (one second). Left to itself, a device may take
// the largest buffer it allows (a plugin device: over a hundred megabytes),
// which makes every start and stop slow; the captured audio waits in the
// source's own queue anyway.
inline constexpr unsigned long kCaptureBufferFrames = 16000;

std::unique_ptr<MikeSource> make_mike_source(std::size_t frame_size, std::string device_name,
                                             std::shared_ptr<PcmSystem> system = library(),
                                             MikeTimings timings = {});

}  // namespace vokra::audio::alsa
