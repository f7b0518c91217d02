/*
 * Defines the JSON records that start speech recognition and carry its results. Each one pairs its
 * members with JSON keys in fields() and declares from_json and write_json beside it. A captured
 * text may hold tokens, and a token holds its decoding times, so the inner records are declared
 * before the outer ones that contain them.
 */
#pragma once
// Speech recognition: start listening, recognised text and its tokens.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"

namespace tavrin {

// A word's start and end time in the decoded audio.
struct AsrDecodingDuration {
    float start;
    float end;

    // The table is written by hand: a new member needs an entry here too, and the compiler does
    // not notice a missing one.
    static constexpr auto fields() {
        using R = AsrDecodingDuration;
        using enum Presence;
        return std::tuple{Field{"start", &R::start, Required}, Field{"end", &R::end, Required}};
    }

    // Floats are compared exactly, so a NaN time makes a record unequal even to itself.
    bool operator==(const AsrDecodingDuration&) const = default;
    static json::JsonResult<AsrDecodingDuration> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// One recognised word; the range counts characters of the recognised text.
struct AsrToken {
    std::string value;
    float confidence;
    // Characters are not bytes: in UTF-8, a word after "é " has 2 characters before it but 3
    // bytes, so this cannot index a std::string directly.
    std::size_t range_start;
    std::size_t range_end;
    AsrDecodingDuration time;

    static constexpr auto fields() {
        using R = AsrToken;
        using enum Presence;
        return std::tuple{Field{"value", &R::value, Required}, Field{"confidence", &R::confidence, Required},
                          Field{"rangeStart", &R::range_start, Required}, Field{"rangeEnd", &R::range_end, Required},
                          Field{"time", &R::time, Required}};
    }

    bool operator==(const AsrToken&) const = default;
    static json::JsonResult<AsrToken> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct AsrStartListeningMessage {
    std::string site_id;
    std::optional<std::string> session_id{};
    std::optional<std::int64_t> start_signal_ms{};

    static constexpr auto fields() {
        using R = AsrStartListeningMessage;
        using enum Presence;
        return std::tuple{Field{"siteId", &R::site_id, Required}, Field{"sessionId", &R::session_id, Optional},
                          Field{"startSignalMs", &R::start_signal_ms, Optional}};
    }

    bool operator==(const AsrStartListeningMessage&) const = default;
    static json::JsonResult<AsrStartListeningMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// A final or partial recognition; the topic tells them apart.
struct TextCapturedMessage {
    std::string text;
    // Neither this nor seconds has a default: TextCapturedMessage m; leaves both indeterminate,
    // while TextCapturedMessage m{}; sets them to 0.
    float likelihood;
    // No value and an empty list are different states and compare unequal.
    std::optional<std::vector<AsrToken>> tokens{};
    float seconds;
    std::string site_id;
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = TextCapturedMessage;
        using enum Presence;
        return std::tuple{Field{"text", &R::text, Required},         Field{"likelihood", &R::likelihood, Required},
                          Field{"tokens", &R::tokens, Optional},     Field{"seconds", &R::seconds, Required},
                          Field{"siteId", &R::site_id, Required},    Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const TextCapturedMessage&) const = default;
    static json::JsonResult<TextCapturedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
