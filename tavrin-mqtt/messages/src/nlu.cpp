// Language understanding queries and results.

#include "support.hpp"
#include "tavrin/messages/nlu.hpp"

namespace tavrin {

void serialize_intent_filter_field(const std::optional<std::vector<std::string>>& filter, json::Writer& w) {
    w.key("intentFilter");
    detail::write_string_list(w, filter);
}

void serialize_nlu_intent_classifier_result(const NluIntentClassifierResult& intent, json::Writer& w) {
    w.key("intent");
    intent.write_json(w);
}

void serialize_nlu_slot_list(const std::vector<NluSlot>& slots, json::Writer& w) {
    w.key("slots").begin_array();
    for (const NluSlot& s : slots) s.write_json(w);
    w.end_array();
}

namespace {

void write_tokens_member(json::Writer& w, std::string_view name, const std::optional<std::vector<AsrToken>>& tokens) {
    w.key(name);
    if (tokens)
        serialize_asr_token_list(*tokens, w);
    else
        w.null();
}

}  // namespace

json::JsonResult<NluQueryMessage> NluQueryMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluQueryMessage", {"input", "asrTokens", "intentFilter", "id", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluQueryMessage m;
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.asr_tokens, r->optional<std::vector<AsrToken>>(1));
    VOKRA_TRY_ASSIGN(m.intent_filter, r->optional<std::vector<std::string>>(2));
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(3));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(4));
    return m;
}

void NluQueryMessage::write_json(json::Writer& w) const {
    w.begin_object().member("input", input);
    write_tokens_member(w, "asrTokens", asr_tokens);
    serialize_intent_filter_field(intent_filter, w);
    w.member("id", id).member("sessionId", session_id).end_object();
}

json::JsonResult<NluSlotQueryMessage> NluSlotQueryMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluSlotQueryMessage",
                                      {"input", "asrTokens", "intentName", "slotName", "id", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluSlotQueryMessage m;
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.asr_tokens, r->optional<std::vector<AsrToken>>(1));
    VOKRA_TRY_ASSIGN(m.intent_name, r->required<std::string>(2));
    VOKRA_TRY_ASSIGN(m.slot_name, r->required<std::string>(3));
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(4));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(5));
    return m;
}

void NluSlotQueryMessage::write_json(json::Writer& w) const {
    w.begin_object().member("input", input);
    write_tokens_member(w, "asrTokens", asr_tokens);
    w.member("intentName", intent_name)
        .member("slotName", slot_name)
        .member("id", id)
        .member("sessionId", session_id)
        .end_object();
}

json::JsonResult<NluIntentClassifierResult> NluIntentClassifierResult::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluIntentClassifierResult", {"intentName", "confidenceScore"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluIntentClassifierResult m;
    VOKRA_TRY_ASSIGN(m.intent_name, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.confidence_score, r->required<float>(1));
    return m;
}

void NluIntentClassifierResult::write_json(json::Writer& w) const {
    w.begin_object().member("intentName", intent_name).member("confidenceScore", confidence_score).end_object();
}

json::JsonResult<NluIntentMessage> NluIntentMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluIntentMessage", {"id", "input", "intent", "slots", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluIntentMessage m;
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(0));
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(m.intent, r->required<NluIntentClassifierResult>(2));
    VOKRA_TRY_ASSIGN(m.slots, r->required<std::vector<NluSlot>>(3));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(4));
    return m;
}

void NluIntentMessage::write_json(json::Writer& w) const {
    w.begin_object().member("id", id).member("input", input);
    serialize_nlu_intent_classifier_result(intent, w);
    serialize_nlu_slot_list(slots, w);
    w.member("sessionId", session_id).end_object();
}

json::JsonResult<NluIntentNotRecognizedMessage> NluIntentNotRecognizedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluIntentNotRecognizedMessage",
                                      {"id", "input", "confidenceScore", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluIntentNotRecognizedMessage m;
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(0));
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(m.confidence_score, r->required<float>(2));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(3));
    return m;
}

void NluIntentNotRecognizedMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("id", id)
        .member("input", input)
        .member("confidenceScore", confidence_score)
        .member("sessionId", session_id)
        .end_object();
}

json::JsonResult<NluSlotMessage> NluSlotMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluSlotMessage", {"id", "input", "intentName", "slot", "sessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    NluSlotMessage m;
    VOKRA_TRY_ASSIGN(m.id, r->optional<std::string>(0));
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(m.intent_name, r->required<std::string>(2));
    VOKRA_TRY_ASSIGN(m.slot, r->optional<NluSlot>(3));
    VOKRA_TRY_ASSIGN(m.session_id, r->optional<std::string>(4));
    return m;
}

void NluSlotMessage::write_json(json::Writer& w) const {
    w.begin_object().member("id", id).member("input", input).member("intentName", intent_name);
    w.key("slot");
    if (slot)
        slot->write_json(w);
    else
        w.null();
    w.member("sessionId", session_id).end_object();
}

}  // namespace tavrin
