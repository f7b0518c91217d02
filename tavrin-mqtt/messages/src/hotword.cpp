// Hotword detections.

#include "tavrin/messages/hotword.hpp"

#include "support.hpp"

namespace tavrin {

namespace {

// Converts hotword detections to and from JSON, and maps the model type to and from its word. The
// word's position in this table is the enum's numeric value, so the two must keep the same order:
// "personal" is read as index 1 and cast to the enumerator with value 1.
constexpr std::string_view kHotwordModelTypes[] = {"universal", "personal"};

}  // namespace

std::string_view hotword_model_type_name(HotwordModelType t) {
    return kHotwordModelTypes[static_cast<std::size_t>(t)];
}

json::JsonResult<HotwordModelType> read_hotword_model_type(const json::Value& v) {
    // A value that matches no word in the table leaves here as an error, so the cast below only
    // sees an index into it.
    auto index = json::read_unit_variant(v, kHotwordModelTypes);
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<HotwordModelType>(*index);
}

void write_hotword_model_type(json::Writer& w, const HotwordModelType& t) { w.value(hotword_model_type_name(t)); }

json::JsonResult<HotwordDetectedMessage> HotwordDetectedMessage::from_json(const json::Value& v) {
    return detail::read_record<HotwordDetectedMessage>(v, "HotwordDetectedMessage");
}
void HotwordDetectedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
