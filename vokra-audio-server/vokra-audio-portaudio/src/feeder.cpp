/*
 * Turns a WAV reader into equal-sized sample buffers on a channel, then adds silence so that the
 * last sound can leave the device before the stream ends. The feeding function owns the sender, so
 * its return closes the channel, which the playback callback takes as the end.
 */
#include "feeder.hpp"

#include <cmath>

#include "vokra/common/log.hpp"

namespace vokra::audio::portaudio {

namespace log = common::log;

std::size_t padding_buffers(double suggested_latency, double sample_rate, std::size_t frames_per_buffer) {
    const double n = std::floor(suggested_latency * sample_rate / static_cast<double>(frames_per_buffer));
    // The comparison keeps a negative value away from the cast to an unsigned type, where it would
    // be undefined.
    return (n > 0 ? static_cast<std::size_t>(n) : 0) + 1;
}

void feed_portaudio_playback(WavReader reader, double suggested_latency, double sample_rate,
                             std::size_t frames_per_buffer, std::size_t channels, common::Sender<SampleBuffer> out) {
    const std::size_t length = frames_per_buffer * channels;
    for (;;) {
        SampleBuffer buffer(length);
        std::size_t got = 0;
        // A read may return fewer samples than asked for.
        while (got < length) {
            auto n = reader.read_samples(std::span(buffer).subspan(got));
            if (!n) {
                log::debug("vokra_audio_portaudio", "Playback decoding stopped: {}", n.error().display());
                return;
            }
            if (*n == 0) break;
            got += *n;
        }
        // An exact multiple ends here: 128 samples in buffers of 64 give two full ones and no
        // empty third.
        if (got == 0) break;
        // A partial last buffer keeps its zeros.
        if (!out.send(std::move(buffer))) return;
        if (got < length) break;
    }
    const std::size_t padding = padding_buffers(suggested_latency, sample_rate, frames_per_buffer);
    log::debug("vokra_audio_portaudio", "Padding output with {} frames", padding);
    for (std::size_t i = 0; i < padding; ++i)
        if (!out.send(SampleBuffer(length, 0))) return;
}

}  // namespace vokra::audio::portaudio
