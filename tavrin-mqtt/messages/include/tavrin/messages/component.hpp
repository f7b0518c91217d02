#pragma once
// The three small records every component shares: the site (and session) a
// toggle is meant for, a component's version, and a component's error.

#include <optional>
#include <string>

#include "vokra/common/json.hpp"
#include "vokra/common/semver.hpp"

namespace tavrin {

struct SiteMessage {
    std::string site_id;
    std::optional<std::string> session_id;

    bool operator==(const SiteMessage&) const = default;
    static vokra::common::json::JsonResult<SiteMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

struct VersionMessage {
    vokra::common::Version version;

    bool operator==(const VersionMessage& o) const {
        return version == o.version && version.build == o.version.build;
    }
    static vokra::common::json::JsonResult<VersionMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

struct ErrorMessage {
    std::optional<std::string> session_id;
    std::string error;
    std::optional<std::string> context;

    bool operator==(const ErrorMessage&) const = default;
    static vokra::common::json::JsonResult<ErrorMessage> from_json(const vokra::common::json::Value& v);
    void write_json(vokra::common::json::Writer& w) const;
};

}  // namespace tavrin
