#pragma once
// Text to speech: say requests, their end, and sound registrations.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"

namespace tavrin {

struct SayMessage {
    std::string text;
    std::optional<std::string> lang{};
    std::optional<std::string> id{};
    std::string site_id;
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = SayMessage;
        using enum Presence;
        return std::tuple{Field{"text", &R::text, Required}, Field{"lang", &R::lang, Optional},
                          Field{"id", &R::id, Optional}, Field{"siteId", &R::site_id, Required},
                          Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const SayMessage&) const = default;
    static json::JsonResult<SayMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct SayFinishedMessage {
    std::optional<std::string> id{};
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = SayFinishedMessage;
        using enum Presence;
        return std::tuple{Field{"id", &R::id, Optional}, Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const SayFinishedMessage&) const = default;
    static json::JsonResult<SayFinishedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// A WAV sound kept under an id; on the bus the id is the topic's last level
// and the payload the bytes themselves, carried unchecked.
struct RegisterSoundMessage {
    std::vector<std::uint8_t> wav_sound;
    std::string sound_id;

    bool operator==(const RegisterSoundMessage&) const = default;
};

}  // namespace tavrin
