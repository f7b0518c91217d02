#include "vokra/audio_server_tavrin/handlers.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <future>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio_server_tavrin {

namespace log = common::log;
using common::escape_control;
using common::shown_value;

std::string error_report(const common::Error& error) {
    std::string out = error.message() + "\n";
    for (const common::Error* cause = error.cause(); cause != nullptr; cause = cause->cause())
        out += std::string(common::kCausedBy) + cause->message() + "\n";
    return out;
}

namespace {

struct PlayJob {
    std::vector<std::uint8_t> wav;
    std::string request_id;
    std::string site_id;
};

struct ReplayJob {
    std::vector<audio::SharedFrame> frames;
    std::string request_id;
    std::size_t bytes = 0;  // what its frames take to publish
};

// The bytes of replay frames waiting to be published, shared by the bus
// callback that queues the jobs and the thread that sends them.
struct ReplayBudget {
    std::mutex mutex;
    std::size_t queued = 0;
};

std::size_t replay_bytes(const std::vector<audio::SharedFrame>& frames, const std::string& request_id) {
    std::size_t bytes = 0;
    for (const auto& f : frames) bytes += 80 + f->sample_count() * 2 + request_id.size();
    return bytes;
}

// Plays the sound with `player` (none: playback is off; nor once the program
// is stopping) and answers with playFinished in every case: a requester waiting for the end of its sound
// would otherwise wait for ever. A failure is logged.
void play_one(audio::Player* player, tavrin::AudioServerBackendFacade& facade, PlayJob job, bool stopping) {
    if (stopping) {
        log::warn(kHandlersLog, "The audio server is stopping: {} is not played", shown_value(job.request_id));
    } else if (player == nullptr) {
        log::warn(kHandlersLog, "Playback is disabled: {} is not played", shown_value(job.request_id));
    } else if (auto played = player->play(std::make_unique<audio::MemoryReader>(std::move(job.wav)), job.request_id);
               !played) {
        log::error(kHandlersLog, "{}",
                   error_report(common::Error("could not play " + shown_value(job.request_id), played.error())));
    }
    auto published = facade.publish_play_finished(tavrin::PlayFinishedMessage{job.request_id, job.site_id});
    if (!published)
        log::error(kHandlersLog, "{}",
                   error_report(common::Error("could not publish play_finished for " + shown_value(job.request_id),
                                              published.error())));
}

// What waits for the player thread: a request, or the mark that every
// request queued before it has been answered.
using PlayWork = std::variant<PlayJob, std::shared_ptr<std::promise<void>>>;

}  // namespace

struct PlayStop::State {
    // Shared with the player thread, which must hold no sender: it ends
    // when the subscription and this state are gone.
    std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
    common::Sender<PlayWork> plays;
};

void PlayStop::finish() {
    if (!state_) return;
    state_->stopping->store(true);
    auto answered = std::make_shared<std::promise<void>>();
    auto done = answered->get_future();
    if (state_->plays.send(answered)) done.wait();
}

namespace {

// Replay frames go out at most this many times faster than they were
// captured. They share the bus connection with the live frames: an unpaced
// burst queued ahead of them held live frames back by seconds.
constexpr int kReplaySpeed = 20;

// When the next replay frame may go out; kept across requests, so that
// requests queued back to back make no burst either.
struct ReplayPace {
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();

    void after(std::uint64_t samples) {
        const auto now = std::chrono::steady_clock::now();
        const auto step = audio::frame_duration(samples) / kReplaySpeed;
        // A pause in the replays gives no credit for a later burst beyond one step.
        next = std::max(next, now - step) + step;
        if (next > now) std::this_thread::sleep_until(next);
    }
};

void replay_one(tavrin::AudioServerBackendFacade& facade, const std::string& site_id, ReplayJob job,
                ReplayPace& pace) {
    const std::string shown_id = escape_control(job.request_id);
    auto remaining = static_cast<std::uint32_t>(job.frames.size());
    for (auto& frame : job.frames) {
        std::vector<std::uint8_t> wav;
        wav.reserve(1024);
        if (auto written = audio::frame_to_wav(wav, *frame, audio::ReplayInfo{job.request_id, remaining}); !written) {
            log::error(kHandlersLog, "Could not write replay frame of {}: {}", shown_id,
                       written.error().display());
            break;
        }
        const std::uint64_t samples = frame->sample_count();
        frame.reset();
        if (auto published = facade.publish_replay_response(tavrin::ReplayResponseMessage{std::move(wav), site_id});
            !published) {
            log::error(kHandlersLog, "{}", published.error().display());
            break;
        }
        pace.after(samples);
        --remaining;
        log::trace(kHandlersLog, "Replay request {}, still have {} frames", shown_id, remaining);
    }
    log::debug(kHandlersLog, "Done replay request {}", shown_id);
}

// Starts a named worker that runs `work` on each job until every sender is gone.
template <class Job, class Work>
common::Result<common::Sender<Job>> start_worker(const char* name, std::size_t capacity, Work work) {
    auto [sender, receiver] = common::bounded<Job>(capacity);
    try {
        std::thread worker = common::spawn(name, [receiver = std::move(receiver), work = std::move(work)]() mutable {
            for (;;) {
                auto job = receiver.recv();
                if (!job) return;
                work(std::move(*job));
            }
        });
        worker.detach();
    } catch (const std::exception& e) {
        return std::unexpected(common::Error(std::string("could not start thread ") + name + ": " + e.what()));
    }
    return std::move(sender);
}

}  // namespace

common::Result<PlayStop> register_audio_server_callbacks(std::string site_id, std::optional<CaptureControl> capture,
                                                     std::shared_ptr<audio::Player> player,
                                                     std::shared_ptr<tavrin::AudioServerBackendFacade> facade,
                                                     HandlerLimits limits) {
    // Also without a player (playback disabled), so that play requests are answered.
    PlayStop stop;
    if (player || capture) {
        auto state = std::make_shared<PlayStop::State>();
        auto plays = start_worker<PlayWork>(
            "tavrin.audio.player", limits.queued_plays,
            [player, facade, stopping = state->stopping](PlayWork work) {
                if (auto* answered = std::get_if<std::shared_ptr<std::promise<void>>>(&work)) {
                    (*answered)->set_value();
                    return;
                }
                play_one(player.get(), *facade, std::get<PlayJob>(std::move(work)), stopping->load());
            });
        if (!plays) return std::unexpected(plays.error());
        state->plays = *plays;
        stop = PlayStop(state);
        auto subscribed = facade->subscribe_play_bytes(
            site_id, [plays = std::move(*plays)](const tavrin::PlayBytesMessage& message) mutable {
                auto queued = plays.try_send(PlayJob{message.wav_bytes, message.request_id, message.site_id});
                if (queued) return;
                if (queued.error().kind == common::SendErrorKind::Full)
                    log::error(kHandlersLog, "Too many play requests waiting: dropping {}",
                               shown_value(message.request_id));
                else
                    log::error(kHandlersLog, "could not start audio playback thread: the player thread has ended");
            });
        if (!subscribed) return std::unexpected(subscribed.error());
    }

    if (capture) {
        auto toggle = [&](audio::SourceCommand command) {
            return [site_id, command, toggles = capture->toggles](const tavrin::SiteMessage& message) mutable {
                if (message.site_id != site_id) return;
                (void)toggles.send_dropping_oldest(command);  // the newest toggle is what counts
            };
        };
        if (auto on = facade->subscribe_toggle_on(toggle(audio::SourceCommand::Start)); !on)
            return std::unexpected(on.error());
        if (auto off = facade->subscribe_toggle_off(toggle(audio::SourceCommand::Stop)); !off)
            return std::unexpected(off.error());

        auto budget = std::make_shared<ReplayBudget>();
        auto replies = start_worker<ReplayJob>("tavrin.audio.replay", limits.queued_replays,
                                               [facade, site_id, budget, pace = ReplayPace{}](ReplayJob job) mutable {
                                                   const std::size_t bytes = job.bytes;
                                                   replay_one(*facade, site_id, std::move(job), pace);
                                                   std::lock_guard lock(budget->mutex);
                                                   budget->queued -= bytes;
                                               });
        if (!replies) return std::unexpected(replies.error());
        auto subscribed = facade->subscribe_replay_request(
            site_id, [provider = capture->replay, replies = std::move(*replies), budget,
                      max_bytes = limits.queued_replay_bytes](const tavrin::ReplayRequestMessage& message) mutable {
                if (message.request_id.size() > kMaxReplayRequestIdBytes) {
                    log::warn(kHandlersLog, "Dropping a replay request whose id is {} bytes long (at most {})",
                              message.request_id.size(), kMaxReplayRequestIdBytes);
                    return;
                }
                const std::string shown_id = escape_control(message.request_id);
                // A start before the epoch asks for everything buffered.
                const auto start = static_cast<std::uint64_t>(std::max<std::int64_t>(0, message.start_at_ms));
                auto frames = provider.frames_since(start);
                if (!frames) {
                    log::error(kHandlersLog, "Error in instant replay {}", frames.error().display());
                    return;
                }
                log::debug(kHandlersLog, "Replay request {}, will replay {} frames", shown_id, frames->size());
                const std::size_t bytes = replay_bytes(*frames, message.request_id);
                {
                    std::lock_guard lock(budget->mutex);
                    if (budget->queued + bytes > max_bytes) {
                        log::error(kHandlersLog, "Too many replay bytes waiting: dropping {}", shown_id);
                        return;
                    }
                    budget->queued += bytes;
                }
                auto queued = replies.try_send(ReplayJob{std::move(*frames), message.request_id, bytes});
                if (queued) return;
                {
                    std::lock_guard lock(budget->mutex);
                    budget->queued -= bytes;
                }
                if (queued.error().kind == common::SendErrorKind::Full)
                    log::error(kHandlersLog, "Too many replay requests waiting: dropping {}", shown_id);
                else
                    log::error(kHandlersLog, "could not start replay thread {}: the replay thread has ended", shown_id);
            });
        if (!subscribed) return std::unexpected(subscribed.error());
    }
    return stop;
}

}  // namespace vokra::audio_server_tavrin
