// Audio server JSON records.

#include "tavrin/messages/audio_server.hpp"

#include "support.hpp"

namespace tavrin {

// Converts the audio server's records to and from JSON through detail::read_record and
// detail::write_record, with no checks of its own; a failed read comes back to the caller as the
// JsonResult's error.
json::JsonResult<PlayFinishedMessage> PlayFinishedMessage::from_json(const json::Value& v) {
    return detail::read_record<PlayFinishedMessage>(v, "PlayFinishedMessage");
}
void PlayFinishedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<ReplayRequestMessage> ReplayRequestMessage::from_json(const json::Value& v) {
    return detail::read_record<ReplayRequestMessage>(v, "ReplayRequestMessage");
}
void ReplayRequestMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
