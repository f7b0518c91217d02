#include "tavrin/messages/component.hpp"

namespace tavrin {

namespace json = vokra::common::json;

json::JsonResult<SiteMessage> SiteMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SiteMessage", {"siteId", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    auto site_id = r->required<std::string>(0);
    if (!site_id) return std::unexpected(std::move(site_id.error()));
    auto session_id = r->optional<std::string>(1);
    if (!session_id) return std::unexpected(std::move(session_id.error()));
    return SiteMessage{std::move(*site_id), std::move(*session_id)};
}

void SiteMessage::write_json(json::Writer& w) const {
    w.begin_object().member("siteId", site_id).member("sessionId", session_id).end_object();
}

json::JsonResult<VersionMessage> VersionMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "VersionMessage", {"version"});
    if (!r) return std::unexpected(std::move(r.error()));
    auto text = r->required<std::string>(0);
    if (!text) return std::unexpected(std::move(text.error()));
    auto version = vokra::common::Version::parse(*text);
    if (!version) return std::unexpected(json::custom(*r->get(0), version.error().message()));
    return VersionMessage{std::move(*version)};
}

void VersionMessage::write_json(json::Writer& w) const {
    w.begin_object().member("version", version.to_string()).end_object();
}

json::JsonResult<ErrorMessage> ErrorMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "ErrorMessage", {"sessionId", "error", "context"});
    if (!r) return std::unexpected(std::move(r.error()));
    auto session_id = r->optional<std::string>(0);
    if (!session_id) return std::unexpected(std::move(session_id.error()));
    auto error = r->required<std::string>(1);
    if (!error) return std::unexpected(std::move(error.error()));
    auto context = r->optional<std::string>(2);
    if (!context) return std::unexpected(std::move(context.error()));
    return ErrorMessage{std::move(*session_id), std::move(*error), std::move(*context)};
}

void ErrorMessage::write_json(json::Writer& w) const {
    w.begin_object().member("sessionId", session_id).member("error", error).member("context", context).end_object();
}

}  // namespace tavrin
