/*
 * Asks the audio server for the audio since a session's start and joins it to the live frames
 * without gap or repeat. A request is entered in the site's PendingReplays under its id, the
 * response callback routes frames to it, and the reading thread collects them when the first live
 * frame arrives. That frame also shows whether the audio and the start use the same clock; if not,
 * the start is moved and the replay asked for again. The mutex in PendingReplays guards the
 * requests shared by the callback and the sessions, while the source's own queue and state have no
 * lock.
 */
#include "vokra/audio/client/replay.hpp"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "vokra/audio/client/mqtt_source.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::audio::client {

namespace vlog = vokra::common::log;
using common::RecvError;

namespace {
constexpr const char* kReplayModule = "vokra_audio_server_tavrin::remote_replay";
}

void handle_replay_response(PendingReplays& pending, const tavrin::ReplayResponseMessage& message) {
    auto frame = read_live_frame(message.wav_frame);
    if (!frame) {
        vlog::warn(kReplayModule, "Dropping an unreadable replay frame: {}", frame.error().message());
        return;
    }
    // Without replay fields there is no request id to route the frame by.
    if (!frame->replay) return;
    vlog::debug(kReplayModule, "got a replay frame: {}", frame->replay->debug_string());
    std::lock_guard lock(pending.mutex);
    auto it = pending.requests.find(frame->replay->request_id);
    // A failed send is ignored: the requester has gone and will withdraw its entry itself.
    if (it != pending.requests.end()) (void)it->second.frames.send_dropping_oldest(frame->frame);
    // Erased after the send, so the last frame is still delivered. Erasing destroys the sender,
    // and the closed channel is what tells collect() that the response is complete. With counts 3,
    // 2, 1 the third frame ends it.
    if (frame->replay->rem_frames < 2 && it != pending.requests.end()) pending.requests.erase(it);
}

common::Result<std::shared_ptr<PendingReplays>> ReplaySubscriptions::pending_for(const std::string& site_id) {
    if (auto it = pending_.find(site_id); it != pending_.end()) return it->second;
    auto pending = std::make_shared<PendingReplays>();
    auto subscribed = facade_->subscribe_replay_response(
        site_id, [pending](const tavrin::ReplayResponseMessage& message) { handle_replay_response(*pending, message); });
    if (!subscribed) return std::unexpected(common::Error(subscribed.error()));
    pending_.emplace(site_id, pending);
    return pending;
}

std::string RemoteReplayProvider::request_id(const std::string& site_id, std::int64_t start_ms) {
    // The id travels with the request and comes back in the frames, so it must match the map key
    // exactly: site "kitchen" and start 5000 give "kitchen-5000".
    return fmt::format("{}-{}", site_id, start_ms);
}

common::Result<RemoteReplayProvider::Response> RemoteReplayProvider::request(std::int64_t start_ms) {
    const std::string id = request_id(site_id_, start_ms);
    // The audio server holds about a second; more is a peer flooding the
    // responses. Only the newest are kept: a replay that lost its oldest
    // frames starts late and is reported as such.
    auto [sender, receiver] = common::bounded<SharedFrame>(kLiveFrameCapacity);
    Response response{start_ms, 0, std::move(receiver)};
    {
        std::lock_guard lock(pending_->mutex);
        response.token = ++pending_->tokens;
        // Entered before publishing, so that a response that comes at once finds its request. A
        // waiting request of the same id is replaced, which closes its channel. The lock is
        // released before publishing, because withdraw() takes it again on failure.
        pending_->requests.insert_or_assign(id, PendingReplay{response.token, std::move(sender)});
    }
    auto published = audio_server_->publish_replay_request(tavrin::ReplayRequestMessage{id, start_ms, site_id_});
    if (!published) {
        withdraw(response);
        return std::unexpected(common::Error(published.error()));
    }
    return response;
}

void RemoteReplayProvider::tell_clock_offset(std::int64_t offset_ms) {
    {
        std::lock_guard lock(pending_->mutex);
        const auto& logged = pending_->logged_clock_offset_ms;
        // Compared with the value last logged, not the last one seen, so a slow drift is told in
        // the end. After 5000 ms was logged, 5200 stays silent and 5300 is logged.
        if (logged && std::abs(*logged - offset_ms) <= kClockAgreement.count()) return;
        pending_->logged_clock_offset_ms = offset_ms;
    }
    vlog::warn(kReplayModule,
               "The audio of site {} is stamped {} ms {} the clock of its starts: starts are taken in the audio's time",
               common::escape_control(site_id_), std::abs(offset_ms), offset_ms > 0 ? "ahead of" : "behind");
}

void RemoteReplayProvider::withdraw(const Response& response) {
    std::lock_guard lock(pending_->mutex);
    auto it = pending_->requests.find(request_id(site_id_, response.start_ms));
    // The token keeps an older response from removing a newer request that has taken over its id.
    if (it != pending_->requests.end() && it->second.token == response.token) pending_->requests.erase(it);
}

std::vector<SharedFrame> RemoteReplayProvider::collect(Response& response) {
    vlog::debug(kReplayModule, "Wait for replay buffer...");
    std::vector<SharedFrame> frames;
    for (;;) {
        // The wait applies to each frame anew, not to the whole response: a long replay may take
        // longer as long as it keeps coming.
        auto frame = response.frames.recv_timeout(frame_wait_);
        if (frame) {
            // Bounds the memory when frames keep arriving while they are collected; the oldest go
            // first, as in the channel.
            if (frames.size() >= kLiveFrameCapacity) frames.erase(frames.begin());
            frames.push_back(std::move(*frame));
            continue;
        }
        if (frame.error() == RecvError::Disconnected) break;
        // Withdrawn before the last look into the channel: with the entry gone the callback can
        // add nothing more, so the loop below ends.
        withdraw(response);
        // Frames that arrived while the entry was being withdrawn.
        while (auto late = response.frames.try_recv()) frames.push_back(std::move(*late));
        vlog::warn(kReplayModule, "Replay {} unanswered for {} ms, going on with live audio after {} replayed frames",
                   request_id(site_id_, response.start_ms), frame_wait_.count(), frames.size());
        break;
    }
    vlog::debug(kReplayModule, "Got replay buffer: {} frames.", frames.size());
    return frames;
}

RemoteReplaySource::~RemoteReplaySource() {
    if (response_) provider_.withdraw(*response_);
}

Status RemoteReplaySource::start_at(std::optional<std::int64_t> session_start) {
    queue_.clear();
    lost_start_.reset();
    // The old request is withdrawn before the inner source starts, so a failed start leaves none
    // waiting.
    if (response_) provider_.withdraw(*response_);
    response_.reset();
    request_failed_.reset();
    // Live frames must already be queueing when the replay is asked for, or audio could be missing
    // between the two.
    if (auto r = inner_->start(); !r) return r;
    // The system clock is needed here, since the value is compared with stamps in milliseconds
    // since the epoch.
    start_arrival_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    session_start_ = session_start;
    replay_due_ = session_start.has_value();
    // A failed request does not fail the start; the error is kept and logged when the first live
    // frame is read.
    if (replay_due_) {
        auto response = provider_.request(*session_start);
        if (response)
            response_ = std::move(*response);
        else
            request_failed_ = std::move(response.error());
    }
    return {};
}

// A replay still awaited stays requested, until the next start or the destructor withdraws it.
Status RemoteReplaySource::stop() { return inner_->stop(); }
Status RemoteReplaySource::exit() { return inner_->exit(); }
common::Result<SourceState> RemoteReplaySource::state() { return inner_->state(); }

bool RemoteReplaySource::too_early(const SharedFrame& frame) const {
    return session_start_ && static_cast<std::int64_t>(frame->timestamp()) < *session_start_;
}

bool RemoteReplaySource::starts_late(const AudioFrame& first) const {
    // Needs a session start. For a start at 10000 a first frame at 10100 is still in time, one at
    // 10101 is late.
    return static_cast<std::int64_t>(first.timestamp()) > *session_start_ + kReplayStartSlack.count();
}

bool RemoteReplaySource::align_start(const AudioFrame& first_live) {
    // Example: a start of 10000 arrives at 10050 and the first live frame is stamped 4000. It lies
    // 6000 behind the start, so the clocks disagree; the lead of 50 puts the start at 3950.
    const auto stamp = static_cast<std::int64_t>(first_live.timestamp());
    const std::int64_t agreement = kClockAgreement.count();
    // The frame was captured after the start came: in one clock it is not
    // stamped before the start, and it is stamped by the time it came.
    const std::int64_t behind_start = *session_start_ - stamp;
    const std::int64_t ahead_of_arrival = stamp - start_arrival_ms_;
    const std::int64_t start_lead = start_arrival_ms_ - *session_start_;  // how long before it came the start was
    const bool frames_behind = behind_start > agreement;
    // The frame must be ahead of both the arrival and the start. If it is near the start, or the
    // start itself lies well past its arrival, this device's clock may be the odd one and the
    // start is left alone.
    const bool frames_ahead = ahead_of_arrival > agreement && -behind_start > agreement && start_lead >= -agreement;
    if (!frames_behind && !frames_ahead) return false;
    // The start in the frames' time: as long before the first frame as it
    // was before its own arrival, when that is a lead a command has; else
    // the start's arrival.
    const std::int64_t start = stamp - std::clamp<std::int64_t>(start_lead, 0, kStartLeadLimit.count());
    // Has to come before session_start_ is overwritten. In the example the offset is 3950 - 10000
    // = -6050, told as 6050 ms behind.
    provider_.tell_clock_offset(start - *session_start_);
    session_start_ = start;
    // The replay asked for at the start was in the other clock.
    if (response_) provider_.withdraw(*response_);
    response_.reset();
    request_failed_.reset();
    auto response = provider_.request(start);
    if (response)
        response_ = std::move(*response);
    else
        request_failed_ = std::move(response.error());
    return true;
}

// Serves both kinds of read: queued frames first, then the inner source, looping until a frame is
// not too early or the inner read ends, fails or times out.
template <class Read>
auto RemoteReplaySource::next(Read read_inner) -> decltype(read_inner()) {
    for (;;) {
        if (!queue_.empty()) {
            if (queue_.size() == 1) vlog::debug(kReplayModule, "Popping last queued frame");
            SharedFrame frame = std::move(queue_.front());
            queue_.pop_front();
            if (too_early(frame)) continue;
            return frame;
        }
        auto read = read_inner();
        // replay_due_ is left set, so a time-out before the first live frame does not lose the
        // replay.
        if (!read || !*read) return read;
        SharedFrame frame = std::move(**read);
        // Aligned before the check for early frames: with a clock 6 s behind, the live frames
        // would otherwise be dropped for about 6 s. replay_due_ also guarantees the session start
        // that align_start() reads.
        const bool realigned = replay_due_ && align_start(*frame);
        if (too_early(frame)) continue;
        if (replay_due_) {
            replay_due_ = false;
            // Earlier frames were dropped above, so this holds just for a frame stamped exactly at
            // the start.
            if (static_cast<std::int64_t>(frame->timestamp()) <= *session_start_) {
                // The live audio holds the start: no replay is needed.
                if (response_) provider_.withdraw(*response_);
                response_.reset();
            } else {
                common::Result<std::vector<SharedFrame>> replayed =
                    response_ ? common::Result<std::vector<SharedFrame>>(provider_.collect(*response_))
                              : std::unexpected(request_failed_.value_or(common::Error("no replay was asked for")));
                response_.reset();
                if (realigned && replayed && (replayed->empty() || starts_late(*replayed->front()))) {
                    // The start is an estimate in the frames' time: what
                    // the replay no longer holds is heard live from the
                    // start's arrival instead.
                    vlog::warn(kReplayModule, "The replay from {} ms is gone, the session hears the live audio from {} ms",
                               *session_start_, frame->timestamp());
                    session_start_ = static_cast<std::int64_t>(frame->timestamp());
                    return frame;
                }
                // Here the start was not moved, so the gap is real: a start of 10000 with a first
                // replayed frame at 10400 ends the audio. An empty response does not count as late
                // and goes on with the live frame.
                if (replayed && !replayed->empty() && starts_late(*replayed->front())) {
                    lost_start_ = fmt::format(
                        "the audio from {} ms on had left the audio server's replay buffer (its oldest frame is of "
                        "{} ms): the session started too late to hear its command",
                        *session_start_, replayed->front()->timestamp());
                    vlog::warn(kReplayModule, "{}", *lost_start_);
                    return std::optional<SharedFrame>{};
                }
                if (replayed) {
                    // What the live audio holds too was captured once only.
                    std::erase_if(*replayed, [&](const SharedFrame& f) { return f->timestamp() >= frame->timestamp(); });
                    vlog::debug(kReplayModule, "Got {} frames to replay", replayed->size());
                    queue_.insert(queue_.end(), replayed->begin(), replayed->end());
                    // The live frame goes behind the replay to keep the order. With replayed
                    // stamps 10000, 10016, 10032 and a live frame at 10032, the queue holds 10000,
                    // 10016 and the live one.
                    queue_.push_back(std::move(frame));
                    continue;
                }
                // Without the replay the session still hears the live audio.
                vlog::warn(kReplayModule, "Replay request failed, going on with live audio: {}", replayed.error().display());
            }
        }
        return frame;
    }
}

ReadResult RemoteReplaySource::read() {
    return next([&] { return inner_->read(); });
}

TimedReadResult RemoteReplaySource::read_timeout(std::chrono::nanoseconds timeout) {
    // The time-out counts for each inner read, so dropped early frames and the collecting of a
    // replay can make the call last longer.
    return next([&] { return inner_->read_timeout(timeout); });
}

}  // namespace vokra::audio::client
