// Topic values, their paths, and the reading of paths back into values.

#include <gtest/gtest.h>

#include "tavrin/topic.hpp"
#include "vokra/common/text.hpp"

namespace tavrin {
namespace {

// Rendering copies ids as they are, so "+" and "#" turn the result into a subscription filter
// instead of being refused. A missing site and an empty one differ: HotwordTopic with std::nullopt
// and ToggleOn gives tavrin/hotword/toggleOn, with no site level, while a ComponentTopic whose
// site is "" keeps an empty level and gives tavrin/voiceActivity//versionRequest.
TEST(Topic, RendersEveryFamily) {
    struct Case {
        ProtocolTopic topic;
        std::string path;
    };
    const std::vector<Case> cases = {
        {FeedbackTopic{FeedbackCommand::ToggleOff}, "tavrin/feedback/sound/toggleOff"},
        {DialogueManagerTopic{DialogueManagerCommand::IntentNotRecognized}, "tavrin/dialogueManager/intentNotRecognized"},
        {VoiceActivityTopic{"+", VoiceActivityCommand::VadUp}, "tavrin/voiceActivity/+/vadUp"},
        {HotwordTopic{"+", HotwordCommand::Detected}, "tavrin/hotword/+/detected"},
        {HotwordTopic{std::nullopt, HotwordCommand::ToggleOn}, "tavrin/hotword/toggleOn"},
        {AsrTopic{AsrCommand::StartListening}, "tavrin/asr/startListening"},
        {AsrTopic{AsrCommand::PartialTextCaptured}, "tavrin/asr/partialTextCaptured"},
        {TtsTopic{TtsCommand::say_finished()}, "tavrin/tts/sayFinished"},
        {TtsTopic{TtsCommand::register_sound("Ding")}, "tavrin/tts/registerSound/Ding"},
        {NluTopic{NluCommand::PartialQuery}, "tavrin/nlu/partialQuery"},
        {IntentTopic{"#"}, "tavrin/intent/#"},
        {IntentTopic{"user:TurnOnLights"}, "tavrin/intent/user:TurnOnLights"},
        {AudioServerTopic{"default", AudioServerCommand::play_bytes("abc")}, "tavrin/audioServer/default/playBytes/abc"},
        {AudioServerTopic{"+", AudioServerCommand::play_bytes("#")}, "tavrin/audioServer/+/playBytes/#"},
        {AudioServerTopic{std::nullopt, AudioServerCommand::toggle_on()}, "tavrin/audioServer/toggleOn"},
        {AudioServerTopic{"kitchen", AudioServerCommand::audio_frame()}, "tavrin/audioServer/kitchen/audioFrame"},
        {InjectionTopic{InjectionCommand::StatusRequest}, "tavrin/injection/statusRequest"},
        {ComponentTopic{"kitchen", ProtocolComponent::Hotword, ComponentCommand::VersionRequest},
         "tavrin/hotword/kitchen/versionRequest"},
        {ComponentTopic{std::nullopt, ProtocolComponent::Injection, ComponentCommand::Error}, "tavrin/injection/error"},
        {ComponentTopic{std::nullopt, ProtocolComponent::DialogueManager, ComponentCommand::Version},
         "tavrin/dialogueManager/version"},
        {ComponentTopic{"", ProtocolComponent::VoiceActivity, ComponentCommand::VersionRequest},
         "tavrin/voiceActivity//versionRequest"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(topic_to_path(c.topic), c.path);
        // The two renderers are held to the same string, so a change made to one of them alone
        // fails here.
        EXPECT_EQ(topic_as_path(c.topic), c.path);
    }
}

// Parsing is not the plain reverse of rendering. The first level must be exactly "tavrin", so a
// leading "/" or "./" or a capital T is refused, but an empty or "." level further on is skipped:
// tavrin//asr/reload/ reads as tavrin/asr/reload. Some values render and yet do not parse, such as
// tavrin/asr/startListening.
TEST(Topic, ParsesConcretePaths) {
    struct Case {
        std::string path;
        std::optional<ProtocolTopic> topic;
    };
    // Surplus levels are treated by family. After playBytes, an intent name or tts/say they are
    // dropped, so playBytes/abc/more still yields the id "abc"; after audioFrame or a hotword
    // toggleOff they make the path invalid. A command that carries an id is refused without it, as
    // tavrin/tts/registerSound shows. std::nullopt in a row means that the path must be refused.
    const std::vector<Case> cases = {
        {"tavrin/audioServer/default/playBytes/abc", AudioServerTopic{"default", AudioServerCommand::play_bytes("abc")}},
        {"tavrin/audioServer/default/playBytes/abc/more",
         AudioServerTopic{"default", AudioServerCommand::play_bytes("abc")}},
        {"tavrin/audioServer/default/playBytes", std::nullopt},
        {"tavrin/audioServer/kitchen/audioFrame", AudioServerTopic{"kitchen", AudioServerCommand::audio_frame()}},
        {"tavrin/audioServer/kitchen/audioFrame/x", std::nullopt},
        {"tavrin/audioServer/kitchen/replayResponse", AudioServerTopic{"kitchen", AudioServerCommand::replay_response()}},
        {"tavrin/audioServer/toggleOn", AudioServerTopic{std::nullopt, AudioServerCommand::toggle_on()}},
        {"tavrin/audioServer/default/toggleOn", std::nullopt},
        {"tavrin/audioServer/default/version",
         ComponentTopic{"default", ProtocolComponent::AudioServer, ComponentCommand::Version}},
        {"tavrin/intent/a/b", IntentTopic{"a"}},
        {"tavrin/tts/say/extra", TtsTopic{TtsCommand::say()}},
        {"tavrin/tts/registerSound", std::nullopt},
        {"tavrin/tts/registerSound/ding", TtsTopic{TtsCommand::register_sound("ding")}},
        {"tavrin/tts/error", ComponentTopic{std::nullopt, ProtocolComponent::Tts, ComponentCommand::Error}},
        {"/tavrin/asr/reload", std::nullopt},
        {"./tavrin/asr/reload", std::nullopt},
        {"Tavrin/asr/reload", std::nullopt},
        {"tavrin//asr/reload/", AsrTopic{AsrCommand::Reload}},
        {"tavrin/./asr/reload", AsrTopic{AsrCommand::Reload}},
        {"tavrin/asr/startListening", std::nullopt},
        {"tavrin/asr/versionRequest",
         ComponentTopic{std::nullopt, ProtocolComponent::Asr, ComponentCommand::VersionRequest}},
        {"tavrin/hotword/toggleOff", HotwordTopic{std::nullopt, HotwordCommand::ToggleOff}},
        {"tavrin/hotword/toggleOff/x", std::nullopt},
        {"tavrin/hotword/hey/detected", HotwordTopic{"hey", HotwordCommand::Detected}},
        {"tavrin/hotword/hey/toggleOn", std::nullopt},
        {"tavrin/hotword/hey/error", ComponentTopic{"hey", ProtocolComponent::Hotword, ComponentCommand::Error}},
        {"tavrin/hotword/version", std::nullopt},
        {"tavrin/voiceActivity/kitchen/vadDown", VoiceActivityTopic{"kitchen", VoiceActivityCommand::VadDown}},
        {"tavrin/voiceActivity/kitchen/version", std::nullopt},
        {"tavrin/feedback/sound/toggleOn", FeedbackTopic{FeedbackCommand::ToggleOn}},
        {"tavrin/feedback/toggleOn", std::nullopt},
        {"tavrin/nlu/intentNotRecognized", NluTopic{NluCommand::IntentNotRecognized}},
        {"tavrin/injection/perform", InjectionTopic{InjectionCommand::Perform}},
        {"tavrin/dialogueManager/configure", DialogueManagerTopic{DialogueManagerCommand::Configure}},
        {"tavrin/dialogueManager/error",
         ComponentTopic{std::nullopt, ProtocolComponent::DialogueManager, ComponentCommand::Error}},
        {"tavrin/asr", std::nullopt},
        {"tavrin/unknown/thing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto parsed = parse_topic(c.path);
        // This has to be an ASSERT: once both sides agree on having a value, testing parsed alone
        // is enough to dereference c.topic as well. The price is that the first mismatch ends the
        // test and later rows are not tried.
        ASSERT_EQ(parsed.has_value(), c.topic.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.topic) << topic_to_path(*parsed);
        }
    }
}

// Publishing needs a concrete topic, while subscribing may use a wildcard, but only as the whole
// id: "+" passes for a subscription and "a+b" passes for neither. A slash is refused in both modes
// because it adds a level: the site "a/b" would render as tavrin/voiceActivity/a/b/vadUp. An empty
// site is accepted in both modes.
TEST(Topic, IdsThatWouldChangeThePathAreRefused) {
    struct Case {
        ProtocolTopic topic;
        bool publish_ok;
        bool subscribe_ok;
    };
    using namespace std::string_literals;
    // The s suffix on the NUL row keeps the bytes after the zero. As a plain literal it would
    // convert to the string "nul", and the row would no longer test a NUL at all.
    const std::vector<Case> cases = {
        {VoiceActivityTopic{"kitchen", VoiceActivityCommand::VadUp}, true, true},
        {VoiceActivityTopic{"+", VoiceActivityCommand::VadUp}, false, true},
        {VoiceActivityTopic{"a/b", VoiceActivityCommand::VadUp}, false, false},
        {VoiceActivityTopic{"a+b", VoiceActivityCommand::VadUp}, false, false},
        {VoiceActivityTopic{"nul\0x"s, VoiceActivityCommand::VadUp}, false, false},
        {HotwordTopic{"#", HotwordCommand::Detected}, false, true},
        {IntentTopic{"#"}, false, true},
        {IntentTopic{"user/Lights"}, false, false},
        {TtsTopic{TtsCommand::register_sound("x#")}, false, false},
        {AudioServerTopic{"default", AudioServerCommand::play_bytes("r/1")}, false, false},
        {AudioServerTopic{"de+fault", AudioServerCommand::play_finished()}, false, false},
        {ComponentTopic{"a/b", ProtocolComponent::AudioServer, ComponentCommand::Version}, false, false},
        {ComponentTopic{"", ProtocolComponent::AudioServer, ComponentCommand::Version}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(topic_to_path(c.topic));
        auto publish = check_topic_ids(c.topic, false);
        EXPECT_EQ(publish.has_value(), c.publish_ok);
        // The EXPECT above does not stop the test, so the error is read only when there is one.
        if (!publish) {
            EXPECT_EQ(publish.error().kind(), MqttErrorKind::InvalidTopic);
        }
        EXPECT_EQ(check_topic_ids(c.topic, true).has_value(), c.subscribe_ok);
    }
}

// A site to serve is held to a stricter rule than an id in a topic: the empty string and a lone
// "+" or "#", which check_topic_ids can accept, are refused here. So are ids made only of spaces
// and ids with control characters, while inner spaces and non-ASCII letters are fine.
TEST(Topic, ASiteIdToServeNamesExactlyOneSite) {
    using namespace std::string_literals;
    // The length limit counts bytes and is inclusive: kMaxSiteIdBytes passes and one more fails.
    // The raw literal kit\nchen holds a backslash and an n, both printable, so it passes; the
    // ordinary literal after it holds a real newline and fails.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"kitchen", true},
        {"living room", true},
        {"k\u00fcche", true},
        {std::string(kMaxSiteIdBytes, 's'), true},
        {std::string(kMaxSiteIdBytes + 1, 's'), false},
        {std::string(10240, 's'), false},
        {"", false},
        {"+", false},
        {"#", false},
        {"a/b", false},
        {"a+b", false},
        {R"(kit\nchen)", true},
        {"kit\nchen", false},
        {"\x1b[2J", false},
        {"nul\0x"s, false},
        {"del\x7f", false},
        {" ", false},
        {"   ", false},
        {"living room", true},
    };
    for (const auto& [site, ok] : cases) {
        // Some ids hold escape sequences or thousands of bytes, so the trace shows at most the
        // first 40 bytes, escaped, to keep a failure report readable.
        SCOPED_TRACE(vokra::common::escape_control(site.substr(0, 40)));
        auto checked = check_site_id(site);
        EXPECT_EQ(checked.has_value(), ok);
        if (!checked) {
            EXPECT_EQ(checked.error().kind(), MqttErrorKind::InvalidTopic);
            EXPECT_LT(checked.error().message().size(), 200u);  // a long id is not copied whole into the log
        }
    }
}

}  // namespace
}  // namespace tavrin
