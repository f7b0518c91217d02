#pragma once
// The injection service's single worker: it takes the requests of the bus
// one at a time, in arrival order, so injections never overlap and a status
// or version request that arrives during an injection is answered after it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <variant>

#include "tavrin/asr.hpp"
#include "tavrin/injection.hpp"
#include "tavrin/nlu.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/common/error.hpp"
#include "vokra/injection/step.hpp"

namespace vokra::injection_tavrin {

struct Inject {
    tavrin::InjectionRequestMessage request;
};
struct StatusRequest {};
struct VersionRequest {};
using WorkerRequest = std::variant<Inject, StatusRequest, VersionRequest>;

inline constexpr const char* kServiceVersion = "0.63.2";

// The request queue's sending end, shared by the bus callbacks.
struct SharedRequestSender {
    std::mutex mutex;
    vokra::common::Sender<WorkerRequest> sender;
};

// Subscribes tavrin/injection/perform, statusRequest and versionRequest;
// each callback only enqueues its request (a dropped worker drops it).
std::expected<void, vokra::common::Error> subscribe_requests(tavrin::InjectionBackendFacade& facade,
                                                             const std::shared_ptr<SharedRequestSender>& sender);

struct WorkerStart {
    std::filesystem::path g2p_models_dir;
    vokra::common::cli::InjectionContext context;
    std::uint32_t keep_nfirst = 3;
    std::unique_ptr<tavrin::AsrFacade> asr;
    std::unique_ptr<tavrin::NluFacade> nlu;
    std::unique_ptr<tavrin::InjectionBackendFacade> injection;
    vokra::common::Receiver<WorkerRequest> requests;
    // Never sent on: its closing tells the main thread that the worker ended.
    vokra::common::Sender<std::monostate> end;
    std::shared_ptr<const vokra::injection::RequestStep> step;
};

// Handles one request; the error is what the worker logs.
std::expected<void, vokra::common::Error> handle_request(WorkerStart& worker, WorkerRequest request);

// The body of the thread "injection.main". It first removes what a killed
// run left in the injections folder and announces the newest injection on
// disk with the reload messages. A failed request is logged and
// the next one handled; the worker ends, with the error "fail to receive
// event", only when its request queue fails.
vokra::common::Error injection_service_worker(WorkerStart start);

}  // namespace vokra::injection_tavrin
