#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "service_support.hpp"
#include "vokra/common/cli/injections.hpp"

namespace {

using namespace service_test;
using namespace vokra::asr_tavrin;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

struct Service {
    vokra::testing::Broker broker;
    ScratchDir dir;
    vokra::common::cli::Assistant assistant = write_assistant(dir.path() / "assistant");
    std::unique_ptr<tavrin::ProtocolHandler> bus = connect(broker.address());
    std::vector<vokra::common::Error> fatal;
    std::mutex fatal_mutex;
    std::condition_variable fatal_added;
    std::optional<AsrService> service;

    // With `until_ready`, returns once every handler has loaded its model: a
    // session that starts later than that may miss what the fake audio
    // server still answers replays for.
    void start(AudioIntakeSettings audio, std::uint32_t threads = 1, bool until_ready = true) {
        vokra::common::log::Capture handlers("vokra_asr_tavrin::handler=info");
        ServiceInputs in{std::shared_ptr<tavrin::AsrBackendFacade>(bus->asr_backend()),
                         std::shared_ptr<tavrin::AudioServerFacade>(bus->audio_server()),
                         assistant,
                         dir.path() / "user",
                         std::nullopt,
                         std::move(audio),
                         threads,
                         [this](const vokra::common::Error& e) {
                             {
                                 std::lock_guard lock(fatal_mutex);
                                 fatal.push_back(e);
                             }
                             fatal_added.notify_all();
                         }};
        auto started = start_asr_service(std::move(in));
        ASSERT_TRUE(started) << started.error().display();
        service.emplace(std::move(*started));
        vokra::testing::settle(*bus);  // the broker has taken the service's subscriptions
        if (!until_ready) return;
        EXPECT_TRUE(handlers.wait_until([threads](const std::vector<std::string>& lines) {
            return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                       return l.find("Preparing decoder") != std::string::npos;
                   }) >= static_cast<std::ptrdiff_t>(threads);
        }, 30s));
    }
    ~Service() {
        if (service) service->shutdown();
    }
};

AudioIntakeSettings bus_audio(bool partial = false) {
    AudioIntakeSettings audio;
    audio.partial = partial;
    audio.sites["+"] = MqttAudio{};
    return audio;
}

std::vector<std::int16_t> utterance(std::string_view words) {
    return ToneAudio(tone_model_recipe(ToneModelKind::Static)).silence(0.6).say(words).silence(1.2).pcm16();
}

TEST(AsrService, AStartedSessionPublishesPartialsAndTheTextWithTokens) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(true));
    TextListener listener(s.broker.address());
    FakeAudioServer audio(s.broker.address(), "kitchen");
    // The audio server is already capturing when the start signal comes:
    // what it captured since then reaches the session through the replay.
    const std::int64_t start = now_ms();
    audio.play(frames_of(utterance("lights on"), start), 8ms);
    ASSERT_TRUE(audio.wait_published(10));
    listener.start("kitchen", "session-1", start);

    auto text = listener.next_final();
    ASSERT_TRUE(text) << "no textCaptured";
    EXPECT_EQ(text->text, "lights on");
    EXPECT_EQ(text->site_id, "kitchen");
    EXPECT_EQ(text->session_id, std::optional<std::string>("session-1"));
    ASSERT_TRUE(text->tokens);
    ASSERT_EQ(text->tokens->size(), 2u);
    EXPECT_EQ((*text->tokens)[1].value, "on");
    EXPECT_EQ((*text->tokens)[1].range_start, 7u);
    EXPECT_EQ((*text->tokens)[1].range_end, 9u);
    EXPECT_LT((*text->tokens)[0].time.start, (*text->tokens)[1].time.start);

    audio.join();
    const auto partials = listener.partials();
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.back().site_id, "kitchen");
    const auto requests = audio.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_id, "kitchen-" + std::to_string(start));
    EXPECT_EQ(requests[0].start_at_ms, start);
    EXPECT_TRUE(log.contains("Publishing the recognition"));
    EXPECT_TRUE(s.fatal.empty());
}

TEST(AsrService, StopListeningPublishesNothingAndTheHandlerServesTheNextSession) {
    Service s;
    ServiceLog log;
    s.start(bus_audio());
    TextListener listener(s.broker.address());
    listener.start("kitchen", std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id kitchen"));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"kitchen", std::nullopt}));
    ASSERT_TRUE(log.wait_for("Could not recognize anything."));
    EXPECT_FALSE(listener.next_final(500ms));

    FakeAudioServer audio(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    audio.play(frames_of(utterance("lights off"), start), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights off");
}

TEST(AsrService, TwoSitesAtOnceGetTheirOwnText) {
    Service s;
    s.start(bus_audio(), 2);
    TextListener listener(s.broker.address());
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    FakeAudioServer garage(s.broker.address(), "garage");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    listener.start("garage", std::nullopt, start);
    kitchen.play(frames_of(utterance("lights on"), start), 4ms);
    garage.play(frames_of(utterance("lights off"), start), 4ms);
    std::map<std::string, std::string> texts;
    for (int i = 0; i < 2; ++i) {
        auto text = listener.next_final();
        ASSERT_TRUE(text);
        texts[text->site_id] = text->text;
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"garage", "lights off"}, {"kitchen", "lights on"}}));
}

TEST(AsrService, AStopReachesTheHandlerOfTheSitesLatestStartOnly) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 2);
    TextListener listener(s.broker.address());
    listener.start("garage", std::nullopt, std::nullopt);  // handler 0, no audio comes
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);  // handler 1
    ASSERT_TRUE(log.wait_for("Listening at site id garage"));
    ASSERT_TRUE(log.wait_for("Listening at site id kitchen"));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"garage", std::nullopt}));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"nowhere", std::nullopt}));
    ASSERT_TRUE(log.wait_for("Could not recognize anything."));
    kitchen.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->site_id, "kitchen");
    EXPECT_EQ(text->text, "lights on");
    EXPECT_FALSE(listener.next_final(300ms));
}

TEST(AsrService, ASiteThatSendsNoAudioHoldsUpNoOtherSitesStart) {
    Service s;
    ServiceLog log;
    auto audio = bus_audio();
    audio.no_audio_timeout = 60s;  // the silent site's session outlives the test
    s.start(std::move(audio), 2);
    TextListener listener(s.broker.address());
    listener.start("garage", std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id garage"));
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    FakeAudioServer hall(s.broker.address(), "hall");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    listener.start("hall", std::nullopt, start);  // both handlers busy: it waits for the first free one
    kitchen.play(frames_of(utterance("lights on"), start), 4ms);
    hall.play(frames_of(utterance("lights off"), start), 16ms);  // live until its session has begun
    std::map<std::string, std::string> texts;
    for (int i = 0; i < 2; ++i) {
        auto text = listener.next_final();
        ASSERT_TRUE(text) << "a start went unanswered";
        texts[text->site_id] = text->text;
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"hall", "lights off"}, {"kitchen", "lights on"}}));
}

TEST(AsrService, ASessionWithoutAudioEndsAfterABoundedWait) {
    Service s;
    ServiceLog log;
    auto audio = bus_audio();
    audio.no_audio_timeout = 800ms;
    s.start(std::move(audio), 1);
    TextListener listener(s.broker.address());
    listener.start("garage", "garage-session", std::nullopt);
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);  // served once the silent session has ended
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->site_id, "kitchen");
    EXPECT_EQ(text->text, "lights on");
    EXPECT_TRUE(log.contains("no audio for 800 ms, the session ends without text"));
    EXPECT_FALSE(listener.next_final(300ms));
    // The requester of the silent session is told that no text will come.
    auto error = listener.next_error(1s);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (tavrin::ErrorMessage{"garage-session", "no audio for 800 ms", "garage"}));
    EXPECT_FALSE(listener.next_error(300ms));
}

// Peers that start sessions for sites that send nothing hold every handler
// only briefly: with the default wait, a real site's start that queues
// behind them is still served and heard.
TEST(AsrService, StartsForSilentSitesLeaveTheHandlersInTimeForARealSite) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 2);
    TextListener listener(s.broker.address());
    listener.start("ghost-1", "g1", std::nullopt);
    listener.start("ghost-2", "g2", std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id ghost-2"));
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto text = listener.next_final(10s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights on");
    std::set<std::optional<std::string>> told;
    for (int i = 0; i < 2; ++i)
        if (auto error = listener.next_error(1s)) told.insert(error->session_id);
    EXPECT_EQ(told, (std::set<std::optional<std::string>>{"g1", "g2"}));
}

// The start signal came long before the audio the audio server still
// holds (a session that waited too long for a handler): decoding would hear
// the end of the command as another one, so the requester is told instead.
TEST(AsrService, ASessionWhoseStartLeftTheReplayIsReportedAndNotDecoded) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 1);
    TextListener listener(s.broker.address());
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", "late", start - 5000);
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto error = listener.next_error(10s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->session_id, "late");
    EXPECT_EQ(error->context, "kitchen");
    EXPECT_NE(error->error.find("had left the audio server's replay buffer"), std::string::npos) << error->error;
    EXPECT_FALSE(listener.next_final(300ms));
}

TEST(AsrService, SiteIdsThatNameNoSingleSiteAreRefusedAtTheStart) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 1);
    TextListener listener(s.broker.address());
    FakeAudioServer kitchen(s.broker.address(), "kitchen");
    const std::vector<std::string> refused = {"", "+", "#", "a/b", std::string(10240, 's'), "kit\x1b[2Jchen", "a\nb"};
    for (const auto& site : refused) listener.start(site, std::nullopt, std::nullopt);
    // A wildcard would have made the session decode this site's audio.
    const std::int64_t start = now_ms();
    kitchen.play(frames_of(utterance("lights on"), start), 4ms);
    kitchen.join();
    listener.start("kitchen", std::nullopt, now_ms());
    ASSERT_TRUE(log.wait_for("Listening at site id kitchen"));
    std::size_t refusals = 0;
    for (const auto& line : log.lines()) {
        refusals += line.find("Refusing to listen: invalid site id") != std::string::npos;
        EXPECT_EQ(line.find("Listening at site id +"), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "a control character reached the log";
    }
    EXPECT_EQ(refusals, refused.size());
    EXPECT_FALSE(listener.next_final(300ms));
}

// A dated injection whose model writes "on" in capitals.
fs::path write_capital_on_injection(const Service& s, const std::string& stamp) {
    auto injections = vokra::common::cli::current_injections_dir(
        vokra::common::cli::new_injection_context(s.assistant, s.dir.path() / "user"));
    EXPECT_TRUE(injections);
    auto spec = tone_model_recipe(ToneModelKind::Static);
    spec.config_json = R"({"decoderConfig":{"beamSize":10,"maxActive":100,"minActive":1,"latticeBeamSize":1,)"
                       R"("acousticScale":1,"useFinalProbs":true},"endpointingRules":{)"
                       R"("rule1":[false,4,1e39,0],"rule2":[true,0.5,2,0],"rule3":[true,1,8,0],"rule4":[true,2,1e39,0],)"
                       R"("rule5":[false,0,1e39,10]},"postprocessors":[{"Regex":{"pattern":"on","replacement":"ON"}}]})";
    const fs::path model = *injections / stamp / "asr";
    vokra::testing::write_tone_model(model, spec);
    return model;
}

TEST(AsrService, AReloadTakesUpANewerDatedInjection) {
    Service s;
    ServiceLog log;
    s.start(bus_audio());
    TextListener listener(s.broker.address());
    {
        FakeAudioServer audio(s.broker.address(), "kitchen");
        const std::int64_t start = now_ms();
        listener.start("kitchen", std::nullopt, start);
        audio.play(frames_of(utterance("lights on"), start), 4ms);
        auto text = listener.next_final();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, "lights on");
    }
    auto injections = vokra::common::cli::current_injections_dir(vokra::common::cli::new_injection_context(s.assistant, s.dir.path() / "user"));
    ASSERT_TRUE(injections);
    vokra::testing::write_tone_model(*injections / "20190301T101500123456789" / "asr",
                                     tone_model_recipe(ToneModelKind::Static));
    const fs::path newest = write_capital_on_injection(s, "20190302T080000000000000");
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Using model from " + newest.string()));

    FakeAudioServer audio(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    audio.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights ON");
}

// A dated injection whose speech model the library refuses (its graph is gone).
fs::path write_broken_injection(const Service& s, const std::string& stamp) {
    auto injections = vokra::common::cli::current_injections_dir(
        vokra::common::cli::new_injection_context(s.assistant, s.dir.path() / "user"));
    EXPECT_TRUE(injections);
    const fs::path model = *injections / stamp / "asr";
    vokra::testing::write_tone_model(model, tone_model_recipe(ToneModelKind::Static));
    fs::remove(model / "b.vokra");
    return model;
}

// One command heard through the service, as the text it publishes.
std::string hear_lights_on(Service& s, TextListener& listener) {
    FakeAudioServer audio(s.broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    audio.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    return text ? text->text : "<nothing heard>";
}

// What the program asks for when the bus connection comes back.
TEST(AsrService, AReloadTheProgramAsksForTakesUpANewerInjection) {
    Service s;
    ServiceLog log;
    s.start(bus_audio());
    const fs::path newest = write_capital_on_injection(s, "20190302T080000000000000");
    s.service->request_reload();
    ASSERT_TRUE(log.wait_for("Using model from " + newest.string()));
    TextListener listener(s.broker.address());
    EXPECT_EQ(hear_lights_on(s, listener), "lights ON");
}

// An in-place injection swaps a new folder in under the assistant's own
// model path: the same path, another model.
TEST(AsrService, AReloadTakesUpAModelSwappedInUnderTheSamePath) {
    Service s;
    ServiceLog log;
    s.start(bus_audio());
    TextListener listener(s.broker.address());
    EXPECT_EQ(hear_lights_on(s, listener), "lights on");

    const fs::path model = *s.assistant.asr;
    const fs::path built = write_capital_on_injection(s, "20190302T080000000000000");
    const fs::path staged = model.parent_path() / ".asr.inj.swapped";
    fs::rename(built, staged);
    fs::remove_all(built.parent_path());  // no injection is left to take
    ASSERT_EQ(::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, model.c_str(), RENAME_EXCHANGE), 0);
    fs::remove_all(staged);
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Every handler now decodes with the model from " + model.string()));
    EXPECT_EQ(hear_lights_on(s, listener), "lights ON");

    // Nothing changed since: the next reload keeps the model loaded.
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("The model from " + model.string() + " is the newest and was loaded already"));
}

TEST(AsrService, AReloadOfAModelThatCannotLoadKeepsTheCurrentModel) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 2);
    TextListener listener(s.broker.address());
    EXPECT_EQ(hear_lights_on(s, listener), "lights on");

    const fs::path broken = write_broken_injection(s, "20190302T080000000000000");
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("The model from " + broken.string() + " cannot be loaded, the current model stays in use"));
    EXPECT_EQ(hear_lights_on(s, listener), "lights on");
    std::lock_guard lock(s.fatal_mutex);
    EXPECT_TRUE(s.fatal.empty());
}

// A peer that floods the reload topic: the reloads merge, the new model is
// loaded once whatever the number of handlers, and every handler hears
// with it.
TEST(AsrService, AFloodOfReloadsLoadsTheNewModelOnceForAllHandlers) {
    Service s;
    ServiceLog log;
    s.start(bus_audio(), 3);
    TextListener listener(s.broker.address());
    const fs::path newest = write_capital_on_injection(s, "20190302T080000000000000");
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Every handler now decodes with the model from " + newest.string()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hear_lights_on(s, listener), "lights ON") << "session " << i;
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find("Using model from " + newest.string()) != std::string::npos; }),
              1);
}

TEST(AsrService, AnInjectionThatCannotLoadAtStartGivesWayToTheAssistantsModel) {
    Service s;
    ServiceLog log;
    const fs::path broken = write_broken_injection(s, "20190302T080000000000000");
    s.start(bus_audio());
    ASSERT_TRUE(log.wait_for("The model from " + broken.string() +
                             " cannot be loaded, the assistant's own model is used instead"));
    TextListener listener(s.broker.address());
    EXPECT_EQ(hear_lights_on(s, listener), "lights on");
    std::lock_guard lock(s.fatal_mutex);
    EXPECT_TRUE(s.fatal.empty());
}

TEST(AsrService, AHandlerThatCannotLoadItsModelIsFatal) {
    Service s;
    std::filesystem::remove_all(*s.assistant.asr);
    std::filesystem::create_directories(*s.assistant.asr);
    s.start(bus_audio(), 2, false);
    std::unique_lock lock(s.fatal_mutex);
    EXPECT_TRUE(s.fatal_added.wait_for(lock, 10s, [&] { return s.fatal.size() >= 2; }));
    EXPECT_EQ(s.fatal.size(), 2u);
}

TEST(AsrService, HandlerCountDefaultsToHalfTheProcessorsAndNeverZero) {
    EXPECT_EQ(handler_count(0), 1u);
    EXPECT_EQ(handler_count(3), 3u);
    EXPECT_GE(handler_count(std::nullopt), 1u);
}

}  // namespace
