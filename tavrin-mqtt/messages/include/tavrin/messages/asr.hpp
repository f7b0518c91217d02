#pragma once
// Speech recognition: start listening, recognised text and its tokens.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tavrin/messages/json_record.hpp"

namespace tavrin {

// A word's start and end time in the decoded audio.
struct AsrDecodingDuration {
    float start = 0;
    float end = 0;

    bool operator==(const AsrDecodingDuration&) const = default;
    static json::JsonResult<AsrDecodingDuration> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// One recognised word; the range counts characters of the recognised text.
struct AsrToken {
    std::string value;
    float confidence = 0;
    std::size_t range_start = 0;
    std::size_t range_end = 0;
    AsrDecodingDuration time;

    bool operator==(const AsrToken&) const = default;
    static json::JsonResult<AsrToken> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Writes the tokens as one JSON array where the writer expects a value.
void serialize_asr_token_list(std::span<const AsrToken> tokens, json::Writer& w);

struct AsrStartListeningMessage {
    std::string site_id;
    std::optional<std::string> session_id;
    std::optional<std::int64_t> start_signal_ms;

    bool operator==(const AsrStartListeningMessage&) const = default;
    static json::JsonResult<AsrStartListeningMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// A final or partial recognition; the topic tells them apart.
struct TextCapturedMessage {
    std::string text;
    float likelihood = 0;
    std::optional<std::vector<AsrToken>> tokens;
    float seconds = 0;
    std::string site_id;
    std::optional<std::string> session_id;

    bool operator==(const TextCapturedMessage&) const = default;
    static json::JsonResult<TextCapturedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
