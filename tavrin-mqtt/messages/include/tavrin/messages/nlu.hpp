#pragma once
// Language understanding: queries and their results.

#include <optional>
#include <string>
#include <vector>

#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/json_record.hpp"
#include "tavrin/messages/slot.hpp"

namespace tavrin {

struct NluQueryMessage {
    std::string input;
    std::optional<std::vector<AsrToken>> asr_tokens;
    std::optional<std::vector<std::string>> intent_filter;
    std::optional<std::string> id;
    std::optional<std::string> session_id;

    bool operator==(const NluQueryMessage&) const = default;
    static json::JsonResult<NluQueryMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluSlotQueryMessage {
    std::string input;
    std::optional<std::vector<AsrToken>> asr_tokens;
    std::string intent_name;
    std::string slot_name;
    std::optional<std::string> id;
    std::optional<std::string> session_id;

    bool operator==(const NluSlotQueryMessage&) const = default;
    static json::JsonResult<NluSlotQueryMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluIntentClassifierResult {
    std::string intent_name;
    float confidence_score = 0;

    bool operator==(const NluIntentClassifierResult&) const = default;
    static json::JsonResult<NluIntentClassifierResult> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Writes the member "intent" of an object under construction.
void serialize_nlu_intent_classifier_result(const NluIntentClassifierResult& intent, json::Writer& w);
// Writes the member "slots" of an object under construction.
void serialize_nlu_slot_list(const std::vector<NluSlot>& slots, json::Writer& w);
// Writes the member "intentFilter" (null when absent) of an object under construction.
void serialize_intent_filter_field(const std::optional<std::vector<std::string>>& filter, json::Writer& w);

struct NluIntentMessage {
    std::optional<std::string> id;
    std::string input;
    NluIntentClassifierResult intent;
    std::vector<NluSlot> slots;
    std::optional<std::string> session_id;

    bool operator==(const NluIntentMessage&) const = default;
    static json::JsonResult<NluIntentMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluIntentNotRecognizedMessage {
    std::optional<std::string> id;
    std::string input;
    float confidence_score = 0;
    std::optional<std::string> session_id;

    bool operator==(const NluIntentNotRecognizedMessage&) const = default;
    static json::JsonResult<NluIntentNotRecognizedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct NluSlotMessage {
    std::optional<std::string> id;
    std::string input;
    std::string intent_name;
    std::optional<NluSlot> slot;
    std::optional<std::string> session_id;

    bool operator==(const NluSlotMessage&) const = default;
    static json::JsonResult<NluSlotMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
