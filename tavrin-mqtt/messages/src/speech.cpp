// Voice activity, hotword, speech recognition and text-to-speech records.

#include "support.hpp"
#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/hotword.hpp"
#include "tavrin/messages/tts.hpp"
#include "tavrin/messages/voice_activity.hpp"

namespace tavrin {

namespace {

// Turns each record into JSON and back with code written out field by field. A from_json opens a
// RecordReader with the list of wire names and then fetches values by position in that list, so
// the number given to required, optional or get has to match the name's place. The first refusal
// returns at once as the error, so a caller gets a full record or none. A write_json emits the
// same names in the same order as one object, and nested records write themselves into the same
// Writer.
template <class M>
json::JsonResult<M> read_vad(const json::Value& v, std::string_view name) {
    // The name is the only thing that differs between the two callers; signalMs is index 1 here,
    // siteId index 0.
    auto r = json::RecordReader::open(v, name, {"siteId", "signalMs"});
    if (!r) return std::unexpected(std::move(r.error()));
    M m;
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.signal_ms, r->optional<std::int64_t>(1));
    return m;
}

// Works for any record with site_id and signal_ms members, so a field added to just one of the two
// messages means giving that message its own reader and writer.
template <class M>
void write_vad(const M& m, json::Writer& w) {
    w.begin_object().member("siteId", m.site_id).member("signalMs", m.signal_ms).end_object();
}

// The position of a word is the numeric value of its HotwordModelType: "universal" is 0 and
// "personal" is 1. Both directions cast through this index, so a new enumerator needs its word at
// the same place.
constexpr std::string_view kHotwordModelTypes[] = {"universal", "personal"};

}  // namespace

json::JsonResult<VadUpMessage> VadUpMessage::from_json(const json::Value& v) {
    return read_vad<VadUpMessage>(v, "VadUpMessage");
}
void VadUpMessage::write_json(json::Writer& w) const { write_vad(*this, w); }

json::JsonResult<VadDownMessage> VadDownMessage::from_json(const json::Value& v) {
    return read_vad<VadDownMessage>(v, "VadDownMessage");
}
void VadDownMessage::write_json(json::Writer& w) const { write_vad(*this, w); }

// ---- hotword ----------------------------------------------------------------

std::string_view hotword_model_type_name(HotwordModelType t) {
    // The index is not checked, so t must be an enumerator that has a word in the table.
    return kHotwordModelTypes[static_cast<std::size_t>(t)];
}

json::JsonResult<HotwordDetectedMessage> HotwordDetectedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "HotwordDetectedMessage",
                                      {"siteId", "modelId", "modelVersion", "modelType", "currentSensitivity",
                                       "detectionSignalMs", "endSignalMs"});
    if (!r) return std::unexpected(std::move(r.error()));
    HotwordDetectedMessage m;
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.model_id, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(m.model_version, r->optional<std::string>(2));
    // A missing modelType (nullptr) and an explicit null both leave model_type unset. The null
    // test has to come before the word lookup, which would otherwise be handed a null instead of a
    // word.
    if (const json::Value* t = r->get(3); t != nullptr && !t->is_null()) {
        // Yields the position of the matching word, so "personal" gives 1, which the cast below
        // turns into the enumerator of value 1. A word outside the table is an error for the whole
        // message.
        auto index = json::read_unit_variant(*t, kHotwordModelTypes);
        if (!index) return std::unexpected(std::move(index.error()));
        m.model_type = static_cast<HotwordModelType>(*index);
    }
    VOKRA_TRY_ASSIGN(m.current_sensitivity, r->optional<float>(4));
    VOKRA_TRY_ASSIGN(m.detection_signal_ms, r->optional<std::int64_t>(5));
    VOKRA_TRY_ASSIGN(m.end_signal_ms, r->optional<std::int64_t>(6));
    return m;
}

void HotwordDetectedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("siteId", site_id).member("modelId", model_id).member("modelVersion", model_version);
    // The key goes out on its own because the value is either a word or null; exactly one value
    // must follow it before the next member.
    w.key("modelType");
    if (model_type)
        w.value(hotword_model_type_name(*model_type));
    else
        w.null();
    w.member("currentSensitivity", current_sensitivity)
        .member("detectionSignalMs", detection_signal_ms)
        .member("endSignalMs", end_signal_ms)
        .end_object();
}

// ---- speech recognition -------------------------------------------------------

json::JsonResult<AsrDecodingDuration> AsrDecodingDuration::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "AsrDecodingDuration", {"start", "end"});
    if (!r) return std::unexpected(std::move(r.error()));
    AsrDecodingDuration d;
    // Both ends are required, so a duration with only a start is refused rather than given a
    // default end.
    VOKRA_TRY_ASSIGN(d.start, r->required<float>(0));
    VOKRA_TRY_ASSIGN(d.end, r->required<float>(1));
    return d;
}

void AsrDecodingDuration::write_json(json::Writer& w) const {
    w.begin_object().member("start", start).member("end", end).end_object();
}

json::JsonResult<AsrToken> AsrToken::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "AsrToken", {"value", "confidence", "rangeStart", "rangeEnd", "time"});
    if (!r) return std::unexpected(std::move(r.error()));
    AsrToken t;
    VOKRA_TRY_ASSIGN(t.value, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(t.confidence, r->required<float>(1));
    VOKRA_TRY_ASSIGN(t.range_start, r->required<std::size_t>(2));
    VOKRA_TRY_ASSIGN(t.range_end, r->required<std::size_t>(3));
    // The time is a record of its own, so an error inside it refuses the token as well.
    VOKRA_TRY_ASSIGN(t.time, r->required<AsrDecodingDuration>(4));
    return t;
}

void AsrToken::write_json(json::Writer& w) const {
    w.begin_object()
        .member("value", value)
        .member("confidence", confidence)
        .member("rangeStart", range_start)
        .member("rangeEnd", range_end);
    // The duration opens and closes its own object, so only the key is written here; the token's
    // object stays open until the call returns.
    w.key("time");
    time.write_json(w);
    w.end_object();
}

// Writes a complete array value, so the caller must already have written the key if the list is a
// member. An empty span gives [].
void serialize_asr_token_list(std::span<const AsrToken> tokens, json::Writer& w) {
    w.begin_array();
    for (const AsrToken& t : tokens) t.write_json(w);
    w.end_array();
}

json::JsonResult<AsrStartListeningMessage> AsrStartListeningMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "AsrStartListeningMessage", {"siteId", "sessionId", "startSignalMs"});
    if (!r) return std::unexpected(std::move(r.error()));
    AsrStartListeningMessage m;
    // Only the site is required; a request without a session or a start signal still reads.
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.start_signal_ms, r->optional<std::int64_t>(2));
    return m;
}

void AsrStartListeningMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("siteId", site_id)
        .member("sessionId", session_id)
        .member("startSignalMs", start_signal_ms)
        .end_object();
}

json::JsonResult<TextCapturedMessage> TextCapturedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "TextCapturedMessage",
                                      {"text", "likelihood", "tokens", "seconds", "siteId", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    TextCapturedMessage m;
    VOKRA_TRY_ASSIGN(m.text, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.likelihood, r->required<float>(1));
    // An absent list stays unset, which is kept apart from a list that is present but empty.
    VOKRA_TRY_ASSIGN(m.tokens, r->optional<std::vector<AsrToken>>(2));
    VOKRA_TRY_ASSIGN(m.seconds, r->required<float>(3));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(4));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(5));
    return m;
}

void TextCapturedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("text", text).member("likelihood", likelihood);
    w.key("tokens");
    // Unset tokens become null while an empty vector becomes [], so the difference between no
    // token data and zero tokens survives in the output.
    if (tokens)
        serialize_asr_token_list(*tokens, w);
    else
        w.null();
    w.member("seconds", seconds).member("siteId", site_id).member("sessionId", session_id).end_object();
}

// ---- text to speech -----------------------------------------------------------

json::JsonResult<SayMessage> SayMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SayMessage", {"text", "lang", "id", "siteId", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    SayMessage m;
    // A message needs its text and site; lang, id and session may each be missing.
    VOKRA_TRY_ASSIGN(m.text, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.lang, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(2));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(3));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(4));
    return m;
}

void SayMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("text", text)
        .member("lang", lang)
        .member("id", id)
        .member("siteId", site_id)
        .member("sessionId", session_id)
        .end_object();
}

json::JsonResult<SayFinishedMessage> SayFinishedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SayFinishedMessage", {"id", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    SayFinishedMessage m;
    // Neither field is required, so a message that carries no id and no session is still accepted.
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(0));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(1));
    return m;
}

void SayFinishedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("id", id).member("sessionId", session_id).end_object();
}

}  // namespace tavrin
