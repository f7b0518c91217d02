// Runs on one assistant: the inject command in place, the clean command and
// the service, one after the other whatever their timing, and what an
// in-place injection changes heard after a reload.

#include <gtest/gtest.h>

#include <signal.h>

#include <set>

#include "road_support.hpp"
#include "vokra/asr/model_selection.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/injection/lock.hpp"

namespace vokra::injection {
namespace {

using namespace road_test;

namespace cli = vokra::common::cli;
using vokra::testing::ChildProcess;

// Rooms <prefix>a, <prefix>b, ...: letters only, as values are words.
std::string rooms(int n, const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> words;
    for (int i = 0; i < n; ++i) {
        std::string name = prefix;
        for (int k = i; k >= 0; k = k / 26 - 1) name += static_cast<char>('a' + k % 26);
        words.emplace_back(name, "t a");
    }
    return room_request(words);
}

// True when some file below the folder holds the text.
bool holds(const fs::path& folder, const std::string& text) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && read_text(e.path()).find(text) != std::string::npos) return true;
    return false;
}

bool staging_under_way(const fs::path& assistant) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assistant, ec))
        if (e.path().filename().string().starts_with(".asr.inj.")) return true;
    return false;
}

struct Runs : ::testing::Test {
    Road road;

    // vokra-injection with a subcommand, on the road's assistant.
    ChildProcess start(const std::vector<std::string>& subcommand, const std::string& log_name) {
        std::vector<std::string> argv{VOKRA_INJECTION_BINARY,  "-c", (road.dir / "none.toml").string(), "-a",
                                      road.assistant.string(), "-u", road.user.string(),               "-g",
                                      road.g2p.string()};
        argv.insert(argv.end(), subcommand.begin(), subcommand.end());
        return ChildProcess::spawn(argv, {}, road.dir / log_name);
    }
    fs::path request(const std::string& name, const std::string& json) {
        const fs::path path = road.dir / name;
        std::ofstream(path) << json;
        return path;
    }
    // An inject command in place, with no backup.
    ChildProcess inject(const fs::path& request, const std::string& log_name) {
        return start({"inject", "-i", "", request.string()}, log_name);
    }
};

#if defined(VOKRA_ASR_BINARY) && defined(VOKRA_AUDIO_SERVER_BINARY)
TEST_F(Runs, AReloadAfterAnInPlaceInjectHearsTheNewWord) {
    Client client(road.broker);
    Listening listening(road, client);
    EXPECT_NE(listening.hear("lights on in hall"), "lights on in hall");

    auto run = inject(request("hall.json", room_request({{"hall", "t a"}})), "inject.log");
    ASSERT_EQ(run.wait_for(60s), 0) << read_text(road.dir / "inject.log");
    ASSERT_TRUE(listening.asr().publish_reload());
    ASSERT_TRUE(wait_for_text(listening.log(),
                              "Every handler now decodes with the model from " + (road.assistant / "asr").string()))
        << read_text(listening.log());
    EXPECT_EQ(listening.hear("lights on in hall"), "lights on in hall");
    EXPECT_EQ(listening.hear("lights on in kitchen"), "lights on in kitchen");
}
#endif

// A service injection asked for while an inject command runs, or after one
// was killed, lands under the assistant's own date: the next clean keeps it,
// and so does a restart of the service.
TEST_F(Runs, ServiceInjectionsDuringAndAfterAnInjectCommandAreKept) {
    Client client(road.broker);
    const cli::Assistant assistant = *cli::Assistant::load(road.assistant);
    const fs::path injections = *cli::current_injections_dir(cli::new_injection_context(assistant, road.user));
    const fs::path big = request("big.json", rooms(2000, "big"));
    std::vector<std::string> taught;
    auto service = road.start_injection("service.log");
    wait_ready(client);
    for (int round = 0; round < 6; ++round) {
        const bool killed = round % 2 == 1;
        SCOPED_TRACE(killed ? "killed" : "during");
        const std::string log_name = "inject-" + std::to_string(round) + ".log";
        auto run = inject(big, log_name);
        ASSERT_TRUE(vokra::testing::eventually([&] { return staging_under_way(road.assistant); }, 60s, 1ms));
        if (killed) run.stop(SIGKILL);
        const std::size_t reloads = client.reloads.size();
        taught.push_back("attic" + std::string(1, static_cast<char>('a' + round)));
        client.perform(room_request({{taught.back(), "a t i k"}}));
        if (!killed) {
            EXPECT_EQ(run.wait_for(60s), 0) << read_text(road.dir / log_name);
        }
        ASSERT_TRUE(client.reloads.wait_for(reloads + 2, 60s)) << read_text(road.dir / "service.log");
    }
    // The service did wait for the inject commands under way.
    const std::string service_log = read_text(road.dir / "service.log");
    std::size_t waits = 0;
    for (std::size_t at = 0; (at = service_log.find("waiting for it to end", at)) != std::string::npos; ++at) ++waits;
    EXPECT_GE(waits, 1u) << service_log;
    auto clean = start({"clean"}, "clean.log");
    ASSERT_EQ(clean.wait_for(60s), 0) << read_text(road.dir / "clean.log");

    auto check = [&] {
        // The assistant keeps its date, and its newest injection every word.
        EXPECT_EQ(*cli::current_injections_dir(cli::new_injection_context(assistant, road.user)), injections);
        auto newest = cli::last_injection(injections);
        ASSERT_TRUE(newest);
        EXPECT_EQ(vokra::asr::select_model_dir(assistant, road.user / "injections"), newest->asr_dir());
        for (const std::string& word : taught) {
            EXPECT_TRUE(holds(newest->asr_dir(), word)) << word;
            EXPECT_TRUE(holds(newest->nlu_engine_dir(), word)) << word;
        }
        EXPECT_FALSE(staging_under_way(road.assistant));
    };
    check();
    auto status = client.status();
    ASSERT_TRUE(status && status->last_injection_date);
    service.stop(SIGTERM);
    service = road.start_injection("service-again.log");
    wait_ready(client);
    check();
    auto again = client.status();
    ASSERT_TRUE(again && again->last_injection_date);
    EXPECT_EQ(again->last_injection_date, status->last_injection_date);
}

// A clean command or a second inject command started while another run
// holds the assistant waits for it: every injection lands whole, in the
// speech model and in the engine alike. The test holds the assistant's lock
// as a run under way does, so that all three surely start while it is held
// (a real inject may end before a sanitised clean has even started); once it
// lets go, the three take their turns.
TEST_F(Runs, ACleanOrASecondInjectDuringAnInjectLeavesNoHalfInjectedAssistant) {
    const fs::path first = request("first.json", rooms(2000, "first"));
    const fs::path second = request("second.json", rooms(3, "second"));
    std::optional<AssistantLock> held(*AssistantLock::take(*cli::Assistant::load(road.assistant)));
    auto run = inject(first, "first.log");
    auto clean = start({"clean"}, "clean.log");
    auto next = inject(second, "second.log");
    for (const char* log : {"first.log", "clean.log", "second.log"}) {
        ASSERT_TRUE(vokra::testing::eventually(
            [&] { return read_text(road.dir / log).find("waiting for it to end") != std::string::npos; }, 60s, 1ms))
            << log << ": " << read_text(road.dir / log);
    }
    EXPECT_FALSE(staging_under_way(road.assistant));
    held.reset();
    EXPECT_EQ(run.wait_for(60s), 0) << read_text(road.dir / "first.log");
    EXPECT_EQ(clean.wait_for(60s), 0) << read_text(road.dir / "clean.log");
    EXPECT_EQ(next.wait_for(60s), 0) << read_text(road.dir / "second.log");
    for (const char* word : {"firsta", "firstz", "seconda", "secondc"}) {
        EXPECT_TRUE(holds(road.assistant / "asr", word)) << word;
        EXPECT_TRUE(holds(road.assistant / "nlu_engine", word)) << word;
    }
    EXPECT_FALSE(staging_under_way(road.assistant));
}

// A stop signal ends the service once the injection under way is made: the
// injection waiting behind it is refused on the error topic, and the
// program ends with status 0. The test holds the assistant's lock, so that
// the first request is surely under way and the second waiting when the
// signal comes.
TEST_F(Runs, AStopSignalFinishesTheInjectionUnderWayAndRefusesTheWaitingOne) {
    Client client(road.broker);
    vokra::testing::Collector<tavrin::ErrorMessage> errors;
    ASSERT_TRUE(client.injection->subscribe_error(errors.handler()));
    vokra::testing::settle(*client.handler);
    const cli::Assistant assistant = *cli::Assistant::load(road.assistant);
    struct Case {
        int signal;
        const char* name;
        const char* room;
    } cases[] = {{SIGTERM, "SIGTERM", "attic"}, {SIGINT, "SIGINT", "cellar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log_name = std::string("service-") + c.name + ".log";
        auto service = road.start_injection(log_name);
        wait_ready(client);
        std::optional<AssistantLock> held(*AssistantLock::take(assistant));
        const std::size_t reloads = client.reloads.size();
        const std::string under_way = std::string("under-way-") + c.name, waiting = std::string("waiting-") + c.name;
        client.perform(R"({"id":")" + under_way + "\"," + room_request({{c.room, "a t i k"}}).substr(1));
        client.perform(R"({"id":")" + waiting + "\"," + room_request({{"pantry", "p a n"}}).substr(1));
        ASSERT_TRUE(wait_for_text(road.dir / log_name, "waiting for it to end")) << read_text(road.dir / log_name);
        ASSERT_TRUE(wait_for_text(road.dir / log_name, "The injection request " + waiting + " waits for the worker"))
            << read_text(road.dir / log_name);
        ASSERT_EQ(::kill(service.pid(), c.signal), 0);
        ASSERT_TRUE(wait_for_text(road.dir / log_name, std::string("Stopping on ") + c.name))
            << read_text(road.dir / log_name);
        held.reset();
        EXPECT_EQ(service.wait_for(60s), 0) << read_text(road.dir / log_name);
        // The reloads of the injection made, and the refusal, were sent before the end.
        EXPECT_TRUE(client.reloads.wait_for(reloads + 2, 10s));
        ASSERT_TRUE(vokra::testing::eventually([&] {
            for (const auto& e : errors.values())
                if (e.session_id == waiting) return true;
            return false;
        })) << read_text(road.dir / log_name);
        for (const auto& e : errors.values()) {
            EXPECT_NE(e.session_id, under_way) << e.error;
            if (e.session_id == waiting) {
                EXPECT_NE(e.error.find("the injection service is stopping"), std::string::npos) << e.error;
            }
        }
        EXPECT_TRUE(holds(road.user, c.room));
        EXPECT_FALSE(holds(road.user, "pantry"));
    }
}

}  // namespace
}  // namespace vokra::injection
