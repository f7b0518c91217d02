// Language understanding queries, results, slots and slot values.

#include <gtest/gtest.h>

#include "messages_support.hpp"
#include "tavrin/messages/nlu.hpp"
#include "tavrin/messages/slot.hpp"

using namespace tavrin;
using messages_test::accept;
using messages_test::expect_refusals;
using messages_test::kNaN;
using messages_test::refusal;
using messages_test::Refusal;

namespace {

// Shared sample slot with no confidence score set. The range 12 to 19 spans seven characters, the
// length of "kitchen", which fits an exclusive end. The writer tests spell out its JSON text in
// full, so changing a value here means changing those expected strings too.
NluSlot kitchen_slot() {
    return NluSlot{.raw_value = "kitchen",
                   .value = SlotValue::custom("kitchen"),
                   .range = {12, 19},
                   .entity = "room",
                   .slot_name = "room"};
}

// A slot holding the given value and range texts, for reader tables.
std::string slot_with(std::string_view value, std::string_view range = R"({"start":0,"end":1})") {
    return std::string(R"({"rawValue":"r","value":)") + std::string(value) + R"(,"range":)" + std::string(range) +
           R"(,"entity":"e","slotName":"s"})";
}

}  // namespace

// Compares whole strings, so member order, spacing and number form are all fixed. An unset
// optional is written as null and keeps its place, an empty list is written as `[]`, and a whole
// float keeps its fraction, as in `1.0`. A NaN score has no JSON number and is written as null.
TEST(MessagesNlu, QueryAndResultWritersGiveTheExactCompactForm) {
    // Made apart: g++ 12 at -O3 takes an intent made inside the message's
    // brace list for one that may be uninitialised.
    const NluIntentClassifierResult go{.intent_name = "go", .confidence_score = 0.0f};
    // `written` owns its text because `to_json` makes it while the table is being built.
    // `expected` can be a view because it points at string literals, which live as long as the
    // program.
    struct Case {
        std::string written;
        std::string_view expected;
    } cases[] = {
        {to_json(NluQueryMessage{.input = "hello", .intent_filter = std::vector<std::string>{"greet"}}),
         R"({"input":"hello","asrTokens":null,"intentFilter":["greet"],"id":null,"sessionId":null})"},
        {to_json(NluQueryMessage{.input = "hello",
                                 .asr_tokens = std::vector<AsrToken>{},
                                 .intent_filter = std::vector<std::string>{},
                                 .id = "q",
                                 .session_id = "s"}),
         R"({"input":"hello","asrTokens":[],"intentFilter":[],"id":"q","sessionId":"s"})"},
        {to_json(NluSlotQueryMessage{.input = "hello",
                                     .asr_tokens = std::vector<AsrToken>{{"hello", 1, 0, 5, {0, 0.5f}}},
                                     .intent_name = "greet",
                                     .slot_name = "name",
                                     .id = "q1"}),
         R"({"input":"hello","asrTokens":[{"value":"hello","confidence":1.0,"rangeStart":0,"rangeEnd":5,"time":{"start":0.0,"end":0.5}}],"intentName":"greet","slotName":"name","id":"q1","sessionId":null})"},
        {to_json(NluIntentNotRecognizedMessage{.input = "hello", .confidence_score = 0.25f}),
         R"({"id":null,"input":"hello","confidenceScore":0.25,"sessionId":null})"},
        {to_json(NluIntentNotRecognizedMessage{.input = "hello", .confidence_score = kNaN}),
         R"({"id":null,"input":"hello","confidenceScore":null,"sessionId":null})"},
        {to_json(NluIntentMessage{.input = "hello", .intent = {"greet", 1.0f}, .slots = {}}),
         R"({"id":null,"input":"hello","intent":{"intentName":"greet","confidenceScore":1.0},"slots":[],"sessionId":null})"},
        {to_json(NluIntentMessage{
             .id = "i", .input = "in the kitchen", .intent = go, .slots = {kitchen_slot()}, .session_id = "s"}),
         R"({"id":"i","input":"in the kitchen","intent":{"intentName":"go","confidenceScore":0.0},"slots":[{"rawValue":"kitchen","value":{"kind":"Custom","value":"kitchen"},"range":{"start":12,"end":19},"entity":"room","slotName":"room"}],"sessionId":"s"})"},
        {to_json(NluSlotMessage{.input = "x", .intent_name = "go"}),
         R"({"id":null,"input":"x","intentName":"go","slot":null,"sessionId":null})"},
    };
    // EXPECT_EQ does not stop the test, so one wrong row still lets the later rows be compared.
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// One JSON text per row serves both as the writer's expected output and as the reader's input, so
// the two directions cannot drift apart without a failure.
TEST(MessagesNlu, SlotValuesOfEveryKindWriteAndReadBack) {
    // Kind and payload are passed separately because the payload type does not settle the kind:
    // MusicAlbum, MusicArtist and MusicTrack all carry a StringValue. The lambda does not check
    // that the two match, so a new row has to pair them correctly.
    auto with = [](SlotValueKind kind, SlotValue::Payload p) { return SlotValue{kind, std::move(p)}; };
    struct Case {
        SlotValue value;
        std::string_view json;
    } cases[] = {
        {SlotValue::custom("kitchen"), R"({"kind":"Custom","value":"kitchen"})"},
        {SlotValue::number(2), R"({"kind":"Number","value":2.0})"},
        {with(SlotValueKind::Ordinal, OrdinalValue{-3}), R"({"kind":"Ordinal","value":-3})"},
        {with(SlotValueKind::Percentage, PercentageValue{0.1}), R"({"kind":"Percentage","value":0.1})"},
        {with(SlotValueKind::InstantTime, InstantTimeValue{"2019-05-03 14:00:00 +02:00", SlotGrain::Hour,
                                                           SlotPrecision::Exact}),
         R"({"kind":"InstantTime","value":"2019-05-03 14:00:00 +02:00","grain":"Hour","precision":"Exact"})"},
        {with(SlotValueKind::TimeInterval, TimeIntervalValue{}), R"({"kind":"TimeInterval","from":null,"to":null})"},
        {with(SlotValueKind::TimeInterval, TimeIntervalValue{"a", "b"}), R"({"kind":"TimeInterval","from":"a","to":"b"})"},
        {with(SlotValueKind::AmountOfMoney, AmountOfMoneyValue{5.5, SlotPrecision::Exact, {}}),
         R"({"kind":"AmountOfMoney","value":5.5,"precision":"Exact","unit":null})"},
        // Every digit of a money or temperature value goes and comes back.
        {with(SlotValueKind::AmountOfMoney, AmountOfMoneyValue{1234567.89, SlotPrecision::Exact, "EUR"}),
         R"({"kind":"AmountOfMoney","value":1234567.89,"precision":"Exact","unit":"EUR"})"},
        {with(SlotValueKind::Temperature, TemperatureValue{-4.5, "celsius"}),
         R"({"kind":"Temperature","value":-4.5,"unit":"celsius"})"},
        {with(SlotValueKind::Temperature, TemperatureValue{36.6, "celsius"}),
         R"({"kind":"Temperature","value":36.6,"unit":"celsius"})"},
        {with(SlotValueKind::Duration, DurationValue{0, 0, 0, 0, 0, 2, 0, 0, SlotPrecision::Approximate}),
         R"({"kind":"Duration","years":0,"quarters":0,"months":0,"weeks":0,"days":0,"hours":2,"minutes":0,"seconds":0,"precision":"Approximate"})"},
        {with(SlotValueKind::MusicAlbum, StringValue{"a"}), R"({"kind":"MusicAlbum","value":"a"})"},
        {with(SlotValueKind::MusicArtist, StringValue{"b"}), R"({"kind":"MusicArtist","value":"b"})"},
        {with(SlotValueKind::MusicTrack, StringValue{"c"}), R"({"kind":"MusicTrack","value":"c"})"},
    };
    // Each value is checked three ways: written alone, read alone, and carried through a slot.
    for (const auto& c : cases) {
        // The number texts also pin the payload's precision. 1234567.89 held as a 32-bit float
        // would become 1234567.875, so the money row fails if that payload is narrowed.
        EXPECT_EQ(to_json(c.value), c.json);
        EXPECT_EQ(accept<SlotValue>(c.json), c.value) << c.json;
        // The value is put inside a slot with a score set, so that the tagged object is also read
        // as a nested member with other members around it. The score 0.5 is exact in binary and
        // adds no rounding of its own.
        NluSlot slot{.raw_value = "raw",
                     .value = c.value,
                     .range = {1, 2},
                     .entity = "e",
                     .slot_name = "s",
                     .confidence_score = 0.5f};
        // Compares whole slots, so a kind, payload, range or score lost on the way shows up. The
        // JSON of the bare value is printed on failure to identify the row.
        EXPECT_EQ(accept<NluSlot>(to_json(slot)), slot) << c.json;
    }
}

// The slot score is the exception to the way message optionals are written: when unset, the member
// is left out instead of being written as null.
TEST(MessagesNlu, SlotsCarryTheirScoreOnlyWhenPresent) {
    // The text ends right after `slotName`, which proves that no `confidenceScore` member is
    // written for an unset score.
    EXPECT_EQ(to_json(kitchen_slot()),
              R"({"rawValue":"kitchen","value":{"kind":"Custom","value":"kitchen"},"range":{"start":12,"end":19},"entity":"room","slotName":"room"})");
    NluSlot scored = kitchen_slot();
    scored.confidence_score = 0.1f;
    // Checking the end is enough, as the part before the score was compared in full above. The
    // float 0.1f has to come out as `0.1`, not as the longer digits it shows when widened to a
    // double.
    EXPECT_TRUE(to_json(scored).ends_with(R"("slotName":"room","confidenceScore":0.1})"));
    scored.confidence_score = kNaN;  // not carried: read back as no score
    // A NaN score still counts as present, so the member is written, but with null as its value.
    EXPECT_TRUE(to_json(scored).ends_with(R"("confidenceScore":null})"));
    // Looks at the score alone because the two slots cannot be equal: one holds NaN and the other
    // holds no score.
    EXPECT_EQ(accept<NluSlot>(to_json(scored)).confidence_score, std::nullopt);

    // Members in any order, the tag after the payload, ranges as pairs,
    // unknown members dropped, the value in array form.
    auto s = accept<NluSlot>(
        R"({"value":{"value":3,"kind":"Number","x":1},"range":[3,8],"rawValue":"three","slotName":"n","entity":"e","other":{}})");
    // The payload arrived before its tag, so the reader has to keep it until `kind` says how to
    // read it. The integer 3 is taken for a floating-point Number, and both the `x` inside the
    // value and the `other` beside it are ignored.
    EXPECT_EQ(
        s, (NluSlot{
               .raw_value = "three", .value = SlotValue::number(3), .range = {3, 8}, .entity = "e", .slot_name = "n"}));
    // In array form the first element is the tag and the rest are the payload's fields in order.
    EXPECT_EQ(accept<SlotValue>(R"(["Number",3])"), SlotValue::number(3));
    // An enum value may be given as a plain string or as a map with one key and a null value, so
    // `{"Day":null}` reads the same as `"Day"`.
    EXPECT_EQ(accept<SlotValue>(R"(["InstantTime","t",{"Day":null},"Exact"])"),
              (SlotValue{SlotValueKind::InstantTime, InstantTimeValue{"t", SlotGrain::Day, SlotPrecision::Exact}}));
    // A missing `unit` reads as unset, not as an error. The value 1 is exact in both float and
    // double, so the comparison is not affected by rounding.
    EXPECT_EQ(accept<SlotValue>(R"({"kind":"Temperature","value":1})"),
              (SlotValue{SlotValueKind::Temperature, TemperatureValue{1.0f, std::nullopt}}));
}

// The exact error texts are part of what is tested. They show which check fires first when an
// input has more than one fault, so reordering checks in a reader can break rows here.
TEST(MessagesNlu, SlotAndSlotValueRefusals) {
    // In the row with `entity` 5 and a second `rawValue`, the wrong type is reported because it
    // comes earlier in the text than the duplicate. A missing member can only be known once the
    // object ends, so a type error inside the object is reported ahead of it.
    static const Refusal slots[] = {
        {R"(["kitchen"])", "invalid type: sequence, expected struct NluSlot"},
        {R"({"value":{"kind":"Custom","value":"a"},"range":[0,1],"entity":"e","slotName":"s"})",
         "missing field `rawValue`"},
        {R"({"rawValue":"a","rawValue":"a"})", "duplicate field `rawValue`"},
        // Members are interpreted in the order they come: the first fault found is reported.
        {R"({"value":{"kind":"Number"},"rawValue":1})", "missing field `value`"},
        {R"({"rawValue":1,"value":{"kind":"Number"}})", "invalid type: integer `1`, expected a string"},
        {R"({"rawValue":"a","entity":5,"rawValue":"b"})", "invalid type: integer `5`, expected a string"},
        {R"({"rawValue":"r","value":{"kind":"Custom","value":"a"},"entity":"e","slotName":"s"})",
         "missing field `range`"},
        {R"({"rawValue":"r","value":{"kind":"Custom","value":"a"},"range":{"start":0,"end":1},"entity":null,"slotName":"s"})",
         "invalid type: null, expected a string"},
        {R"({"rawValue":"r","value":{"kind":"Custom","value":"a"},"range":{"start":0,"end":1},"entity":"e","slotName":"s","confidenceScore":"1"})",
         "invalid type: string \"1\", expected f32"},
    };
    expect_refusals<NluSlot>(slots);

    // These rows vary the range text alone. Unlike the slot around it, a range refuses unknown
    // members: `x` is an error here, while an unknown member of a slot is dropped.
    struct RangeCase {
        std::string_view range;
        std::string_view error;
    } ranges[] = {
        {R"({"start":0,"end":1,"x":2})", "unknown field `x`, expected `start` or `end`"},
        {R"([3])", "invalid length 1, expected struct Range with 2 elements"},
        {R"([3,8,9])", "invalid length 3, expected struct Range with 2 elements"},
        {R"({"end":1})", "missing field `start`"},
        {R"({"start":1,"start":1,"end":1})", "duplicate field `start`"},
        {R"("0..1")", "invalid type: string \"0..1\", expected struct Range"},
    };
    // Kept out of the table because the expected text is built at run time: the type name after
    // "expected" comes from `kSizeType`. A range start is unsigned, so -1 is a bad value, not a
    // bad type.
    EXPECT_EQ(refusal<NluSlot>(slot_with(R"({"kind":"Custom","value":"a"})", R"({"start":-1,"end":1})")),
              "invalid value: integer `-1`, expected " + std::string(messages_test::kSizeType));
    for (const auto& c : ranges)
        EXPECT_EQ(refusal<NluSlot>(slot_with(R"({"kind":"Custom","value":"a"})", c.range)), c.error) << c.range;
    // The counterpart to the rows above: the same template with a two-element array is read
    // without error, so those refusals come from the range text and not from the rest of the slot.
    EXPECT_EQ(refusal<NluSlot>(slot_with(R"({"kind":"Custom","value":"a"})", "[3,8]")), "accepted");

    // For array form, the lengths in the errors leave out the tag: `["Custom"]` is reported as
    // length 0, `["Custom","a","b"]` as length 2, and `["InstantTime","t","Day"]` as 2 where 3 are
    // needed. 9223372036854775808 is one more than the largest i64. The Duration row that lacks
    // both `years` and `precision` names `years`, the earlier field.
    struct Case {
        std::string_view value;
        std::string_view error;
    } values[] = {
        // kinds and tags
        {R"({"kind":"custom","value":"a"})",
         "unknown variant `custom`, expected one of `Custom`, `Number`, `Ordinal`, `Percentage`, `InstantTime`, "
         "`TimeInterval`, `AmountOfMoney`, `Temperature`, `Duration`, `MusicAlbum`, `MusicArtist`, `MusicTrack`"},
        {R"({"value":"a"})", "missing field `kind`"},
        {R"([])", "missing field `kind`"},
        {R"({"kind":"Custom","kind":"Custom","value":"a"})", "duplicate field `kind`"},
        {R"({"kind":3,"value":"a"})", "invalid type: integer `3`, expected variant identifier"},
        {R"("Custom")", "invalid type: string \"Custom\", expected internally tagged enum SlotValue"},
        // payloads
        {R"({"kind":"Ordinal","value":3.0})", "invalid type: floating point `3.0`, expected i64"},
        {R"({"kind":"Number","value":null})", "invalid type: null, expected f64"},
        {R"({"kind":"Temperature","value":null})", "invalid type: null, expected f64"},
        {R"({"kind":"Duration","years":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"kind":"Duration","years":0,"quarters":0,"months":0,"weeks":0,"days":0,"hours":0,"seconds":0,"precision":"Exact"})",
         "missing field `minutes`"},
        {R"({"kind":"Duration","quarters":0,"months":0,"weeks":0,"days":0,"hours":0,"minutes":0,"seconds":0})",
         "missing field `years`"},
        {R"({"kind":"InstantTime","value":"t","precision":"Exact"})", "missing field `grain`"},
        {R"({"kind":"InstantTime","value":"t","grain":{"Day":true},"precision":"Exact"})",
         "invalid type: boolean `true`, expected unit variant"},
        {R"({"kind":"InstantTime","value":"t","grain":{},"precision":"Exact"})",
         "invalid value: map, expected map with a single key"},
        {R"({"kind":"InstantTime","value":"t","grain":{"Day":null,"Hour":null},"precision":"Exact"})",
         "invalid value: map, expected map with a single key"},
        {R"({"kind":"InstantTime","value":"t","grain":4,"precision":"Exact"})",
         "invalid type: integer `4`, expected variant identifier"},
        {R"({"kind":"InstantTime","value":"t","grain":"Day","precision":"exact"})",
         "unknown variant `exact`, expected `Approximate` or `Exact`"},
        {R"({"kind":"InstantTime","value":"t","grain":"Days","precision":"Exact"})",
         "unknown variant `Days`, expected one of `Year`, `Quarter`, `Month`, `Week`, `Day`, `Hour`, `Minute`, `Second`"},
        {R"({"kind":"Custom","value":"a","value":"b"})", "duplicate field `value`"},
        {R"(["Custom"])", "invalid length 0, expected struct StringValue with 1 element"},
        {R"(["Custom","a","b"])", "invalid length 2, expected 1 element"},
        {R"(["InstantTime","t","Day"])", "invalid length 2, expected struct InstantTimeValue with 3 elements"},
    };
    // Each value is read as part of a slot, which shows that the nested error reaches the caller
    // with no added prefix or path.
    for (const auto& c : values) EXPECT_EQ(refusal<NluSlot>(slot_with(c.value)), c.error) << c.value;
}

// First the forms a reader takes, then full write and read round trips, then one refusal table for
// each message type.
TEST(MessagesNlu, QueryAndResultReaders) {
    // `siteId` is not a member of this message, so it is dropped, and the members that were not
    // sent stay unset.
    auto q = accept<NluQueryMessage>(R"({"input":"hello","siteId":"ignored"})");
    EXPECT_EQ(q, (NluQueryMessage{.input = "hello"}));
    // An empty filter must stay present and empty. It differs from an absent one, and the writer
    // keeps them apart as `[]` and null.
    EXPECT_EQ(accept<NluQueryMessage>(R"({"input":"a","intentFilter":[]})").intent_filter,
              std::optional<std::vector<std::string>>(std::vector<std::string>{}));
    // A message may also come as an array holding its fields in the order they are written. All
    // five places are needed, with null standing for an unset optional.
    EXPECT_EQ(accept<NluQueryMessage>(R"(["a",null,null,null,null])"), (NluQueryMessage{.input = "a"}));
    // The order here is id, input, score, session. The integer 1 is accepted for a float score.
    EXPECT_EQ(accept<NluIntentNotRecognizedMessage>(R"([null,"in",1,null])"),
              (NluIntentNotRecognizedMessage{.input = "in", .confidence_score = 1.0f}));
    // Object and array forms can be mixed: the message is an object while its intent is the pair
    // of name and score.
    EXPECT_EQ(accept<NluIntentMessage>(R"({"input":"in","intent":["go",1],"slots":[]})"),
              (NluIntentMessage{.input = "in", .intent = {"go", 1.0f}, .slots = {}}));
    EXPECT_EQ(accept<NluSlotMessage>(R"({"input":"in","intentName":"go"})"),
              (NluSlotMessage{.input = "in", .intent_name = "go"}));
    // The intent is made apart: g++ 12 at -O3 takes an intent made inside
    // the message's brace list for one that may be uninitialised.
    const NluIntentClassifierResult go_half{.intent_name = "go", .confidence_score = 0.5f};
    // Sets every member and uses two slots, so the round trip also covers the separator between
    // list elements and their order.
    NluIntentMessage full{
        .id = "i", .input = "in", .intent = go_half, .slots = {kitchen_slot(), kitchen_slot()}, .session_id = "s"};
    EXPECT_EQ(accept<NluIntentMessage>(to_json(full)), full);
    // The session id is left unset on purpose of the mix: it is written as null and has to read
    // back as unset beside members that are set.
    NluSlotMessage with_slot{.id = "i", .input = "in", .intent_name = "go", .slot = kitchen_slot()};
    EXPECT_EQ(accept<NluSlotMessage>(to_json(with_slot)), with_slot);

    // A repeated member is refused even when both copies are null, so a reader has to track that
    // it has seen the name, not whether a value was stored. Trailing nulls in array form cannot be
    // dropped: four elements are refused where five are expected. Text after the closing brace is
    // an error as well.
    static const Refusal query[] = {
        {R"({"asrTokens":null})", "missing field `input`"},
        {R"({"input":"a","asrTokens":null,"asrTokens":null})", "duplicate field `asrTokens`"},
        {R"({"input":"a","intentFilter":"greet"})", "invalid type: string \"greet\", expected a sequence"},
        {R"({"input":"a","intentFilter":["greet",null]})", "invalid type: null, expected a string"},
        {R"(["a",null,null,null])", "invalid length 4, expected struct NluQueryMessage with 5 elements"},
        {R"("a")", "invalid type: string \"a\", expected struct NluQueryMessage"},
        {R"({"input":"a"}x)", "trailing characters"},
    };
    expect_refusals<NluQueryMessage>(query);
    // The first three rows add one required member at a time, and the error moves on from `input`
    // to `intentName` to `slotName`. That fixes the order in which missing members are checked.
    static const Refusal slot_query[] = {
        {R"({})", "missing field `input`"},
        {R"({"input":"a"})", "missing field `intentName`"},
        {R"({"input":"a","intentName":"i"})", "missing field `slotName`"},
        {R"(["a",null,"i","s",null])", "invalid length 5, expected struct NluSlotQueryMessage with 6 elements"},
        {R"(1)", "invalid type: integer `1`, expected struct NluSlotQueryMessage"},
    };
    expect_refusals<NluSlotQueryMessage>(slot_query);
    // `slots` must be present and must be a list; null does not stand for an empty one, so a
    // message without slots carries `[]`. A null score inside the intent is refused too.
    static const Refusal intent[] = {
        {R"({"input":"in","intent":["go",1]})", "missing field `slots`"},
        {R"({})", "missing field `input`"},
        {R"({"input":"in"})", "missing field `intent`"},
        {R"({"input":"in","input":"in"})", "duplicate field `input`"},
        {R"({"input":"in","intent":["go"],"slots":[]})",
         "invalid length 1, expected struct NluIntentClassifierResult with 2 elements"},
        {R"({"input":"in","intent":{"intentName":"go","confidenceScore":null},"slots":[]})",
         "invalid type: null, expected f32"},
        {R"({"input":"in","intent":["go",1],"slots":null})", "invalid type: null, expected a sequence"},
        {R"([null,"in",["go",1],[]])", "invalid length 4, expected struct NluIntentMessage with 5 elements"},
    };
    expect_refusals<NluIntentMessage>(intent);
    // A null score is refused although the writer gives null for NaN, so a message holding a NaN
    // score does not survive a write and read. A slot behaves differently, since its score is
    // optional and null reads as unset.
    static const Refusal not_recognized[] = {
        {R"({})", "missing field `input`"},
        {R"({"input":"in"})", "missing field `confidenceScore`"},
        {R"([null,"in",1])", "invalid length 3, expected struct NluIntentNotRecognizedMessage with 4 elements"},
        {R"({"input":"in","confidenceScore":null})", "invalid type: null, expected f32"},
    };
    expect_refusals<NluIntentNotRecognizedMessage>(not_recognized);
    // A slot is read from an object only, so the array form that the messages themselves accept is
    // refused for the nested slot.
    static const Refusal slot_message[] = {
        {R"("x")", "invalid type: string \"x\", expected struct NluSlotMessage"},
        {R"({"input":"in","intentName":"go","slot":["r"]})", "invalid type: sequence, expected struct NluSlot"},
    };
    expect_refusals<NluSlotMessage>(slot_message);
}
