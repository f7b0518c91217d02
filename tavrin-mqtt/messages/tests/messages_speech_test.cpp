// Voice activity, hotword, speech recognition and text-to-speech records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages_support.hpp"
#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/hotword.hpp"
#include "tavrin/messages/tts.hpp"
#include "tavrin/messages/voice_activity.hpp"

using namespace tavrin;
using messages_test::accept;
using messages_test::expect_refusals;
using messages_test::kNaN;
using messages_test::refusal;
using messages_test::Refusal;

namespace {
AsrToken hello_token() { return AsrToken{"hello", 1.0f, 0, 5, {0.0f, 0.5f}}; }
}  // namespace

TEST(MessagesSpeech, WritersGiveTheExactCompactForm) {
    struct Case {
        std::string written;
        std::string_view expected;
    } cases[] = {
        {to_json(VadUpMessage{"kitchen", std::nullopt}), R"({"siteId":"kitchen","signalMs":null})"},
        {to_json(VadDownMessage{"a\"b", -42}), R"({"siteId":"a\"b","signalMs":-42})"},
        {to_json(HotwordDetectedMessage{"default", "hey", {}, {}, {}, {}, {}}),
         R"({"siteId":"default","modelId":"hey","modelVersion":null,"modelType":null,"currentSensitivity":null,"detectionSignalMs":null,"endSignalMs":null})"},
        {to_json(HotwordDetectedMessage{"s", "m", "1.2", HotwordModelType::Personal, 0.5f, 10, -3}),
         R"({"siteId":"s","modelId":"m","modelVersion":"1.2","modelType":"personal","currentSensitivity":0.5,"detectionSignalMs":10,"endSignalMs":-3})"},
        {to_json(HotwordDetectedMessage{"s", "m", {}, HotwordModelType::Universal, kNaN, {}, {}}),
         R"({"siteId":"s","modelId":"m","modelVersion":null,"modelType":"universal","currentSensitivity":null,"detectionSignalMs":null,"endSignalMs":null})"},
        {to_json(AsrStartListeningMessage{"default", {}, {}}),
         R"({"siteId":"default","sessionId":null,"startSignalMs":null})"},
        {to_json(TextCapturedMessage{"hello", 1.0f, std::nullopt, 0.25f, "default", {}}),
         R"({"text":"hello","likelihood":1.0,"tokens":null,"seconds":0.25,"siteId":"default","sessionId":null})"},
        {to_json(TextCapturedMessage{"hello", kNaN, std::vector<AsrToken>{}, 2.0f, "s", "x"}),
         R"({"text":"hello","likelihood":null,"tokens":[],"seconds":2.0,"siteId":"s","sessionId":"x"})"},
        {to_json(TextCapturedMessage{"hello", 0.1f, std::vector<AsrToken>{hello_token(), hello_token()}, 1, "s", {}}),
         R"({"text":"hello","likelihood":0.1,"tokens":[{"value":"hello","confidence":1.0,"rangeStart":0,"rangeEnd":5,"time":{"start":0.0,"end":0.5}},{"value":"hello","confidence":1.0,"rangeStart":0,"rangeEnd":5,"time":{"start":0.0,"end":0.5}}],"seconds":1.0,"siteId":"s","sessionId":null})"},
        {to_json(SayMessage{"hello", {}, {}, "default", {}}),
         R"({"text":"hello","lang":null,"id":null,"siteId":"default","sessionId":null})"},
        {to_json(SayFinishedMessage{"r1", {}}), R"({"id":"r1","sessionId":null})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(MessagesSpeech, ReadersAcceptEveryOrderNullsArraysAndUnknownMembers) {
    EXPECT_EQ(accept<VadUpMessage>(R"({"siteId":"kitchen"})"), (VadUpMessage{"kitchen", {}}));
    EXPECT_EQ(accept<VadUpMessage>(R"( {"x":{"y":[1]},"signalMs":-1,"siteId":"k"} )"), (VadUpMessage{"k", -1}));
    EXPECT_EQ(accept<VadDownMessage>(R"(["k",null])"), (VadDownMessage{"k", {}}));

    EXPECT_EQ(accept<HotwordDetectedMessage>(R"({"modelType":{"personal":null},"modelId":"m","siteId":"s","currentSensitivity":1})"),
              (HotwordDetectedMessage{"s", "m", {}, HotwordModelType::Personal, 1.0f, {}, {}}));
    EXPECT_EQ(accept<HotwordDetectedMessage>(R"(["s","m",null,null,null,null,null])"),
              (HotwordDetectedMessage{"s", "m", {}, {}, {}, {}, {}}));

    auto minimal = accept<TextCapturedMessage>(R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","extra":[]})");
    EXPECT_EQ(minimal, (TextCapturedMessage{"", 1.0f, std::nullopt, 0.0f, "s", {}}));
    auto empty = accept<TextCapturedMessage>(R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[]})");
    ASSERT_TRUE(empty.tokens);
    EXPECT_TRUE(empty.tokens->empty());
    // Tokens in array form, with their time as an array too, and an extra member.
    auto arrays = accept<TextCapturedMessage>(
        R"(["hello",0.5,[["hello",1,0,5,[0,0.5]],{"time":{"end":0.5,"start":0},"rangeEnd":5,"rangeStart":0,"confidence":1.0,"value":"hello","x":1}],1,"s",null])");
    EXPECT_EQ(arrays.tokens, (std::vector<AsrToken>{hello_token(), hello_token()}));

    EXPECT_EQ(accept<AsrStartListeningMessage>(R"({"siteId":"s","startSignalMs":-1})"),
              (AsrStartListeningMessage{"s", {}, -1}));
    EXPECT_EQ(accept<SayMessage>(R"({"text":"hi","siteId":"kitchen","lang":null})"),
              (SayMessage{"hi", {}, {}, "kitchen", {}}));
    EXPECT_EQ(accept<SayMessage>(R"(["hi",null,null,"kitchen",null])"), (SayMessage{"hi", {}, {}, "kitchen", {}}));
    EXPECT_EQ(accept<SayFinishedMessage>("{}"), (SayFinishedMessage{}));
}

TEST(MessagesSpeech, WrittenMessagesReadBackEqual) {
    TextCapturedMessage t{"hello world", 0.75f, std::vector<AsrToken>{hello_token()}, 1.5f, "s", "session"};
    EXPECT_EQ(accept<TextCapturedMessage>(to_json(t)), t);
    HotwordDetectedMessage h{"s", "m", "v", HotwordModelType::Universal, 0.3f, 1, 2};
    EXPECT_EQ(accept<HotwordDetectedMessage>(to_json(h)), h);
    SayMessage s{"t", "en", "i", "s", "x"};
    EXPECT_EQ(accept<SayMessage>(to_json(s)), s);
}

TEST(MessagesSpeech, VoiceActivityAndHotwordRefusals) {
    static const Refusal vad[] = {
        {"", "EOF while parsing a value"},
        {R"({"signalMs":1})", "missing field `siteId`"},
        {R"({"siteId":"a","siteId":"b"})", "duplicate field `siteId`"},
        {R"(["k"])", "invalid length 1, expected struct VadUpMessage with 2 elements"},
        {R"(["k",null,1])", "trailing characters"},
        {R"("k")", "invalid type: string \"k\", expected struct VadUpMessage"},
        {R"({"siteId":"k","signalMs":1.5})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"siteId":"k","signalMs":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"siteId":"k"} {})", "trailing characters"},
    };
    expect_refusals<VadUpMessage>(vad);
    EXPECT_EQ(refusal<VadDownMessage>("[]"), "invalid length 0, expected struct VadDownMessage with 2 elements");

    static const Refusal hotword[] = {
        {R"({})", "missing field `siteId`"},
        {R"({"siteId":"s"})", "missing field `modelId`"},
        {R"({"siteId":"s","modelId":"m","modelVersion":null,"modelVersion":null})", "duplicate field `modelVersion`"},
        {R"({"siteId":"s","modelId":"m","modelType":"Personal"})",
         "unknown variant `Personal`, expected `universal` or `personal`"},
        {R"({"siteId":"s","modelId":"m","modelType":{"personal":1}})",
         "invalid type: integer `1`, expected unit variant"},
        {R"({"siteId":"s","modelId":"m","currentSensitivity":"0.5"})",
         "invalid type: string \"0.5\", expected f32"},
        {R"(["s","m",null,null,null,null])",
         "invalid length 6, expected struct HotwordDetectedMessage with 7 elements"},
        {"1", "invalid type: integer `1`, expected struct HotwordDetectedMessage"},
    };
    expect_refusals<HotwordDetectedMessage>(hotword);
}

TEST(MessagesSpeech, RecognitionRefusals) {
    static const Refusal text[] = {
        {R"({"text":"","likelihood":1,"siteId":"s"})", "missing field `seconds`"},
        {R"({"likelihood":1,"seconds":0})", "missing field `text`"},
        {R"({"text":"","likelihood":1,"likelihood":1,"seconds":0,"siteId":"s"})", "duplicate field `likelihood`"},
        {R"({"text":"","likelihood":null,"seconds":0,"siteId":"s"})", "invalid type: null, expected f32"},
        {R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[{"value":"a","confidence":1,"rangeStart":0,"rangeEnd":1}]})",
         "missing field `time`"},
        {R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[["a",1,0,1]]})",
         "invalid length 4, expected struct AsrToken with 5 elements"},
        {R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[null]})",
         "invalid type: null, expected struct AsrToken"},
        {R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":{}})", "invalid type: map, expected a sequence"},
        {R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[["a",1,0,1,[0]]]})",
         "invalid length 1, expected struct AsrDecodingDuration with 2 elements"},
        {R"(["",1,null,0,"s"])", "invalid length 5, expected struct TextCapturedMessage with 6 elements"},
        {R"(true)", "invalid type: boolean `true`, expected struct TextCapturedMessage"},
    };
    expect_refusals<TextCapturedMessage>(text);
    const std::string size_type(messages_test::kSizeType);
    EXPECT_EQ(refusal<TextCapturedMessage>(
                  R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[{"value":"a","confidence":1,"rangeStart":-1,"rangeEnd":1,"time":[0,1]}]})"),
              "invalid value: integer `-1`, expected " + size_type);
    EXPECT_EQ(refusal<TextCapturedMessage>(
                  R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[{"value":"a","confidence":1,"rangeStart":1.0,"rangeEnd":1,"time":[0,1]}]})"),
              "invalid type: floating point `1.0`, expected " + size_type);
    // The size type bounds the ranges: the largest value reads, one more does not.
    auto max = std::to_string(std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(refusal<AsrToken>(R"(["a",1,0,)" + max + ",[0,1]]"), "accepted");
    if constexpr (sizeof(std::size_t) == 4) {
        EXPECT_EQ(refusal<AsrToken>(R"(["a",1,0,4294967296,[0,1]])"),
                  "invalid value: integer `4294967296`, expected u32");
    }

    static const Refusal start[] = {
        {R"({"siteId":"s","startSignalMs":1.5})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"sessionId":"x"})", "missing field `siteId`"},
        {R"(["s",null])", "invalid length 2, expected struct AsrStartListeningMessage with 3 elements"},
        {R"(null)", "invalid type: null, expected struct AsrStartListeningMessage"},
    };
    expect_refusals<AsrStartListeningMessage>(start);
}

TEST(MessagesSpeech, TextToSpeechRefusals) {
    static const Refusal say[] = {
        {R"({"text":"hi"})", "missing field `siteId`"},
        {R"({"siteId":"s"})", "missing field `text`"},
        {R"({"text":"hi","text":"hi","siteId":"s"})", "duplicate field `text`"},
        {R"(["hi"])", "invalid length 1, expected struct SayMessage with 5 elements"},
        {R"(3)", "invalid type: integer `3`, expected struct SayMessage"},
        {R"({"text":null,"siteId":"s"})", "invalid type: null, expected a string"},
    };
    expect_refusals<SayMessage>(say);
    static const Refusal finished[] = {
        {R"([null])", "invalid length 1, expected struct SayFinishedMessage with 2 elements"},
        {R"("x")", "invalid type: string \"x\", expected struct SayFinishedMessage"},
        {R"({"id":1})", "invalid type: integer `1`, expected a string"},
    };
    expect_refusals<SayFinishedMessage>(finished);
}
