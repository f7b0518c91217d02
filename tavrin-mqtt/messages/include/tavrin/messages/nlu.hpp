/*
 * Defines the query records, which ask for an intent or for a single slot, and the records that
 * answer them: an intent with its slots, no intent, or one slot. Each has a field table that sets
 * its JSON names, order and required members. The nested classifier result and slots are records
 * too, so they are written through their own write_json. The id and session id are optional
 * throughout.
 */
#pragma once
// Language understanding: queries and their results.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"
#include "tavrin/messages/slot.hpp"

namespace tavrin {

struct NluQueryMessage {
    std::string input;
    std::optional<std::vector<AsrToken>> asr_tokens{};
    // No value and an empty list stay distinct on the wire: the first is written as null, the
    // second as [].
    std::optional<std::vector<std::string>> intent_filter{};
    std::optional<std::string> id{};
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = NluQueryMessage;
        using enum Presence;
        return std::tuple{Field{"input", &R::input, Required}, Field{"asrTokens", &R::asr_tokens, Optional},
                          Field{"intentFilter", &R::intent_filter, Optional}, Field{"id", &R::id, Optional},
                          Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const NluQueryMessage&) const = default;
    static json::JsonResult<NluQueryMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluSlotQueryMessage {
    std::string input;
    std::optional<std::vector<AsrToken>> asr_tokens{};
    // Intent and slot name are neighbours of the same type, so swapping them in a braced
    // initialisation still compiles. Keep the order, or name the members.
    std::string intent_name;
    std::string slot_name;
    std::optional<std::string> id{};
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = NluSlotQueryMessage;
        using enum Presence;
        return std::tuple{Field{"input", &R::input, Required},          Field{"asrTokens", &R::asr_tokens, Optional},
                          Field{"intentName", &R::intent_name, Required}, Field{"slotName", &R::slot_name, Required},
                          Field{"id", &R::id, Optional},                 Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const NluSlotQueryMessage&) const = default;
    static json::JsonResult<NluSlotQueryMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Used as the "intent" object inside NluIntentMessage. It has no id or session id of its own, as
// the enclosing message holds them.
struct NluIntentClassifierResult {
    std::string intent_name;
    // Has no default, so a plain declaration without braces leaves it unset. Build the record with
    // braces and give the score.
    float confidence_score;

    static constexpr auto fields() {
        using R = NluIntentClassifierResult;
        using enum Presence;
        return std::tuple{Field{"intentName", &R::intent_name, Required},
                          Field{"confidenceScore", &R::confidence_score, Required}};
    }

    bool operator==(const NluIntentClassifierResult&) const = default;
    static json::JsonResult<NluIntentClassifierResult> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluIntentMessage {
    std::optional<std::string> id{};
    std::string input;
    // Takes the plain codec: write_value finds the record's write_json and nests it as an object,
    // such as "intent":{"intentName":"x","confidenceScore":0.5}.
    NluIntentClassifierResult intent;
    // Required even when nothing was filled: an empty vector is written as [], while a message
    // without "slots" is refused. Inside each element an empty confidence score is left out,
    // unlike this message's own optionals, which become null.
    std::vector<NluSlot> slots;
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = NluIntentMessage;
        using enum Presence;
        return std::tuple{Field{"id", &R::id, Optional}, Field{"input", &R::input, Required},
                          Field{"intent", &R::intent, Required}, Field{"slots", &R::slots, Required},
                          Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const NluIntentMessage&) const = default;
    static json::JsonResult<NluIntentMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluIntentNotRecognizedMessage {
    std::optional<std::string> id{};
    std::string input;
    // A plain float and a required row, so a result without an intent must still carry a score.
    float confidence_score;
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = NluIntentNotRecognizedMessage;
        using enum Presence;
        return std::tuple{Field{"id", &R::id, Optional}, Field{"input", &R::input, Required},
                          Field{"confidenceScore", &R::confidence_score, Required},
                          Field{"sessionId", &R::session_id, Optional}};
    }

    // The score is compared exactly, with no tolerance, and a NaN score makes a message unequal
    // even to its own copy.
    bool operator==(const NluIntentNotRecognizedMessage&) const = default;
    static json::JsonResult<NluIntentNotRecognizedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluSlotMessage {
    std::optional<std::string> id{};
    std::string input;
    std::string intent_name;
    // No value means no slot to report. It is written as "slot":null, and input and intent name
    // must still be present.
    std::optional<NluSlot> slot{};
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = NluSlotMessage;
        using enum Presence;
        return std::tuple{Field{"id", &R::id, Optional},         Field{"input", &R::input, Required},
                          Field{"intentName", &R::intent_name, Required}, Field{"slot", &R::slot, Optional},
                          Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const NluSlotMessage&) const = default;
    static json::JsonResult<NluSlotMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
