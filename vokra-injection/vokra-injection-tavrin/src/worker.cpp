#include "vokra/injection_tavrin/worker.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "vokra/asr/model_selection.hpp"
#include "vokra/asr_injection/g2p.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/semver.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/clean.hpp"
#include "vokra/injection/inject_command.hpp"
#include "vokra/injection/lock.hpp"
#include "vokra/injection/prepare.hpp"
#include "vokra/injection/request.hpp"
#include "vokra/nlu/kinds.hpp"

namespace vokra::injection_tavrin {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::Error;

namespace {
constexpr std::string_view kModule = "vokra_injection_tavrin";

// On the bus client's thread: never waits, never publishes.
void enqueue(const std::shared_ptr<SharedRequestSender>& shared, WorkerRequest request) {
    const auto* queued = std::get_if<Inject>(&request);
    const std::optional<std::string> id = queued ? queued->request.id : std::nullopt;
    std::lock_guard lock(shared->mutex);
    auto sent = shared->sender.try_send(std::move(request));
    if (sent && id)
        log::debug(kModule, "The injection request {} waits for the worker", vokra::common::shown_value(*id));
    if (sent || sent.error().kind != vokra::common::SendErrorKind::Full) return;  // a gone worker drops it
    const auto* inject = std::get_if<Inject>(&sent.error().value);
    const auto* unreadable = std::get_if<UnreadableRequest>(&sent.error().value);
    const std::string what =
        unreadable ? "the refusal of the injection request " + vokra::common::shown_value(unreadable->id)
        : !inject  ? std::string(std::holds_alternative<StatusRequest>(sent.error().value) ? "a status request"
                                                                                          : "a version request")
        : inject->request.id ? "the injection request " + vokra::common::shown_value(*inject->request.id)
                             : std::string("an injection request");
    log::error(kModule, "{} requests already wait for the injection worker: {} from the bus is refused",
               shared->capacity, what);
    if (!inject || !inject->request.id || !shared->refused) return;
    std::lock_guard refused(shared->refused->mutex);
    if (shared->refused->ids.size() < kRequestQueueCapacity) shared->refused->ids.push_back(*inject->request.id);
}

tavrin::UtcDateTime to_utc_date_time(cli::UtcTime t) {
    auto day = std::chrono::floor<std::chrono::days>(t);
    return tavrin::UtcDateTime{std::chrono::sys_days(day), t - day};
}

common::Result<void> published(const tavrin::MqttResult& r) {
    if (!r) return std::unexpected(Error(r.error()));
    return {};
}

common::Result<void> publish_reloads(WorkerStart& w) {
    if (auto r = published(w.asr->publish_reload()); !r) return r;
    return published(w.nlu->publish_reload());
}

// Holds the assistant's lock and mends what a killed inject command left:
// until then the assistant's date, which names its injections folder, may
// be the one of the interrupted run. True when something was mended.
common::Result<std::pair<vokra::injection::AssistantLock, bool>> take_assistant(const WorkerStart& w) {
    auto lock = vokra::injection::AssistantLock::take(w.context.assistant);
    if (!lock) return std::unexpected(lock.error());
    auto recovered = vokra::injection::recover_interrupted_inject(w.context.assistant);
    if (!recovered) return std::unexpected(Error("failed to recover from an interrupted inject command", recovered.error()));
    return std::pair{std::move(*lock), *recovered};
}

// A service killed during an injection leaves its temporary copy behind,
// and one killed while cleaning after an injection leaves that injection
// unannounced; an inject command killed meanwhile leaves the assistant
// dated wrongly. Before the first request the leftovers go, and the newest
// injection on disk is announced (a recogniser that has it already loaded
// keeps it), or, after a mended inject command, the assistant's models.
void recover(WorkerStart& w) {
    auto taken = take_assistant(w);
    if (!taken) log::error(kModule, "{}", taken.error().display_links("\n"));
    const bool mended = taken && taken->second;
    auto dir = cli::current_injections_dir(w.context);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) {
        if (mended)
            if (auto announced = publish_reloads(w); !announced)
                log::error(kModule, "{}", announced.error().display_links("\n"));
        return;
    }
    auto newest = cli::last_injection(*dir);
    if (auto cleaned = vokra::injection::clean_current_assistant_injections_dirs(
            w.context, w.keep_nfirst, newest ? std::optional(newest->root_dir) : std::nullopt);
        !cleaned)
        log::error(kModule, "{}", cleaned.error().display_links("\n"));
    if (!newest && !mended) return;
    if (newest) log::info(kModule, "Announcing the injection on disk: {}", newest->debug_string());
    if (auto announced = publish_reloads(w); !announced)
        log::error(kModule, "{}", announced.error().display_links("\n"));
}

// The request's step on the injection being prepared.
class RequestIntoCopies final : public vokra::injection::InjectionStep {
public:
    RequestIntoCopies(const vokra::injection::RequestStep& step, const fs::path& g2p_models_dir,
                      const tavrin::InjectionRequestMessage& request)
        : step_(step), g2p_models_dir_(g2p_models_dir), request_(request) {}
    common::Result<void> inject_into(const cli::Injection& injection) const override {
        return step_.inject_copies(g2p_models_dir_, request_, injection);
    }

private:
    const vokra::injection::RequestStep& step_;
    const fs::path& g2p_models_dir_;
    const tavrin::InjectionRequestMessage& request_;
};

common::Result<void> inject(WorkerStart& w, const tavrin::InjectionRequestMessage& request) {
    if (auto checked = vokra::injection::check_request(request); !checked) return checked;
    {
        // From the assistant's date to the cleaning, no other run may change it.
        auto taken = take_assistant(w);
        if (!taken) return std::unexpected(taken.error());
        const fs::path& root = w.context.injections_root;
        struct stat st {};
        if (::stat(root.c_str(), &st) != 0 && ::mkdir(root.c_str(), 0777) != 0)
            return std::unexpected(Error("can't create the injections folder " + vokra::common::debug_quoted(root.string()),
                                         Error(std::error_code(errno, std::system_category()).message())));
        auto made =
            vokra::injection::prepare_injection(root, w.context, RequestIntoCopies(*w.step, w.g2p_models_dir, request));
        if (!made) return std::unexpected(made.error());
        // The injection just made stays, whatever the keep count.
        if (auto cleaned = vokra::injection::clean_current_assistant_injections_dirs(w.context, w.keep_nfirst,
                                                                                    made->root_dir);
            !cleaned)
            return cleaned;
    }
    return publish_reloads(w);
}

// A refused injection whose request has an id is answered on the error
// topic, so that its sender need not poll the status to learn of it.
void tell_refusal(WorkerStart& w, const std::string& id, const Error& error) {
    auto published = w.injection->publish_error(tavrin::ErrorMessage{id, error.display(), std::nullopt});
    if (!published)
        log::error(kModule, "The refusal of the injection {} could not be published: {}",
                   vokra::common::shown_value(id), Error(published.error()).display());
}

// The requests a full queue refused since the last call.
void answer_refused(WorkerStart& w) {
    if (!w.refused) return;
    std::vector<std::string> ids;
    {
        std::lock_guard lock(w.refused->mutex);
        ids.swap(w.refused->ids);
    }
    for (const std::string& id : ids)
        tell_refusal(w, id, Error("too many requests were waiting for the injection service: the request was refused"));
}

common::Result<void> status(WorkerStart& w) {
    log::info(kModule, "Received status request");
    // An inject command under way changes the date the injections are
    // found by: the status waits for it. A status is answered in any case.
    auto taken = take_assistant(w);
    if (!taken) log::error(kModule, "{}", taken.error().display_links("\n"));
    std::optional<cli::UtcTime> date;
    if (auto dir = cli::current_injections_dir(w.context)) {
        // Injections that cannot be read are no "no injection": the error
        // names the folder, and the status still answers.
        auto readable = vokra::asr::check_injections_readable(w.context.injections_root);
        if (readable) readable = vokra::asr::check_injections_readable(*dir);
        if (!readable) {
            log::error(kModule, "{}", readable.error().display());
            if (auto published = w.injection->publish_error(tavrin::ErrorMessage{std::nullopt, readable.error().display(),
                                                                                 std::nullopt});
                !published)
                log::error(kModule, "{}", published.error().display());
        } else if (auto newest = cli::last_injection(*dir)) {
            date = newest->date;
        }
    }
    log::debug(kModule, "last_injection_date: {}", date ? "Some(" + cli::format_iso8601(*date) + ")" : "None");
    tavrin::InjectionStatusMessage message;
    if (date) message.last_injection_date = to_utc_date_time(*date);
    return published(w.injection->publish_injection_status(std::move(message)));
}

common::Result<void> version(WorkerStart& w) {
    log::info(kModule, "Received version request");
    auto v = vokra::common::Version::parse(kServiceVersion);
    if (!v) return std::unexpected(v.error());
    return published(w.injection->publish_version(tavrin::VersionMessage{*v}));
}
}  // namespace

RequestQueue request_queue(std::size_t capacity) {
    auto [sender, receiver] = vokra::common::bounded<WorkerRequest>(capacity);
    auto shared = std::make_shared<SharedRequestSender>();
    shared->sender = std::move(sender);
    shared->capacity = capacity;
    shared->refused = std::make_shared<RefusedRequests>();
    return RequestQueue{shared, std::move(receiver), shared->refused};
}

common::Result<void> subscribe_requests(tavrin::InjectionBackendFacade& facade,
                                              const std::shared_ptr<SharedRequestSender>& sender) {
    if (auto r = facade.subscribe_injection_request(
            [sender](const tavrin::InjectionRequestMessage& m) { enqueue(sender, Inject{m}); },
            [sender](const std::string& id, const std::string& why) { enqueue(sender, UnreadableRequest{id, why}); });
        !r)
        return std::unexpected(Error(r.error()));
    if (auto r = facade.subscribe_injection_status_request([sender] { enqueue(sender, StatusRequest{}); }); !r)
        return std::unexpected(Error(r.error()));
    if (auto r = facade.subscribe_version_request([sender] { enqueue(sender, VersionRequest{}); }); !r)
        return std::unexpected(Error(r.error()));
    return {};
}

common::Result<void> handle_request(WorkerStart& worker, WorkerRequest request) {
    if (auto* i = std::get_if<Inject>(&request)) {
        auto done = inject(worker, i->request);
        if (!done && i->request.id) tell_refusal(worker, *i->request.id, done.error());
        return done;
    }
    if (auto* unreadable = std::get_if<UnreadableRequest>(&request)) {
        tell_refusal(worker, unreadable->id, Error(unreadable->why));
        return {};
    }
    if (std::holds_alternative<StatusRequest>(request)) return status(worker);
    if (std::holds_alternative<StopRequest>(request)) return {};
    return version(worker);
}

Error injection_service_worker(WorkerStart start) {
    log::debug(kModule, "vokra-injection started");
    recover(start);
    for (;;) {
        answer_refused(start);
        auto request = start.requests.recv();
        if (!request) {
            Error e("fail to receive event", Error("receiving on a closed channel"));
            log::error(kModule, "{}", e.display_links("\n"));
            return e;
        }
        if (std::holds_alternative<StopRequest>(*request)) {
            log::info(kModule, "The injection worker stopped");
            return Error("stopped");
        }
        // A program that is ending answers what waits without injecting.
        if (auto* i = std::get_if<Inject>(&*request); i && start.stopping && start.stopping->load()) {
            if (i->request.id) {
                log::info(kModule, "Refusing the injection request {}: the service is stopping",
                          vokra::common::shown_value(*i->request.id));
                tell_refusal(start, *i->request.id,
                             Error("the injection service is stopping: the request was refused"));
            } else {
                log::warn(kModule, "An injection request without an id is not made: the service is stopping");
            }
            continue;
        }
        try {
            if (auto handled = handle_request(start, std::move(*request)); !handled)
                log::error(kModule, "{}", handled.error().display_links("\n"));
        } catch (const std::exception& e) {
            // A broken invariant ends the worker; the main thread sees it go.
            Error error("injection worker stopped", Error(e.what()));
            log::error(kModule, "{}", error.display_links("\n"));
            return error;
        }
    }
}

}  // namespace vokra::injection_tavrin
