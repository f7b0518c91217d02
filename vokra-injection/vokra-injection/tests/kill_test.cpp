// vokra-injection killed in the middle of an injection leaves the newest
// complete injection in place for vokra-asr, and the next injection works.

#include <gtest/gtest.h>

#include <signal.h>

#include "road_support.hpp"
#include "vokra/asr/model_selection.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/decoder_bridge/model.hpp"

namespace vokra::injection {
namespace {

using namespace road_test;

namespace cli = vokra::common::cli;
using vokra::testing::ChildProcess;

std::string many_rooms(int n, const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> words;
    for (int i = 0; i < n; ++i) words.emplace_back(prefix + std::to_string(i), "t a");
    return room_request(words);
}

TEST(InjectionKill, AKilledInjectionLeavesTheNewestCompleteOne) {
    Road road;
    Client client(road.broker);
    const cli::Assistant assistant = *cli::Assistant::load(road.assistant);
    const fs::path injections = *cli::current_injections_dir(cli::new_injection_context(assistant, road.user));
    {
        auto service = road.start_injection("first.log");
        wait_ready(client);
        client.perform(room_request({{"hall", "t a"}}));
        ASSERT_TRUE(client.reloads.wait_for(2, 60s)) << read_text(road.dir / "first.log");
        service.stop(SIGKILL);
    }

    // Where the kill lands: once the temporary folder exists, once the
    // models are copied into it, once the finished injection has its name.
    struct Point {
        const char* name;
        bool (*reached)(const fs::path& injections, const fs::path& first);
    };
    auto temporaries = [](const fs::path& dir) {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension().string().size() == 13) out.push_back(e.path());
        return out;
    };
    static decltype(temporaries) tmp_of = temporaries;
    const Point points[] = {
        {"temporary folder made", [](const fs::path& dir, const fs::path&) { return !tmp_of(dir).empty(); }},
        {"models copied",
         [](const fs::path& dir, const fs::path&) {
             for (const fs::path& t : tmp_of(dir))
                 if (fs::exists(t / "nlu_engine")) return true;
             return false;
         }},
        {"injection renamed",
         [](const fs::path& dir, const fs::path& first) { return cli::last_injection(dir)->root_dir != first; }},
    };
    int round = 0;
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        const fs::path before = cli::last_injection(injections)->root_dir;
        auto service = road.start_injection("killed-" + std::to_string(round) + ".log");
        wait_ready(client);
        client.perform(many_rooms(2000, "room" + std::to_string(round++) + "x"));
        // Looked at every millisecond: the earlier points last only a while.
        // One passed unseen still ends in a kill, only later than meant.
        (void)vokra::testing::eventually([&] { return point.reached(injections, before); }, 60s, 1ms);
        service.stop(SIGKILL);

        // What vokra-asr would load now is a whole injection, and it loads.
        auto newest = cli::last_injection(injections);
        ASSERT_TRUE(newest);
        EXPECT_EQ(vokra::asr::select_model_dir(assistant, road.user / "injections"), newest->asr_dir());
        auto model = vokra::decoder_bridge::AsrModel::load(newest->asr_dir());
        EXPECT_TRUE(model) << (model ? "" : model.error().display());
    }

    // The next injection succeeds and its cleaning takes the leftovers away.
    auto service = road.start_injection("after.log");
    wait_ready(client);
    const std::size_t reloads = client.reloads.size();
    client.perform(room_request({{"attic", "a t i k"}}));
    ASSERT_TRUE(client.reloads.wait_for(reloads + 2, 60s)) << read_text(road.dir / "after.log");
    EXPECT_TRUE(temporaries(injections).empty());
    auto newest = cli::last_injection(injections);
    ASSERT_TRUE(newest);
    EXPECT_NE(read_text(newest->asr_dir() / "w.vokra").find("attic"), std::string::npos);
    EXPECT_NE(read_text(newest->asr_dir() / "w.vokra").find("hall"), std::string::npos);
    service.stop(SIGTERM);
}

}  // namespace
}  // namespace vokra::injection
