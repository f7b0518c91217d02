#include "vokra/asr_tavrin/service.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>

#include <fmt/format.h>

#include "vokra/asr_tavrin/handler.hpp"
#include "vokra/audio/client/mqtt_source.hpp"
#include "vokra/audio/client/replay.hpp"
#include "vokra/audio/client/tcp_source.hpp"
#include "tavrin/topic.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::asr_tavrin {

namespace vlog = vokra::common::log;
using vokra::asr::StopSignal;
using vokra::common::Error;
using vokra::common::Receiver;
using vokra::common::Sender;

namespace {
constexpr const char* kServiceModule = "vokra_asr_tavrin";
namespace client = vokra::audio::client;
using Clock = std::chrono::steady_clock;
// Requests from the bus that may wait for the router, and starts that may
// wait for their audio or a handler (one per site at most). Both are far
// above what real sites send; beyond them a peer floods the bus and its
// requests are refused with an error line.
constexpr std::size_t kEventQueueCapacity = 4096;
constexpr std::size_t kWaitingStartsCapacity = 256;

// Opens each start's source when the start is asked, so that its audio is
// kept (and its replay asked for) however long it then waits for a
// handler. One subscription per site serves every session of that site;
// so does the one to the site's audio-server errors, which travel on the
// bus whatever carries the audio.
class SessionIntake {
public:
    SessionIntake(std::shared_ptr<tavrin::AudioServerFacade> audio_server, AudioIntakeSettings settings,
                  std::function<void(AsrEvent)> notify)
        : audio_server_(audio_server), settings_(std::move(settings)), notify_(std::move(notify)),
          frames_(audio_server), replays_(std::move(audio_server)) {}

    // The started source of `start`, and whether its audio flows already
    // (a TCP stream does once connected; bus audio when its first frame
    // comes, which `notify` is told as AudioCame).
    common::Result<bool> open(StartListening& start) {
        if (auto watched = watch_errors(start.site_id); !watched) return std::unexpected(watched.error());
        std::unique_ptr<vokra::audio::Source> live;
        bool flowing = false;
        auto address = settings_.sites.find(start.site_id);
        if (address != settings_.sites.end() && std::holds_alternative<client::SocketAddress>(address->second)) {
            auto tcp = client::TcpSource::create(std::get<client::SocketAddress>(address->second));
            if (!tcp) return std::unexpected(tcp.error());
            live = std::make_unique<client::TcpSource>(std::move(*tcp));
            flowing = true;
        } else {
            auto slot = frames_.slot_for(start.site_id);
            if (!slot) return std::unexpected(slot.error());
            auto mqtt = client::MqttSource::create(frames_, start.site_id);
            if (!mqtt) return std::unexpected(mqtt.error());
            live = std::make_unique<client::MqttSource>(std::move(*mqtt));
            std::lock_guard lock((*slot)->mutex);
            (*slot)->on_audio = [notify = notify_, number = start.number] { notify(AudioCame{number}); };
        }
        std::unique_ptr<vokra::audio::Source> source;
        vokra::audio::Status started;
        if (settings_.replay) {
            auto pending = replays_.pending_for(start.site_id);
            if (!pending) return std::unexpected(pending.error());
            auto replay = std::make_unique<client::RemoteReplaySource>(
                std::move(live), client::RemoteReplayProvider(start.site_id, audio_server_, std::move(*pending)));
            started = replay->start_at(start.start_signal_ms);
            source = std::move(replay);
        } else {
            started = live->start();
            source = std::move(live);
        }
        if (!started) return std::unexpected(started.error());
        start.source = std::move(source);
        vlog::info(kServiceModule, "Listening at site id {}", vokra::common::escape_control(start.site_id));
        return flowing;
    }

private:
    common::Result<void> watch_errors(const std::string& site_id) {
        if (error_sites_.contains(site_id)) return {};
        auto subscribed = audio_server_->subscribe_error(
            site_id, [notify = notify_, site_id](const tavrin::ErrorMessage& m) {
                notify(AudioServerFailed{site_id, m.session_id, m.error});
            });
        if (!subscribed) return std::unexpected(Error(subscribed.error()));
        error_sites_.insert(site_id);
        return {};
    }

    std::shared_ptr<tavrin::AudioServerFacade> audio_server_;
    AudioIntakeSettings settings_;
    std::function<void(AsrEvent)> notify_;
    client::AudioFrameSubscriptions frames_;
    client::ReplaySubscriptions replays_;
    std::set<std::string> error_sites_;
};

// A start waiting for its audio or for a handler.
struct WaitingStart {
    StartListening start;
    bool audio = false;
    Clock::time_point asked;
};

// A start takes a handler only once its audio has come: starts for sites
// that send nothing never keep a site that speaks waiting, and end after
// the no-audio time with an error to their requester. Starts whose audio
// has come go to a free handler, the next one in rotation first, in the
// order they were asked; while every handler is busy their audio is kept,
// so that a wait costs time, not the command. A stop reaches only the
// sessions of its site.
class EventRouter {
public:
    EventRouter(std::vector<Sender<AsrEvent>> handlers, std::vector<Sender<StopSignal>> stops,
                std::shared_ptr<tavrin::AsrBackendFacade> asr, SessionIntake intake,
                std::chrono::milliseconds no_audio_timeout)
        : handlers_(std::move(handlers)), stops_(std::move(stops)), asr_(std::move(asr)), intake_(std::move(intake)),
          no_audio_timeout_(no_audio_timeout), outstanding_(handlers_.size(), 1), current_(handlers_.size()) {}

    // False when a handler has gone. Every kind of event has its own
    // overload: a kind added to AsrEvent without one does not compile.
    bool on(AsrEvent event) { return std::visit([this](auto&& e) { return handle(std::move(e)); }, std::move(event)); }
    // When the oldest start still without audio gives up.
    std::optional<Clock::time_point> next_deadline() const {
        if (no_audio_timeout_.count() <= 0) return std::nullopt;
        for (const auto& w : pending_)
            if (!w.audio) return w.asked + no_audio_timeout_;
        return std::nullopt;
    }

    // Ends the starts whose audio has not come in time.
    void expire(Clock::time_point now) {
        std::erase_if(pending_, [&](const WaitingStart& w) {
            if (w.audio || now - w.asked < no_audio_timeout_) return false;
            vlog::warn(kServiceModule, "Site {}: no audio for {} ms, the session ends without text",
                       vokra::common::escape_control(w.start.site_id), no_audio_timeout_.count());
            tell_requester(*asr_, w.start, fmt::format("no audio for {} ms", no_audio_timeout_.count()));
            return true;
        });
    }

private:
    bool handle(StartListening start) { return on_start(std::move(start)); }
    bool handle(AudioCame came) {
        for (auto& w : pending_)
            if (w.start.number == came.number) w.audio = true;
        return dispatch_pending();
    }
    bool handle(Shutdown) {
        stopping_ = true;
        for (const auto& w : pending_) tell_requester(*asr_, w.start, kServiceStopping);
        pending_.clear();
        return true;
    }
    bool handle(AudioServerFailed failed) {
        on_audio_server_failed(failed);
        return true;
    }
    bool handle(StopListening stop) {
        const auto withdrawn =
            std::erase_if(pending_, [&](const WaitingStart& w) { return w.start.site_id == stop.site_id; });
        if (withdrawn > 0)
            vlog::info(kServiceModule, "A stop withdrew {} waiting start(s) at site {}", withdrawn,
                       vokra::common::escape_control(stop.site_id));
        for (std::size_t n = 0; n < current_.size(); ++n)
            if (current_[n] && current_[n]->site_id == stop.site_id) (void)stops_[n].send(StopSignal{current_[n]->number});
        return true;
    }
    bool handle(HandlerReady ready) {
        const std::size_t n = ready.handler;
        if (n >= handlers_.size()) return true;
        if (outstanding_[n] > 0) --outstanding_[n];
        current_[n].reset();
        if (reloading_ == n) reloading_.reset();
        if (!dispatch_pending()) return false;
        return dispatch_reload();
    }
    // A reload that arrives while one waits adds nothing: both load the
    // newest model. While one is loading, one more follows it, for what
    // was written since that load chose its folder.
    bool handle(Reload) {
        if (reload_waiting_) {
            vlog::debug(kServiceModule, "A reload is already waiting: this one joins it");
            return true;
        }
        reload_waiting_ = true;
        return dispatch_reload();
    }
    bool handle(StartRefused refused) {
        vlog::warn(kServiceModule, "Refusing to listen at site {}: {}", vokra::common::shown_value(refused.site_id),
                   vokra::common::escape_control(refused.why));
        tell_requester(*asr_, StartListening{refused.site_id, std::move(refused.session_id), std::nullopt}, refused.why);
        return true;
    }
    // The template catches what no overload above takes: a new kind of
    // event fails here, at compile time, instead of passing for another.
    template <class Unknown>
    bool handle(Unknown) {
        static_assert(sizeof(Unknown) == 0, "every kind of AsrEvent needs its own handle() overload");
        return false;
    }

    // The audio the site's sessions wait for will not come as asked: the
    // waiting ones are answered with the error and the running ones end
    // with it, so that nobody waits for text from audio that was refused.
    void on_audio_server_failed(const AudioServerFailed& failed) {
        auto concerned = [&](const std::string& site, const std::optional<std::string>& session) {
            return site == failed.site_id && (!failed.session_id || failed.session_id == session);
        };
        const std::string reason = "audio server error: " + failed.error;
        std::size_t ended = 0;
        std::erase_if(pending_, [&](const WaitingStart& w) {
            if (!concerned(w.start.site_id, w.start.session_id)) return false;
            tell_requester(*asr_, w.start, reason);
            ++ended;
            return true;
        });
        for (std::size_t n = 0; n < current_.size(); ++n) {
            if (!current_[n] || !concerned(current_[n]->site_id, current_[n]->session_id)) continue;
            (void)stops_[n].send(StopSignal{current_[n]->number, reason});
            ++ended;
        }
        vlog::warn(kServiceModule, "The audio server of site {} reports: {}{}", vokra::common::escape_control(failed.site_id),
                   vokra::common::escape_control(failed.error),
                   ended == 0 ? " (no session of the site was open)" : "");
    }

    bool on_start(StartListening start) {
        if (auto checked = tavrin::check_site_id(start.site_id); !checked) {
            vlog::warn(kServiceModule, "Refusing to listen: {}", checked.error().message());
            return true;
        }
        if (stopping_) {
            tell_requester(*asr_, start, kServiceStopping);
            return true;
        }
        start.number = ++numbers_;
        // A newer start for a site supersedes its older ones: a waiting
        // one is dropped and a running one stopped, so that a burst of
        // starts costs one session, not one each. One session per site
        // runs at a time; this one waits for the stopped one to end.
        const auto superseded =
            std::erase_if(pending_, [&](const WaitingStart& w) { return w.start.site_id == start.site_id; });
        if (superseded > 0)
            vlog::info(kServiceModule, "A newer start at site {} superseded {} waiting start(s)",
                       vokra::common::escape_control(start.site_id), superseded);
        if (auto running = running_at(start.site_id)) {
            vlog::info(kServiceModule, "A newer start at site {} stops its running session",
                       vokra::common::escape_control(start.site_id));
            (void)stops_[*running].send(StopSignal{current_[*running]->number});
        }
        if (pending_.size() >= kWaitingStartsCapacity) {
            vlog::error(kServiceModule, "{} starts already wait for their audio or a handler: the start at site {} is refused",
                        pending_.size(), vokra::common::escape_control(start.site_id));
            tell_requester(*asr_, start, "too many sessions wait already");
            return true;
        }
        auto opened = intake_.open(start);
        if (!opened) {
            vlog::error(kServiceModule, "The session of site {} could not start: {}",
                        vokra::common::escape_control(start.site_id), opened.error().display());
            tell_requester(*asr_, start, "the session could not start: " + opened.error().display());
            return true;
        }
        pending_.push_back(WaitingStart{std::move(start), *opened, Clock::now()});
        if (!dispatch_pending()) return false;
        if (pending_.empty() || !pending_.back().audio) return true;
        if (!running_at(pending_.back().start.site_id))
            vlog::info(kServiceModule, "Every handler is busy: the start at site {} waits for one",
                       vokra::common::escape_control(pending_.back().start.site_id));
        return true;
    }
    std::optional<std::size_t> running_at(const std::string& site) const {
        for (std::size_t n = 0; n < current_.size(); ++n)
            if (current_[n] && current_[n]->site_id == site) return n;
        return std::nullopt;
    }
    bool dispatchable(const WaitingStart& w) const { return w.audio && !running_at(w.start.site_id); }
    // Waiting starts whose audio has come go, oldest first, to free
    // handlers, each once its site's previous session has ended.
    bool dispatch_pending() {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (!dispatchable(*it)) {
                ++it;
                continue;
            }
            auto free = free_handler();
            if (!free) break;
            StartListening start = std::move(it->start);
            it = pending_.erase(it);
            if (!dispatch(*free, std::move(start))) return false;
        }
        return true;
    }
    std::optional<std::size_t> free_handler() const {
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            const std::size_t n = (next_ + i) % handlers_.size();
            if (outstanding_[n] == 0) return n;
        }
        return std::nullopt;
    }
    // One handler loads the model for all; sessions whose audio has come go
    // first.
    bool dispatch_reload() {
        if (!reload_waiting_ || reloading_) return true;
        if (std::any_of(pending_.begin(), pending_.end(), [&](const WaitingStart& w) { return dispatchable(w); }))
            return true;
        auto free = free_handler();
        if (!free) return true;
        reload_waiting_ = false;
        reloading_ = *free;
        ++outstanding_[*free];
        return handlers_[*free].send(Reload{}).has_value();
    }
    bool dispatch(std::size_t n, StartListening start) {
        current_[n] = Running{start.site_id, start.session_id, start.number};
        ++outstanding_[n];
        next_ = (n + 1) % handlers_.size();
        return handlers_[n].send(std::move(start)).has_value();
    }

    std::vector<Sender<AsrEvent>> handlers_;
    std::vector<Sender<StopSignal>> stops_;
    std::shared_ptr<tavrin::AsrBackendFacade> asr_;
    SessionIntake intake_;
    std::chrono::milliseconds no_audio_timeout_;
    // Events sent to each handler that it has not finished; a handler starts
    // with its model to load.
    std::vector<std::size_t> outstanding_;
    // The session each handler runs.
    struct Running {
        std::string site_id;
        std::optional<std::string> session_id;
        std::uint64_t number = 0;
    };
    std::vector<std::optional<Running>> current_;
    std::deque<WaitingStart> pending_;  // in the order they were asked
    bool reload_waiting_ = false;
    bool stopping_ = false;
    std::optional<std::size_t> reloading_;  // the handler loading a model
    std::size_t next_ = 0;
    std::uint64_t numbers_ = 0;
};

void run_event_receiver(Receiver<AsrEvent> events, EventRouter router) {
    std::string failure;
    for (;;) {
        std::optional<AsrEvent> event;
        if (auto deadline = router.next_deadline()) {
            auto next = events.recv_timeout(std::max(*deadline - Clock::now(), Clock::duration::zero()));
            if (next) {
                event = std::move(*next);
            } else if (next.error() == vokra::common::RecvError::Timeout) {
                router.expire(Clock::now());
                continue;
            }
        } else if (auto next = events.recv()) {
            event = std::move(*next);
        }
        if (!event) {
            // Only the service's stop closes the channel: no failure.
            vlog::debug(kServiceModule, "The asr event receiver stopped: the service stops");
            return;
        }
        if (!router.on(std::move(*event))) {
            failure = "sending on a closed channel";
            break;
        }
    }
    vlog::error(kServiceModule, "The asr event receiver stopped: {}", failure);
    vlog::error(kServiceModule, "The asr event channel stopped");
}
}  // namespace

void exit_on_fatal(const Error& error) {
    vlog::error("vokra_asr", "{}", error.display());
    std::fflush(nullptr);
    std::_Exit(1);
}

std::uint32_t handler_count(std::optional<std::uint32_t> setting) {
    std::uint32_t n = 0;
    if (setting) {
        n = *setting;
    } else {
        cpu_set_t set;
        CPU_ZERO(&set);
        long cpus = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : ::sysconf(_SC_NPROCESSORS_ONLN);
        n = static_cast<std::uint32_t>(std::max(cpus, 0L) / 2);
    }
    return n == 0 ? 1 : n;
}

AsrService::~AsrService() {
    for (auto& t : threads_)
        if (t.joinable()) t.detach();
}

void AsrService::shutdown() {
    if (sink_) {
        std::lock_guard lock(sink_->mutex);
        sink_->sender.reset();
    }
    for (auto& s : stop_senders_) (void)s.send(StopSignal{});
    stop_senders_.clear();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

void AsrService::stop() {
    stopping_->store(true);
    std::optional<Sender<AsrEvent>> sender;
    if (sink_) {
        std::lock_guard lock(sink_->mutex);
        sender = sink_->sender;
    }
    // Queued behind what the router has yet to see, so that a start that
    // came before the stop is answered too.
    if (sender) (void)sender->send(Shutdown{});
    sender.reset();
    shutdown();
}

void AsrService::request_reload() {
    std::lock_guard lock(sink_->mutex);
    if (sink_->sender) (void)sink_->sender->try_send(Reload{});  // one waiting is enough
}

common::Result<AsrService> start_asr_service(ServiceInputs in) {
    AsrService service;
    service.sink_ = std::make_shared<AsrService::EventSink>();
    auto [event_sender, event_receiver] = vokra::common::bounded<AsrEvent>(kEventQueueCapacity);
    service.sink_->sender = std::move(event_sender);
    // Never blocks the bus client's thread.
    auto send = [sink = service.sink_](AsrEvent event) {
        std::lock_guard lock(sink->mutex);
        if (!sink->sender) return;
        auto sent = sink->sender->try_send(std::move(event));
        if (!sent && sent.error().kind == vokra::common::SendErrorKind::Full)
            vlog::error(kServiceModule, "{} requests already wait: a request from the bus is refused", kEventQueueCapacity);
    };
    // A handler's readiness is never lost: it waits for room, off the
    // bus client's thread and outside the lock.
    auto ready = [sink = service.sink_](std::uint32_t handler) {
        std::optional<Sender<AsrEvent>> sender;
        {
            std::lock_guard lock(sink->mutex);
            sender = sink->sender;
        }
        if (sender) (void)sender->send(HandlerReady{handler});
    };

    auto subscribed = in.asr->subscribe_start_listening(
        [send](const tavrin::AsrStartListeningMessage& m) {
            send(StartListening{m.site_id, m.session_id, m.start_signal_ms});
        },
        [send](const std::string& site_id, const std::optional<std::string>& session_id, const std::string& why) {
            send(StartRefused{site_id, session_id, why});
        });
    if (subscribed)
        subscribed = in.asr->subscribe_stop_listening(
            [send](const tavrin::SiteMessage& m) { send(StopListening{m.site_id}); });
    if (subscribed) subscribed = in.asr->subscribe_reload([send] { send(Reload{}); });
    if (subscribed)
        subscribed = in.asr->subscribe_toggle_on([] { vlog::warn(kServiceModule, "ToggleOn not yet supported."); });
    if (subscribed)
        subscribed = in.asr->subscribe_toggle_off([] { vlog::warn(kServiceModule, "ToggleOff not yet supported"); });
    if (!subscribed) return std::unexpected(Error(subscribed.error()));

    const std::uint32_t n = handler_count(in.thread_count);
    auto model = std::make_shared<SharedModel>(
        in.assistant, in.user_dir / "injections", in.overrides, [asr = in.asr](const Error& failure) {
            if (auto published = asr->publish_error(tavrin::ErrorMessage{std::nullopt, failure.display(), std::nullopt});
                !published)
                vlog::error(kServiceModule, "The failure could not be published: {}", published.error().display());
        });
    std::vector<Sender<AsrEvent>> handler_senders;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto [events, events_rx] = vokra::common::unbounded<AsrEvent>();
        auto [stop, stop_rx] = vokra::common::unbounded<StopSignal>();
        HandlerStartValues values{in.asr,       model, in.audio, std::move(events_rx), std::move(stop_rx),
                                  in.on_fatal, [ready, i] { ready(i); }, service.stopping_};
        try {
            service.threads_.push_back(vokra::common::spawn(
                "asr.handler." + std::to_string(i),
                [values = std::move(values), stopping = service.stopping_]() mutable {
                    Error e = run_site_handler(std::move(values));
                    // Told to stop, a handler ends as it should.
                    if (stopping->load())
                        vlog::debug(kServiceModule, "An Asr thread stopped: {}", e.message());
                    else
                        vlog::error(kServiceModule, "An Asr thread crashed: {}", e.message());
                }));
        } catch (const std::system_error& e) {
            service.shutdown();
            return std::unexpected(Error(e.what()));
        }
        handler_senders.push_back(std::move(events));
        service.stop_senders_.push_back(stop);
    }
    const auto no_audio_timeout = in.audio.no_audio_timeout;
    EventRouter router(std::move(handler_senders), service.stop_senders_, in.asr,
                       SessionIntake(in.audio_server, std::move(in.audio), send), no_audio_timeout);
    try {
        service.threads_.push_back(vokra::common::spawn(
            "asr.event_receiver", [rx = std::move(event_receiver), router = std::move(router)]() mutable {
                run_event_receiver(std::move(rx), std::move(router));
            }));
    } catch (const std::system_error& e) {
        service.shutdown();
        return std::unexpected(Error(e.what()));
    }
    return service;
}

}  // namespace vokra::asr_tavrin
