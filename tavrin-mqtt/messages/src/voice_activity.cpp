// Voice activity records.

#include "tavrin/messages/voice_activity.hpp"

#include "support.hpp"

namespace tavrin {

// Reads and writes both records by their fields() tables through the shared helpers, so a change
// to a member's name, order or presence is made in the table alone.
json::JsonResult<VadUpMessage> VadUpMessage::from_json(const json::Value& v) {
    return detail::read_record<VadUpMessage>(v, "VadUpMessage");
}
void VadUpMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<VadDownMessage> VadDownMessage::from_json(const json::Value& v) {
    return detail::read_record<VadDownMessage>(v, "VadDownMessage");
}
void VadDownMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
