// The component facades' own operations through a private broker: one
// message of each facade in each direction, the wildcard subscriptions that
// recover their ids from the topic path, and binary payloads from the
// command-line MQTT client.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bus_support.hpp"
#include "tavrin/facade_ops.hpp"
#include "vokra/common/log.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

using Bytes = std::vector<std::uint8_t>;

// A short mono 16-bit WAV file made here: header and a few samples.
Bytes small_wav() {
    auto le = [](Bytes& out, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t samples = 160, data = samples * 2;
    Bytes wav = {'R', 'I', 'F', 'F'};
    le(wav, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
    le(wav, 16, 4), le(wav, 1, 2), le(wav, 1, 2), le(wav, 16000, 4), le(wav, 32000, 4), le(wav, 2, 2), le(wav, 16, 2);
    for (char c : std::string("data")) wav.push_back(static_cast<std::uint8_t>(c));
    le(wav, data, 4);
    for (std::uint32_t i = 0; i < samples; ++i) le(wav, (i * 997) & 0xFFFF, 2);  // includes invalid UTF-8
    return wav;
}

class MessagesBus : public ::testing::Test {
protected:
    vokra::testing::Broker broker;
    std::unique_ptr<ProtocolHandler> handler = connect(options_for(broker.address()));
    const MqttClientHandle& client() { return client_of(*handler); }
    void settle() { bus_test::settle(client()); }
};

TEST_F(MessagesBus, SpeechFacadesCarryEachMessageBothWays) {
    auto vad = handler->voice_activity();
    auto vad_backend = handler->voice_activity_backend();
    auto hotword = handler->hotword();
    auto hotword_backend = handler->hotword_backend();
    auto asr = handler->asr();
    auto asr_backend = handler->asr_backend();
    auto tts = handler->tts();
    auto tts_backend = handler->tts_backend();

    Collector<VadUpMessage> vad_up_all, vad_up_kitchen;
    Collector<VadDownMessage> vad_down_all;
    Collector<HotwordDetectedMessage> detected_all, detected_default;
    Collector<AsrStartListeningMessage> start_listening;
    Collector<SiteMessage> stop_listening;
    Collector<int> reloads;
    Collector<TextCapturedMessage> text, partial;
    Collector<SayMessage> says;
    Collector<SayFinishedMessage> say_finished;
    Collector<RegisterSoundMessage> sounds;

    ASSERT_TRUE(vad->subscribe_all_vad_up(vad_up_all.handler()));
    ASSERT_TRUE(vad->subscribe_vad_up("kitchen", vad_up_kitchen.handler()));
    ASSERT_TRUE(vad->subscribe_all_vad_down(vad_down_all.handler()));
    ASSERT_TRUE(hotword->subscribe_all_detected(detected_all.handler()));
    ASSERT_TRUE(hotword->subscribe_detected("default", detected_default.handler()));
    ASSERT_TRUE(asr_backend->subscribe_start_listening(start_listening.handler()));
    ASSERT_TRUE(asr_backend->subscribe_stop_listening(stop_listening.handler()));
    ASSERT_TRUE(asr_backend->subscribe_reload([&] { reloads.add(1); }));
    ASSERT_TRUE(asr->subscribe_text_captured(text.handler()));
    ASSERT_TRUE(asr->subscribe_partial_text_captured(partial.handler()));
    ASSERT_TRUE(tts_backend->subscribe_say(says.handler()));
    ASSERT_TRUE(tts->subscribe_say_finished(say_finished.handler()));
    ASSERT_TRUE(tts_backend->subscribe_register_sound(sounds.handler()));
    settle();

    ASSERT_TRUE(vad_backend->publish_vad_up({"kitchen", 5}));
    ASSERT_TRUE(vad_backend->publish_vad_up({"hall", {}}));
    ASSERT_TRUE(vad_backend->publish_vad_down({"kitchen", -1}));
    ASSERT_TRUE(vad_backend->publish_vad_down({"hall", {}}));
    HotwordDetectedMessage detection{.site_id = "kitchen",
                                     .model_id = "hey",
                                     .model_type = HotwordModelType::Personal,
                                     .current_sensitivity = 0.5f,
                                     .detection_signal_ms = 1,
                                     .end_signal_ms = 2};
    ASSERT_TRUE(hotword_backend->publish_detected("default", detection));
    ASSERT_TRUE(hotword_backend->publish_detected("other", detection));
    ASSERT_TRUE(asr->publish_start_listening({"kitchen", "s1", 42}));
    ASSERT_TRUE(asr->publish_stop_listening({"kitchen", {}}));
    ASSERT_TRUE(asr->publish_reload());
    TextCapturedMessage captured{.text = "hello",
                                 .likelihood = 0.5f,
                                 .tokens = std::vector<AsrToken>{{"hello", 1, 0, 5, {0, 0.5f}}},
                                 .seconds = 1,
                                 .site_id = "kitchen"};
    ASSERT_TRUE(asr_backend->publish_partial_text_captured(captured));
    ASSERT_TRUE(asr_backend->publish_text_captured(captured));
    ASSERT_TRUE(tts->publish_say({"hello", "en", "r1", "kitchen", {}}));
    ASSERT_TRUE(tts_backend->publish_say_finished({"r1", {}}));
    const Bytes wav = small_wav();
    ASSERT_TRUE(tts->publish_register_sound({wav, "ding"}));

    ASSERT_TRUE(vad_up_all.wait_for(2));
    ASSERT_TRUE(vad_down_all.wait_for(2));
    ASSERT_TRUE(detected_all.wait_for(2));
    ASSERT_TRUE(text.wait_for(1));
    ASSERT_TRUE(partial.wait_for(1));
    ASSERT_TRUE(sounds.wait_for(1));
    ASSERT_TRUE(say_finished.wait_for(1));
    settle();

    EXPECT_EQ(vad_up_all.values(), (std::vector<VadUpMessage>{{"kitchen", 5}, {"hall", {}}}));
    EXPECT_EQ(vad_up_kitchen.values(), (std::vector<VadUpMessage>{{"kitchen", 5}}));
    EXPECT_EQ(vad_down_all.values(), (std::vector<VadDownMessage>{{"kitchen", -1}, {"hall", {}}}));
    EXPECT_EQ(detected_all.values(), (std::vector<HotwordDetectedMessage>{detection, detection}));
    EXPECT_EQ(detected_default.size(), 1u);
    EXPECT_EQ(start_listening.values(), (std::vector<AsrStartListeningMessage>{{"kitchen", "s1", 42}}));
    EXPECT_EQ(stop_listening.values().at(0).site_id, "kitchen");
    EXPECT_EQ(reloads.size(), 1u);
    EXPECT_EQ(text.values(), (std::vector<TextCapturedMessage>{captured}));
    EXPECT_EQ(partial.values(), (std::vector<TextCapturedMessage>{captured}));
    EXPECT_EQ(says.values(), (std::vector<SayMessage>{{"hello", "en", "r1", "kitchen", {}}}));
    EXPECT_EQ(say_finished.values(), (std::vector<SayFinishedMessage>{{"r1", {}}}));
    EXPECT_EQ(sounds.values(), (std::vector<RegisterSoundMessage>{{wav, "ding"}}));
}

TEST_F(MessagesBus, LanguageUnderstandingFacadesCarryEachMessageBothWays) {
    auto nlu = handler->nlu();
    auto nlu_backend = handler->nlu_backend();
    Collector<NluQueryMessage> queries;
    Collector<NluSlotQueryMessage> partial_queries;
    Collector<int> reloads;
    Collector<NluIntentMessage> intents;
    Collector<NluSlotMessage> slots;
    Collector<NluIntentNotRecognizedMessage> not_recognized;
    ASSERT_TRUE(nlu_backend->subscribe_query(queries.handler()));
    ASSERT_TRUE(nlu_backend->subscribe_partial_query(partial_queries.handler()));
    ASSERT_TRUE(nlu_backend->subscribe_reload([&] { reloads.add(1); }));
    ASSERT_TRUE(nlu->subscribe_intent_parsed(intents.handler()));
    ASSERT_TRUE(nlu->subscribe_slot_parsed(slots.handler()));
    ASSERT_TRUE(nlu->subscribe_intent_not_recognized(not_recognized.handler()));
    settle();

    NluQueryMessage query{.input = "hello", .intent_filter = std::vector<std::string>{}, .id = "q1"};
    NluSlotQueryMessage slot_query{.input = "hello", .intent_name = "greet", .slot_name = "name"};
    NluSlot slot{.raw_value = "kitchen",
                 .value = SlotValue::custom("kitchen"),
                 .range = {0, 7},
                 .entity = "room",
                 .slot_name = "room",
                 .confidence_score = 0.5f};
    // The intent is made apart: g++ 12 at -O3 takes an intent made inside
    // the message's brace list for one that may be uninitialised.
    const NluIntentClassifierResult greet{.intent_name = "greet", .confidence_score = 1};
    NluIntentMessage intent{.id = "q1", .input = "hello", .intent = greet, .slots = {slot}};
    ASSERT_TRUE(nlu->publish_query(query));
    ASSERT_TRUE(nlu->publish_partial_query(slot_query));
    ASSERT_TRUE(nlu->publish_reload());
    ASSERT_TRUE(nlu_backend->publish_intent_parsed(intent));
    ASSERT_TRUE(nlu_backend->publish_slot_parsed({"q1", "hello", "greet", slot, {}}));
    ASSERT_TRUE(nlu_backend->publish_intent_not_recognized({{}, "hm", 0.25f, {}}));
    ASSERT_TRUE(not_recognized.wait_for(1));
    ASSERT_TRUE(reloads.wait_for(1));

    EXPECT_EQ(queries.values(), (std::vector<NluQueryMessage>{query}));
    EXPECT_EQ(partial_queries.values(), (std::vector<NluSlotQueryMessage>{slot_query}));
    EXPECT_EQ(intents.values(), (std::vector<NluIntentMessage>{intent}));
    EXPECT_EQ(slots.values().at(0).slot, slot);
    EXPECT_EQ(not_recognized.values().at(0).input, "hm");
}

TEST_F(MessagesBus, AudioServerCarriesFramesPlayRequestsAndReplaysWithTheirIds) {
    vokra::common::log::Capture capture("debug");
    auto client_side = handler->audio_server();
    auto server = handler->audio_server_backend();
    Collector<AudioFrameMessage> frames;
    Collector<ReplayResponseMessage> replays;
    Collector<PlayFinishedMessage> finished;
    Collector<PlayBytesMessage> plays;
    Collector<ReplayRequestMessage> replay_requests;
    ASSERT_TRUE(client_side->subscribe_audio_frame("+", frames.handler()));
    ASSERT_TRUE(client_side->subscribe_replay_response("kitchen", replays.handler()));
    ASSERT_TRUE(client_side->subscribe_all_play_finished(finished.handler()));
    ASSERT_TRUE(server->subscribe_all_play_bytes(plays.handler()));
    ASSERT_TRUE(server->subscribe_replay_request("kitchen", replay_requests.handler()));
    settle();

    const Bytes wav = small_wav();
    ASSERT_TRUE(server->publish_audio_frame({wav, "kitchen"}));
    ASSERT_TRUE(server->publish_audio_frame({wav, "hall"}));
    ASSERT_TRUE(server->publish_replay_response({wav, "kitchen"}));
    ASSERT_TRUE(server->publish_play_finished({"abc", "hall"}));
    ASSERT_TRUE(client_side->publish_play_bytes({"abc", wav, "hall"}));
    ASSERT_TRUE(client_side->publish_replay_request({"r1", -5, "kitchen"}));
    ASSERT_TRUE(replay_requests.wait_for(1));
    ASSERT_TRUE(frames.wait_for(2));
    ASSERT_TRUE(plays.wait_for(1));

    EXPECT_EQ(frames.values(), (std::vector<AudioFrameMessage>{{wav, "kitchen"}, {wav, "hall"}}));
    EXPECT_EQ(replays.values(), (std::vector<ReplayResponseMessage>{{wav, "kitchen"}}));
    EXPECT_EQ(finished.values(), (std::vector<PlayFinishedMessage>{{"abc", "hall"}}));
    EXPECT_EQ(plays.values(), (std::vector<PlayBytesMessage>{{"abc", wav, "hall"}}));
    EXPECT_EQ(replay_requests.values(), (std::vector<ReplayRequestMessage>{{"r1", -5, "kitchen"}}));
    // Frames come once per captured frame: their received line is trace only.
    EXPECT_FALSE(capture.contains("Received a message on MQTT topic 'tavrin/audioServer/kitchen/audioFrame'"));
    EXPECT_TRUE(capture.contains("Received a message on MQTT topic 'tavrin/audioServer/kitchen/replayResponse'"));
}

TEST_F(MessagesBus, PlayBytesFromTheCommandLineClientReachTheBackend) {
    auto server = handler->audio_server_backend();
    Collector<PlayBytesMessage> kitchen;
    ASSERT_TRUE(server->subscribe_play_bytes("kitchen", kitchen.handler()));
    settle();

    const Bytes wav = small_wav();
    const auto file = broker.dir() / "frame.wav";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                static_cast<std::streamsize>(wav.size()));
    std::vector<std::string> args = {"mosquitto_pub"};
    for (auto& a : broker.client_args()) args.push_back(a);
    for (auto a : {"-f", file.c_str(), "-t", "tavrin/audioServer/kitchen/playBytes/abc"}) args.push_back(a);
    ASSERT_EQ(vokra::testing::run_command(args), 0);
    ASSERT_TRUE(kitchen.wait_for(1));
    EXPECT_EQ(kitchen.values(), (std::vector<PlayBytesMessage>{{"abc", wav, "kitchen"}}));
}

TEST_F(MessagesBus, BinaryMessagesOnPathsWithoutTheirIdsAreDropped) {
    vokra::common::log::Capture capture("error");
    auto server = handler->audio_server_backend();
    auto tts_backend = handler->tts_backend();
    Collector<PlayBytesMessage> plays;
    Collector<RegisterSoundMessage> sounds;
    ASSERT_TRUE(server->subscribe_all_play_bytes(plays.handler()));
    ASSERT_TRUE(tts_backend->subscribe_register_sound(sounds.handler()));
    settle();

    ASSERT_EQ(broker.publish("tavrin/tts/registerSound", "x"), 0);           // the filter matches, no id
    ASSERT_EQ(broker.publish("tavrin/audioServer//playBytes/abc", "x"), 0);  // an empty site level
    ASSERT_EQ(broker.publish("tavrin/tts/registerSound/ding/extra", "x"), 0);
    ASSERT_TRUE(sounds.wait_for(1));
    settle();
    EXPECT_EQ(sounds.values().at(0),
              (RegisterSoundMessage{.wav_sound = {'x'}, .sound_id = "ding"}));  // not a WAV: passed on unchanged
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(plays.size(), 0u);
    EXPECT_TRUE(capture.contains("could not parse topic: tavrin/tts/registerSound"));
    EXPECT_TRUE(capture.contains("could not parse topic: tavrin/audioServer//playBytes/abc"));
}

TEST_F(MessagesBus, DialogueFacadesCarryEachMessageBothWays) {
    auto dialogue = handler->dialogue();
    auto manager = handler->dialogue_backend();
    Collector<IntentMessage> lights_on, all_intents;
    Collector<StartSessionMessage> starts;
    Collector<ContinueSessionMessage> continues;
    Collector<EndSessionMessage> ends;
    Collector<DialogueConfigureMessage> configures;
    Collector<SessionQueuedMessage> queued;
    Collector<SessionStartedMessage> started;
    Collector<SessionEndedMessage> ended;
    Collector<IntentNotRecognizedMessage> not_recognized;
    ASSERT_TRUE(dialogue->subscribe_intent("lightsOn", lights_on.handler()));
    ASSERT_TRUE(dialogue->subscribe_intents(all_intents.handler()));
    ASSERT_TRUE(dialogue->subscribe_session_queued(queued.handler()));
    ASSERT_TRUE(dialogue->subscribe_session_started(started.handler()));
    ASSERT_TRUE(dialogue->subscribe_session_ended(ended.handler()));
    ASSERT_TRUE(dialogue->subscribe_intent_not_recognized(not_recognized.handler()));
    ASSERT_TRUE(manager->subscribe_start_session(starts.handler()));
    ASSERT_TRUE(manager->subscribe_continue_session(continues.handler()));
    ASSERT_TRUE(manager->subscribe_end_session(ends.handler()));
    ASSERT_TRUE(manager->subscribe_configure(configures.handler()));
    settle();

    StartSessionMessage start{.init = SessionInit{SessionInit::Notification{.text = "ding"}}, .site_id = "kitchen"};
    ASSERT_TRUE(dialogue->publish_start_session(start));
    ASSERT_TRUE(dialogue->publish_continue_session({"s1", "more?", {}, {}, true, {}}));
    ASSERT_TRUE(dialogue->publish_end_session({"s1", {}}));
    ASSERT_TRUE(dialogue->publish_configure({{}, std::vector<DialogueConfigureIntent>{{"lightsOn", false}}}));
    IntentMessage on{
        .session_id = "s1", .site_id = "kitchen", .input = "lights on", .intent = {"lightsOn", 1}, .slots = {}};
    IntentMessage off = on;
    off.intent.intent_name = "lightsOff";
    ASSERT_TRUE(manager->publish_intent(on));
    ASSERT_TRUE(manager->publish_intent(off));
    // A name that would add levels to the path is refused by the bus core's
    // id check; an empty one goes to tavrin/intent/.
    IntentMessage nested = on, unnamed = on;
    nested.intent.intent_name = "rooms/lightsOn";
    unnamed.intent.intent_name = "";
    auto refused = manager->publish_intent(nested);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), MqttErrorKind::InvalidTopic);
    ASSERT_TRUE(manager->publish_intent(unnamed));
    ASSERT_TRUE(manager->publish_session_queued({"s1", {}, "kitchen"}));
    ASSERT_TRUE(manager->publish_session_started({"s1", {}, "kitchen", {}}));
    ASSERT_TRUE(manager->publish_session_ended({"s1", {}, {SessionTerminationType::Reason::Error, "boom"}, "kitchen"}));
    ASSERT_TRUE(manager->publish_intent_not_recognized({"s1", {}, "kitchen", {}, 0.25f}));
    ASSERT_TRUE(not_recognized.wait_for(1));
    ASSERT_TRUE(all_intents.wait_for(3));
    ASSERT_TRUE(configures.wait_for(1));

    EXPECT_EQ(starts.values(), (std::vector<StartSessionMessage>{start}));
    EXPECT_TRUE(continues.values().at(0).send_intent_not_recognized);
    EXPECT_EQ(ends.values().at(0).session_id, "s1");
    EXPECT_EQ(configures.values().at(0).intents->at(0).enable, false);
    EXPECT_EQ(lights_on.values(), (std::vector<IntentMessage>{on}));
    EXPECT_EQ(all_intents.values(), (std::vector<IntentMessage>{on, off, unnamed}));
    EXPECT_EQ(queued.size(), 1u);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(ended.values().at(0).termination.error, "boom");
}

TEST_F(MessagesBus, InjectionFacadesCarryRequestsAndStatus) {
    vokra::common::log::Capture capture("warn");
    auto injection = handler->injection();
    auto service = handler->injection_backend();
    Collector<InjectionRequestMessage> requests;
    Collector<int> status_requests;
    Collector<InjectionStatusMessage> statuses;
    ASSERT_TRUE(service->subscribe_injection_request(requests.handler()));
    ASSERT_TRUE(service->subscribe_injection_status_request([&] { status_requests.add(1); }));
    ASSERT_TRUE(injection->subscribe_injection_status(statuses.handler()));
    settle();

    InjectionRequestMessage request;
    request.operations.push_back({InjectionKind::Add, {{"city", {{"paris", 2}}}}});
    request.id = "r1";
    ASSERT_TRUE(injection->publish_injection_request(request));
    ASSERT_TRUE(injection->publish_injection_status_request());
    auto date = parse_date_time("2019-05-03T14:05:09.120Z").value();
    ASSERT_TRUE(service->publish_injection_status({date}));
    // A request that names an unsafe language never reaches the service.
    ASSERT_EQ(broker.publish("tavrin/injection/perform", R"({"operations":[],"crossLanguage":"../x"})"), 0);
    ASSERT_TRUE(statuses.wait_for(1));
    ASSERT_TRUE(status_requests.wait_for(1));
    settle();

    EXPECT_EQ(requests.values(), (std::vector<InjectionRequestMessage>{request}));
    EXPECT_TRUE(capture.contains("Error while decoding object on topic tavrin/injection/perform: invalid value: "
                                 "string \"../x\", expected a bare language code"));
    EXPECT_EQ(statuses.values(), (std::vector<InjectionStatusMessage>{{date}}));
}

// A request whose fields do not read never reaches the handler; when it
// carries an id, the refusal handler gets it with the path of the field.
TEST_F(MessagesBus, InjectionRequestsThatDoNotReadAreRefusedNamingTheirField) {
    vokra::common::log::Capture capture("warn");
    auto injection = handler->injection();
    auto service = handler->injection_backend();
    Collector<InjectionRequestMessage> requests;
    Collector<std::pair<std::string, std::string>> refused;
    ASSERT_TRUE(service->subscribe_injection_request(
        requests.handler(), [&](const std::string& id, const std::string& why) { refused.add({id, why}); }));
    settle();

    const struct {
        std::string payload;
        std::string why;  // a text of the refusal
    } cases[] = {
        {R"({"operations":[["remove",{"room":["x"]}]],"id":"unknown operation"})",
         "the field `operations[0][0]` cannot be read: unknown variant `remove`"},
        {"{\"operations\":[[\"add\",{\"room\":[\"a\\tb\"]}]],\"id\":\"tab in a value\"}",
         "the field `operations[0][1].room[0]` cannot be read: "},
        {R"({"id":"no operations"})", "the injection request was refused: missing field `operations`"},
        {R"({"operations":[["add",{"room":[["wine cellar","2"]]}]],"id":"count as a string"})",
         "the field `operations[0][1].room[0]` cannot be read: data did not match any variant of untagged enum "
         "DeEntityValue at line 1 column 50 -> caused by: each value of the entity \"room\" is a string, or a pair "
         "of a string and a count from 0 to 4294967295 written as a whole number, such as [\"kitchen\", 2]; this "
         "one is a pair whose count is string \"2\""},
        {R"({"operations":[["add",{"room":"cellar"}]],"id":"values not a list"})",
         "the field `operations[0][1].room` cannot be read: invalid type: string \"cellar\""},
        {R"({"operations":{},"id":"operations not a list"})", "the field `operations` cannot be read: invalid type: map"},
    };
    for (const auto& c : cases) ASSERT_EQ(broker.publish("tavrin/injection/perform", c.payload), 0);
    // Without an id there is nobody to answer; a request that reads still
    // reaches the handler.
    ASSERT_EQ(broker.publish("tavrin/injection/perform", R"({"operations":5})"), 0);
    ASSERT_EQ(broker.publish("tavrin/injection/perform", R"({"operations":"x","id":5})"), 0);
    InjectionRequestMessage fine;
    fine.id = "fine";
    ASSERT_TRUE(injection->publish_injection_request(fine));
    ASSERT_TRUE(requests.wait_for(1));
    ASSERT_TRUE(refused.wait_for(std::size(cases)));
    settle();

    const auto got = refused.values();
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string id = got[i].first;
        EXPECT_NE(cases[i].payload.find("\"id\":\"" + id + "\""), std::string::npos) << id;
        EXPECT_NE(got[i].second.find(cases[i].why), std::string::npos) << id << ": " << got[i].second;
    }
    EXPECT_EQ(requests.values().at(0).id, "fine");
    // The log line of a refused value says what it should be too.
    EXPECT_TRUE(capture.contains("DeEntityValue at line 1 column 50 -> caused by: each value of the entity \"room\""));
}

// A refused value of megabytes is quoted by its start and end with the
// length cut, in the refusal and in the log: a hostile peer cannot make
// each request write its whole value twice.
TEST_F(MessagesBus, ARefusedHugeValueIsQuotedCutWithItsLength) {
    vokra::common::log::Capture capture("debug");
    auto service = handler->injection_backend();
    Collector<InjectionRequestMessage> requests;
    Collector<std::string> refused;
    ASSERT_TRUE(service->subscribe_injection_request(
        requests.handler(), [&](const std::string&, const std::string& why) { refused.add(why); }));
    settle();
    const std::string huge = "x" + std::string(5 << 20, 'y') + "z";
    const std::string payload = R"({"operations":[["add",{"room":")" + huge + R"("}]],"id":"huge"})";
    const auto& client = dynamic_cast<const MqttProtocolHandler&>(*handler).client();
    ASSERT_TRUE(client->publish(PublishCommand{"tavrin/injection/perform",
                                               std::vector<std::uint8_t>(payload.begin(), payload.end()), 0, false}));
    ASSERT_TRUE(refused.wait_for(1));
    const std::string why = refused.values().at(0);
    EXPECT_LT(why.size(), 1024u) << why.substr(0, 200);
    EXPECT_NE(why.find("the field `operations[0][1].room` cannot be read: invalid type: string \"xyyy"),
              std::string::npos)
        << why;
    EXPECT_NE(why.find(" bytes cut) "), std::string::npos) << why;
    EXPECT_NE(why.find("yyyz\""), std::string::npos) << why;
    std::size_t logged = 0;
    for (const auto& line : capture.lines()) logged += line.size();
    EXPECT_LT(logged, 64u * 1024) << "the log quoted the value";
    EXPECT_EQ(requests.size(), 0u);
}

}  // namespace
}  // namespace tavrin
