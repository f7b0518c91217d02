#pragma once
// Audio server messages: play finished notices and replay requests (JSON),
// audio frames, replay responses and play requests (WAV bytes whose ids
// travel in the topic path).

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"

namespace tavrin {

struct PlayFinishedMessage {
    std::string id;  // the request id of the play-bytes topic
    std::string site_id;

    static constexpr auto fields() {
        using R = PlayFinishedMessage;
        using enum Presence;
        return std::tuple{Field{"id", &R::id, Required}, Field{"siteId", &R::site_id, Required}};
    }

    bool operator==(const PlayFinishedMessage&) const = default;
    static json::JsonResult<PlayFinishedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct ReplayRequestMessage {
    std::string request_id;
    std::int64_t start_at_ms;  // milliseconds since the Unix epoch
    std::string site_id;

    static constexpr auto fields() {
        using R = ReplayRequestMessage;
        using enum Presence;
        return std::tuple{Field{"requestId", &R::request_id, Required}, Field{"startAtMs", &R::start_at_ms, Required},
                          Field{"siteId", &R::site_id, Required}};
    }

    bool operator==(const ReplayRequestMessage&) const = default;
    static json::JsonResult<ReplayRequestMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// A WAV file to play on a site.
struct PlayBytesMessage {
    std::string request_id;
    std::vector<std::uint8_t> wav_bytes;
    std::string site_id;

    bool operator==(const PlayBytesMessage&) const = default;
};

// One captured frame as a WAV file.
struct AudioFrameMessage {
    std::vector<std::uint8_t> wav_frame;
    std::string site_id;

    bool operator==(const AudioFrameMessage&) const = default;
};

// One replayed frame as a WAV file carrying its request id and count.
struct ReplayResponseMessage {
    std::vector<std::uint8_t> wav_frame;
    std::string site_id;

    bool operator==(const ReplayResponseMessage&) const = default;
};

}  // namespace tavrin
