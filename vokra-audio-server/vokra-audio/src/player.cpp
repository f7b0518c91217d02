#include "vokra/audio/player.hpp"

#include <fmt/format.h>

namespace vokra::audio {

common::Result<void> check_playable(const WavSpec& spec) {
    if (spec.sample_format == SampleFormat::Int && spec.bits_per_sample == 16) return {};
    return std::unexpected(common::Error(fmt::format("Playback of samples {} of size {} is not supported",
                                                     spec.sample_format == SampleFormat::Int ? "Int" : "Float",
                                                     spec.bits_per_sample)));
}

}  // namespace vokra::audio
