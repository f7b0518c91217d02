#pragma once
// One listening session: a source thread reads the audio source and hands
// frames through a bounded channel to the decoding loop, which runs on the
// caller's thread, feeds the online decoder, publishes partial results at a
// rhythm of audio time, and stops at an endpoint, a stop signal or the end
// of the audio.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "vokra/audio/frame.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/error.hpp"
#include "vokra/decoder_bridge/decoder.hpp"

namespace vokra::asr {

// The frames that may wait between the source thread and the decoding loop.
inline constexpr std::size_t kFrameChannelCapacity = 128;

// Ends a running session from outside (the service's stop-listening). The
// number tells which of a handler's sessions it was meant for. With an
// error (its audio source failed elsewhere) the session ends with that
// error instead of without result.
struct StopSignal {
    std::uint64_t session = 0;
    std::optional<std::string> error{};
};
using StopReceiver = vokra::common::Receiver<StopSignal>;

// How the source thread hands frames to the decoding loop.
enum class Pacing {
    // Each frame after its own duration, never waiting for room in the
    // channel: recorded audio fed as if it were live.
    Realtime,
    // As fast as the source reads and the decoding loop takes them.
    AsRead,
};

// Whether the decoder's endpoint rules end the session.
enum class Endpoints { Detect, Ignore };

// The decoder's endpoint rules in one session: asked with every frame when
// they are to end it, in which case the frame where one fires is the last
// one decoded.
class Endpointing {
public:
    explicit Endpointing(Endpoints mode) : detect_(mode == Endpoints::Detect) {}
    // Decodes one frame: the endpoint when a rule fired, nothing while the
    // speech goes on, or the decoder's failure.
    vokra::decoder_bridge::BridgeResult<std::optional<vokra::decoder_bridge::Endpoint>> feed(
        vokra::decoder_bridge::Decoder& decoder, std::span<const float> samples, float sample_rate) const;

private:
    bool detect_;
};

// How the listening loop ended; each way maps to one session result.
namespace loop_end {
struct Endpoint {  // a rule fired: the speech is over
    vokra::decoder_bridge::Endpoint endpoint;
};
struct SourceEnded {};  // the source thread ended (a recording's end, or a live source cut off)
struct NoAudio {        // no frame came for the no-audio time
    bool cut_short = false;
};
struct Stopped {  // a stop signal, with the failure elsewhere that sent it
    std::optional<std::string> error;
};
struct DecoderFailed {
    vokra::decoder_bridge::BridgeError error;
};
}  // namespace loop_end
using LoopOutcome =
    std::variant<loop_end::Endpoint, loop_end::SourceEnded, loop_end::NoAudio, loop_end::Stopped, loop_end::DecoderFailed>;

using PartialCallback = std::function<void(std::vector<vokra::decoder_bridge::Recognition>)>;

// Absent: the session was aborted by a stop signal.
using SessionResult = common::Result<std::optional<std::vector<vokra::decoder_bridge::Recognition>>>;

struct AsrRunner {
    vokra::decoder_bridge::Decoder decoder;  // started by the caller; released with the runner
    vokra::audio::Source& source;   // read by the source thread only
    PartialCallback partial_callback;
    std::uint32_t partial_period_ms = 250;
    Pacing pacing = Pacing::Realtime;
    Endpoints endpoints = Endpoints::Detect;
    // With a positive value, a source that delivers no frame for this long
    // ends the session with a warning and an error, whether nothing came at
    // all or the audio stopped part way: half a command is never decoded.
    std::chrono::milliseconds no_audio_timeout{0};
    // A live source that ends (or fails) before the endpoint was cut off,
    // not finished: the session ends with an error, as when its audio stops.
    // Off for recordings, whose end is the end of the speech.
    bool live_source = false;

    SessionResult run(StopReceiver* stop);
};

// Debug statistics of one frame.
struct MessageStats {
    std::uint64_t timestamp = 0;
    std::uint32_t size = 0;
    std::int16_t min_amplitude = 32767;
    std::int16_t mean_amplitude = 0;
    std::int16_t max_amplitude = -32768;

    static MessageStats of(const vokra::audio::AudioFrame& frame);
    // MessageStats { timestamp: 1, size: 3, min_amplitude: 100, mean_amplitude: 11022, max_amplitude: 32767 }
    std::string debug_string() const;
};

// The body of a session's source thread.
void run_source_thread(vokra::audio::Source& source, vokra::common::Sender<vokra::audio::SharedFrame> frames,
                       const std::atomic<bool>& done, float sample_rate, Pacing pacing);

}  // namespace vokra::asr
