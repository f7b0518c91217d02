#pragma once
// WAV frames for the tests: the audio server's own form, and hand-made ones
// with any header.

#include <cstdint>
#include <optional>
#include <vector>

#include "vokra/audio/wav_frame.hpp"

namespace audio_test {

inline std::vector<std::uint8_t> server_frame(std::uint64_t timestamp, std::vector<std::int16_t> samples,
                                              std::optional<vokra::audio::ReplayInfo> replay = std::nullopt) {
    std::vector<std::uint8_t> out;
    auto frame = vokra::audio::AudioFrame::with_timestamp(timestamp, std::move(samples));
    (void)vokra::audio::frame_to_wav(out, *frame, replay);
    return out;
}

inline void le(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A frame with the given format fields and a data chunk that declares
// `declared` bytes but holds `data`.
inline std::vector<std::uint8_t> custom_frame(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                              std::uint16_t bits, std::vector<std::uint8_t> data,
                                              std::optional<std::uint32_t> declared = std::nullopt) {
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    le(out, 16, 4);
    le(out, tag, 2);
    le(out, channels, 2);
    le(out, rate, 4);
    le(out, std::uint64_t{rate} * align, 4);
    le(out, align, 2);
    le(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le(out, declared.value_or(static_cast<std::uint32_t>(data.size())), 4);
    out.insert(out.end(), data.begin(), data.end());
    const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

}  // namespace audio_test
