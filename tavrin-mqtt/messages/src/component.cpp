// The records every component shares.

#include "tavrin/messages/component.hpp"

#include "support.hpp"

namespace tavrin {

// Converts the records that components share, and the version value, to and from JSON. A version
// travels as one JSON string: read_version reads the string, then parses it, and a parse failure
// is turned into a JSON error tied to v, so callers handle a single error type. The other records
// go through the shared record templates without further checks.
json::JsonResult<vokra::common::Version> read_version(const json::Value& v) {
    auto text = json::read<std::string>(v);
    if (!text) return std::unexpected(std::move(text.error()));
    auto version = vokra::common::Version::parse(*text);
    if (!version) return std::unexpected(json::custom(v, version.error().message()));
    return std::move(*version);
}

// Writes the text form that read_version parses, as a plain string and not as an object of
// numbers.
void write_version(json::Writer& w, const vokra::common::Version& version) { w.value(version.to_string()); }

json::JsonResult<SiteMessage> SiteMessage::from_json(const json::Value& v) {
    return detail::read_record<SiteMessage>(v, "SiteMessage");
}
void SiteMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<VersionMessage> VersionMessage::from_json(const json::Value& v) {
    return detail::read_record<VersionMessage>(v, "VersionMessage");
}
void VersionMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<ErrorMessage> ErrorMessage::from_json(const json::Value& v) {
    return detail::read_record<ErrorMessage>(v, "ErrorMessage");
}
void ErrorMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
