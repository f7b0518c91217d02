#include "vokra/injection_tavrin/service.hpp"

#include <chrono>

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
}  // namespace

Error start_injection_service(const cli::CliContext& context, const cli::Assistant& assistant,
                              const fs::path& g2p_models_dir, std::uint32_t keep_nfirst,
                              std::shared_ptr<const vokra::injection::RequestStep> step) {
    auto user_dir = cli::resolve_required(context, "user_dir");
    if (!user_dir) return Error(user_dir.error());
    auto options = tavrin::build_mqtt_connection_options(context);
    if (!options) return Error(options.error());
    auto handler = tavrin::new_mqtt_protocol_handler(*options);
    if (!handler) return Error(handler.error());

    WorkerStart start;
    start.g2p_models_dir = g2p_models_dir;
    start.keep_nfirst = keep_nfirst;
    start.asr = (*handler)->asr();
    start.nlu = (*handler)->nlu();
    start.injection = (*handler)->injection_backend();
    start.step = std::move(step);
    log::info("vokra_injection_tavrin", "Launch with assistant {} and user dir {}",
              debug_quoted(assistant.root_path.string()), debug_quoted(*user_dir));
    start.context = cli::new_injection_context(assistant, *user_dir);

    auto queue = request_queue();
    auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
    if (auto subscribed = subscribe_requests(*start.injection, queue.sender); !subscribed) return subscribed.error();
    queue.sender.reset();  // only the subscriptions hold the sending end now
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
    // The worker's own error, handed over once it has ended.
    auto [failure_sender, failure_receiver] = vokra::common::bounded<Error>(1);
    try {
        vokra::common::spawn("injection.main", [start = std::move(start), failure = std::move(failure_sender)]() mutable {
            (void)failure.send(injection_service_worker(std::move(start)));
        }).detach();
    } catch (const std::system_error& e) {
        return Error(e.what());
    }
    auto ended = end_receiver.recv();
    (void)ended;
    auto failure = failure_receiver.recv();
    Error cause = failure ? std::move(*failure) : Error("receiving on a closed channel");
    log::error("vokra_injection_tavrin", "The injection worker ended: {}", cause.display());
    return Error("fail wait end pipeline", std::move(cause));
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
        return std::unexpected(std::move(none));
    }
    return std::unexpected(start_injection_service(settings->context, settings->assistant, settings->g2p_models,
                                                   settings->keep_nfirst, injectors.step));
}

}  // namespace vokra::injection_tavrin
