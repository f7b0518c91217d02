// The worker against the private broker: requests are fed to its queue, its
// answers and reload messages are read back from the bus.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <fstream>
#include <mutex>
#include <thread>

#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"
#include "vokra/injection/inject_command.hpp"
#include "vokra/injection_tavrin/service.hpp"
#include "vokra/injection_tavrin/worker.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/permissions.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection_tavrin {
namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using namespace std::chrono_literals;
using vokra::common::Error;
using vokra::testing::Collector;

void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

tavrin::InjectionRequestMessage request_for(std::string entity, std::string value) {
    tavrin::InjectionRequestMessage r;
    tavrin::InjectionOperation op;
    op.values[std::move(entity)] = {tavrin::EntityValue{std::move(value), 1}};
    r.operations.push_back(std::move(op));
    return r;
}

// What the bus shows of the worker, in arrival order: "asr/reload",
// "nlu/reload", "status <ISO date or null>", "version <text>".
struct BusView {
    explicit BusView(const vokra::testing::Broker& broker) : handler(vokra::testing::connect_handler(broker.address())) {
        asr = handler->asr_backend();
        nlu = handler->nlu_backend();
        injection = handler->injection();
        EXPECT_TRUE(asr->subscribe_reload([this] { seen.add("asr/reload"); }));
        EXPECT_TRUE(nlu->subscribe_reload([this] { seen.add("nlu/reload"); }));
        EXPECT_TRUE(injection->subscribe_injection_status([this](const tavrin::InjectionStatusMessage& m) {
            seen.add("status " + (m.last_injection_date ? tavrin::format_utc_date_time(*m.last_injection_date)
                                                        : std::string("null")));
        }));
        EXPECT_TRUE(injection->subscribe_version(
            [this](const tavrin::VersionMessage& m) { seen.add("version " + m.version.to_string()); }));
        EXPECT_TRUE(injection->subscribe_error([this](const tavrin::ErrorMessage& m) {
            seen.add("error " + m.session_id.value_or("null"));
            std::lock_guard lock(mutex);
            errors.push_back(m.error);
        }));
        vokra::testing::settle(*handler);
    }
    // Before the bus client: its thread may still deliver while the view
    // ends, and what it writes must outlive it.
    Collector<std::string> seen;
    std::mutex mutex;
    std::vector<std::string> errors;  // the texts of the error messages
    std::unique_ptr<tavrin::ProtocolHandler> handler;
    std::unique_ptr<tavrin::AsrBackendFacade> asr;
    std::unique_ptr<tavrin::NluBackendFacade> nlu;
    std::unique_ptr<tavrin::InjectionFacade> injection;
};

// A worker on its own thread, fed through `requests`.
struct Worker {
    Worker(const vokra::testing::Broker& broker, cli::InjectionContext context, std::uint32_t keep,
           std::shared_ptr<const vokra::injection::RequestStep> step)
        : handler(vokra::testing::connect_handler(broker.address())) {
        auto [sender, receiver] = vokra::common::unbounded<WorkerRequest>();
        auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
        requests = std::move(sender);
        end = std::move(end_receiver);
        WorkerStart start;
        start.g2p_models_dir = "/g2p";
        start.context = std::move(context);
        start.keep_nfirst = keep;
        start.asr = handler->asr();
        start.nlu = handler->nlu();
        start.injection = handler->injection_backend();
        start.requests = std::move(receiver);
        start.end = std::move(end_sender);
        start.step = std::move(step);
        thread = vokra::common::spawn("injection.main", [this, start = std::move(start)]() mutable {
            result = injection_service_worker(std::move(start));
        });
    }
    ~Worker() {
        requests.reset();
        if (thread.joinable()) thread.join();
    }
    void send(WorkerRequest r) { ASSERT_TRUE(requests.send(std::move(r))); }

    std::unique_ptr<tavrin::ProtocolHandler> handler;
    vokra::common::Sender<WorkerRequest> requests;
    vokra::common::Receiver<std::monostate> end;
    std::optional<Error> result;
    std::thread thread;
};

// A step that marks the copied model with the request's first value.
struct Marking final : vokra::injection::RequestStep {
    common::Result<void> inject_copies(const fs::path& g2p, const tavrin::InjectionRequestMessage& request,
                                             const cli::Injection& injection) const override {
        EXPECT_EQ(g2p, "/g2p");
        write_file(injection.asr_dir() / "values.txt", request.operations.at(0).values.begin()->second.at(0).value);
        return {};
    }
};
std::shared_ptr<const vokra::injection::RequestStep> marking() { return std::make_shared<const Marking>(); }

struct WorkerTest : ::testing::Test {
    vokra::testing::ScratchDir dir;
    vokra::testing::Broker broker;
    cli::InjectionContext context;
    void SetUp() override {
        write_file(dir / "assistant" / "assistant.json", "{}");
        write_file(dir / "assistant" / "asr" / "values.txt", "");
        fs::create_directories(dir / "user");
        context = cli::new_injection_context(*cli::Assistant::load(dir / "assistant"), dir / "user");
    }
    std::vector<std::string> injections() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(*cli::current_injections_dir(context), ec))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(WorkerTest, AnInjectionIsFollowedByTheReloadsAndAStatusWithItsDate) {
    BusView bus(broker);
    Worker worker(broker, context, 3, marking());
    worker.send(StatusRequest{});
    worker.send(Inject{request_for("room", "hall")});
    worker.send(StatusRequest{});
    worker.send(VersionRequest{});
    ASSERT_TRUE(bus.seen.wait_for(5));
    auto newest = cli::last_injection(*cli::current_injections_dir(context));
    ASSERT_TRUE(newest);
    std::ifstream values(newest->asr_dir() / "values.txt");
    std::string value;
    values >> value;
    EXPECT_EQ(value, "hall");
    tavrin::UtcDateTime date{std::chrono::floor<std::chrono::days>(newest->date),
                             newest->date - std::chrono::floor<std::chrono::days>(newest->date)};
    EXPECT_EQ(bus.seen.values(), (std::vector<std::string>{"status null", "asr/reload", "nlu/reload",
                                                           "status " + tavrin::format_utc_date_time(date),
                                                           "version 0.63.2"}));
}

TEST_F(WorkerTest, CleaningAfterAnInjectionKeepsItEvenWithACountOfZero) {
    BusView bus(broker);
    Worker worker(broker, context, 0, marking());
    worker.send(Inject{request_for("room", "hall")});
    worker.send(Inject{request_for("room", "attic")});
    worker.send(StatusRequest{});
    ASSERT_TRUE(bus.seen.wait_for(5));
    EXPECT_NE(bus.seen.values().back(), "status null");
    ASSERT_EQ(injections().size(), 1u);
    std::ifstream values(cli::last_injection(*cli::current_injections_dir(context))->asr_dir() / "values.txt");
    std::string value;
    values >> value;
    EXPECT_EQ(value, "attic");
}

TEST_F(WorkerTest, AFailedRequestIsLoggedChangesNothingAndTheNextIsServed) {
    vokra::common::log::Capture log;
    BusView bus(broker);
    struct Failing final : vokra::injection::RequestStep {
        common::Result<void> inject_copies(const fs::path&, const tavrin::InjectionRequestMessage&,
                                                 const cli::Injection& injection) const override {
            return std::unexpected(
                Error("injection failed for injection: " + injection.debug_string(), Error("no way")));
        }
    };
    Worker worker(broker, context, 3, std::make_shared<const Failing>());
    // A request with an id is answered with an error message, one without is not.
    auto with_id = request_for("room", "hall");
    with_id.id = "r1";
    worker.send(Inject{with_id});
    worker.send(Inject{request_for("room", "hall")});
    auto outside = request_for("../../outside", "hall");
    outside.id = "r2";
    worker.send(Inject{outside});
    // One whose fields did not read is answered as it is refused.
    worker.send(UnreadableRequest{"r3", "the field `operations[0][0]` cannot be read"});
    worker.send(VersionRequest{});
    ASSERT_TRUE(bus.seen.wait_for(4));
    EXPECT_EQ(bus.seen.values(), (std::vector<std::string>{"error r1", "error r2", "error r3", "version 0.63.2"}));
    {
        std::lock_guard lock(bus.mutex);
        ASSERT_EQ(bus.errors.size(), 3u);
        EXPECT_NE(bus.errors[0].find(" -> caused by: no way"), std::string::npos) << bus.errors[0];
        EXPECT_EQ(bus.errors[1], "invalid entity name \"../../outside\" in injection request");
        EXPECT_EQ(bus.errors[2], "the field `operations[0][0]` cannot be read");
    }
    EXPECT_TRUE(log.contains(" -> caused by: no way"));
    EXPECT_TRUE(log.contains("invalid entity name \"../../outside\" in injection request"));
    EXPECT_TRUE(injections().empty());
    EXPECT_FALSE(fs::exists(dir / "outside"));
}

// A flood from the bus while an injection runs: the queue takes its
// capacity, the bus client's thread refuses the rest without waiting (each
// refusal logged while the worker is still held), the refused injection
// requests with an id get an error message, and the accepted ones are all
// served.
TEST_F(WorkerTest, AFloodBeyondTheQueueIsRefusedWithoutHoldingUpTheBus) {
    vokra::common::log::Capture log;
    BusView bus(broker);
    struct Holding final : vokra::injection::RequestStep {
        Collector<int> entered;
        std::shared_future<void> go;
        common::Result<void> inject_copies(const fs::path&, const tavrin::InjectionRequestMessage&,
                                                 const cli::Injection& injection) const override {
            const_cast<Collector<int>&>(entered).add(1);
            go.wait();
            write_file(injection.asr_dir() / "values.txt", "held");
            return {};
        }
    };
    std::promise<void> release;
    auto step = std::make_shared<Holding>();
    step->go = release.get_future().share();

    constexpr std::size_t kCapacity = 8;
    auto queue = request_queue(kCapacity);
    auto service_bus = vokra::testing::connect_handler(broker.address());
    auto facade = service_bus->injection_backend();
    ASSERT_TRUE(subscribe_requests(*facade, queue.sender));
    vokra::testing::settle(*service_bus);
    WorkerStart start;
    start.g2p_models_dir = "/g2p";
    start.context = context;
    start.asr = service_bus->asr();
    start.nlu = service_bus->nlu();
    start.injection = service_bus->injection_backend();
    start.requests = std::move(queue.receiver);
    start.refused = queue.refused;
    auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
    start.end = std::move(end_sender);
    start.step = step;
    std::thread worker = vokra::common::spawn(
        "injection.main", [start = std::move(start)]() mutable { (void)injection_service_worker(std::move(start)); });

    auto with_id = [](int n) {
        auto r = request_for("room", "hall");
        r.id = "r" + std::to_string(n);
        return r;
    };
    ASSERT_TRUE(bus.injection->publish_injection_request(with_id(0)));
    ASSERT_TRUE(step->entered.wait_for(1));
    // The worker is held: r1..r8 fill the queue, r9..r12 and a status request are refused.
    for (int n = 1; n <= 12; ++n) ASSERT_TRUE(bus.injection->publish_injection_request(with_id(n)));
    ASSERT_TRUE(bus.injection->publish_injection_status_request());
    auto refusals = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("from the bus is refused") != std::string::npos; });
    };
    ASSERT_TRUE(log.wait_until([&](const auto& lines) { return refusals(lines) >= 5; }, 10s));
    EXPECT_EQ(step->entered.size(), 1u);
    EXPECT_TRUE(log.contains("8 requests already wait for the injection worker: the injection request r9 from the bus is refused"));
    EXPECT_TRUE(log.contains("8 requests already wait for the injection worker: a status request from the bus is refused"));

    release.set_value();
    // Nine injections, each with its two reloads, and four error messages.
    ASSERT_TRUE(bus.seen.wait_for(9 * 2 + 4, 20s));
    std::vector<std::string> errors;
    for (const std::string& seen : bus.seen.values())
        if (seen.starts_with("error ")) errors.push_back(seen);
    EXPECT_EQ(errors, (std::vector<std::string>{"error r9", "error r10", "error r11", "error r12"}));
    EXPECT_EQ(step->entered.size(), 9u);
    {
        std::lock_guard lock(bus.mutex);
        ASSERT_FALSE(bus.errors.empty());
        EXPECT_EQ(bus.errors[0], "too many requests were waiting for the injection service: the request was refused");
    }
    {
        std::lock_guard lock(queue.sender->mutex);
        queue.sender->sender.reset();
    }
    worker.join();
    EXPECT_EQ(refusals(log.lines()), 5);
}

TEST_F(WorkerTest, AMissingUserDirectoryFailsInjectionsButStatusStillAnswers) {
    vokra::common::log::Capture log;
    BusView bus(broker);
    Worker worker(broker, cli::new_injection_context(context.assistant, dir / "no-such-dir"), 3, marking());
    auto request = request_for("room", "hall");
    request.id = "r1";
    worker.send(Inject{request});
    worker.send(StatusRequest{});
    ASSERT_TRUE(bus.seen.wait_for(2));
    EXPECT_EQ(bus.seen.values(), (std::vector<std::string>{"error r1", "status null"}));
    // The refusal says which folder could not be made.
    const std::string why = "can't create the injections folder " +
                            vokra::common::debug_quoted((dir / "no-such-dir" / "injections").string()) +
                            " -> caused by: " + std::error_code(ENOENT, std::system_category()).message();
    {
        std::lock_guard lock(bus.mutex);
        ASSERT_EQ(bus.errors.size(), 1u);
        EXPECT_EQ(bus.errors[0], why);
    }
    EXPECT_TRUE(log.contains(std::error_code(ENOENT, std::system_category()).message()));
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
}

// Two programs under different users with umask 077, or a mode change:
// the injections are there but cannot be read. The status said "null", as
// if there were none; it still answers, and the error topic names the
// folder.
TEST_F(WorkerTest, InjectionsThatCannotBeReadAreAnErrorAndStatusStillAnswers) {
    vokra::testing::WithoutPermissionOverride unprivileged;  // the worker cannot read past modes either
    BusView bus(broker);
    Worker worker(broker, context, 3, marking());
    worker.send(Inject{request_for("room", "hall")});
    worker.send(StatusRequest{});
    ASSERT_TRUE(bus.seen.wait_for(3));
    const fs::path injections = *cli::current_injections_dir(context);
    for (const fs::path& folder : {context.injections_root, injections}) {
        SCOPED_TRACE(folder);
        const std::size_t seen = bus.seen.size();
        fs::permissions(folder, fs::perms::none);
        worker.send(StatusRequest{});
        ASSERT_TRUE(bus.seen.wait_for(seen + 2));
        const auto values = bus.seen.values();
        EXPECT_EQ(std::vector<std::string>(values.begin() + static_cast<std::ptrdiff_t>(seen), values.end()),
                  (std::vector<std::string>{"error null", "status null"}));
        {
            std::lock_guard lock(bus.mutex);
            EXPECT_EQ(bus.errors.back(), "the injections folder " + vokra::common::debug_quoted(folder.string()) +
                                             " cannot be read: Permission denied");
        }
        fs::permissions(folder, fs::perms::owner_all);
    }
}

// What a service killed in the middle of an injection or of its cleaning
// leaves: a temporary copy, and a finished injection that was never
// announced. The next start removes the copy and announces the injection,
// even with a keep count of zero; a start with no injection announces
// nothing (the first test's bus shows no reload before its request).
TEST_F(WorkerTest, AStartRemovesLeftoversOfAKilledRunAndAnnouncesTheInjectionOnDisk) {
    const fs::path folder = *cli::current_injections_dir(context);
    write_file(folder / "inj_20190302T080000000000000" / "asr" / "values.txt", "hall");
    write_file(folder / "inj_20190303T080000000000000.k1ll3dc0pyab" / "asr" / "values.txt", "attic");
    BusView bus(broker);
    Worker worker(broker, context, 0, marking());
    ASSERT_TRUE(bus.seen.wait_for(2));
    EXPECT_EQ(bus.seen.values(), (std::vector<std::string>{"asr/reload", "nlu/reload"}));
    EXPECT_EQ(injections(), std::vector<std::string>{"inj_20190302T080000000000000"});
}

// An inject command killed midway leaves the assistant folder dated by its
// run; its injections are still looked for under the date it recorded
// first, and the service mends the folder when it starts and tells the
// programs to reload.
TEST_F(WorkerTest, AStartMendsAnInjectCommandKilledMidway) {
    const fs::path assistant = dir / "assistant";
    write_file(dir / "request.json", R"({"operations":[["add",{"room":["hall"]}]]})");
    const timespec dated{1546300800, 123456789};
    const timespec times[2] = {dated, dated};
    ASSERT_EQ(::utimensat(AT_FDCWD, assistant.c_str(), times, 0), 0);
    const fs::path folder = *cli::current_injections_dir(context);
    struct Dies final : vokra::injection::ModelInjector {
        common::Result<void> inject_in_place(const std::optional<fs::path>&, const std::optional<fs::path>&,
                                                   const fs::path&, const tavrin::InjectionRequestMessage&) const override {
            ::raise(SIGKILL);
            return {};
        }
    };
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        (void)vokra::injection::inject_command(context.assistant, "g2p", {"", (dir / "request.json").string()}, Dies{});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    struct stat st {};
    ASSERT_EQ(::stat(assistant.c_str(), &st), 0);
    ASSERT_NE(st.st_mtim.tv_nsec, dated.tv_nsec) << "the run changed nothing";
    EXPECT_EQ(*cli::current_injections_dir(context), folder);

    BusView bus(broker);
    Worker worker(broker, context, 3, marking());
    ASSERT_TRUE(bus.seen.wait_for(2));
    EXPECT_EQ(bus.seen.values(), (std::vector<std::string>{"asr/reload", "nlu/reload"}));
    EXPECT_EQ(*cli::current_injections_dir(context), folder);
    ASSERT_EQ(::stat(assistant.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_nsec, dated.tv_nsec);
    for (const auto& e : fs::directory_iterator(assistant))
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
}

TEST_F(WorkerTest, TheWorkerEndsWhenItsQueueFails) {
    vokra::common::log::Capture log;
    Worker worker(broker, context, 3, marking());
    worker.requests.reset();
    EXPECT_FALSE(worker.end.recv());  // the end channel closes with the worker
    worker.thread.join();
    ASSERT_TRUE(worker.result);
    EXPECT_EQ(worker.result->message(), "fail to receive event");
    EXPECT_TRUE(log.contains("fail to receive event"));
}

// The service's main thread reports why its worker ended, with the causes,
// not only that it did.
TEST_F(WorkerTest, TheServiceEndsWithTheWorkersOwnError) {
    vokra::common::log::Capture log;
    struct Throwing final : vokra::injection::RequestStep {
        common::Result<void> inject_copies(const fs::path&, const tavrin::InjectionRequestMessage&,
                                                 const cli::Injection&) const override {
            throw std::logic_error("a broken invariant");
        }
    };
    cli::CliContext settings;
    settings.program_name = "vokra-injection";
    vokra::common::json::Value common = vokra::common::json::Value::object();
    common.set("bus", "mqtt");
    common.set("mqtt", broker.address());
    common.set("user_dir", (dir / "user").string());
    settings.configuration.set("vokra-common", std::move(common));
    auto [done, ended] = vokra::common::bounded<common::Result<void>>(1);
    // The service owns what it uses: a service that never ends is left
    // running, and the test fails instead of waiting for it.
    std::thread service([settings, assistant = *cli::Assistant::load(dir / "assistant"),
                         done = std::move(done)]() mutable {
        (void)done.send(start_injection_service(settings, assistant, "/g2p", 3, std::make_shared<const Throwing>()));
    });
    auto client = vokra::testing::connect_handler(broker.address());
    auto injection = client->injection();
    ASSERT_TRUE(log.wait_for("vokra-injection started"));
    vokra::testing::settle(*client);
    // The broker has the service's subscriptions before its worker starts.
    ASSERT_TRUE(injection->publish_injection_request(request_for("room", "hall")));
    auto error = ended.recv_timeout(20s);
    if (!error) {
        service.detach();
        FAIL() << "the service did not end";
    }
    service.join();
    ASSERT_FALSE(*error);
    EXPECT_EQ(error->error().display(),
              "fail wait end pipeline -> caused by: injection worker stopped -> caused by: a broken invariant");
    auto lines = log.lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("The injection worker ended: injection worker stopped -> caused by: "
                                             "a broken invariant") != std::string::npos;
                           }),
              lines.end());
}

}  // namespace
}  // namespace vokra::injection_tavrin
