// Topic checks, the shared records' JSON forms, and the log lines and
// decisions of the dispatch callbacks, without a broker.

#include <gtest/gtest.h>

#include "tavrin/component_messages.hpp"
#include "tavrin/dispatch.hpp"
#include "vokra/common/log.hpp"

namespace tavrin {
namespace {

namespace json = vokra::common::json;
using vokra::common::log::Capture;
using vokra::common::log::Level;

// The span points into the caller's characters without copying, so the text must outlive its use.
// A literal is measured up to its first NUL, so a payload with an embedded NUL would be cut short
// here.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Works for any record with a write_json that takes a json::Writer. The writer is bound to the
// local string, which gathers the text.
template <class T>
std::string to_text(const T& record) {
    std::string out;
    json::Writer w(out);
    record.write_json(w);
    return out;
}

// Every topic is judged twice, as a name to publish on and as a filter to subscribe with, because
// wildcards are allowed only in filters.
TEST(TopicCheck, NamesAndFilters) {
    struct Case {
        std::string topic;
        bool name_ok;
        bool filter_ok;
    };
    using namespace std::string_literals;
    // A '+' must fill a whole level, and a '#' must fill a whole level and be the last one. So
    // "tavrin/+/x" is a good filter, while "tavrin/a+b/x" and "tavrin/#/x" are not. Empty levels
    // are accepted, as in "tavrin/voiceActivity//versionRequest". The s suffix on "a\0b" matters:
    // as a plain literal it would end at the NUL and become the valid topic "a".
    const std::vector<Case> cases = {
        {"tavrin/asr/reload", true, true},
        {"tavrin/voiceActivity//versionRequest", true, true},
        {"tavrin/+/x", false, true},
        {"tavrin/intent/#", false, true},
        {"tavrin/#/x", false, false},
        {"tavrin/a+b/x", false, false},
        {"tavrin/a#", false, false},
        {"#", false, true},
        {"+/+/+", false, true},
        {"tavrin/asr/", true, true},
        {"/", true, true},
        {"tavrin/#/", false, false},
        {"tavrin/+#", false, false},
        {"tavrin/x+", false, false},
        {"+tavrin", false, false},
        {"", false, false},
        {"a\0b"s, false, false},
        {"bad\xff", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(check_topic_name(c.topic).has_value(), c.name_ok);
        EXPECT_EQ(check_topic_filter(c.topic).has_value(), c.filter_ok);
    }
}

// An unset optional is written as null and not left out, and the fields follow a fixed order with
// no spaces. These strings are compared exactly, so a reordered field or an added blank fails the
// test.
TEST(SharedMessages, WrittenCompactWithNullsInDeclaredOrder) {
    EXPECT_EQ(to_text(SiteMessage{.site_id = "kitchen"}), R"({"siteId":"kitchen","sessionId":null})");
    EXPECT_EQ(to_text(VersionMessage{vokra::common::Version::parse("2.0.7").value()}), R"({"version":"2.0.7"})");
    EXPECT_EQ(to_text(ErrorMessage{.error = "disk full"}), R"({"sessionId":null,"error":"disk full","context":null})");
    EXPECT_EQ(to_text(ErrorMessage{.session_id = "s1", .error = "a \"b\"\n", .context = "ctx"}),
              R"({"sessionId":"s1","error":"a \"b\"\n","context":"ctx"})");
}

// Reading is looser than writing. An optional field may be missing or null, unknown fields such as
// "extra" are skipped, blanks around the object are allowed, and an array with the values in field
// order is read as well.
TEST(SharedMessages, ReadingRules) {
    EXPECT_EQ(json::from_text<SiteMessage>(R"({"siteId":"kitchen"})").value(), (SiteMessage{.site_id = "kitchen"}));
    EXPECT_EQ(json::from_text<SiteMessage>(R"({"siteId":"kitchen","sessionId":null,"extra":[1,2]})").value(),
              (SiteMessage{.site_id = "kitchen"}));
    EXPECT_EQ(json::from_text<SiteMessage>(R"(["kitchen",null])").value(), (SiteMessage{.site_id = "kitchen"}));
    EXPECT_EQ(json::from_text<SiteMessage>(" {\"siteId\":\"k\",\"sessionId\":\"s\"} \n").value(),
              (SiteMessage{.site_id = "k", .session_id = "s"}));
    EXPECT_EQ(json::from_text<ErrorMessage>(R"({"error":"disk full"})").value(), (ErrorMessage{.error = "disk full"}));
    auto version = json::from_text<VersionMessage>(R"({"version":"2.0.7-rc.1+build.5"})");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(to_text(*version), R"({"version":"2.0.7-rc.1+build.5"})");

    struct Refused {
        std::string text;
        std::string error;  // a part of the reader's message
    };
    // An object may leave out sessionId, but an array must have an element for every field, so
    // ["kitchen"] is refused although {"siteId":"kitchen"} is read. A second value after the first
    // is refused too, so one payload carries one record.
    const std::vector<Refused> site = {
        {R"({"sessionId":"s1"})", "missing field `siteId`"},
        {R"({"siteId":"a","siteId":"b"})", "duplicate field `siteId`"},
        {R"(["kitchen"])", "struct SiteMessage with 2 elements"},
        {R"(["kitchen",null,1])", ""},
        {R"("kitchen")", "struct SiteMessage"},
        {R"({"siteId":3})", "invalid type"},
        {"", ""},
        {R"({"siteId":"a"} {"siteId":"b"})", "trailing characters"},
    };
    for (const auto& r : site) {
        SCOPED_TRACE(r.text);
        auto read = json::from_text<SiteMessage>(r.text);
        ASSERT_FALSE(read.has_value());
        EXPECT_NE(read.error().message().find(r.error), std::string::npos) << read.error().message();
    }
    // A version must be a JSON string with all three numbers: 12 has the wrong type and "2.0"
    // lacks the third part.
    EXPECT_FALSE(json::from_text<VersionMessage>(R"({"version":12})").has_value());
    EXPECT_FALSE(json::from_text<VersionMessage>(R"({"version":"2.0"})").has_value());
    // The expected count follows the record's number of fields, and the wording changes with it:
    // "1 element" here, "2 elements" and "3 elements" for the larger records.
    auto one = json::from_text<VersionMessage>(R"([])");
    ASSERT_FALSE(one.has_value());
    EXPECT_NE(one.error().message().find("struct VersionMessage with 1 element"), std::string::npos)
        << one.error().message();
    // The error text is required and may not be null, unlike sessionId and context. The array
    // below has two of the three elements, so it is refused even though the missing one is
    // optional in an object.
    EXPECT_FALSE(json::from_text<ErrorMessage>(R"({"error":null})").has_value());
    auto three = json::from_text<ErrorMessage>(R"([null,"e"])");
    ASSERT_FALSE(three.has_value());
    EXPECT_NE(three.error().message().find("struct ErrorMessage with 3 elements"), std::string::npos);
}

// The limit lies between 2047 and 2048 bytes: the shorter text is shown whole, the longer one as
// its size and its first 128 bytes.
TEST(PayloadDisplay, LimitsAndReplacement) {
    const std::string short_text(2047, 'a');
    EXPECT_EQ(payload_display_text(bytes(short_text)), short_text);
    const std::string long_text(2048, 'b');
    EXPECT_EQ(payload_display_text(bytes(long_text)), "size = 2048, start = " + std::string(128, 'b'));
    // The 128th byte is the first of a two-byte character.
    std::string cut(127, 'c');
    while (cut.size() < 2048) cut += "\xC3\xA9";
    // The loop adds two bytes at a time to 127, so it stops at 127 + 2 * 961 = 2049. The first 128
    // bytes are then 127 letters and a lone \xC3, which is shown as the replacement character EF
    // BF BD.
    EXPECT_EQ(payload_display_text(bytes(cut)), "size = 2049, start = " + std::string(127, 'c') + "\xEF\xBF\xBD");
    // Each bad byte gets its own replacement: \xFF can never start a character, and \xC3 is not
    // followed by a continuation byte. The '(' after it is kept.
    EXPECT_EQ(payload_full_text(bytes("ok\xFF\xC3(")), "ok\xEF\xBF\xBD\xEF\xBF\xBD(");
    // Terminal escapes never reach a log line raw.
    EXPECT_EQ(payload_full_text(bytes("\x1b[31mred\n")), "\\u001b[31mred\\n");
}

TEST(Dispatch, JsonCallbackLogsThenDecodesOrDrops) {
    Capture capture("trace");
    std::vector<SiteMessage> received;
    // The handler holds a reference to the vector above, so the callback must not outlive it.
    SubscriptionCallback<MessageHandler<SiteMessage>> callback{Level::Debug,
                                                               [&](const SiteMessage& m) { received.push_back(m); }};
    dispatch_site_message(callback, {"tavrin/hotword/toggleOn", bytes(R"({"siteId":"k"})")});
    dispatch_site_message(callback, {"tavrin/hotword/toggleOn", bytes("")});
    dispatch_site_message(callback, {"tavrin/hotword/toggleOn", bytes("\x1b]0;x\x07")});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].site_id, "k");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], R"(DEBUG:tavrin_mqtt: Received a message on MQTT topic 'tavrin/hotword/toggleOn', payload: {"siteId":"k"})");
    EXPECT_EQ(lines[1], R"(TRACE:tavrin_mqtt: Payload: {"siteId":"k"})");
    EXPECT_TRUE(lines[4].starts_with("WARN:tavrin_mqtt: Error while decoding object on topic tavrin/hotword/toggleOn: "))
        << lines[4];
    // The third payload holds a raw escape byte. This checks that neither the payload lines nor
    // the decoding error passes it on.
    for (const auto& line : lines) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

TEST(Dispatch, PayloadsThatAreNotUtf8FailToDecode) {
    Capture capture("debug");
    int calls = 0;
    SubscriptionCallback<MessageHandler<SiteMessage>> callback{Level::Debug, [&](const SiteMessage&) { ++calls; }};
    // The newline puts the bad byte on the second line, where the quote is column 1, k is column 2
    // and \xFF is column 3. That is the position the warning must give, while the payload line
    // shows the newline escaped and the byte replaced.
    dispatch_site_message(callback, {"tavrin/hotword/toggleOn", bytes("{\"siteId\":\n\"k\xFF\"}")});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{
                  "DEBUG:tavrin_mqtt: Received a message on MQTT topic 'tavrin/hotword/toggleOn', payload: "
                  "{\"siteId\":\\n\"k\xEF\xBF\xBD\"}",
                  "WARN:tavrin_mqtt: Error while decoding object on topic tavrin/hotword/toggleOn: invalid UTF-8 at line 2 "
                  "column 3"}));
}

// The level is worked out from the topic and stored with the callback: audio frames get Trace, the
// toggle gets Debug. It decides only what is logged, not whether the handler runs.
TEST(Dispatch, LevelsFollowTheLogger) {
    std::vector<int> calls;
    SubscriptionCallback<EmptyHandler> frame{received_message_level(AudioServerTopic{"+", AudioServerCommand::audio_frame()}),
                                             [&] { calls.push_back(1); }};
    SubscriptionCallback<EmptyHandler> toggle{received_message_level(AsrTopic{AsrCommand::ToggleOn}),
                                              [&] { calls.push_back(2); }};
    EXPECT_EQ(frame.level, Level::Trace);
    EXPECT_EQ(toggle.level, Level::Debug);
    {
        Capture capture("debug");
        // At the debug level the frame's trace line is dropped, so a single line remains. It names
        // the topic but not the payload, since an empty message handler ignores the bytes.
        dispatch_empty_message(frame, {"tavrin/audioServer/a/audioFrame", bytes("RIFF")});
        dispatch_empty_message(toggle, {"tavrin/asr/toggleOn", bytes("anything")});
        EXPECT_EQ(capture.lines(),
                  std::vector<std::string>{"DEBUG:tavrin_mqtt: Received a message on MQTT topic 'tavrin/asr/toggleOn'"});
    }
    {
        Capture capture("info");
        dispatch_empty_message(toggle, {"tavrin/asr/toggleOn", bytes("")});
        EXPECT_TRUE(capture.lines().empty());
    }
    // The frame handler ran once and the toggle handler twice, including the calls whose log lines
    // were suppressed.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// No client is needed here, because the calls only check the filter and build a request. The
// lambda's copy of the pointer is the only one left after the reset, so an expired watch proves
// that the refused call kept no handler.
TEST(Dispatch, SubscribeTopicRefusesBadFiltersAndReleasesTheHandler) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    auto request = subscribe_topic(nullptr, "tavrin/a+b/version", [alive](const ReceivedMessage&) {});
    alive.reset();
    ASSERT_FALSE(request.has_value());
    EXPECT_EQ(request.error().kind(), MqttErrorKind::InvalidTopic);
    EXPECT_TRUE(watch.expired());

    // Either wildcard sets has_wildcard, and this filter has both. The plain topic in the last
    // check must leave it false.
    auto good = subscribe_topic(nullptr, "tavrin/audioServer/+/playBytes/#", [](const ReceivedMessage&) {});
    ASSERT_TRUE(good.has_value());
    EXPECT_TRUE(good->has_wildcard);
    EXPECT_EQ(good->qos, 0);
    EXPECT_FALSE(subscribe_topic(nullptr, "tavrin/asr/reload", [](const ReceivedMessage&) {})->has_wildcard);
}

}  // namespace
}  // namespace tavrin
