// Language understanding queries and results.

#include "tavrin/messages/nlu.hpp"

#include "support.hpp"

namespace tavrin {

// Converts the language understanding queries and results to and from JSON. Each from_json hands
// the value and the record's own name to detail::read_record and returns its outcome unchanged, be
// it a record or an error; each write_json passes the record and the caller's writer to
// detail::write_record. The functions share no state and can be called in any order. Nothing is
// checked here beyond what the shared templates do, so a rule that spans several fields has no
// place in these functions yet.
json::JsonResult<NluQueryMessage> NluQueryMessage::from_json(const json::Value& v) {
    return detail::read_record<NluQueryMessage>(v, "NluQueryMessage");
}
void NluQueryMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<NluSlotQueryMessage> NluSlotQueryMessage::from_json(const json::Value& v) {
    return detail::read_record<NluSlotQueryMessage>(v, "NluSlotQueryMessage");
}
void NluSlotQueryMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<NluIntentClassifierResult> NluIntentClassifierResult::from_json(const json::Value& v) {
    return detail::read_record<NluIntentClassifierResult>(v, "NluIntentClassifierResult");
}
void NluIntentClassifierResult::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<NluIntentMessage> NluIntentMessage::from_json(const json::Value& v) {
    return detail::read_record<NluIntentMessage>(v, "NluIntentMessage");
}
void NluIntentMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<NluIntentNotRecognizedMessage> NluIntentNotRecognizedMessage::from_json(const json::Value& v) {
    return detail::read_record<NluIntentNotRecognizedMessage>(v, "NluIntentNotRecognizedMessage");
}
void NluIntentNotRecognizedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<NluSlotMessage> NluSlotMessage::from_json(const json::Value& v) {
    return detail::read_record<NluSlotMessage>(v, "NluSlotMessage");
}
void NluSlotMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
