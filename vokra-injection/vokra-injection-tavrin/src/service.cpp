#include "vokra/injection_tavrin/service.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <variant>

#include "tavrin/mqtt_settings.hpp"
#include "tavrin/protocol_handler.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::injection_tavrin {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::debug_quoted;
using vokra::common::Error;

namespace {
// How long the start waits for the broker to take the request
// subscriptions; a broker that is not reachable yet gets them once it is.
constexpr std::chrono::seconds kSubscribeWait{10};
// How long the end on a signal may take: the injection under way (a
// request's work is bounded well below it) and the bus connection's flush.
constexpr std::chrono::seconds kStopLimit{30};

struct ServiceEnd {
    std::variant<std::string, Error> what;  // the stop signal's name, or the worker's error
};
}  // namespace

common::Result<void> start_injection_service(const cli::CliContext& context, const cli::Assistant& assistant,
                                             const fs::path& g2p_models_dir, std::uint32_t keep_nfirst,
                                             std::shared_ptr<const vokra::injection::RequestStep> step) {
    auto user_dir = cli::resolve_required(context, "user_dir");
    if (!user_dir) return std::unexpected(Error(user_dir.error()));
    // Every injection is written there: a folder that cannot be is refused
    // now, not at each request.
    if (auto made = cli::make_user_dir(*user_dir); !made) return std::unexpected(made.error());
    // From here on SIGTERM and SIGINT end the service cleanly, below.
    vokra::common::block_stop_signals();
    auto options = tavrin::build_mqtt_connection_options(context);
    if (!options) return std::unexpected(Error(options.error()));
    auto handler = tavrin::new_mqtt_protocol_handler(*options);
    if (!handler) return std::unexpected(Error(handler.error()));

    WorkerStart start;
    start.g2p_models_dir = g2p_models_dir;
    start.keep_nfirst = keep_nfirst;
    start.asr = (*handler)->asr();
    start.nlu = (*handler)->nlu();
    start.injection = (*handler)->injection_backend();
    start.step = std::move(step);
    auto stopping = std::make_shared<std::atomic<bool>>(false);
    start.stopping = stopping;
    log::info("vokra_injection_tavrin", "Launch with assistant {} and user dir {}",
              debug_quoted(assistant.root_path.string()), debug_quoted(*user_dir));
    start.context = cli::new_injection_context(assistant, *user_dir);

    auto queue = request_queue();
    auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
    if (auto subscribed = subscribe_requests(*start.injection, queue.sender); !subscribed)
        return std::unexpected(subscribed.error());
    // Until the broker has them, a request sent to the started service is
    // dropped by the broker without a trace.
    if (!(*handler)->wait_subscribed(kSubscribeWait))
        log::warn("vokra_injection_tavrin",
                  "The broker has not acknowledged the request subscriptions within {} s: requests sent before it "
                  "does are lost",
                  kSubscribeWait.count());

    start.requests = std::move(queue.receiver);
    start.refused = std::move(queue.refused);
    start.end = std::move(end_sender);
    // What ends the service: a stop signal, or the worker's own error.
    auto [ends, end_events] = vokra::common::bounded<ServiceEnd>(2);
    try {
        vokra::common::spawn("injection.main", [start = std::move(start), ends]() mutable {
            (void)ends.send(ServiceEnd{injection_service_worker(std::move(start))});
        }).detach();
        vokra::common::forward_stop_signal(
            [ends](std::string signal) mutable { (void)ends.send(ServiceEnd{std::move(signal)}); });
    } catch (const std::system_error& e) {
        return std::unexpected(Error(e.what()));
    }
    auto ended = end_events.recv();
    if (ended && std::holds_alternative<std::string>(ended->what)) {
        log::info("vokra_injection_tavrin",
                  "Stopping on {}: the request under way is finished, the injections waiting are refused",
                  std::get<std::string>(ended->what));
        vokra::common::stop_within(kStopLimit, "vokra_injection_tavrin", [&] {
            stopping->store(true);
            // Sent from a copy: the bus thread goes on queueing (and so
            // refusing) meanwhile, even when the queue is full.
            vokra::common::Sender<WorkerRequest> requests;
            {
                std::lock_guard lock(queue.sender->mutex);
                requests = queue.sender->sender;
            }
            (void)requests.send(StopRequest{});
            // The worker's end; a second signal meanwhile changes nothing.
            while (auto next = end_events.recv())
                if (std::holds_alternative<Error>(next->what)) break;
            (*handler)->close();  // once what is queued has gone
        });
        log::info("vokra_injection_tavrin", "Stopped");
        return {};
    }
    Error cause = ended ? std::get<Error>(std::move(ended->what)) : Error("receiving on a closed channel");
    log::error("vokra_injection_tavrin", "The injection worker ended: {}", cause.display());
    return std::unexpected(Error("fail wait end pipeline", std::move(cause)));
}

common::Result<void> dispatch_command(const cli::Matches& matches, const vokra::injection::Subcommands& sub,
                                            const Injectors& injectors) {
    auto settings = vokra::injection::resolve_settings(matches);
    if (!settings) return std::unexpected(settings.error());
    if (sub.inject != nullptr && sub.inject->parsed())
        return vokra::injection::inject_command(settings->assistant, settings->g2p_models, sub.inject_options,
                                                *injectors.in_place);
    if (sub.clean != nullptr && sub.clean->parsed())
        return vokra::injection::run_clean_command(settings->context, settings->assistant, settings->keep_nfirst,
                                                   sub.delete_all);
    // A service with neither model to copy would only fail every request.
    if (!settings->assistant.asr && !settings->assistant.nlu_engine) {
        Error none("no speech model nor language-understanding engine to inject into");
        if (settings->assistant_error) none = Error(none.message(), *settings->assistant_error);
        return std::unexpected(cli::no_assistant(std::move(none)));
    }
    return start_injection_service(settings->context, settings->assistant, settings->g2p_models,
                                   settings->keep_nfirst, injectors.step);
}

}  // namespace vokra::injection_tavrin
