#pragma once
// The injection service's single worker: it takes the requests of the bus
// one at a time, in arrival order, so injections never overlap and a status
// or version request that arrives during an injection is answered after it.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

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
// A request with an id whose fields do not read: answered on the error topic.
struct UnreadableRequest {
    std::string id;
    std::string why;
};
// Sent by the program when it is asked to end (WorkerStart::stopping set
// first): the worker ends once it has answered what waited before it.
struct StopRequest {};
using WorkerRequest = std::variant<Inject, StatusRequest, VersionRequest, UnreadableRequest, StopRequest>;

inline constexpr const char* kServiceVersion = "0.63.2";

// The most requests from the bus that wait for the worker: far above what
// real clients send. Beyond it a peer floods the bus: a further request is
// refused with an error line, and an injection request with an id is
// answered on the error topic by the worker, between two requests.
inline constexpr std::size_t kRequestQueueCapacity = 1024;

// The ids of injection requests refused for a full queue, not answered yet
// (at most kRequestQueueCapacity of them; a flood beyond that gets the
// error line only).
struct RefusedRequests {
    std::mutex mutex;
    std::vector<std::string> ids;
};

// The request queue's sending end, shared by the bus callbacks.
struct SharedRequestSender {
    std::mutex mutex;
    vokra::common::Sender<WorkerRequest> sender;
    std::size_t capacity = 0;  // of the queue, for the refusal's message
    std::shared_ptr<RefusedRequests> refused;
};

// A bounded request queue: the sending end for subscribe_requests, the
// receiving end and the refusals for the worker (WorkerStart).
struct RequestQueue {
    std::shared_ptr<SharedRequestSender> sender;
    vokra::common::Receiver<WorkerRequest> receiver;
    std::shared_ptr<RefusedRequests> refused;
};
RequestQueue request_queue(std::size_t capacity = kRequestQueueCapacity);

// Subscribes tavrin/injection/perform, statusRequest and versionRequest;
// each callback only enqueues its request (a dropped worker drops it),
// never waiting: a full queue refuses it.
common::Result<void> subscribe_requests(tavrin::InjectionBackendFacade& facade,
                                                             const std::shared_ptr<SharedRequestSender>& sender);

struct WorkerStart {
    std::filesystem::path g2p_models_dir;
    vokra::common::cli::InjectionContext context;
    std::uint32_t keep_nfirst = 3;
    std::unique_ptr<tavrin::AsrFacade> asr;
    std::unique_ptr<tavrin::NluFacade> nlu;
    std::unique_ptr<tavrin::InjectionBackendFacade> injection;
    vokra::common::Receiver<WorkerRequest> requests;
    // Requests the queue refused, answered before the next one is taken.
    std::shared_ptr<RefusedRequests> refused;
    // Never sent on: its closing tells the main thread that the worker ended.
    vokra::common::Sender<std::monostate> end;
    std::shared_ptr<const vokra::injection::RequestStep> step;
    // Set when the program is to end: the request under way is finished,
    // and the injections still waiting are refused on the error topic
    // (status and version requests are answered), up to the StopRequest.
    std::shared_ptr<const std::atomic<bool>> stopping;
};

// Handles one request; the error is what the worker logs.
common::Result<void> handle_request(WorkerStart& worker, WorkerRequest request);

// The body of the thread "injection.main". It first removes what a killed
// run left in the injections folder and announces the newest injection on
// disk with the reload messages. A failed request is logged and
// the next one handled; the worker ends, with the error "fail to receive
// event", when its request queue fails, or with "stopped" at a StopRequest.
vokra::common::Error injection_service_worker(WorkerStart start);

}  // namespace vokra::injection_tavrin
