#pragma once
// The audio server's side of the bus: plays the WAV files sent to its site
// (and tells when each is done), switches capture on and off for its own
// site, and answers replay requests from the last second of captured frames.
// Bus callbacks only queue the work: one thread plays the requests in turn,
// one thread sends the replies, each behind a bounded queue (replies also
// by bytes); a request that finds its queue full is dropped with an error
// line, and one whose id is longer than a frame carries with a warning.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "tavrin/audio_server.hpp"
#include "tavrin/topic.hpp"
#include "vokra/audio/player.hpp"
#include "vokra/audio/replay.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio_server_tavrin {

inline constexpr std::string_view kHandlersLog = "vokra_audio_server_tavrin";

// What the bus may do to the capture: switch it, and read its replay buffer.
struct CaptureControl {
    common::Sender<audio::SourceCommand> toggles;
    audio::ReplayProvider replay;
};

// The longest replay request id answered. The id is copied into every
// replay frame, so its length multiplies by the frames of a replay; a
// recogniser's id is its site id, a dash and a time in milliseconds.
inline constexpr std::size_t kMaxReplayRequestIdBytes = tavrin::kMaxSiteIdBytes + 32;

struct HandlerLimits {
    std::size_t queued_plays = 16;
    std::size_t queued_replays = 16;
    // The bytes of replay frames that may wait to be published: about 64
    // replays of a full one-second buffer.
    std::size_t queued_replay_bytes = 4 << 20;
};

// The end of the play requests when the program is asked to end.
class PlayStop {
public:
    struct State;
    PlayStop() = default;
    explicit PlayStop(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // From now on the play requests are answered with playFinished without
    // being played; returns once the play under way and every request that
    // waited are answered.
    void finish();

private:
    std::shared_ptr<State> state_;  // none without a play worker
};

// Subscribes, in this order: play requests of the site (with a player or a
// capture control; every one is answered with playFinished, also when it
// cannot be played or there is no player), toggleOn, toggleOff and the
// site's replay requests (with a capture control). Stops at the first subscription error. Starts the threads
// "tavrin.audio.player" and "tavrin.audio.replay" for what it subscribes.
common::Result<PlayStop> register_audio_server_callbacks(std::string site_id, std::optional<CaptureControl> capture,
                                                     std::shared_ptr<audio::Player> player,
                                                     std::shared_ptr<tavrin::AudioServerBackendFacade> facade,
                                                     HandlerLimits limits = {});

// An error as the audio server logs it: its text and a line break, then for
// each cause " -> caused by: ", the cause's text and a line break.
std::string error_report(const common::Error& error);

}  // namespace vokra::audio_server_tavrin
