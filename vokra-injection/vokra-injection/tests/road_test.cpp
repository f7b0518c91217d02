// The injection service with the other programs on a private broker: the
// service adds a room value while vokra-asr keeps serving sessions, then
// vokra-asr, told to reload, hears the new word from tone audio.
#if defined(VOKRA_ASR_BINARY) && defined(VOKRA_AUDIO_SERVER_BINARY)

#include <gtest/gtest.h>

#include <signal.h>

#include "road_support.hpp"
#include "vokra/common/cli/injections.hpp"

namespace vokra::injection {
namespace {

using namespace road_test;

namespace cli = vokra::common::cli;

TEST(InjectionRoad, ANewRoomIsHeardAfterTheServiceInjectedIt) {
    Road road;
    auto injection = road.start_injection("injection.log");
    Client client(road.broker);
    Listening listening(road, client);
    auto hear = [&](const std::string& phrase) { return listening.hear(phrase); };

    // The service answers once it runs.
    for (int i = 0; i < 300 && client.versions.size() == 0; ++i) {
        ASSERT_TRUE(client.injection->publish_version_request());
        client.versions.wait_for(1, 100ms);
    }
    ASSERT_EQ(client.versions.values().at(0).version.to_string(), "0.63.2");
    EXPECT_FALSE(client.status()->last_injection_date);

    EXPECT_NE(hear("lights on in hall"), "lights on in hall");
    client.perform(room_request({{"hall", "t a"}}));
    EXPECT_EQ(hear("lights on in kitchen"), "lights on in kitchen");  // served while the service injects
    ASSERT_TRUE(client.reloads.wait_for(2, 60s)) << read_text(road.dir / "injection.log");
    EXPECT_EQ(client.reloads.values(), (std::vector<std::string>{"asr", "nlu"}));
    auto status = client.status();
    ASSERT_TRUE(status && status->last_injection_date);
    const fs::path injections =
        *cli::current_injections_dir(cli::new_injection_context(*cli::Assistant::load(road.assistant), road.user));
    auto newest = cli::last_injection(injections);
    ASSERT_TRUE(newest);
    EXPECT_EQ(tavrin::format_utc_date_time(*status->last_injection_date).substr(0, 19),
              cli::format_iso8601(newest->date).substr(0, 19));
    ASSERT_TRUE(wait_for_text(road.dir / "asr.log", "Using model from " + newest->asr_dir().string()));
    EXPECT_EQ(hear("lights on in hall"), "lights on in hall");
    EXPECT_EQ(hear("lights on in kitchen"), "lights on in kitchen");

    // Malformed requests change nothing and are not answered with reloads.
    EXPECT_EQ(road.broker.publish("tavrin/injection/perform", "{not json"), 0);
    client.perform(R"({"operations":[["add",{"../room":["attic"]}]]})");
    EXPECT_EQ(road.broker.publish("tavrin/injection/perform",
                                  R"({"operations":[["add",{"room":["attic"]}]],"crossLanguage":"../en"})"),
              0);
    // So are values the speech model could not use: no injection, no reload.
    client.perform(room_request({{"attic", "a t x"}}));
    client.perform(room_request({{"__root__", "t a"}}));
    EXPECT_EQ(client.status()->last_injection_date, status->last_injection_date);
    EXPECT_EQ(client.reloads.size(), 2u);
    EXPECT_TRUE(wait_for_text(road.dir / "injection.log", "invalid entity name \"../room\" in injection request"));
    std::size_t folders = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(injections)) ++folders;
    EXPECT_EQ(folders, 1u);
    EXPECT_TRUE(wait_for_text(road.dir / "injection.log",
                              "The pronunciation \"a t x\" of the word attic is empty or uses a phone the speech model "
                              "does not have"));
    EXPECT_TRUE(wait_for_text(road.dir / "injection.log",
                              "Word __root__ of entity room is a reserved symbol of the speech model"));
    EXPECT_EQ(hear("lights on in hall"), "lights on in hall");

    injection.stop(SIGTERM);
}

}  // namespace
}  // namespace vokra::injection

#endif
