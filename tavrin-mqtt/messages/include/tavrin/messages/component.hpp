#pragma once
// The three small records every component shares: the site (and session) a
// toggle is meant for, a component's version, and a component's error.

#include <optional>
#include <string>
#include <tuple>

#include "tavrin/messages/fields.hpp"
#include "vokra/common/json.hpp"
#include "vokra/common/semver.hpp"

namespace tavrin {

// A version as its text ("0.63.2"); a text that is no version is refused
// with the version parser's words.
json::JsonResult<vokra::common::Version> read_version(const json::Value& v);
void write_version(json::Writer& w, const vokra::common::Version& version);
inline constexpr FieldCodec<vokra::common::Version> kVersionCodec{&read_version, &write_version, "string"};

struct SiteMessage {
    std::string site_id;
    std::optional<std::string> session_id{};

    static constexpr auto fields() {
        using R = SiteMessage;
        using enum Presence;
        return std::tuple{Field{"siteId", &R::site_id, Required}, Field{"sessionId", &R::session_id, Optional}};
    }

    bool operator==(const SiteMessage&) const = default;
    static vokra::common::json::JsonResult<SiteMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

struct VersionMessage {
    vokra::common::Version version;

    static constexpr auto fields() {
        using enum Presence;
        return std::tuple{Field{"version", &VersionMessage::version, Required, kVersionCodec}};
    }

    bool operator==(const VersionMessage& o) const {
        return version == o.version && version.build == o.version.build;
    }
    static vokra::common::json::JsonResult<VersionMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

struct ErrorMessage {
    std::optional<std::string> session_id{};
    std::string error;
    std::optional<std::string> context{};

    static constexpr auto fields() {
        using R = ErrorMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Optional}, Field{"error", &R::error, Required},
                          Field{"context", &R::context, Optional}};
    }

    bool operator==(const ErrorMessage&) const = default;
    static vokra::common::json::JsonResult<ErrorMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

}  // namespace tavrin
