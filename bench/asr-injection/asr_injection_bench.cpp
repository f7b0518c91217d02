// New entity values injected as a user waits for them, end to end: the
// request published on a private broker, taken by the injection service's
// worker, the words the speech model lacks given pronunciations by the
// trained English grapheme-to-phoneme models, the English speech model of
// the fixtures rewritten, and the recognition service (four handlers sharing
// one model) reloaded until a handler holds a decoder of the injected model.
//
// For 10, 1,000 and 10,000 values (1.5 words a value), 5 runs each, every
// run with a fresh assistant and running services: the median, fastest and
// slowest time from the request to the decoder, split into the injection
// service's part (request to the reload message) and the recogniser's
// (reload to decoder), and the medians of the steps the injection logs (the
// pronunciations made, the lexicon and the graphs rewritten, the injected
// model loaded once as a check, the language-understanding engine).
// Every service first takes a request of one value, timed apart ("first":
// a service that has just started). The load average is printed before and
// after.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tavrin/protocol_handler.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/common/log.hpp"
#include "vokra/injection/step.hpp"
#include "vokra/injection_tavrin/worker.hpp"
#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/speech_models.hpp"

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace vlog = vokra::common::log;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kHandlers = 4;
constexpr int kRuns = 5;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Made-up words of English syllables, distinct for distinct numbers: words
// no dictionary holds, so every one gets a generated pronunciation.
std::string word(std::size_t i) {
    static const char* syllables[] = {"ka", "lo", "mi", "ner", "su", "tam", "ki", "no", "sel", "tu"};
    std::string w = "zo";
    do {
        w += syllables[i % 10];
        i /= 10;
    } while (i != 0);
    return w;
}

// "scullery" first, so that the injected model can be heard with; every
// other value has one word, every second value a second one.
tavrin::InjectionRequestMessage room_request(std::size_t n, std::size_t offset) {
    tavrin::InjectionOperation add;
    auto& values = add.values["room"];
    values.push_back({"scullery", 1});
    for (std::size_t i = 1; i < n; ++i) {
        std::string v = word(offset + i);
        if (i % 2 == 1) v += " " + word(offset + 5000000 + i);
        values.push_back({v, 1});
    }
    tavrin::InjectionRequestMessage request;
    request.operations.push_back(std::move(add));
    return request;
}

// "<step> done in <seconds>s." lines of the injection: step -> ms.
std::map<std::string, double> logged_steps(const std::vector<std::string>& lines) {
    std::map<std::string, double> steps;
    for (const std::string& line : lines) {
        const auto done = line.rfind(" done in ");
        if (done == std::string::npos || !line.ends_with("s.")) continue;
        const auto name_at = line.find(": ");
        if (name_at == std::string::npos || name_at > done) continue;
        const std::string name = line.substr(name_at + 2, done - name_at - 2);
        steps[name] += 1000.0 * std::atof(line.c_str() + done + 9);
    }
    return steps;
}

// A fresh assistant (the speech model with the room entity and an engine)
// with its recognition service and injection worker on the broker.
class Assistant {
public:
    Assistant(const fs::path& dir, const vokra::testing::Broker& broker, const fs::path& g2p_models) : dir_(dir) {
        fs::create_directories(dir / "assistant");
        std::ofstream(dir / "assistant" / "assistant.json") << "{}";
        vokra::testing::write_tone_model(dir / "assistant" / "asr",
                                         vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1));
        vokra::testing::EngineSpec engine;
        engine.custom_entities = {{"room", vokra::testing::home_rooms()}};
        vokra::testing::write_nlu_engine_dir(dir / "assistant" / "nlu_engine", engine);
        fs::create_directories(dir / "user");
        auto assistant = cli::Assistant::load(dir / "assistant");
        if (!assistant) fail("the assistant does not load: " + assistant.error().display());
        assistant_ = *assistant;

        vlog::Capture handlers("vokra_asr_tavrin::handler=debug");
        asr_bus_ = vokra::testing::connect_handler(broker.address());
        vokra::asr_tavrin::ServiceInputs in{std::shared_ptr<tavrin::AsrBackendFacade>(asr_bus_->asr_backend()),
                                            std::shared_ptr<tavrin::AudioServerFacade>(asr_bus_->audio_server()),
                                            assistant_,
                                            dir / "user",
                                            std::nullopt,
                                            {},
                                            kHandlers,
                                            [](const vokra::common::Error& e) { fail("recogniser: " + e.display()); }};
        auto service = vokra::asr_tavrin::start_asr_service(std::move(in));
        if (!service) fail("the recogniser does not start: " + service.error().display());
        asr_.emplace(std::move(*service));
        const bool ready = handlers.wait_until(
            [](const std::vector<std::string>& lines) {
                return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                           return l.find("Decoder ready") != std::string::npos;
                       }) >= kHandlers;
            },
            2min);
        if (!ready) fail("the recogniser's handlers never got ready");

        injection_bus_ = vokra::testing::connect_handler(broker.address());
        auto queue = vokra::injection_tavrin::request_queue();
        auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
        injection_facade_ = injection_bus_->injection_backend();
        if (!vokra::injection_tavrin::subscribe_requests(*injection_facade_, queue.sender)) fail("cannot subscribe");
        stop_ = queue.sender;
        vokra::injection_tavrin::WorkerStart start;
        start.g2p_models_dir = g2p_models;
        start.context = cli::new_injection_context(assistant_, dir / "user");
        start.asr = injection_bus_->asr();
        start.nlu = injection_bus_->nlu();
        start.injection = injection_bus_->injection_backend();
        start.requests = std::move(queue.receiver);
        start.refused = std::move(queue.refused);
        start.end = std::move(end_sender);
        start.step = std::make_shared<const vokra::injection::SpeechModelAndEngine>();
        worker_ = std::thread([start = std::move(start)]() mutable {
            (void)vokra::injection_tavrin::injection_service_worker(std::move(start));
        });
        vokra::testing::settle(*asr_bus_);
        vokra::testing::settle(*injection_bus_);
    }

    ~Assistant() {
        {
            // Closing the queue ends the worker.
            std::lock_guard lock(stop_->mutex);
            stop_->sender.reset();
        }
        injection_facade_.reset();
        injection_bus_.reset();
        if (worker_.joinable()) worker_.join();
        asr_->shutdown();
    }

    // The newest injection's speech model.
    fs::path newest_model() const {
        auto injections = cli::current_injections_dir(cli::new_injection_context(assistant_, dir_ / "user"));
        auto newest = injections ? cli::last_injection(*injections) : std::nullopt;
        if (!newest) fail("no injection on disk");
        return newest->asr_dir();
    }

private:
    fs::path dir_;
    cli::Assistant assistant_;
    std::unique_ptr<tavrin::ProtocolHandler> asr_bus_;
    std::optional<vokra::asr_tavrin::AsrService> asr_;
    std::unique_ptr<tavrin::ProtocolHandler> injection_bus_;
    std::unique_ptr<tavrin::InjectionBackendFacade> injection_facade_;
    std::shared_ptr<vokra::injection_tavrin::SharedRequestSender> stop_;
    std::thread worker_;
};

struct Run {
    double total_ms = 0;    // request to the reloading handler's new decoder
    double service_ms = 0;  // request to the reload message taken by the recogniser
    std::map<std::string, double> steps;
};

// One request through the bus; its time to a handler's decoder of the new model.
Run inject(const vokra::testing::Broker& broker, tavrin::InjectionRequestMessage request) {
    vlog::Capture log("error,vokra_asr_injection=info,vokra_asr_tavrin::handler=debug");
    auto client = vokra::testing::connect_handler(broker.address());
    auto injection = client->injection();
    const auto t0 = Clock::now();
    if (!injection->publish_injection_request(std::move(request))) fail("cannot publish the request");
    auto seen = [&](std::string_view needle, std::size_t from) {
        return [needle, from](const std::vector<std::string>& lines) {
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].find(needle) != std::string::npos || lines[i].starts_with("ERROR")) return true;
            return false;
        };
    };
    auto failed = [&] {
        for (const std::string& l : log.lines())
            if (l.starts_with("ERROR")) fail("the injection failed: " + l);
    };
    if (!log.wait_until(seen("Reloading model", 0), 5min)) fail("no reload");
    failed();
    const auto t1 = Clock::now();
    if (!log.wait_until(
            [&](const std::vector<std::string>& lines) {
                auto every = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                    return l.find("Every handler now decodes") != std::string::npos;
                });
                return every != lines.end() && seen("Decoder ready", every - lines.begin())(lines);
            },
            5min))
        fail("no decoder of the new model");
    failed();
    const auto t2 = Clock::now();
    return {std::chrono::duration<double, std::milli>(t2 - t0).count(),
            std::chrono::duration<double, std::milli>(t1 - t0).count(), logged_steps(log.lines())};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What the recogniser hears with the injected model: a spoken command
// naming the injected room.
std::string heard(const fs::path& model_dir) {
    auto model = vokra::decoder_bridge::AsrModel::load(model_dir);
    if (!model) return "(the model does not load: " + model.error().display() + ")";
    auto decoder = vokra::decoder_bridge::Decoder::create(*model);
    if (!decoder) return "(no decoder)";
    std::vector<float> audio(4800, 0.0f);
    for (std::int16_t s : vokra::testing::speak("turn on the lights in the scullery")) audio.push_back(s);
    audio.resize(audio.size() + 8000, 0.0f);
    decoder->start_decoding();
    for (std::size_t at = 0; at < audio.size(); at += 256)
        decoder->decode(std::span(audio).subspan(at, std::min<std::size_t>(256, audio.size() - at)), false, 16000.0f);
    decoder->finalize_decoding();
    auto results = decoder->get_recognition();
    if (!results || results->empty()) return "(nothing)";
    return results->front().decoded_string;
}

}  // namespace

// Sizes may be given as arguments (to profile one of them).
int main(int argc, char** argv) {
    vlog::Capture quiet("off");
    const fs::path g2p_models = VOKRA_G2P_MODELS_DIR;
    if (!fs::exists(g2p_models / "en" / "g2p.fst")) fail("no trained English models in " + g2p_models.string());
    char tmpl[] = "/tmp/vokra-bench-asr-injection-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    vokra::testing::Broker broker;

    std::printf("load average before: %s\n", load_average().c_str());
    std::printf("%-7s %-6s %10s %10s %10s %11s %11s %9s %10s %9s %9s %8s %9s\n", "values", "words", "median ms",
                "min ms", "max ms", "service ms", "recogn. ms", "g2p ms", "lexicon ms", "graph ms", "check ms", "nlu ms",
                "first ms");
    std::string heard_text;
    std::vector<std::size_t> sizes{10, 1000, 10000};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    for (std::size_t n : sizes) {
        std::vector<double> totals, services;
        std::map<std::string, std::vector<double>> steps;
        double first = 0;
        for (int run = 0; run < kRuns; ++run) {
            const fs::path dir = root / (std::to_string(n) + "-" + std::to_string(run));
            Assistant assistant(dir, broker, g2p_models);
            // One value first: a service that has just started.
            const double one = inject(broker, room_request(1, 0)).total_ms;
            if (run == 0) first = one;
            // Then a service that has taken a request before: what a user meets.
            Run r = inject(broker, room_request(n, 1000000 * (run + 1)));
            totals.push_back(r.total_ms);
            services.push_back(r.service_ms);
            for (const auto& [name, ms] : r.steps) steps[name].push_back(ms);
            // The first size run, whichever the arguments chose.
            if (n == sizes.front() && run == 0) heard_text = heard(assistant.newest_model());
            fs::remove_all(dir);
        }
        auto step = [&](const std::string& name) { return steps.contains(name) ? median(steps[name]) : -1.0; };
        std::printf("%-7zu %-6zu %10.1f %10.1f %10.1f %11.1f %11.1f %9.1f %10.1f %9.1f %9.1f %8.1f %9.1f\n", n,
                    n + n / 2, median(totals), *std::min_element(totals.begin(), totals.end()),
                    *std::max_element(totals.begin(), totals.end()), median(services),
                    median(totals) - median(services), step("g2p"), step("pronunciations' graph"),
                    step("entities' graphs"), step("speech model check"), step("NLU injection"), first);
    }
    std::printf("load average after: %s\n", load_average().c_str());
    std::printf("heard after injecting \"scullery\": %s\n", heard_text.c_str());
    fs::remove_all(root);
    return 0;
}
