// Audio server JSON records and dialogue manager records.

#include <gtest/gtest.h>

#include "messages_support.hpp"
#include "tavrin/messages/audio_server.hpp"
#include "tavrin/messages/dialogue.hpp"

using namespace tavrin;
using messages_test::accept;
using messages_test::expect_refusals;
using messages_test::kNaN;
using messages_test::refusal;
using messages_test::Refusal;

namespace {
using Reason = SessionTerminationType::Reason;

// Checks that audio server and dialogue records write exact JSON text, read back as equal values
// and refuse malformed input with a fixed message. to_json gives a record's text, accept reads
// text that must be valid, and refusal and expect_refusals take text that must fail and compare
// the wording of the error. Most checks sit in tables that pair an input with its result. The
// array form lists fields in the order the writer emits them, so reordering a record's fields
// changes both the written text and the arrays here. The token helper supplies recognised words
// for the intent cases.
AsrToken token(std::string word) {
    return AsrToken{
        .value = std::move(word), .confidence = 0.5f, .range_start = 0, .range_end = 2, .time = {0.0f, 1.0f}};
}
}  // namespace

TEST(MessagesAudioServer, JsonRecordsWriteAndRead) {
    // Comparing whole strings pins the member order and the absence of spaces, not just the
    // values.
    EXPECT_EQ(to_json(PlayFinishedMessage{.id = "abc", .site_id = "kitchen"}), R"({"id":"abc","siteId":"kitchen"})");
    // startAtMs is signed, so -5 has to come out unchanged.
    EXPECT_EQ(to_json(ReplayRequestMessage{.request_id = "r1", .start_at_ms = -5, .site_id = "default"}),
              R"({"requestId":"r1","startAtMs":-5,"siteId":"default"})");
    // The members are in reverse order and volume belongs to no field; the reader must match by
    // name and skip the stranger.
    EXPECT_EQ(accept<PlayFinishedMessage>(R"({"siteId":"kitchen","volume":3,"id":"abc"})"),
              (PlayFinishedMessage{.id = "abc", .site_id = "kitchen"}));
    // In the array form position replaces the name: "r" is the request, -5 the start and "s" the
    // site.
    EXPECT_EQ(accept<ReplayRequestMessage>(R"(["r",-5,"s"])"),
              (ReplayRequestMessage{.request_id = "r", .start_at_ms = -5, .site_id = "s"}));

    // A missing field and a null one fail with different messages. The repeated id is refused
    // although both values are equal. One element is too short an array for two fields, while a
    // third element counts as trailing. Empty text fails in the parser, before there is a value to
    // match against the record.
    static const Refusal play_finished[] = {
        {R"({"id":"abc"})", "missing field `siteId`"},
        {R"({"id":"abc","siteId":null})", "invalid type: null, expected a string"},
        {R"({"id":"a","id":"a","siteId":"s"})", "duplicate field `id`"},
        {R"(["abc"])", "invalid length 1, expected struct PlayFinishedMessage with 2 elements"},
        {R"(["a","s",1])", "trailing characters"},
        {R"(true)", "invalid type: boolean `true`, expected struct PlayFinishedMessage"},
        {"", "EOF while parsing a value"},
    };
    expect_refusals<PlayFinishedMessage>(play_finished);
    // 1e3 is a whole number but its exponent makes it a floating value, reported as 1000.0 and
    // refused. 9223372036854775808 is 2^63, one above the largest i64, so the complaint is about
    // the value and not the type. A quoted number is not converted.
    static const Refusal replay[] = {
        {R"({"requestId":"r","startAtMs":1.5,"siteId":"s"})", "invalid type: floating point `1.5`, expected i64"},
        {R"({"requestId":"r","startAtMs":1e3,"siteId":"s"})", "invalid type: floating point `1000.0`, expected i64"},
        {R"({"requestId":"r","startAtMs":"1","siteId":"s"})", "invalid type: string \"1\", expected i64"},
        {R"({"requestId":"r","startAtMs":9223372036854775808,"siteId":"s"})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"(["r",1])", "invalid length 2, expected struct ReplayRequestMessage with 3 elements"},
        {R"("r")", "invalid type: string \"r\", expected struct ReplayRequestMessage"},
    };
    expect_refusals<ReplayRequestMessage>(replay);
}

// Covers the writers alone. Unset optional fields are expected as null rather than left out, and
// empty lists as [], so that a reader can tell the two apart.
TEST(MessagesDialogue, WritersGiveTheExactCompactForm) {
    // Made apart: g++ 12 at -O3 takes a termination made inside the message's
    // brace list for one that may be uninitialised.
    const SessionTerminationType timeout{Reason::Timeout, {}}, boom{Reason::Error, "boom"};
    IntentMessage intent{
        .session_id = "s1", .site_id = "default", .input = "lights on", .intent = {"lightsOn", 1.0f}, .slots = {}};
    // A copy, so the two intent cases differ only in the token lists and the confidence.
    IntentMessage with_tokens = intent;
    // One inner list with a token and one without must give [[{...}],[]]; the empty inner list may
    // not be dropped.
    with_tokens.asr_tokens = std::vector<std::vector<AsrToken>>{{token("on")}, {}};
    // JSON has no NaN, so a confidence that is set to it is written as null, the same text an
    // unset one gives.
    with_tokens.asr_confidence = kNaN;
    // The first case fixes the defaults of an action: canBeEnqueued is true,
    // sendIntentNotRecognized is false, and text and intentFilter are null. The termination rows
    // show that error is written only with the reason that carries it, while the other reasons
    // write the reason word alone.
    struct Case {
        // Owns the text because to_json's result has to outlive its row's initialiser; expected
        // can be a view since it points at a literal.
        std::string written;
        std::string_view expected;
    } cases[] = {
        {to_json(StartSessionMessage{.init = SessionInit{SessionInit::Action{}}}),
         R"({"init":{"type":"action","text":null,"intentFilter":null,"canBeEnqueued":true,"sendIntentNotRecognized":false},"customData":null,"siteId":null})"},
        {to_json(
             StartSessionMessage{.init = SessionInit{SessionInit::Action{.text = "hi",
                                                                         .intent_filter = std::vector<std::string>{},
                                                                         .can_be_enqueued = false,
                                                                         .send_intent_not_recognized = true}},
                                 .custom_data = "c",
                                 .site_id = "kitchen"}),
         R"({"init":{"type":"action","text":"hi","intentFilter":[],"canBeEnqueued":false,"sendIntentNotRecognized":true},"customData":"c","siteId":"kitchen"})"},
        {to_json(StartSessionMessage{.init = SessionInit{SessionInit::Notification{.text = "ding"}}, .site_id = "s"}),
         R"({"init":{"type":"notification","text":"ding"},"customData":null,"siteId":"s"})"},
        {to_json(ContinueSessionMessage{.session_id = "s1", .text = "more?", .send_intent_not_recognized = false}),
         R"({"sessionId":"s1","text":"more?","intentFilter":null,"customData":null,"sendIntentNotRecognized":false,"slot":null})"},
        {to_json(ContinueSessionMessage{.session_id = "s1",
                                        .text = "t",
                                        .intent_filter = std::vector<std::string>{"a", "b"},
                                        .custom_data = "c",
                                        .send_intent_not_recognized = true,
                                        .slot = "room"}),
         R"({"sessionId":"s1","text":"t","intentFilter":["a","b"],"customData":"c","sendIntentNotRecognized":true,"slot":"room"})"},
        {to_json(EndSessionMessage{.session_id = "s1"}), R"({"sessionId":"s1","text":null})"},
        {to_json(DialogueConfigureMessage{}), R"({"siteId":null,"intents":null})"},
        {to_json(DialogueConfigureMessage{.site_id = "s",
                                          .intents = std::vector<DialogueConfigureIntent>{{"a", true}, {"b", {}}}}),
         R"({"siteId":"s","intents":[{"intentId":"a","enable":true},{"intentId":"b","enable":null}]})"},
        {to_json(DialogueConfigureMessage{.intents = std::vector<DialogueConfigureIntent>{}}),
         R"({"siteId":null,"intents":[]})"},
        {to_json(SessionQueuedMessage{.session_id = "s1", .site_id = "default"}),
         R"({"sessionId":"s1","customData":null,"siteId":"default"})"},
        {to_json(SessionStartedMessage{.session_id = "s1", .custom_data = "c", .site_id = "default"}),
         R"({"sessionId":"s1","customData":"c","siteId":"default","reactivatedFromSessionId":null})"},
        {to_json(SessionEndedMessage{.session_id = "s1", .termination = timeout, .site_id = "default"}),
         R"({"sessionId":"s1","customData":null,"termination":{"reason":"timeout"},"siteId":"default"})"},
        {to_json(SessionEndedMessage{.session_id = "s1", .termination = boom, .site_id = "d"}),
         R"({"sessionId":"s1","customData":null,"termination":{"reason":"error","error":"boom"},"siteId":"d"})"},
        {to_json(intent),
         R"({"sessionId":"s1","customData":null,"siteId":"default","input":"lights on","asrTokens":null,"asrConfidence":null,"intent":{"intentName":"lightsOn","confidenceScore":1.0},"slots":[]})"},
        {to_json(with_tokens),
         R"({"sessionId":"s1","customData":null,"siteId":"default","input":"lights on","asrTokens":[[{"value":"on","confidence":0.5,"rangeStart":0,"rangeEnd":2,"time":{"start":0.0,"end":1.0}}],[]],"asrConfidence":null,"intent":{"intentName":"lightsOn","confidenceScore":1.0},"slots":[]})"},
        {to_json(IntentNotRecognizedMessage{.session_id = "s1", .site_id = "d", .confidence_score = kNaN}),
         R"({"sessionId":"s1","customData":null,"siteId":"d","input":null,"confidenceScore":null})"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows each wrong
    // row.
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// The type word sits in the same object as the fields it governs, and it decides which of the two
// alternatives those fields are read for.
TEST(MessagesDialogue, SessionInitIsTaggedByType) {
    SessionInit defaults{SessionInit::Action{}};
    // With nothing but the tag given, each other field must take the default value of a fresh
    // Action.
    EXPECT_EQ(accept<StartSessionMessage>(R"({"init":{"type":"action"}})").init, defaults);
    // The tag comes last here, so the reader has to find it before it can interpret members that
    // were written earlier. The absent sendIntentNotRecognized becomes false.
    EXPECT_EQ(
        accept<StartSessionMessage>(R"({"init":{"text":"t","canBeEnqueued":false,"type":"action"}})").init,
        (SessionInit{SessionInit::Action{.text = "t", .can_be_enqueued = false, .send_intent_not_recognized = false}}));
    // The two booleans may be left off the end of the array because they have defaults. The two
    // nullable fields before them must keep their places, even as null.
    EXPECT_EQ(accept<StartSessionMessage>(R"({"init":["action",null,null]})").init, defaults);
    EXPECT_EQ(accept<StartSessionMessage>(R"({"init":["action","t",["a"],false,true]})").init,
              (SessionInit{SessionInit::Action{.text = "t",
                                               .intent_filter = std::vector<std::string>{"a"},
                                               .can_be_enqueued = false,
                                               .send_intent_not_recognized = true}}));
    // A notification has no intentFilter, so the 3 is skipped as an unknown member instead of
    // being refused for its type. The same goes for x outside and y inside.
    EXPECT_EQ(
        accept<StartSessionMessage>(R"({"x":1,"init":{"type":"notification","text":"n","intentFilter":3,"y":{}}})"),
        (StartSessionMessage{.init = SessionInit{SessionInit::Notification{.text = "n"}}}));
    // The array form nests: the first element is itself the tagged array of the notification,
    // followed by customData and siteId.
    EXPECT_EQ(accept<StartSessionMessage>(R"([["notification","n"],null,"s"])"),
              (StartSessionMessage{.init = SessionInit{SessionInit::Notification{.text = "n"}}, .site_id = "s"}));
    // The filter is set but empty on purpose: it must return from the round trip as an empty list,
    // not as unset.
    StartSessionMessage full{.init = SessionInit{SessionInit::Action{.text = "t",
                                                                     .intent_filter = std::vector<std::string>{},
                                                                     .can_be_enqueued = true,
                                                                     .send_intent_not_recognized = true}},
                             .custom_data = "c",
                             .site_id = "s"};
    EXPECT_EQ(accept<StartSessionMessage>(to_json(full)), full);

    // Tag words are matched by exact case. Lengths of a tagged array count the elements after the
    // tag, so ["action",null] is length 1 and ["notification"] is length 0, while [] has no tag at
    // all and reports type as missing. A null canBeEnqueued is refused although leaving it out is
    // fine: a default covers absence, not null.
    static const Refusal refused[] = {
        {R"({"init":{"type":"Action"}})", "unknown variant `Action`, expected `action` or `notification`"},
        {R"({"init":{"type":"notification"}})", "missing field `text`"},
        {R"({"init":{"type":"action","canBeEnqueued":null}})", "invalid type: null, expected a boolean"},
        {R"({"init":{"type":"action","text":1}})", "invalid type: integer `1`, expected a string"},
        {R"({"init":{"type":"action","intentFilter":[1]}})", "invalid type: integer `1`, expected a string"},
        {R"({"init":null})", "invalid type: null, expected internally tagged enum"},
        {R"({"init":{"text":"t"}})", "missing field `type`"},
        {R"({"init":{"type":"action","type":"action"}})", "duplicate field `type`"},
        {R"({"init":{"type":1}})", "invalid type: integer `1`, expected variant identifier"},
        {R"({"init":{"type":"action"},"init":{"type":"action"}})", "duplicate field `init`"},
        {R"({"init":[]})", "missing field `type`"},
        {R"({"init":["action",null]})", "invalid length 1, expected struct variant SessionInit::Action with 4 elements"},
        {R"({"init":["action",null,null,true,true,1]})", "trailing characters"},
        {R"({"init":["notification"]})",
         "invalid length 0, expected struct variant SessionInit::Notification with 1 element"},
        {R"({"customData":"c"})", "missing field `init`"},
        {R"([{"type":"action"},null])", "invalid length 2, expected struct StartSessionMessage with 3 elements"},
        {R"(1)", "invalid type: integer `1`, expected struct StartSessionMessage"},
    };
    // The rows that break the outer record belong here too: its array needs all three elements,
    // even though an object may omit customData and siteId.
    expect_refusals<StartSessionMessage>(refused);
}

TEST(MessagesDialogue, SessionRequestReaders) {
    // Only the two required fields are given, in swapped order and beside an unknown member whose
    // array value has to be skipped whole. The missing flag reads as false.
    EXPECT_EQ(accept<ContinueSessionMessage>(R"({"text":"t","sessionId":"s","x":[1]})"),
              (ContinueSessionMessage{.session_id = "s", .text = "t", .send_intent_not_recognized = false}));
    // An empty filter must be kept as a set, empty list; only null or absence leaves it unset.
    EXPECT_EQ(accept<ContinueSessionMessage>(R"({"slot":null,"intentFilter":[],"text":"t","sessionId":"s"})").intent_filter,
              std::optional<std::vector<std::string>>(std::vector<std::string>{}));
    EXPECT_EQ(accept<ContinueSessionMessage>(R"(["s","t",null,null,true,null])"),
              (ContinueSessionMessage{.session_id = "s", .text = "t", .send_intent_not_recognized = true}));
    EXPECT_EQ(accept<EndSessionMessage>(R"({"sessionId":"s"})"), (EndSessionMessage{.session_id = "s"}));
    // No field of this record is required, so an empty object and an array of two nulls give the
    // same default message.
    EXPECT_EQ(accept<DialogueConfigureMessage>("{}"), (DialogueConfigureMessage{}));
    EXPECT_EQ(accept<DialogueConfigureMessage>("[null,null]"), (DialogueConfigureMessage{}));
    // Elements of one list may mix the object and array forms. The first has no enable and leaves
    // it unset, which must stay distinct from the explicit false of the second.
    EXPECT_EQ(accept<DialogueConfigureMessage>(R"({"intents":[{"intentId":"a","z":0},["b",false]]})").intents,
              (std::vector<DialogueConfigureIntent>{{"a", {}}, {"b", false}}));

    // sendIntentNotRecognized may be absent from an object but not null, and a null at its place
    // in the array is refused in the same way. Five elements are too few even though the sixth,
    // slot, may be null.
    static const Refusal continued[] = {
        {R"({"sessionId":"s","text":"t","sendIntentNotRecognized":null})", "invalid type: null, expected a boolean"},
        {R"({"sessionId":"s","text":"t","intentFilter":[1]})", "invalid type: integer `1`, expected a string"},
        {R"({"sessionId":"s","sessionId":"s","text":"t"})", "duplicate field `sessionId`"},
        {R"({"sessionId":"s"})", "missing field `text`"},
        {R"(["s","t",null,null,false])", "invalid length 5, expected struct ContinueSessionMessage with 6 elements"},
        {R"(["s","t",null,null,null,null])", "invalid type: null, expected a boolean"},
        {R"("s")", "invalid type: string \"s\", expected struct ContinueSessionMessage"},
    };
    expect_refusals<ContinueSessionMessage>(continued);
    // The text may be missing from an object, yet the array form ["s"] is refused because each
    // field needs its place there.
    static const Refusal ended[] = {
        {R"({"sessionId":null})", "invalid type: null, expected a string"},
        {R"({"text":"t"})", "missing field `sessionId`"},
        {R"(["s"])", "invalid length 1, expected struct EndSessionMessage with 2 elements"},
        {R"(["s",null,null])", "trailing characters"},
        {R"(false)", "invalid type: boolean `false`, expected struct EndSessionMessage"},
    };
    expect_refusals<EndSessionMessage>(ended);
    // Booleans are not converted from "true" or 1. An error inside a list element comes out with
    // the wording it would have for that element alone. A null in place of the whole message is
    // refused, although each of its fields may be null.
    static const Refusal configured[] = {
        {R"({"intents":[{"intentId":"a","enable":"true"}]})", "invalid type: string \"true\", expected a boolean"},
        {R"({"intents":[{"intentId":"a","enable":1}]})", "invalid type: integer `1`, expected a boolean"},
        {R"({"intents":[["a"]]})", "invalid length 1, expected struct DialogueConfigureIntent with 2 elements"},
        {R"({"intents":["a"]})", "invalid type: string \"a\", expected struct DialogueConfigureIntent"},
        {R"({"intents":[{"enable":true}]})", "missing field `intentId`"},
        {R"({"intents":{}})", "invalid type: map, expected a sequence"},
        {R"({"siteId":1})", "invalid type: integer `1`, expected a string"},
        {R"([null])", "invalid length 1, expected struct DialogueConfigureMessage with 2 elements"},
        {R"(null)", "invalid type: null, expected struct DialogueConfigureMessage"},
    };
    expect_refusals<DialogueConfigureMessage>(configured);
}

// The termination is tagged by reason, and error is the one reason that brings a further field
// with it.
TEST(MessagesDialogue, SessionEventsAndTerminationTaggedByReason) {
    const SessionTerminationType nominal{Reason::Nominal, {}};
    EXPECT_EQ(accept<SessionQueuedMessage>(R"({"siteId":"d","sessionId":"s"})"),
              (SessionQueuedMessage{.session_id = "s", .site_id = "d"}));
    // The fourth element fills reactivatedFromSessionId, and the null in second place leaves
    // customData unset.
    EXPECT_EQ(accept<SessionStartedMessage>(R"(["s",null,"d","old"])"),
              (SessionStartedMessage{.session_id = "s", .site_id = "d", .reactivated_from_session_id = "old"}));
    // An object may sit inside the array form, so the outer and inner records choose their forms
    // independently.
    EXPECT_EQ(accept<SessionEndedMessage>(R"(["s",null,{"reason":"nominal"},"d"])"),
              (SessionEndedMessage{.session_id = "s", .termination = nominal, .site_id = "d"}));

    // The first row puts the tag after its field. In the second the error text beside nominal is
    // dropped, so the result equals a plain nominal. The array rows hold the reason word first,
    // followed by the text only for error.
    struct Case {
        std::string_view termination;
        SessionTerminationType expected;
    } accepted[] = {
        {R"({"error":"boom","reason":"error"})", {Reason::Error, "boom"}},
        {R"({"reason":"nominal","error":"ignored"})", {Reason::Nominal, {}}},
        {R"(["timeout"])", {Reason::Timeout, {}}},
        {R"(["error","boom"])", {Reason::Error, "boom"}},
        {R"({"x":{},"reason":"siteUnavailable"})", {Reason::SiteUnavailable, {}}},
        {R"({"reason":"abortedByUser"})", {Reason::AbortedByUser, {}}},
        {R"({"reason":"intentNotRecognized"})", {Reason::IntentNotRecognized, {}}},
    };
    for (const auto& c : accepted) {
        auto t = accept<SessionTerminationType>(c.termination);
        // The input is added to the failure message because the compared values alone do not tell
        // which row failed.
        EXPECT_EQ(t, c.expected) << c.termination;
        // Writing the value and reading it again must change nothing. For the nominal row this
        // holds because the extra error text was already dropped by the first read.
        EXPECT_EQ(accept<SessionTerminationType>(to_json(t)), t);
    }

    // The text is demanded only for the reason error, where null does not count as text. The array
    // rows fail in different ways: a reason without a field refuses ["timeout",1] by its length,
    // while ["error","a","b"] takes "a" and calls the rest trailing. A bare "nominal" string is
    // refused too, since the tag has to be inside an object or an array.
    static const Refusal terminations[] = {
        {R"({"reason":"error"})", "missing field `error`"},
        {R"({"reason":"error","error":null})", "invalid type: null, expected a string"},
        {R"({"reason":"error","error":"a","error":"b"})", "duplicate field `error`"},
        {R"({"reason":"Nominal"})",
         "unknown variant `Nominal`, expected one of `nominal`, `siteUnavailable`, `abortedByUser`, "
         "`intentNotRecognized`, `timeout`, `error`"},
        {R"({"reason":1})", "invalid type: integer `1`, expected variant identifier"},
        {R"({"reason":"nominal","reason":"nominal"})", "duplicate field `reason`"},
        {R"({"error":"e"})", "missing field `reason`"},
        {R"(["timeout",1])", "invalid length 1, expected the reason word alone"},
        {R"(["error"])", "invalid length 0, expected struct variant SessionTerminationType::Error with 1 element"},
        {R"(["error","a","b"])", "trailing characters"},
        {R"("nominal")", "invalid type: string \"nominal\", expected internally tagged enum"},
        {R"([])", "missing field `reason`"},
    };
    expect_refusals<SessionTerminationType>(terminations);

    // The termination has no default, so leaving it out is an error. In the array row three
    // elements are given and the missing fourth is the site.
    static const Refusal ended[] = {
        {R"({"sessionId":"s","siteId":"d"})", "missing field `termination`"},
        {R"(["s",null,{"reason":"nominal"}])", "invalid length 3, expected struct SessionEndedMessage with 4 elements"},
        {R"(1)", "invalid type: integer `1`, expected struct SessionEndedMessage"},
    };
    expect_refusals<SessionEndedMessage>(ended);
    // customData may be null, but a value of another type is still refused and not treated as
    // absent.
    static const Refusal queued[] = {
        {R"({"siteId":"d"})", "missing field `sessionId`"},
        {R"({"sessionId":"s","customData":1,"siteId":"d"})", "invalid type: integer `1`, expected a string"},
        {R"(["s",null])", "invalid length 2, expected struct SessionQueuedMessage with 3 elements"},
    };
    expect_refusals<SessionQueuedMessage>(queued);
    // The last field, reactivatedFromSessionId, needs its place in the array, so three elements
    // are one too few.
    EXPECT_EQ(refusal<SessionStartedMessage>(R"(["s",null,"d"])"),
              "invalid length 3, expected struct SessionStartedMessage with 4 elements");
}

TEST(MessagesDialogue, IntentReaders) {
    // The intent is made apart: g++ 12 at -O3 takes an intent made inside
    // the message's brace list for one that may be uninitialised.
    const NluIntentClassifierResult lights_on{.intent_name = "lightsOn", .confidence_score = 0.75f};
    // Sets each field, with nested lists, a slot and an empty inner token list. The range {7, 9}
    // fits the input "lights on": "on" starts at offset 7 and 9 is one past its end.
    IntentMessage full{.session_id = "s1",
                       .custom_data = "c",
                       .site_id = "default",
                       .input = "lights on",
                       .asr_tokens = std::vector<std::vector<AsrToken>>{{token("lights"), token("on")}, {}},
                       .asr_confidence = 0.5f,
                       .intent = lights_on,
                       .slots = {NluSlot{.raw_value = "on",
                                         .value = SlotValue::custom("on"),
                                         .range = {7, 9},
                                         .entity = "state",
                                         .slot_name = "state"}}};
    EXPECT_EQ(accept<IntentMessage>(to_json(full)), full);
    // The members come in another order than the writer's, and both confidences are written as the
    // integer 1, which a float field accepts.
    auto minimal = accept<IntentMessage>(
        R"({"slots":[],"intent":{"intentName":"a","confidenceScore":1},"input":"i","siteId":"d","sessionId":"s","asrTokens":[],"asrConfidence":1})");
    // The empty outer list must read as set but empty, not as unset.
    EXPECT_EQ(minimal.asr_tokens, std::optional<std::vector<std::vector<AsrToken>>>(std::vector<std::vector<AsrToken>>{}));
    EXPECT_EQ(minimal.asr_confidence, 1.0f);
    // Again an integer serves as the float score, here by position; the two nulls leave customData
    // and input unset.
    EXPECT_EQ(accept<IntentNotRecognizedMessage>(R"(["s",null,"d",null,1])"),
              (IntentNotRecognizedMessage{.session_id = "s", .site_id = "d", .confidence_score = 1.0f}));
    // A score of 0 is a real value and has to be kept, not taken for a missing one.
    EXPECT_EQ(accept<IntentNotRecognizedMessage>(R"({"sessionId":"s","siteId":"d","confidenceScore":0})"),
              (IntentNotRecognizedMessage{.session_id = "s", .site_id = "d", .confidence_score = 0.0f}));

    // The first row lacks several required fields and reports sessionId, the earliest of them. A
    // repeated sessionId is reported ahead of the fields that are missing in the same row.
    // asrTokens is a list of lists, so a token object placed directly in it is a map where a
    // sequence is expected. Slots are read only as objects: the array ["x"] is refused for its
    // type, unlike the intent, which is given as ["a",1].
    static const Refusal intents[] = {
        {R"({"input":"i"})", "missing field `sessionId`"},
        {R"({"sessionId":"s","siteId":"d","intent":["a",1],"slots":[]})", "missing field `input`"},
        {R"({"sessionId":"s","siteId":"d","input":"i","slots":[]})", "missing field `intent`"},
        {R"({"sessionId":"s","siteId":"d","input":"i","intent":["a",1]})", "missing field `slots`"},
        {R"({"sessionId":"s","siteId":"d","input":"i","intent":["a",1],"slots":[],"asrTokens":[{"value":"x"}]})",
         "invalid type: map, expected a sequence"},
        {R"({"sessionId":"s","siteId":"d","input":"i","intent":["a",1],"slots":[],"asrTokens":{}})",
         "invalid type: map, expected a sequence"},
        {R"({"sessionId":"s","siteId":"d","input":"i","intent":["a",1],"slots":[],"asrConfidence":"1"})",
         "invalid type: string \"1\", expected f32"},
        {R"({"sessionId":"s","siteId":"d","input":"i","intent":["a",1],"slots":[["x"]]})",
         "invalid type: sequence, expected struct NluSlot"},
        {R"({"sessionId":"s","sessionId":"s"})", "duplicate field `sessionId`"},
        {R"(["s",null,"d","i",null,null,["a",1]])", "invalid length 7, expected struct IntentMessage with 8 elements"},
        {R"("x")", "invalid type: string \"x\", expected struct IntentMessage"},
    };
    expect_refusals<IntentMessage>(intents);
    // The score is required and null is not a number, so a message written with a NaN score, whose
    // text holds null, is refused on reading. The array row stops at four elements and so lacks
    // the score.
    static const Refusal not_recognized[] = {
        {R"({"sessionId":"s","siteId":"d","confidenceScore":null})", "invalid type: null, expected f32"},
        {R"({"sessionId":"s","siteId":"d"})", "missing field `confidenceScore`"},
        {R"(["s",null,"d",null])", "invalid length 4, expected struct IntentNotRecognizedMessage with 5 elements"},
        {R"(null)", "invalid type: null, expected struct IntentNotRecognizedMessage"},
    };
    expect_refusals<IntentNotRecognizedMessage>(not_recognized);
}
