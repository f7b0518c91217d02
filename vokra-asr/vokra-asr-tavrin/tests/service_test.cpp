#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "service_support.hpp"
#include "vokra/testing/permissions.hpp"

namespace {

using namespace service_test;
using namespace vokra::asr_tavrin;
using service_test::AsrService;  // the fixture, not the service
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

AudioIntakeSettings bus_audio(bool partial = false) {
    AudioIntakeSettings audio;
    audio.partial = partial;
    audio.sites["+"] = MqttAudio{};
    return audio;
}

// The first text after one more session at `audio`'s site, which says
// "lights off". A site's sessions run one at a time, in the order they were
// asked: a text that an earlier one still had to give comes before it.
std::optional<tavrin::TextCapturedMessage> text_after_a_closing_session(TextListener& listener, FakeAudioServer& audio) {
    audio.join();
    const std::int64_t start = std::max(now_ms(), audio.after_last_frame());
    listener.start(audio.site(), "closing", start);
    audio.play(frames_of(utterance("lights off"), start), 4ms);
    return listener.next_final();
}

TEST_F(AsrService, AStartedSessionPublishesPartialsAndTheTextWithTokens) {
    start_service(bus_audio(true));
    TextListener listener(broker.address());
    FakeAudioServer audio(broker.address(), "kitchen");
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
    EXPECT_TRUE(fatal_errors().empty());
}

TEST_F(AsrService, StopListeningPublishesNothingAndTheHandlerServesTheNextSession) {
    start_service(bus_audio());
    TextListener listener(broker.address());
    FakeAudioServer audio(broker.address(), "kitchen");
    // A session that decodes silence until it is stopped.
    audio.play(frames_of(std::vector<std::int16_t>(16000, 0), now_ms()), 16ms);
    listener.start("kitchen", std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("Decoding the audio of site kitchen"));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"kitchen", std::nullopt}));
    ASSERT_TRUE(log.wait_for("Could not recognize anything."));

    audio.join();  // the silence is over
    const std::int64_t start = now_ms();
    listener.start("kitchen", "next", start);
    audio.play(frames_of(utterance("lights off"), start), 4ms);
    // The stopped session's answers would have come before those of the
    // site's next session: the first final is the next session's, and no
    // error came before it.
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->session_id, "next");
    EXPECT_EQ(text->text, "lights off");
    EXPECT_FALSE(listener.next_error(0ms));
}

// A start whose audio holds no speech (a silent microphone, a tone that is
// no phone of the model) reaches its endpoint and is answered with the
// empty text it heard; its requester would otherwise wait for ever.
TEST_F(AsrService, ASessionThatHearsNoSpeechPublishesItsEmptyRecognition) {
    start_service(bus_audio());
    TextListener listener(broker.address());
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    const std::vector<std::pair<const char*, std::vector<std::int16_t>>> inputs = {
        {"silence", ToneAudio(recipe).silence(5.0).pcm16()},
        {"a tone", ToneAudio(recipe).tone(3170.0, 2.0, 8000.0).silence(4.5).pcm16()},
    };
    for (const auto& [name, pcm] : inputs) {
        SCOPED_TRACE(name);
        FakeAudioServer kitchen(broker.address(), "kitchen");
        const std::int64_t start = now_ms();
        listener.start("kitchen", name, start);
        kitchen.play(frames_of(pcm, start), 2ms);
        auto text = listener.next_final();
        ASSERT_TRUE(text) << "the start was never answered";
        EXPECT_EQ(text->session_id, name);
        EXPECT_EQ(text->site_id, "kitchen");
        EXPECT_EQ(text->text, "");
        EXPECT_FALSE(listener.next_error(0ms));
    }
    EXPECT_TRUE(log.contains("Could not recognize anything."));
}

// A start whose start time does not read as milliseconds is answered with
// an error naming the field, not dropped as a message that did not decode.
TEST_F(AsrService, AStartWhoseStartTimeDoesNotReadIsAnsweredWithTheField) {
    start_service(bus_audio());
    TextListener listener(broker.address());
    auto raw = connect(broker.address());
    const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*raw).client();
    const std::vector<std::pair<std::string, std::string>> starts = {
        {"float", "1.5"},
        {"string", R"("1735000000000")"},
        {"beyond 64 bits", "18446744073709551616"},
        {"huge", "\"" + std::string(1 << 20, '7') + "\""},
    };
    for (const auto& [session, value] : starts) {
        SCOPED_TRACE(session);
        const std::string payload =
            R"({"siteId":"kitchen","sessionId":")" + session + R"(","startSignalMs":)" + value + "}";
        ASSERT_TRUE(client->publish(tavrin::PublishCommand{tavrin::topic_as_path(tavrin::AsrTopic{tavrin::AsrCommand::StartListening}),
                                                          std::vector<std::uint8_t>(payload.begin(), payload.end()), 0,
                                                          false}));
        auto error = listener.next_error(10s);
        ASSERT_TRUE(error) << "the start was dropped";
        EXPECT_EQ(error->session_id, session);
        EXPECT_EQ(error->context, "kitchen");
        EXPECT_NE(error->error.find("the field `startSignalMs` cannot be read"), std::string::npos) << error->error;
        EXPECT_LT(error->error.size(), 1024u);
    }
    // What the log quotes of the refused values is cut as well.
    for (const auto& line : log.lines()) EXPECT_LT(line.size(), 4096u);
}

TEST_F(AsrService, TwoSitesAtOnceGetTheirOwnText) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
    FakeAudioServer garage(broker.address(), "garage");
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

TEST_F(AsrService, AStopReachesTheHandlerOfTheSitesLatestStartOnly) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    listener.start("garage", std::nullopt, std::nullopt);  // handler 0, no audio comes
    FakeAudioServer kitchen(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);  // handler 1
    ASSERT_TRUE(log.wait_for("Listening at site id garage"));
    ASSERT_TRUE(log.wait_for("Listening at site id kitchen"));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"garage", std::nullopt}));
    ASSERT_TRUE(listener.asr().publish_stop_listening(tavrin::SiteMessage{"nowhere", std::nullopt}));
    ASSERT_TRUE(log.wait_for("A stop withdrew 1 waiting start(s) at site garage"));
    kitchen.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->site_id, "kitchen");
    EXPECT_EQ(text->text, "lights on");
    auto next = text_after_a_closing_session(listener, kitchen);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->session_id, "closing") << "the kitchen's session gave another text: " << next->text;
}

TEST_F(AsrService, ASiteThatSendsNoAudioHoldsUpNoOtherSitesStart) {
    auto audio = bus_audio();
    audio.no_audio_timeout = 60s;  // the silent site's session outlives the test
    start_service(std::move(audio), 2);
    TextListener listener(broker.address());
    listener.start("garage", std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id garage"));
    FakeAudioServer kitchen(broker.address(), "kitchen");
    FakeAudioServer hall(broker.address(), "hall");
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

TEST_F(AsrService, ASessionWithoutAudioEndsAfterABoundedWait) {
    auto audio = bus_audio();
    audio.no_audio_timeout = 800ms;
    start_service(std::move(audio), 1);
    TextListener listener(broker.address());
    listener.start("garage", "garage-session", std::nullopt);
    FakeAudioServer kitchen(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);  // served once the silent session has ended
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->site_id, "kitchen");
    EXPECT_EQ(text->text, "lights on");
    EXPECT_TRUE(log.contains("no audio for 800 ms, the session ends without text"));
    // The requester of the silent session is told that no text will come.
    auto error = listener.next_error(1s);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (tavrin::ErrorMessage{"garage-session", "no audio for 800 ms", "garage"}));
    // Told once, and no session gave a second text.
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
    EXPECT_FALSE(listener.next_error(0ms));
}

// The audio server goes away part way through a command: what was heard
// ("lights" of "lights on") may itself be a command, so nothing is decoded
// and the requester is told.
TEST_F(AsrService, ASessionWhoseAudioStopsPartWayEndsWithAnErrorAndNoText) {
    auto audio = bus_audio();
    audio.no_audio_timeout = 800ms;
    start_service(std::move(audio), 1);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    auto pcm = ToneAudio(tone_model_recipe(ToneModelKind::Static)).silence(0.6).say("lights on").pcm16();
    pcm.resize(pcm.size() * 3 / 4);  // gone before the last word ends
    listener.start("kitchen", "cut", start);
    kitchen.play(frames_of(pcm, start), 16ms);
    auto error = listener.next_error();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (tavrin::ErrorMessage{"cut", "no audio for 800 ms, the audio was cut short", "kitchen"}));
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
    EXPECT_FALSE(log.contains("Publishing the recognition"));
}

// A peer repeats its start for one site: each newer start supersedes the
// older ones, which open no session of their own, and the command that
// follows is heard once, by the newest.
TEST_F(AsrService, ABurstOfStartsForOneSiteIsHeardOnceByTheNewest) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    for (int i = 0; i < 20; ++i) listener.start("kitchen", "burst-" + std::to_string(i), start);
    ASSERT_TRUE(log.wait_for("Listening at site id kitchen"));
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights on");
    EXPECT_EQ(text->session_id, "burst-19");
    auto next = text_after_a_closing_session(listener, kitchen);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->session_id, "closing") << "a superseded start was heard too: " << next->text;
    // A start may have begun decoding before the newest came; no other
    // superseded start did (the closing session is the last to decode).
    const auto lines = log.lines();
    const auto sessions = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Decoding the audio of site kitchen") != std::string::npos;
    });
    EXPECT_LE(sessions, 3);
    EXPECT_TRUE(log.contains("superseded"));
}

// A peer starts sessions for ever new sites that send nothing: the starts
// that wait are bounded, and the ones beyond are refused, with an answer.
TEST_F(AsrService, StartsWaitingForTheirAudioAreBounded) {
    auto audio = bus_audio();
    audio.no_audio_timeout = 60s;  // none gives up during the test
    start_service(std::move(audio), 1);
    TextListener listener(broker.address());
    for (int i = 0; i < 260; ++i) listener.start(fmt::format("site-{}", i), fmt::format("s{}", i), std::nullopt);
    ASSERT_TRUE(log.wait_for(
        "256 starts already wait for their audio or a handler: the start at site site-259 is refused"));
    EXPECT_TRUE(log.contains("the start at site site-256 is refused"));
    EXPECT_FALSE(log.contains("the start at site site-255 is refused"));
    std::set<std::optional<std::string>> told;
    while (auto error = listener.next_error(1s)) told.insert(error->session_id);
    EXPECT_EQ(told, (std::set<std::optional<std::string>>{"s256", "s257", "s258", "s259"}));
}

// Peers that start sessions for sites that send nothing hold every handler
// only briefly: with the default wait, a real site's start that queues
// behind them is still served and heard.
TEST_F(AsrService, StartsForSilentSitesLeaveTheHandlersInTimeForARealSite) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    listener.start("ghost-1", "g1", std::nullopt);
    listener.start("ghost-2", "g2", std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id ghost-2"));
    FakeAudioServer kitchen(broker.address(), "kitchen");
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

// What became of a start that gave no text.
std::string answer_of(TextListener& listener) {
    auto error = listener.next_error(1s);
    return error ? error->error : "no answer";
}

// Starts for sites whose audio never comes take no handler, however many:
// a site that speaks meanwhile is heard at once.
class GhostStarts : public AsrService, public ::testing::WithParamInterface<int> {};

TEST_P(GhostStarts, NeverDelayASiteThatSpeaks) {
    const int ghosts = GetParam();
    auto audio = bus_audio();
    audio.no_audio_timeout = 60s;  // the ghosts wait out the test
    start_service(std::move(audio), 2);
    TextListener listener(broker.address());
    for (int i = 0; i < ghosts; ++i) listener.start("ghost-" + std::to_string(i), std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("Listening at site id ghost-" + std::to_string(ghosts - 1)));
    FakeAudioServer kitchen(broker.address(), "kitchen", 1s);
    const std::int64_t start = now_ms();
    listener.start("kitchen", "k", start);
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    auto text = listener.next_final(10s);
    ASSERT_TRUE(text) << answer_of(listener);
    EXPECT_EQ(text->text, "lights on");
    end_service(listener);
    EXPECT_FALSE(listener.next_error(0ms));
}

INSTANTIATE_TEST_SUITE_P(AsrService, GhostStarts, ::testing::Values(30, 100));

// More sites speak at once than there are handlers: the last one's start
// waits for a handler while its audio is kept from when it was asked, so
// its command is heard whole although the audio server replays only the
// last second.
TEST_F(AsrService, MoreSitesSpeakingAtOnceThanHandlersAreAllHeard) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"kitchen", "lights on"}, {"garage", "lights off"}, {"hall", "lights on"}};
    std::vector<std::unique_ptr<FakeAudioServer>> servers;
    for (const auto& [site, words] : commands)
        servers.push_back(std::make_unique<FakeAudioServer>(broker.address(), site, 1s));
    const std::int64_t start = now_ms();
    for (const auto& [site, words] : commands) listener.start(site, site, start);
    for (std::size_t i = 0; i < commands.size(); ++i)
        servers[i]->play(frames_of(utterance(commands[i].second), start), 16ms);  // live, as a microphone
    std::map<std::string, std::string> texts;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto text = listener.next_final(15s);
        ASSERT_TRUE(text) << "a command was lost: " << answer_of(listener);
        texts[text->site_id] = text->text;
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>(commands.begin(), commands.end())));
    end_service(listener);
    EXPECT_FALSE(listener.next_error(0ms));
}

// The audio server of a site says that the audio a session waits for will
// not come (it refused a hijack stream): that session ends with the error
// and no text, whether it was decoding or still waiting for its audio, and
// the handler serves the next one; an error meant for another session or
// another site leaves the session be.
TEST_F(AsrService, AnAudioServerErrorEndsItsSitesSessionWithThatError) {
    auto intake = bus_audio();
    intake.no_audio_timeout = 30s;  // only the error ends a start that hears nothing
    start_service(std::move(intake), 2);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
    auto server_bus = connect(broker.address());
    auto server = server_bus->audio_server_backend();
    const std::string refusal = "the hijack input refused a stream: Expected wav in form: 16000 Hz";
    struct Case {
        const char* session;
        bool audio;  // the session hears its site's audio when the error comes
        const char* error_site;
        std::optional<std::string> error_session;
        bool ends;
    };
    const Case cases[] = {
        {"decoding", true, "kitchen", std::nullopt, true},
        {"decoding, named", true, "kitchen", "decoding, named", true},
        {"another session named", true, "kitchen", "someone else", false},
        {"another site's error", true, "garage", std::nullopt, false},
        {"waiting for its audio", false, "kitchen", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        const vokra::common::log::Capture session_log("debug");
        kitchen.join();
        const std::int64_t start = std::max(now_ms(), kitchen.after_last_frame());
        listener.start("kitchen", c.session, start);
        if (c.audio) {
            kitchen.play(frames_of(utterance("lights on"), start), 16ms);
            ASSERT_TRUE(session_log.wait_for("Decoding the audio of site kitchen"));
        } else {
            ASSERT_TRUE(session_log.wait_for("Listening at site id kitchen"));
        }
        ASSERT_TRUE(server->publish_error(c.error_site, tavrin::ErrorMessage{c.error_session, refusal, c.error_site}));
        if (c.ends) {
            auto error = listener.next_error();
            ASSERT_TRUE(error) << "the session was not ended";
            EXPECT_EQ(*error, (tavrin::ErrorMessage{c.session, "audio server error: " + refusal, "kitchen"}));
        } else {
            // The first text since the last case: an ended session gave none.
            auto text = listener.next_final();
            ASSERT_TRUE(text) << "the session gave no text";
            EXPECT_EQ(text->session_id, c.session);
            EXPECT_EQ(text->text, "lights on");
            EXPECT_FALSE(listener.next_error(0ms));
        }
    }
    auto next = text_after_a_closing_session(listener, kitchen);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->session_id, "closing");
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
    EXPECT_FALSE(listener.next_error(0ms));
}

// The start signal came long before the audio the audio server still
// holds (a session that waited too long for a handler): decoding would hear
// the end of the command as another one, so the requester is told instead.
TEST_F(AsrService, ASessionWhoseStartLeftTheReplayIsReportedAndNotDecoded) {
    start_service(bus_audio(), 1);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    kitchen.play(frames_of(utterance("lights on"), start), 16ms);
    ASSERT_TRUE(kitchen.wait_published(10));
    listener.start("kitchen", "late", start - 5000);
    auto error = listener.next_error(10s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->session_id, "late");
    EXPECT_EQ(error->context, "kitchen");
    EXPECT_NE(error->error.find("had left the audio server's replay buffer"), std::string::npos) << error->error;
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
}

TEST_F(AsrService, SiteIdsThatNameNoSingleSiteAreRefusedAtTheStart) {
    start_service(bus_audio(), 1);
    TextListener listener(broker.address());
    FakeAudioServer kitchen(broker.address(), "kitchen");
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
    // The kitchen session, with no audio after its start, ends with its
    // error; a wildcard session would have published its text while the
    // audio played, before it.
    auto error = listener.next_error();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->context, "kitchen");
    EXPECT_FALSE(listener.next_final(0ms));
}

// A dated injection whose model writes "on" in capitals.
fs::path write_capital_on_injection(const fs::path& injections, const std::string& stamp) {
    auto spec = tone_model_recipe(ToneModelKind::Static);
    spec.config_json = R"({"decoderConfig":{"beamSize":10,"maxActive":100,"minActive":1,"latticeBeamSize":1,)"
                       R"("acousticScale":1,"useFinalProbs":true},"endpointingRules":{)"
                       R"("rule1":[false,4,1e39,0],"rule2":[true,0.5,2,0],"rule3":[true,1,8,0],"rule4":[true,2,1e39,0],)"
                       R"("rule5":[false,0,1e39,10]},"postprocessors":[{"Regex":{"pattern":"on","replacement":"ON"}}]})";
    const fs::path model = injections / stamp / "asr";
    vokra::testing::write_tone_model(model, spec);
    return model;
}

TEST_F(AsrService, AReloadTakesUpANewerDatedInjection) {
    start_service(bus_audio());
    TextListener listener(broker.address());
    {
        FakeAudioServer audio(broker.address(), "kitchen");
        const std::int64_t start = now_ms();
        listener.start("kitchen", std::nullopt, start);
        audio.play(frames_of(utterance("lights on"), start), 4ms);
        auto text = listener.next_final();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, "lights on");
    }
    vokra::testing::write_tone_model(injections_dir() / "20190301T101500123456789" / "asr",
                                     tone_model_recipe(ToneModelKind::Static));
    const fs::path newest = write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Using model from " + newest.string()));

    FakeAudioServer audio(broker.address(), "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    audio.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights ON");
}

// A dated injection whose speech model the library refuses (its graph is gone).
fs::path write_broken_injection(const fs::path& injections, const std::string& stamp) {
    const fs::path model = injections / stamp / "asr";
    vokra::testing::write_tone_model(model, tone_model_recipe(ToneModelKind::Static));
    fs::remove(model / "b.vokra");
    return model;
}

// One command heard through the service, as the text it publishes.
std::string hear_lights_on(const std::string& broker, TextListener& listener) {
    FakeAudioServer audio(broker, "kitchen");
    const std::int64_t start = now_ms();
    listener.start("kitchen", std::nullopt, start);
    audio.play(frames_of(utterance("lights on"), start), 4ms);
    auto text = listener.next_final();
    return text ? text->text : "<nothing heard>";
}

// What the program asks for when the bus connection comes back.
TEST_F(AsrService, AReloadTheProgramAsksForTakesUpANewerInjection) {
    start_service(bus_audio());
    const fs::path newest = write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    service->request_reload();
    ASSERT_TRUE(log.wait_for("Using model from " + newest.string()));
    TextListener listener(broker.address());
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON");
}

// An in-place injection swaps a new folder in under the assistant's own
// model path: the same path, another model.
TEST_F(AsrService, AReloadTakesUpAModelSwappedInUnderTheSamePath) {
    start_service(bus_audio());
    TextListener listener(broker.address());
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights on");

    const fs::path model = *assistant.asr;
    const fs::path built = write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    const fs::path staged = model.parent_path() / ".asr.inj.swapped";
    fs::rename(built, staged);
    fs::remove_all(built.parent_path());  // no injection is left to take
    ASSERT_EQ(::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, model.c_str(), RENAME_EXCHANGE), 0);
    fs::remove_all(staged);
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Every handler now decodes with the model from " + model.string()));
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON");

    // Nothing changed since: the next reload keeps the model loaded.
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("The model from " + model.string() + " is the newest and was loaded already"));
}

// An inject command working on the assistant in place changes the
// assistant folder's time until it ends (for good when it is killed): the
// injections dated by the time it recorded first are still the newest.
TEST_F(AsrService, AReloadDuringAnInPlaceInjectionTakesUpTheNewestInjection) {
    start_service(bus_audio());
    const fs::path newest = write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    const fs::path root = assistant.root_path;
    struct stat st {};
    ASSERT_EQ(::stat(root.c_str(), &st), 0);
    const std::string record = fmt::format("{} {} {} {} {}\n", st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec,
                                           st.st_mtim.tv_nsec, root.string());
    ASSERT_EQ(::setxattr(root.c_str(), vokra::common::cli::kInjectTimesAttribute, record.data(), record.size(), 0), 0);
    const timespec later[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, root.c_str(), later, 0), 0);
    TextListener listener(broker.address());
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Using model from " + newest.string()));
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON");
}

// Two programs under different users with umask 077, or a mode change:
// the injections are there but cannot be read. Taking the assistant's own
// model then would drop the learned words in silence; the recogniser keeps
// the model it has and the error topic names the folder.
TEST_F(AsrService, AnInjectionsFolderThatCannotBeReadKeepsTheModelAndIsReported) {
    vokra::testing::WithoutPermissionOverride unprivileged;  // the handlers cannot read past modes either
    write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    start_service(bus_audio());
    TextListener listener(broker.address());
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON");
    for (const fs::path& folder : {injections_dir().parent_path(), injections_dir()}) {
        SCOPED_TRACE(folder);
        fs::permissions(folder, fs::perms::none);
        ASSERT_TRUE(listener.asr().publish_reload());
        auto error = listener.next_error();
        ASSERT_TRUE(error) << "the reload said nothing";
        EXPECT_NE(error->error.find("the injections cannot be read, the current model stays in use"), std::string::npos)
            << error->error;
        EXPECT_NE(error->error.find(folder.string() + "\" cannot be read: Permission denied"), std::string::npos)
            << error->error;
        EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON");
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_TRUE(fatal_errors().empty());
}

TEST_F(AsrService, AReloadOfAModelThatCannotLoadKeepsTheCurrentModel) {
    start_service(bus_audio(), 2);
    TextListener listener(broker.address());
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights on");

    const fs::path broken = write_broken_injection(injections_dir(), "20190302T080000000000000");
    ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("The model from " + broken.string() + " cannot be loaded, the current model stays in use"));
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights on");
    EXPECT_TRUE(fatal_errors().empty());
}

// A peer that floods the reload topic: the reloads merge, the new model is
// loaded once whatever the number of handlers, and every handler hears
// with it.
TEST_F(AsrService, AFloodOfReloadsLoadsTheNewModelOnceForAllHandlers) {
    start_service(bus_audio(), 3);
    TextListener listener(broker.address());
    const fs::path newest = write_capital_on_injection(injections_dir(), "20190302T080000000000000");
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(listener.asr().publish_reload());
    ASSERT_TRUE(log.wait_for("Every handler now decodes with the model from " + newest.string()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights ON") << "session " << i;
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find("Using model from " + newest.string()) != std::string::npos; }),
              1);
}

TEST_F(AsrService, AnInjectionThatCannotLoadAtStartGivesWayToTheAssistantsModel) {
    const fs::path broken = write_broken_injection(injections_dir(), "20190302T080000000000000");
    start_service(bus_audio());
    ASSERT_TRUE(log.wait_for("The model from " + broken.string() +
                             " cannot be loaded, the assistant's own model is used instead"));
    TextListener listener(broker.address());
    EXPECT_EQ(hear_lights_on(broker.address(), listener), "lights on");
    EXPECT_TRUE(fatal_errors().empty());
}

TEST_F(AsrService, AHandlerThatCannotLoadItsModelIsFatal) {
    std::filesystem::remove_all(*assistant.asr);
    std::filesystem::create_directories(*assistant.asr);
    start_service(bus_audio(), 2, false);
    EXPECT_TRUE(wait_fatal_errors(2, 10s));
    EXPECT_EQ(fatal_errors().size(), 2u);
}

TEST_F(AsrService, HandlerCountDefaultsToHalfTheProcessorsAndNeverZero) {
    EXPECT_EQ(handler_count(0), 1u);
    EXPECT_EQ(handler_count(3), 3u);
    EXPECT_GE(handler_count(std::nullopt), 1u);
}

}  // namespace
