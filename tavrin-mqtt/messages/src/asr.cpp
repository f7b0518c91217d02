// Speech recognition records.

#include "tavrin/messages/asr.hpp"

#include "support.hpp"

namespace tavrin {

// Converts speech recognition records to and from JSON by handing each one to the shared templates
// in detail. Reading goes through read_record, which also receives the record's name as text and
// gives back either the record or a JSON error; writing goes through write_record. No field is
// named here, so a change to a record's fields is not made in these functions.
json::JsonResult<AsrDecodingDuration> AsrDecodingDuration::from_json(const json::Value& v) {
    return detail::read_record<AsrDecodingDuration>(v, "AsrDecodingDuration");
}
void AsrDecodingDuration::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<AsrToken> AsrToken::from_json(const json::Value& v) {
    return detail::read_record<AsrToken>(v, "AsrToken");
}
void AsrToken::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<AsrStartListeningMessage> AsrStartListeningMessage::from_json(const json::Value& v) {
    return detail::read_record<AsrStartListeningMessage>(v, "AsrStartListeningMessage");
}
void AsrStartListeningMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<TextCapturedMessage> TextCapturedMessage::from_json(const json::Value& v) {
    return detail::read_record<TextCapturedMessage>(v, "TextCapturedMessage");
}
void TextCapturedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
