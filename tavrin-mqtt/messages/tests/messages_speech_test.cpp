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
// Sample token whose numbers are all exact in binary, so comparing tokens with == does not depend
// on rounding. The range 0 to 5 covers the five letters of "hello". The writer table repeats its
// JSON form in full and has to follow a change here.
AsrToken hello_token() {
    return AsrToken{.value = "hello", .confidence = 1.0f, .range_start = 0, .range_end = 5, .time = {0.0f, 0.5f}};
}
}  // namespace

// Whole strings are compared, so member order and null places are fixed. Unset optionals are
// written as null, a quote inside a string is escaped, and the model type is written in lower
// case.
TEST(MessagesSpeech, WritersGiveTheExactCompactForm) {
    // The rows keep three token states apart: unset gives null, an empty list gives `[]`, and two
    // tokens give a list with a separator. NaN is written as null for both a required likelihood
    // and an optional sensitivity, while `seconds = 1` becomes `1.0` because the field is a float.
    struct Case {
        std::string written;
        std::string_view expected;
    } cases[] = {
        {to_json(VadUpMessage{.site_id = "kitchen"}), R"({"siteId":"kitchen","signalMs":null})"},
        {to_json(VadDownMessage{.site_id = "a\"b", .signal_ms = -42}), R"({"siteId":"a\"b","signalMs":-42})"},
        {to_json(HotwordDetectedMessage{.site_id = "default", .model_id = "hey"}),
         R"({"siteId":"default","modelId":"hey","modelVersion":null,"modelType":null,"currentSensitivity":null,"detectionSignalMs":null,"endSignalMs":null})"},
        {to_json(HotwordDetectedMessage{.site_id = "s",
                                        .model_id = "m",
                                        .model_version = "1.2",
                                        .model_type = HotwordModelType::Personal,
                                        .current_sensitivity = 0.5f,
                                        .detection_signal_ms = 10,
                                        .end_signal_ms = -3}),
         R"({"siteId":"s","modelId":"m","modelVersion":"1.2","modelType":"personal","currentSensitivity":0.5,"detectionSignalMs":10,"endSignalMs":-3})"},
        {to_json(HotwordDetectedMessage{
             .site_id = "s", .model_id = "m", .model_type = HotwordModelType::Universal, .current_sensitivity = kNaN}),
         R"({"siteId":"s","modelId":"m","modelVersion":null,"modelType":"universal","currentSensitivity":null,"detectionSignalMs":null,"endSignalMs":null})"},
        {to_json(AsrStartListeningMessage{.site_id = "default"}),
         R"({"siteId":"default","sessionId":null,"startSignalMs":null})"},
        {to_json(TextCapturedMessage{.text = "hello", .likelihood = 1.0f, .seconds = 0.25f, .site_id = "default"}),
         R"({"text":"hello","likelihood":1.0,"tokens":null,"seconds":0.25,"siteId":"default","sessionId":null})"},
        {to_json(TextCapturedMessage{.text = "hello",
                                     .likelihood = kNaN,
                                     .tokens = std::vector<AsrToken>{},
                                     .seconds = 2.0f,
                                     .site_id = "s",
                                     .session_id = "x"}),
         R"({"text":"hello","likelihood":null,"tokens":[],"seconds":2.0,"siteId":"s","sessionId":"x"})"},
        {to_json(TextCapturedMessage{.text = "hello",
                                     .likelihood = 0.1f,
                                     .tokens = std::vector<AsrToken>{hello_token(), hello_token()},
                                     .seconds = 1,
                                     .site_id = "s"}),
         R"({"text":"hello","likelihood":0.1,"tokens":[{"value":"hello","confidence":1.0,"rangeStart":0,"rangeEnd":5,"time":{"start":0.0,"end":0.5}},{"value":"hello","confidence":1.0,"rangeStart":0,"rangeEnd":5,"time":{"start":0.0,"end":0.5}}],"seconds":1.0,"siteId":"s","sessionId":null})"},
        {to_json(SayMessage{.text = "hello", .site_id = "default"}),
         R"({"text":"hello","lang":null,"id":null,"siteId":"default","sessionId":null})"},
        {to_json(SayFinishedMessage{.id = "r1"}), R"({"id":"r1","sessionId":null})"},
    };
    // The check does not end the test on failure, so all rows are compared in one run.
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// Shows how much a reader puts up with: missing optionals, any member order, positional arrays,
// and extra members whose values may themselves be nested.
TEST(MessagesSpeech, ReadersAcceptEveryOrderNullsArraysAndUnknownMembers) {
    EXPECT_EQ(accept<VadUpMessage>(R"({"siteId":"kitchen"})"), (VadUpMessage{.site_id = "kitchen"}));
    // White space around the document is allowed, and the unknown `x` is skipped together with the
    // object and list inside it. The signal time is signed, so -1 is an ordinary value.
    EXPECT_EQ(accept<VadUpMessage>(R"( {"x":{"y":[1]},"signalMs":-1,"siteId":"k"} )"),
              (VadUpMessage{.site_id = "k", .signal_ms = -1}));
    EXPECT_EQ(accept<VadDownMessage>(R"(["k",null])"), (VadDownMessage{.site_id = "k"}));

    // The model type is given as a map with one key and a null value, which reads the same as the
    // plain string `"personal"`. The integer 1 is accepted for the float sensitivity, and the
    // required members may come after optional ones.
    EXPECT_EQ(
        accept<HotwordDetectedMessage>(
            R"({"modelType":{"personal":null},"modelId":"m","siteId":"s","currentSensitivity":1})"),
        (HotwordDetectedMessage{
            .site_id = "s", .model_id = "m", .model_type = HotwordModelType::Personal, .current_sensitivity = 1.0f}));
    // All seven places have to be filled, so the five optionals are sent as null.
    EXPECT_EQ(accept<HotwordDetectedMessage>(R"(["s","m",null,null,null,null,null])"),
              (HotwordDetectedMessage{.site_id = "s", .model_id = "m"}));

    // Carries the required members and an unknown one. An empty text is a valid value, distinct
    // from a missing one, and the integers 1 and 0 read as floats.
    auto minimal = accept<TextCapturedMessage>(R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","extra":[]})");
    EXPECT_EQ(minimal, (TextCapturedMessage{.text = "", .likelihood = 1.0f, .seconds = 0.0f, .site_id = "s"}));
    auto empty = accept<TextCapturedMessage>(R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[]})");
    // ASSERT ends the test here if the list is unset, because the next line dereferences the
    // optional. With EXPECT the test would carry on into undefined behavior.
    ASSERT_TRUE(empty.tokens);
    EXPECT_TRUE(empty.tokens->empty());
    // Tokens in array form, with their time as an array too, and an extra member.
    auto arrays = accept<TextCapturedMessage>(
        R"(["hello",0.5,[["hello",1,0,5,[0,0.5]],{"time":{"end":0.5,"start":0},"rangeEnd":5,"rangeStart":0,"confidence":1.0,"value":"hello","x":1}],1,"s",null])");
    // Both tokens have to equal the same sample, although one came as a positional array and the
    // other as an object in reverse order with an extra member.
    EXPECT_EQ(arrays.tokens, (std::vector<AsrToken>{hello_token(), hello_token()}));

    EXPECT_EQ(accept<AsrStartListeningMessage>(R"({"siteId":"s","startSignalMs":-1})"),
              (AsrStartListeningMessage{.site_id = "s", .start_signal_ms = -1}));
    // A null `lang` and the absent ids give the same result: unset.
    EXPECT_EQ(accept<SayMessage>(R"({"text":"hi","siteId":"kitchen","lang":null})"),
              (SayMessage{.text = "hi", .site_id = "kitchen"}));
    EXPECT_EQ(accept<SayMessage>(R"(["hi",null,null,"kitchen",null])"),
              (SayMessage{.text = "hi", .site_id = "kitchen"}));
    // Both members of this message are optional, so an empty object is complete and equals a
    // default-made message.
    EXPECT_EQ(accept<SayFinishedMessage>("{}"), (SayFinishedMessage{}));
}

// Compares structs instead of text, so it catches a value that the writer and the reader treat
// differently, whatever its JSON looks like.
TEST(MessagesSpeech, WrittenMessagesReadBackEqual) {
    // Every member is set, so one that is skipped in either direction makes the comparison fail.
    TextCapturedMessage t{.text = "hello world",
                          .likelihood = 0.75f,
                          .tokens = std::vector<AsrToken>{hello_token()},
                          .seconds = 1.5f,
                          .site_id = "s",
                          .session_id = "session"};
    EXPECT_EQ(accept<TextCapturedMessage>(to_json(t)), t);
    // 0.3f is not exact in binary, so equality holds only if enough digits are written for the
    // reader to arrive at the same float. The three numbers differ so that swapped fields would be
    // noticed.
    HotwordDetectedMessage h{.site_id = "s",
                             .model_id = "m",
                             .model_version = "v",
                             .model_type = HotwordModelType::Universal,
                             .current_sensitivity = 0.3f,
                             .detection_signal_ms = 1,
                             .end_signal_ms = 2};
    EXPECT_EQ(accept<HotwordDetectedMessage>(to_json(h)), h);
    SayMessage s{.text = "t", .lang = "en", .id = "i", .site_id = "s", .session_id = "x"};
    EXPECT_EQ(accept<SayMessage>(to_json(s)), s);
}

// Hotword and voice activity messages have few required members, so most rows deal with wrong
// types, repeated names and array lengths.
TEST(MessagesSpeech, VoiceActivityAndHotwordRefusals) {
    // An array that is too short is reported by its length, but one with an element too many gives
    // "trailing characters", as `["k",null,1]` shows for a type with two fields. The same text is
    // given for a second document after the first. 9223372036854775808 is one past the largest i64
    // and is called a bad value, while 1.5 is a bad type.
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
    // The down message has the same two members as the up message, so this checks that the error
    // names the type actually being read.
    EXPECT_EQ(refusal<VadDownMessage>("[]"), "invalid length 0, expected struct VadDownMessage with 2 elements");

    // Variant names are matched by case, so `Personal` is unknown while `personal` is accepted. In
    // map form the value has to be null, and 1 is refused. A second `modelVersion` counts as a
    // duplicate even though both are null.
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

// Many rows place the fault inside a token or its time, and the error then names the inner type,
// such as AsrToken, not the message around it.
TEST(MessagesSpeech, RecognitionRefusals) {
    // When several members are missing, one is named: the second row lacks both `text` and
    // `siteId` and reports `text`. A null likelihood is refused because the member is required,
    // even though the writer gives null for NaN.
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
    // Copied into a string so that it can be joined to the error text with +. The name is not
    // written out because it depends on the width of the platform's size type.
    const std::string size_type(messages_test::kSizeType);
    // The number is read as an integer but falls outside an unsigned type, so the error says
    // "invalid value".
    EXPECT_EQ(refusal<TextCapturedMessage>(
                  R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[{"value":"a","confidence":1,"rangeStart":-1,"rangeEnd":1,"time":[0,1]}]})"),
              "invalid value: integer `-1`, expected " + size_type);
    // 1.0 is a whole number but is written as floating point, so it is refused by its type without
    // a look at its value.
    EXPECT_EQ(refusal<TextCapturedMessage>(
                  R"({"text":"","likelihood":1,"seconds":0,"siteId":"s","tokens":[{"value":"a","confidence":1,"rangeStart":1.0,"rangeEnd":1,"time":[0,1]}]})"),
              "invalid type: floating point `1.0`, expected " + size_type);
    // The size type bounds the ranges: the largest value reads, one more does not.
    auto max = std::to_string(std::numeric_limits<std::size_t>::max());
    // The limit is placed in the range end, the fourth element of the array form. With a 64-bit
    // size type the number is 18446744073709551615, which also shows that the reader does not pass
    // it through a signed or floating type.
    EXPECT_EQ(refusal<AsrToken>(R"(["a",1,0,)" + max + ",[0,1]]"), "accepted");
    // 4294967296 is 2 to the power 32, one past the limit of a 32-bit size type but well within a
    // 64-bit one, so the refusal holds on 32-bit targets alone. The width is known inside this
    // branch, which is why the error can name u32 directly.
    if constexpr (sizeof(std::size_t) == 4) {
        EXPECT_EQ(refusal<AsrToken>(R"(["a",1,0,4294967296,[0,1]])"),
                  "invalid value: integer `4294967296`, expected u32");
    }

    // Null in place of the whole message is refused by type, although null is fine for its
    // optional members. Array form needs three places even if the last would be null.
    static const Refusal start[] = {
        {R"({"siteId":"s","startSignalMs":1.5})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"sessionId":"x"})", "missing field `siteId`"},
        {R"(["s",null])", "invalid length 2, expected struct AsrStartListeningMessage with 3 elements"},
        {R"(null)", "invalid type: null, expected struct AsrStartListeningMessage"},
    };
    expect_refusals<AsrStartListeningMessage>(start);
}

TEST(MessagesSpeech, TextToSpeechRefusals) {
    // The text is required and may not be null, and a one-element array is refused for its length
    // although its first element is a valid text.
    static const Refusal say[] = {
        {R"({"text":"hi"})", "missing field `siteId`"},
        {R"({"siteId":"s"})", "missing field `text`"},
        {R"({"text":"hi","text":"hi","siteId":"s"})", "duplicate field `text`"},
        {R"(["hi"])", "invalid length 1, expected struct SayMessage with 5 elements"},
        {R"(3)", "invalid type: integer `3`, expected struct SayMessage"},
        {R"({"text":null,"siteId":"s"})", "invalid type: null, expected a string"},
    };
    expect_refusals<SayMessage>(say);
    // There is no missing-member row because neither member is required. What remains to refuse is
    // a short array, a value that is not a message at all, and an id that is not a string: numbers
    // are not turned into text.
    static const Refusal finished[] = {
        {R"([null])", "invalid length 1, expected struct SayFinishedMessage with 2 elements"},
        {R"("x")", "invalid type: string \"x\", expected struct SayFinishedMessage"},
        {R"({"id":1})", "invalid type: integer `1`, expected a string"},
    };
    expect_refusals<SayFinishedMessage>(finished);
}
