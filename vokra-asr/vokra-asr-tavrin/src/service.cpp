#include "vokra/asr_tavrin/service.hpp"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "vokra/asr_tavrin/handler.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::asr_tavrin {

namespace vlog = vokra::common::log;
using vokra::asr::StopSignal;
using vokra::common::Error;
using vokra::common::Receiver;
using vokra::common::Sender;

namespace {
constexpr const char* kModule = "vokra_asr_tavrin";

void run_event_receiver(Receiver<AsrEvent> events, std::vector<Sender<AsrEvent>> handlers,
                        std::vector<Sender<StopSignal>> stops) {
    std::map<std::string, std::size_t> sites;
    std::size_t next = 0;
    std::string failure;
    for (;;) {
        auto event = events.recv();
        if (!event) {
            failure = "The event receiver broke";
            break;
        }
        if (auto* start = std::get_if<StartListening>(&*event)) {
            sites.insert_or_assign(start->site_id, next);
            if (!handlers[next].send(std::move(*event))) {
                failure = "sending on a closed channel";
                break;
            }
            next = (next + 1) % handlers.size();
        } else if (auto* stop = std::get_if<StopListening>(&*event)) {
            if (auto it = sites.find(stop->site_id); it != sites.end()) (void)stops[it->second].send(StopSignal{});
        } else {
            bool sent = true;
            for (auto& h : handlers)
                if (!h.send(Reload{})) {
                    sent = false;
                    break;
                }
            if (!sent) {
                failure = "sending on a closed channel";
                break;
            }
        }
    }
    vlog::error(kModule, "The asr event receiver stopped: {}", failure);
    vlog::error(kModule, "The asr event channel stopped");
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

std::expected<AsrService, Error> start_asr_service(ServiceInputs in) {
    AsrService service;
    service.sink_ = std::make_shared<AsrService::EventSink>();
    auto [event_sender, event_receiver] = vokra::common::unbounded<AsrEvent>();
    service.sink_->sender = std::move(event_sender);
    auto send = [sink = service.sink_](AsrEvent event) {
        std::lock_guard lock(sink->mutex);
        if (sink->sender) (void)sink->sender->send(std::move(event));
    };

    auto subscribed = in.asr->subscribe_start_listening([send](const tavrin::AsrStartListeningMessage& m) {
        send(StartListening{m.site_id, m.session_id, m.start_signal_ms});
    });
    if (subscribed)
        subscribed = in.asr->subscribe_stop_listening(
            [send](const tavrin::SiteMessage& m) { send(StopListening{m.site_id}); });
    if (subscribed) subscribed = in.asr->subscribe_reload([send] { send(Reload{}); });
    if (subscribed)
        subscribed = in.asr->subscribe_toggle_on([] { vlog::warn(kModule, "ToggleOn not yet supported."); });
    if (subscribed)
        subscribed = in.asr->subscribe_toggle_off([] { vlog::warn(kModule, "ToggleOff not yet supported"); });
    if (!subscribed) return std::unexpected(Error(subscribed.error()));

    const std::uint32_t n = handler_count(in.thread_count);
    std::vector<Sender<AsrEvent>> handler_senders;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto [events, events_rx] = vokra::common::unbounded<AsrEvent>();
        auto [stop, stop_rx] = vokra::common::unbounded<StopSignal>();
        HandlerStartValues values{in.asr,     in.audio_server,       in.assistant,          in.user_dir / "injections",
                                  in.overrides, in.audio,            std::move(events_rx),  std::move(stop_rx),
                                  in.on_fatal};
        try {
            service.threads_.push_back(vokra::common::spawn(
                "asr.handler." + std::to_string(i), [values = std::move(values)]() mutable {
                    Error e = run_site_handler(std::move(values));
                    vlog::error(kModule, "An Asr thread crashed: {}", e.message());
                }));
        } catch (const std::system_error& e) {
            service.shutdown();
            return std::unexpected(Error(e.what()));
        }
        handler_senders.push_back(std::move(events));
        service.stop_senders_.push_back(stop);
    }
    std::vector<Sender<StopSignal>> stops = service.stop_senders_;
    try {
        service.threads_.push_back(vokra::common::spawn(
            "asr.event_receiver", [rx = std::move(event_receiver), h = std::move(handler_senders),
                                   s = std::move(stops)]() mutable { run_event_receiver(std::move(rx), std::move(h), std::move(s)); }));
    } catch (const std::system_error& e) {
        service.shutdown();
        return std::unexpected(Error(e.what()));
    }
    return service;
}

}  // namespace vokra::asr_tavrin
