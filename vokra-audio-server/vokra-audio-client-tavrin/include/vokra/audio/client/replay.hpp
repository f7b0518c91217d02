#pragma once
// The recognition side of replay: the audio captured between a session's
// start signal and its first live frame is asked of the audio server and
// put in front of the live frames.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tavrin/audio_server.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio::client {

// A request waiting for its frames. Requests of one site and start share
// an id; the token tells whose request waits.
struct PendingReplay {
    std::uint64_t token = 0;
    common::Sender<SharedFrame> frames;
};
// Requests waiting for their frames, by request id; one per site.
struct PendingReplays {
    std::mutex mutex;
    std::map<std::string, PendingReplay> requests;
    std::uint64_t tokens = 0;
    // The offset of the site's audio clock last logged, so that it is told
    // once, and again when it changes (a clock step).
    std::optional<std::int64_t> logged_clock_offset_ms;
};

// The replay-response callback: routes a frame to the request it answers;
// the last frame of a response (remaining count below 2) ends the request.
// Frames that cannot be read or that nobody waits for are dropped.
void handle_replay_response(PendingReplays& pending, const tavrin::ReplayResponseMessage& message);

// One replay-response subscription per site, made on first use and reused
// by later sessions. Used by one thread.
class ReplaySubscriptions {
public:
    explicit ReplaySubscriptions(std::shared_ptr<tavrin::AudioServerFacade> facade) : facade_(std::move(facade)) {}
    common::Result<std::shared_ptr<PendingReplays>> pending_for(const std::string& site_id);
    const std::shared_ptr<tavrin::AudioServerFacade>& facade() const { return facade_; }
    std::size_t size() const { return pending_.size(); }

private:
    std::shared_ptr<tavrin::AudioServerFacade> facade_;
    std::map<std::string, std::shared_ptr<PendingReplays>> pending_;
};

// How long a replay may stay silent before the session gives up on the rest
// of it (a lost message must not hold a session).
inline constexpr std::chrono::milliseconds kReplayFrameWait{500};

// Frames follow each other without gaps, so the first one replayed from a
// start is stamped within a frame of it unless the audio server no longer
// had that audio; a little more allows for frame sizes and stamp jitter.
inline constexpr std::chrono::milliseconds kReplayStartSlack{100};

// A start is given in its requester's clock, the frames are stamped by the
// audio server's; the first live frame, captured just after the start
// came, tells how far apart they are (its stamp against the start's
// arrival). Within this they count as one clock (stamps lag their arrival
// by a frame and the transport); beyond it the start is taken in the
// frames' time: a satellite before its time sync, a requester on another
// device, a clock step.
inline constexpr std::chrono::milliseconds kClockAgreement{250};
// The longest a start may precede its own arrival and still be taken as a
// command's lead when the clocks disagree; beyond it the start's clock is
// the odd one and the session hears from the start's arrival.
inline constexpr std::chrono::milliseconds kStartLeadLimit{1000};

class RemoteReplayProvider {
public:
    RemoteReplayProvider(std::string site_id, std::shared_ptr<tavrin::AudioServerFacade> audio_server,
                         std::shared_ptr<PendingReplays> pending,
                         std::chrono::milliseconds frame_wait = kReplayFrameWait)
        : site_id_(std::move(site_id)), audio_server_(std::move(audio_server)), pending_(std::move(pending)),
          frame_wait_(frame_wait) {}

    // The response to one request, queued until collected.
    struct Response {
        std::int64_t start_ms = 0;
        std::uint64_t token = 0;
        common::Receiver<SharedFrame> frames;
    };
    // Publishes the request "<site>-<start>".
    common::Result<Response> request(std::int64_t start_ms);
    // Logs the offset of the site's audio clock, once for each value.
    void tell_clock_offset(std::int64_t offset_ms);
    // The frames of the response, oldest first. When the response stops
    // short, the frames so far are returned with a warning.
    std::vector<SharedFrame> collect(Response& response);
    // Gives up a request whose response is not wanted (a later request of
    // the same id stays).
    void withdraw(const Response& response);

    static std::string request_id(const std::string& site_id, std::int64_t start_ms);

private:
    std::string site_id_;
    std::shared_ptr<tavrin::AudioServerFacade> audio_server_;
    std::shared_ptr<PendingReplays> pending_;
    std::chrono::milliseconds frame_wait_;
};

// Wraps a session's live source: frames stamped before the session start
// are dropped. The replay since the start is asked for when the source
// starts, while the audio server still holds it however long the session
// then waits to be read; when the first live frame is stamped later than
// the start, the response is collected (on the reading thread, so that
// starting never blocks and a stop signal still reaches the session) and
// its frames older than that live frame are delivered first.
// When the replay begins well after the start, the audio server no longer
// had the start of the command: the source ends instead of delivering the
// tail, which would be heard as another command. When the frames' clock
// disagrees with the start's (kClockAgreement), the start is taken in the
// frames' time: replayed from there when the audio server still has it,
// else heard live from the start's arrival, never refused for the clocks.
class RemoteReplaySource final : public Source {
public:
    RemoteReplaySource(std::unique_ptr<Source> inner, RemoteReplayProvider provider)
        : inner_(std::move(inner)), provider_(std::move(provider)) {}
    RemoteReplaySource(const RemoteReplaySource&) = delete;
    RemoteReplaySource& operator=(const RemoteReplaySource&) = delete;
    // A replay still awaited is withdrawn: an audio server that never
    // answers leaves no request behind.
    ~RemoteReplaySource() override;

    // Starts the inner source for a session that began at `session_start`
    // (milliseconds since the epoch; none: live frames only).
    Status start_at(std::optional<std::int64_t> session_start);

    Status start() override { return start_at(std::nullopt); }
    // Stops the inner source; the queue stays until the next start.
    Status stop() override;
    Status exit() override;
    common::Result<SourceState> state() override;
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;
    // Why the session's audio ended early: its start had left the audio
    // server's replay buffer. Cleared by the next start.
    const std::optional<std::string>& lost_start() const { return lost_start_; }

private:
    template <class Read>
    auto next(Read read_inner) -> decltype(read_inner());
    bool too_early(const SharedFrame& frame) const;
    bool starts_late(const AudioFrame& first) const;
    // Moves the start into the frames' time when their clock disagrees
    // with the start's; true when it did.
    bool align_start(const AudioFrame& first_live);

    std::optional<std::int64_t> session_start_;
    std::int64_t start_arrival_ms_ = 0;  // this device's clock
    std::unique_ptr<Source> inner_;
    RemoteReplayProvider provider_;
    std::deque<SharedFrame> queue_;
    bool replay_due_ = false;
    // The response to the replay asked for at the start, until collected.
    std::optional<RemoteReplayProvider::Response> response_;
    std::optional<common::Error> request_failed_;
    std::optional<std::string> lost_start_;
};

}  // namespace vokra::audio::client
