// Dialogue manager records.

#include <span>

#include "support.hpp"
#include "tavrin/messages/dialogue.hpp"

namespace tavrin {

namespace {

constexpr std::string_view kInitTypes[] = {"action", "notification"};
constexpr std::string_view kReasons[] = {"nominal", "siteUnavailable", "abortedByUser",
                                         "intentNotRecognized", "timeout", "error"};

// The tag of an internally tagged value: the member `tag` of an object
// (anywhere among the fields), or the first element of an array, whose other
// elements go to `rest`.
json::JsonResult<std::size_t> read_internal_tag(const json::Value& v, std::string_view tag,
                                            std::span<const std::string_view> names,
                                            std::span<const json::Value>* rest) {
    const json::Value* found = nullptr;
    if (v.is_object()) {
        for (const auto& [key, member] : v.as_object()) {
            if (key != tag) continue;
            if (found != nullptr) return std::unexpected(json::duplicate_field(member, tag));
            found = &member;
        }
        if (found == nullptr) return std::unexpected(json::missing_field(v, tag));
    } else if (v.is_array()) {
        const auto& items = v.as_array();
        if (items.empty()) return std::unexpected(json::missing_field(v, tag));
        found = &items.front();
        *rest = std::span<const json::Value>(items).subspan(1);
    } else {
        return std::unexpected(json::invalid_type(v, "internally tagged enum"));
    }
    if (!found->is_string()) return std::unexpected(json::invalid_type(*found, "variant identifier"));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == found->as_string()) return i;
    return std::unexpected(json::unknown_variant(*found, found->as_string(), names));
}

// Checks the length of an array-form variant: at least `required` and at
// most `fields` elements after the tag.
json::JsonResult<void> check_variant_length(const json::Value& v, std::span<const json::Value> rest,
                                        std::size_t required, std::size_t fields, std::string_view expected) {
    if (rest.size() < required) return std::unexpected(json::invalid_length(v, rest.size(), expected));
    if (rest.size() > fields) return std::unexpected(detail::trailing_element(rest[fields]));
    return {};
}

}  // namespace

// ---- session start ------------------------------------------------------------

json::JsonResult<SessionInit> SessionInit::from_json(const json::Value& v) {
    std::span<const json::Value> rest;
    auto type = read_internal_tag(v, "type", kInitTypes, &rest);
    if (!type) return std::unexpected(std::move(type.error()));
    if (*type == 0) {
        Action a;
        if (v.is_array()) {
            if (auto ok = check_variant_length(v, rest, 2, 4, "struct variant SessionInit::Action with 4 elements"); !ok)
                return std::unexpected(std::move(ok.error()));
            VOKRA_TRY_ASSIGN(a.text, json::read<std::optional<std::string>>(rest[0]));
            VOKRA_TRY_ASSIGN(a.intent_filter, json::read<std::optional<std::vector<std::string>>>(rest[1]));
            if (rest.size() > 2) {
                VOKRA_TRY_ASSIGN(a.can_be_enqueued, json::read<bool>(rest[2]));
            }
            if (rest.size() > 3) {
                VOKRA_TRY_ASSIGN(a.send_intent_not_recognized, json::read<bool>(rest[3]));
            }
            return SessionInit{std::move(a)};
        }
        auto r = json::RecordReader::open(v, "SessionInit::Action",
                                          {"text", "intentFilter", "canBeEnqueued", "sendIntentNotRecognized"},
                                          {.allow_array = false});
        if (!r) return std::unexpected(std::move(r.error()));
        VOKRA_TRY_ASSIGN(a.text, r->optional<std::string>(0));
        VOKRA_TRY_ASSIGN(a.intent_filter, r->optional<std::vector<std::string>>(1));
        VOKRA_TRY_ASSIGN(a.can_be_enqueued, detail::absent_or(*r, 2, true));
        VOKRA_TRY_ASSIGN(a.send_intent_not_recognized, detail::absent_or(*r, 3, false));
        return SessionInit{std::move(a)};
    }
    Notification n;
    if (v.is_array()) {
        if (auto ok = check_variant_length(v, rest, 1, 1, "struct variant SessionInit::Notification with 1 element"); !ok)
            return std::unexpected(std::move(ok.error()));
        VOKRA_TRY_ASSIGN(n.text, json::read<std::string>(rest[0]));
        return SessionInit{std::move(n)};
    }
    auto r = json::RecordReader::open(v, "SessionInit::Notification", {"text"}, {.allow_array = false});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(n.text, r->required<std::string>(0));
    return SessionInit{std::move(n)};
}

void SessionInit::write_json(json::Writer& w) const {
    w.begin_object();
    if (const auto* a = std::get_if<Action>(&value)) {
        w.member("type", "action").member("text", a->text);
        serialize_intent_filter_field(a->intent_filter, w);
        w.member("canBeEnqueued", a->can_be_enqueued).member("sendIntentNotRecognized", a->send_intent_not_recognized);
    } else {
        w.member("type", "notification").member("text", std::get<Notification>(value).text);
    }
    w.end_object();
}

json::JsonResult<StartSessionMessage> StartSessionMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "StartSessionMessage", {"init", "customData", "siteId"});
    if (!r) return std::unexpected(std::move(r.error()));
    StartSessionMessage m;
    VOKRA_TRY_ASSIGN(m.init, r->required<SessionInit>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->optional<std::string>(2));
    return m;
}

void StartSessionMessage::write_json(json::Writer& w) const {
    w.begin_object().key("init");
    init.write_json(w);
    w.member("customData", custom_data).member("siteId", site_id).end_object();
}

// ---- session continuation, end and configuration ----------------------------------

json::JsonResult<ContinueSessionMessage> ContinueSessionMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(
        v, "ContinueSessionMessage",
        {"sessionId", "text", "intentFilter", "customData", "sendIntentNotRecognized", "slot"});
    if (!r) return std::unexpected(std::move(r.error()));
    ContinueSessionMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.text, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(m.intent_filter, r->optional<std::vector<std::string>>(2));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(3));
    VOKRA_TRY_ASSIGN(m.send_intent_not_recognized, detail::absent_or(*r, 4, false));
    VOKRA_TRY_ASSIGN(m.slot, r->optional<std::string>(5));
    return m;
}

void ContinueSessionMessage::write_json(json::Writer& w) const {
    w.begin_object().member("sessionId", session_id).member("text", text);
    serialize_intent_filter_field(intent_filter, w);
    w.member("customData", custom_data)
        .member("sendIntentNotRecognized", send_intent_not_recognized)
        .member("slot", slot)
        .end_object();
}

json::JsonResult<EndSessionMessage> EndSessionMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "EndSessionMessage", {"sessionId", "text"});
    if (!r) return std::unexpected(std::move(r.error()));
    EndSessionMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.text, r->optional<std::string>(1));
    return m;
}

void EndSessionMessage::write_json(json::Writer& w) const {
    w.begin_object().member("sessionId", session_id).member("text", text).end_object();
}

json::JsonResult<DialogueConfigureIntent> DialogueConfigureIntent::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "DialogueConfigureIntent", {"intentId", "enable"});
    if (!r) return std::unexpected(std::move(r.error()));
    DialogueConfigureIntent m;
    VOKRA_TRY_ASSIGN(m.intent_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.enable, r->optional<bool>(1));
    return m;
}

void DialogueConfigureIntent::write_json(json::Writer& w) const {
    w.begin_object().member("intentId", intent_id).member("enable", enable).end_object();
}

json::JsonResult<DialogueConfigureMessage> DialogueConfigureMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "DialogueConfigureMessage", {"siteId", "intents"});
    if (!r) return std::unexpected(std::move(r.error()));
    DialogueConfigureMessage m;
    VOKRA_TRY_ASSIGN(m.site_id, r->optional<std::string>(0));
    VOKRA_TRY_ASSIGN(m.intents, r->optional<std::vector<DialogueConfigureIntent>>(1));
    return m;
}

void DialogueConfigureMessage::write_json(json::Writer& w) const {
    w.begin_object().member("siteId", site_id).key("intents");
    if (intents) {
        w.begin_array();
        for (const auto& i : *intents) i.write_json(w);
        w.end_array();
    } else {
        w.null();
    }
    w.end_object();
}

// ---- session events -------------------------------------------------------------

std::string_view session_termination_reason_name(SessionTerminationType::Reason r) {
    return kReasons[static_cast<std::size_t>(r)];
}

json::JsonResult<SessionTerminationType> SessionTerminationType::from_json(const json::Value& v) {
    std::span<const json::Value> rest;
    auto reason = read_internal_tag(v, "reason", kReasons, &rest);
    if (!reason) return std::unexpected(std::move(reason.error()));
    SessionTerminationType t;
    t.reason = static_cast<Reason>(*reason);
    if (t.reason != Reason::Error) {
        if (v.is_array() && !rest.empty())
            return std::unexpected(json::invalid_length(v, rest.size(), "the reason word alone"));
        return t;
    }
    if (v.is_array()) {
        if (auto ok = check_variant_length(v, rest, 1, 1, "struct variant SessionTerminationType::Error with 1 element");
            !ok)
            return std::unexpected(std::move(ok.error()));
        VOKRA_TRY_ASSIGN(t.error, json::read<std::string>(rest[0]));
        return t;
    }
    auto r = json::RecordReader::open(v, "SessionTerminationType::Error", {"error"}, {.allow_array = false});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(t.error, r->required<std::string>(0));
    return t;
}

void SessionTerminationType::write_json(json::Writer& w) const {
    w.begin_object().member("reason", session_termination_reason_name(reason));
    if (reason == Reason::Error) w.member("error", error);
    w.end_object();
}

json::JsonResult<SessionQueuedMessage> SessionQueuedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SessionQueuedMessage", {"sessionId", "customData", "siteId"});
    if (!r) return std::unexpected(std::move(r.error()));
    SessionQueuedMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(2));
    return m;
}

void SessionQueuedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("sessionId", session_id).member("customData", custom_data).member("siteId", site_id).end_object();
}

json::JsonResult<SessionStartedMessage> SessionStartedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SessionStartedMessage",
                                      {"sessionId", "customData", "siteId", "reactivatedFromSessionId"});
    if (!r) return std::unexpected(std::move(r.error()));
    SessionStartedMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(2));
    VOKRA_TRY_ASSIGN(m.reactivated_from_session_id, r->optional<std::string>(3));
    return m;
}

void SessionStartedMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("sessionId", session_id)
        .member("customData", custom_data)
        .member("siteId", site_id)
        .member("reactivatedFromSessionId", reactivated_from_session_id)
        .end_object();
}

json::JsonResult<SessionEndedMessage> SessionEndedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "SessionEndedMessage", {"sessionId", "customData", "termination", "siteId"});
    if (!r) return std::unexpected(std::move(r.error()));
    SessionEndedMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.termination, r->required<SessionTerminationType>(2));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(3));
    return m;
}

void SessionEndedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("sessionId", session_id).member("customData", custom_data).key("termination");
    termination.write_json(w);
    w.member("siteId", site_id).end_object();
}

// ---- intents ----------------------------------------------------------------------

json::JsonResult<IntentMessage> IntentMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(
        v, "IntentMessage",
        {"sessionId", "customData", "siteId", "input", "asrTokens", "asrConfidence", "intent", "slots"});
    if (!r) return std::unexpected(std::move(r.error()));
    IntentMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(2));
    VOKRA_TRY_ASSIGN(m.input, r->required<std::string>(3));
    VOKRA_TRY_ASSIGN(m.asr_tokens, r->optional<std::vector<std::vector<AsrToken>>>(4));
    VOKRA_TRY_ASSIGN(m.asr_confidence, r->optional<float>(5));
    VOKRA_TRY_ASSIGN(m.intent, r->required<NluIntentClassifierResult>(6));
    VOKRA_TRY_ASSIGN(m.slots, r->required<std::vector<NluSlot>>(7));
    return m;
}

void IntentMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("sessionId", session_id)
        .member("customData", custom_data)
        .member("siteId", site_id)
        .member("input", input)
        .key("asrTokens");
    if (asr_tokens) {
        w.begin_array();
        for (const auto& list : *asr_tokens) serialize_asr_token_list(list, w);
        w.end_array();
    } else {
        w.null();
    }
    w.member("asrConfidence", asr_confidence);
    serialize_nlu_intent_classifier_result(intent, w);
    serialize_nlu_slot_list(slots, w);
    w.end_object();
}

json::JsonResult<IntentNotRecognizedMessage> IntentNotRecognizedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "IntentNotRecognizedMessage",
                                      {"sessionId", "customData", "siteId", "input", "confidenceScore"});
    if (!r) return std::unexpected(std::move(r.error()));
    IntentNotRecognizedMessage m;
    VOKRA_TRY_ASSIGN(m.session_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.custom_data, r->optional<std::string>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(2));
    VOKRA_TRY_ASSIGN(m.input, r->optional<std::string>(3));
    VOKRA_TRY_ASSIGN(m.confidence_score, r->required<float>(4));
    return m;
}

void IntentNotRecognizedMessage::write_json(json::Writer& w) const {
    w.begin_object()
        .member("sessionId", session_id)
        .member("customData", custom_data)
        .member("siteId", site_id)
        .member("input", input)
        .member("confidenceScore", confidence_score)
        .end_object();
}

}  // namespace tavrin
