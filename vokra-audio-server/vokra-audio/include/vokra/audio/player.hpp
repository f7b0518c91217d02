#pragma once
// Playback of whole WAV files. A player is shared between the threads that
// play requests; plays of one player run one after the other.

#include <memory>
#include <string_view>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/audio/wav.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio {

class Player {
public:
    virtual ~Player() = default;
    // Plays one complete WAV file; returns once it has been played, or with
    // the error that ended the play. The request id is for logs and messages.
    virtual common::Result<void> play(std::unique_ptr<ByteReader> wav, std::string_view request_id) = 0;
};

// Players play 16-bit integer samples only; anything else fails with
// "Playback of samples <Int|Float> of size <bits> is not supported".
common::Result<void> check_playable(const WavSpec& spec);

}  // namespace vokra::audio
