// One WAV frame as it comes from the bus or the TCP audio stream: the
// general reader, the reader of frames to decode and the length probe.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vokra/audio/wav_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto frame = vokra::audio::read_wav_frame(bytes);
    if (frame && frame->frame) {
        // What was read writes back and reads again the same.
        std::vector<std::uint8_t> out;
        if (vokra::audio::frame_to_wav(out, *frame->frame, frame->replay)) {
            auto again = vokra::audio::read_wav_frame(out);
            if (!again || again->frame->sample_count() != frame->frame->sample_count()) __builtin_trap();
        }
    }
    (void)vokra::audio::read_live_frame(bytes);
    if (size >= 12) (void)vokra::audio::wav_frame_length(bytes.first(12));
    return 0;
}
