/*
 * Pairs two records of the same shape, one for each edge of speech, so that the type alone tells
 * them apart in code. Both require the site and may carry a signal time.
 */
#pragma once
// Voice activity: speech started (`VadUpMessage`) or ended (`VadDownMessage`)
// on a site.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"

namespace tavrin {

struct VadUpMessage {
    std::string site_id;
    std::optional<std::int64_t> signal_ms{};

    static constexpr auto fields() {
        using R = VadUpMessage;
        using enum Presence;
        // The JSON does not say which edge it reports: {"siteId":"a","signalMs":null} reads
        // equally well as either record, so the reader must already know which one to ask for.
        return std::tuple{Field{"siteId", &R::site_id, Required}, Field{"signalMs", &R::signal_ms, Optional}};
    }

    bool operator==(const VadUpMessage&) const = default;
    static json::JsonResult<VadUpMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct VadDownMessage {
    std::string site_id;
    // Without a value this is written as null, which differs from a time of 0.
    std::optional<std::int64_t> signal_ms{};

    static constexpr auto fields() {
        using R = VadDownMessage;
        using enum Presence;
        return std::tuple{Field{"siteId", &R::site_id, Required}, Field{"signalMs", &R::signal_ms, Optional}};
    }

    bool operator==(const VadDownMessage&) const = default;
    static json::JsonResult<VadDownMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
