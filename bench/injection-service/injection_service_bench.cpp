// Time from an injection request taken by the service's worker to the
// language-understanding reload seen on the bus, for 10, 1,000, 10,000 and
// 100,000 new room values injected into a fixture assistant (a tone speech
// model and an engine with the custom entity "room"), and the time the
// recogniser then takes to load the injected speech model. Prints one line
// per size: the median and the slowest of the runs of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/injection/step.hpp"
#include "vokra/injection_tavrin/worker.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using Clock = std::chrono::steady_clock;
using namespace vokra::injection_tavrin;

namespace {

// Words spelled with the tone phones' letters, pronounced letter by letter.
std::pair<std::string, std::string> word(std::size_t i) {
    // Eleven entries, and the loop below takes every remainder and division by 11, so this count
    // and those numbers must change together.
    static const char* phones[] = {"a", "e", "i", "o", "u", "k", "l", "m", "n", "s", "t"};
    // The "z" is in the spelling only: p starts empty and gets no phone for it.
    std::string w = "z", p;
    // Writes i in base 11, lowest digit first, one phone per digit. Index 0 becomes 121, whose
    // digits come out as 0, 0, 1, giving the word "zaae" with the pronunciation "a a e". Different
    // indexes have different digits, so no two give the same word.
    i += 11 * 11;  // at least three letters
    do {
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        w += phones[i % 11];
        if (!p.empty()) p += ' ';
        p += phones[i % 11];
        i /= 11;
    } while (i != 0);
    return {w, p};
}

// Builds one operation holding n values for "room", made from the indexes offset to offset + n -
// 1, and gives each word its single pronunciation in the lexicon.
tavrin::InjectionRequestMessage request(std::size_t n, std::size_t offset) {
    tavrin::InjectionRequestMessage r;
    tavrin::InjectionOperation op;
    auto& values = op.values["room"];
    for (std::size_t i = 0; i < n; ++i) {
        auto [w, p] = word(offset + i);
        values.push_back(tavrin::EntityValue{w, 1});
        r.lexicon[w] = {p};
    }
    // The operation is moved in only once it is filled, as `values` refers into it.
    r.operations.push_back(std::move(op));
    return r;
}

}  // namespace

int main() {
    vokra::common::log::Capture quiet("error");
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/vokra-bench-injection-service-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    vokra::testing::Broker broker;
    std::printf("%-8s %6s %16s %16s %16s %16s\n", "values", "runs", "inject median ms", "inject max ms",
                "load median ms", "load max ms");
    for (std::size_t n : {std::size_t{10}, std::size_t{1000}, std::size_t{10000}, std::size_t{100000}}) {
        // Five runs for 10 and 1,000 values, three for 10,000 and one for 100,000, where the
        // median and the slowest are therefore the same figure.
        const int runs = n >= 100000 ? 1 : n >= 10000 ? 3 : 5;
        std::vector<double> times;
        std::vector<double> loads;
        for (int run = 0; run < runs; ++run) {
            // Each run has its own assistant and user directories, so no injection builds on an
            // earlier one.
            const fs::path dir = root / (std::to_string(n) + "-" + std::to_string(run));
            fs::create_directories(dir / "assistant");
            std::ofstream(dir / "assistant" / "assistant.json") << "{}";
            vokra::testing::write_tone_model(dir / "assistant" / "asr",
                                             vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::DynamicV1));
            vokra::testing::EngineSpec engine;
            // The entity name has to be the key that request() fills, "room".
            engine.custom_entities = {{"room", {"kitchen", "bedroom"}}};
            vokra::testing::write_nlu_engine_dir(dir / "assistant" / "nlu_engine", engine);
            fs::create_directories(dir / "user");
            fs::create_directories(dir / "g2p");

            auto listener = vokra::testing::connect_handler(broker.address());
            auto nlu = listener->nlu_backend();
            vokra::testing::Collector<int> reloads;
            // Subscribed before the worker thread exists, so the reload cannot come before there
            // is a listener for it.
            if (!nlu->subscribe_reload([&] { reloads.add(1); })) return 1;
            vokra::testing::settle(*listener);

            auto worker_bus = vokra::testing::connect_handler(broker.address());
            auto [sender, receiver] = vokra::common::unbounded<WorkerRequest>();
            auto [end_sender, end_receiver] = vokra::common::bounded<std::monostate>(1);
            WorkerStart start;
            start.g2p_models_dir = dir / "g2p";
            start.context = cli::new_injection_context(*cli::Assistant::load(dir / "assistant"), dir / "user");
            start.asr = worker_bus->asr();
            start.nlu = worker_bus->nlu();
            start.injection = worker_bus->injection_backend();
            start.requests = std::move(receiver);
            start.end = std::move(end_sender);
            start.step = std::make_shared<const vokra::injection::SpeechModelAndEngine>();
            // The lambda owns `start` and is mutable because it moves it on into the worker; a
            // const capture could not be moved from.
            std::thread worker([start = std::move(start)]() mutable { (void)injection_service_worker(std::move(start)); });

            // Built before the clock starts, so making the words is not timed. The offset keeps
            // the runs of one size apart: with n = 1000, run 2 uses indexes 2000 to 2999.
            auto message = request(n, static_cast<std::size_t>(run) * n);
            const auto t0 = Clock::now();
            (void)sender.send(Inject{std::move(message)});
            const bool done = reloads.wait_for(1, std::chrono::minutes(5));
            // Read before the join, so the worker's shutdown is not counted.
            const auto t1 = Clock::now();
            // The sender is let go before the join, which blocks until the worker function
            // returns.
            sender.reset();
            worker.join();
            // Checked only after the join: returning with the thread still joinable would end the
            // program through std::terminate.
            if (!done) {
                std::printf("%-8zu no reload: the injection failed\n", n);
                return 1;
            }
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());

            // The context is made afresh from the same two directories, since the first one was
            // handed to the worker.
            auto injections = cli::current_injections_dir(
                cli::new_injection_context(*cli::Assistant::load(dir / "assistant"), dir / "user"));
            auto newest = injections ? cli::last_injection(*injections) : std::nullopt;
            if (!newest) {
                std::printf("%-8zu no injection on disk\n", n);
                return 1;
            }
            const auto l0 = Clock::now();
            auto model = vokra::decoder_bridge::AsrModel::load(newest->asr_dir());
            const auto l1 = Clock::now();
            if (!model) {
                std::printf("%-8zu the injected model does not load: %s\n", n, model.error().display().c_str());
                return 1;
            }
            loads.push_back(std::chrono::duration<double, std::milli>(l1 - l0).count());
            fs::remove_all(dir);
        }
        std::sort(times.begin(), times.end());
        std::sort(loads.begin(), loads.end());
        // The run counts are odd, so size / 2 is the true middle: index 2 of 5, 1 of 3, 0 of 1.
        // The two lists are sorted separately, so the figures on one line may come from different
        // runs.
        std::printf("%-8zu %6d %16.1f %16.1f %16.1f %16.1f\n", n, runs, times[times.size() / 2], times.back(),
                    loads[loads.size() / 2], loads.back());
    }
    fs::remove_all(root);
    return 0;
}
