// Text-to-speech records.

#include "tavrin/messages/tts.hpp"

#include "support.hpp"

namespace tavrin {

// Both records go through the shared helpers, which walk the type's own fields() table; member
// names, their order and whether they may be absent are settled there, not here.
json::JsonResult<SayMessage> SayMessage::from_json(const json::Value& v) {
    return detail::read_record<SayMessage>(v, "SayMessage");
}
void SayMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<SayFinishedMessage> SayFinishedMessage::from_json(const json::Value& v) {
    return detail::read_record<SayFinishedMessage>(v, "SayFinishedMessage");
}
void SayFinishedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
