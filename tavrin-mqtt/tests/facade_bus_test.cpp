// The shared facade operations against a private broker and the real
// mosquitto_pub / mosquitto_sub clients.

#include <gtest/gtest.h>

#include "bus_support.hpp"
#include "vokra/common/log.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

using vokra::common::Version;

// The member order matters: the broker is built first because the handler's initialiser asks for
// its address, and it is destroyed last, so the client goes away while its broker still runs.
class FacadeBus : public ::testing::Test {
protected:
    vokra::testing::Broker broker;
    std::unique_ptr<ProtocolHandler> handler = connect(options_for(broker.address()));
    // The reference points into the handler, so it is valid only as long as the handler lives.
    const MqttClientHandle& client() { return client_of(*handler); }
};

// The helper calls the publish lambda again about every 50 ms until mosquitto_sub has taken one
// message, because the subscriber may not be ready at the first call. The lambdas must therefore
// be repeatable, and a failed ASSERT_ inside one leaves only that call.
TEST_F(FacadeBus, PublishedJsonArrivesByteForByteAtMosquittoSub) {
    auto backend = handler->injection_backend();
    // The pre-release and build parts are there to show that the version text survives parsing and
    // writing unchanged.
    auto version = Version::parse("2.0.7-rc.1+build.5").value();
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/injection/version",
                                         [&] { ASSERT_TRUE(backend->publish_version({version}).has_value()); }),
              R"({"version":"2.0.7-rc.1+build.5"})");

    auto audio = handler->audio_server();
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/audioServer/toggleOn",
                                         [&] {
                                             ASSERT_TRUE(audio->publish_toggle_on({"kitchen", std::nullopt}).has_value());
                                         }),
              R"({"siteId":"kitchen","sessionId":null})");

    // The site goes into the topic and not into the payload, so "kitchen" appears in the topic and
    // the JSON has no siteId.
    auto vad = handler->voice_activity_backend();
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/voiceActivity/kitchen/error",
                                         [&] {
                                             ASSERT_TRUE(
                                                 vad->publish_error("kitchen", {std::nullopt, "disk full", std::nullopt})
                                                     .has_value());
                                         }),
              R"({"sessionId":null,"error":"disk full","context":null})");
}

TEST_F(FacadeBus, EmptyPublishesHaveZeroBytesOnTheirTopics) {
    struct Case {
        std::string topic;
        std::function<MqttResult()> publish;
    };
    // The lambdas in the table below capture these facades by reference, so they have to stay
    // alive until the loop has finished.
    auto asr = handler->asr();
    auto dialogue = handler->dialogue();
    auto vad = handler->voice_activity();
    auto hotword = handler->hotword();
    std::vector<Case> cases = {
        {"tavrin/asr/versionRequest", [&] { return asr->publish_version_request(); }},
        {"tavrin/asr/toggleOff", [&] { return asr->publish_toggle_off(); }},
        {"tavrin/dialogueManager/toggleOff", [&] { return dialogue->publish_toggle_off(); }},
        {"tavrin/voiceActivity/kitchen/versionRequest", [&] { return vad->publish_version_request("kitchen"); }},
        {"tavrin/voiceActivity//versionRequest", [&] { return vad->publish_version_request(""); }},
        {"tavrin/hotword/default/versionRequest", [&] { return hotword->publish_version_request("default"); }},
    };
    // A message without a payload prints nothing, and the -N option keeps mosquitto_sub from
    // adding a newline. That a message came at all is shown by the helper, which reports a failure
    // if the subscriber is still running.
    for (auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(receive_with_mosquitto_sub(broker, c.topic, [&] { ASSERT_TRUE(c.publish().has_value()); }), "");
    }
}

// The publish may be repeated until the subscriber is ready, so the log line can occur more than
// once. The test therefore looks for the line and does not count it.
TEST_F(FacadeBus, AnEmptyBinaryPayloadIsPublishedAndLoggedWithItsSize) {
    vokra::common::log::Capture capture("debug");
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/tts/registerSound/ding",
                                         [&] {
                                             ASSERT_TRUE(publish_binary(client(), TtsTopic{TtsCommand::register_sound("ding")}, {})
                                                             .has_value());
                                         }),
              "");
    EXPECT_TRUE(capture.contains(
        "DEBUG:tavrin_mqtt: Publishing as binary on MQTT topic 'tavrin/tts/registerSound/ding', with size 0"));
}

TEST_F(FacadeBus, MessagesFromMosquittoPubReachTheRightHandler) {
    auto hotword = handler->hotword();
    Collector<std::string> versions_default, versions_other, errors;
    ASSERT_TRUE(hotword->subscribe_version("default", [&](const VersionMessage& m) {
        versions_default.add(m.version.to_string());
    }).has_value());
    ASSERT_TRUE(hotword->subscribe_version("other", [&](const VersionMessage& m) {
        versions_other.add(m.version.to_string());
    }).has_value());
    // The '+' takes the place of the site, so this one subscription receives the error sent for
    // "kitchen", while the two version subscriptions above are each tied to one site.
    ASSERT_TRUE(hotword->subscribe_error("+", [&](const ErrorMessage& m) { errors.add(m.error); }).has_value());

    auto feedback = handler->sound_feedback_backend();
    Collector<SiteMessage> toggles;
    ASSERT_TRUE(feedback->subscribe_toggle_on(toggles.handler()).has_value());

    auto asr_backend = handler->asr_backend();
    Collector<int> asr_toggles;
    ASSERT_TRUE(asr_backend->subscribe_toggle_on([&] { asr_toggles.add(1); }).has_value());
    // One wait covers all the subscriptions above, as they share the client. The messages below
    // are sent once each and would be lost if a subscription were not yet in place.
    settle(client());

    ASSERT_EQ(broker.publish("tavrin/hotword/default/version", R"({"version":"1.2.3"})"), 0);
    ASSERT_EQ(broker.publish("tavrin/hotword/kitchen/error", R"({"error":"mic gone"})"), 0);
    // The array form is read by field order, so "default" becomes the site and "s1" the session.
    ASSERT_EQ(broker.publish("tavrin/feedback/sound/toggleOn", R"(["default","s1"])"), 0);
    // A payload-less subscription takes any payload: none, JSON, or bytes.
    ASSERT_EQ(broker.publish("tavrin/asr/toggleOn", ""), 0);
    ASSERT_EQ(broker.publish("tavrin/asr/toggleOn", R"({"siteId":"x"})"), 0);
    ASSERT_EQ(broker.publish("tavrin/asr/toggleOn", "\x01\x02 not json"), 0);

    ASSERT_TRUE(versions_default.wait_for(1));
    EXPECT_EQ(versions_default.values(), std::vector<std::string>{"1.2.3"});
    ASSERT_TRUE(errors.wait_for(1));
    EXPECT_EQ(errors.values(), std::vector<std::string>{"mic gone"});
    ASSERT_TRUE(toggles.wait_for(1));
    EXPECT_EQ(toggles.values(), (std::vector<SiteMessage>{{"default", "s1"}}));
    // All three payloads count, including the one that is not JSON, because no decoding stands
    // between the message and the handler.
    ASSERT_TRUE(asr_toggles.wait_for(3));
    // A count of zero proves little if it is read too early. This second round trip gives a
    // wrongly routed version message time to arrive before the check.
    settle(client());
    EXPECT_EQ(versions_other.size(), 0u);
}

TEST_F(FacadeBus, MalformedPayloadIsLoggedAndReachesNoHandler) {
    // The capture is in place before any message is sent, so the warnings for the first two
    // payloads are recorded.
    vokra::common::log::Capture capture("warn");
    auto audio = handler->audio_server_backend();
    Collector<SiteMessage> toggles;
    ASSERT_TRUE(audio->subscribe_toggle_off(toggles.handler()).has_value());
    settle(client());
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOff", R"({"sessionId":"s1"})"), 0);
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOff", R"({"siteId":"a"} {"siteId":"b"})"), 0);
    // The valid message is sent last. Once it has reached the handler, the two malformed ones sent
    // before it have been dealt with, so the log can be searched without a further wait.
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOff", R"({"siteId":"kitchen"})"), 0);
    ASSERT_TRUE(toggles.wait_for(1));
    // Comparing the whole vector shows that neither malformed payload was delivered, not even the
    // one whose first object is valid by itself.
    EXPECT_EQ(toggles.values(), (std::vector<SiteMessage>{{"kitchen", std::nullopt}}));
    EXPECT_TRUE(capture.contains(
        "WARN:tavrin_mqtt: Error while decoding object on topic tavrin/audioServer/toggleOff: missing field `siteId`"))
        << ::testing::PrintToString(capture.lines());
    EXPECT_TRUE(capture.contains("trailing characters")) << ::testing::PrintToString(capture.lines());
}

}  // namespace
}  // namespace tavrin
