/*
 * Defines the records exchanged with a dialogue manager as JSON: requests to start, continue, end
 * or configure sessions, and notices about sessions and intents. Flat records map members to keys
 * in a fields() table. SessionInit and SessionTerminationType have no table of their own, because
 * the shape of their JSON depends on a tag; they travel inside StartSessionMessage and
 * SessionEndedMessage. A start request carries no session id, while the queued, started and ended
 * notices do. Tokens, slots and the classifier result come from the recognition and understanding
 * headers.
 */
#pragma once
// Dialogue manager messages: session requests, session events and intents.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"
#include "tavrin/messages/nlu.hpp"
#include "tavrin/messages/slot.hpp"

namespace tavrin {

// Has a fields() table but no from_json or write_json: it goes to and from JSON as part of
// SessionInit, which adds the "type" tag.
struct SessionInitAction {
    std::optional<std::string> text{};
    // No filter and an empty filter are distinct and compare unequal, so code that copies or
    // builds one must keep them apart.
    std::optional<std::vector<std::string>> intent_filter{};
    // A plain bool although its key is Optional: there is no "not given" state, and a newly built
    // action starts at true, whereas send_intent_not_recognized starts at false.
    bool can_be_enqueued = true;
    bool send_intent_not_recognized = false;

    static constexpr auto fields() {
        using R = SessionInitAction;
        using enum Presence;
        return std::tuple{Field{"text", &R::text, Optional}, Field{"intentFilter", &R::intent_filter, Optional},
                          Field{"canBeEnqueued", &R::can_be_enqueued, Optional},
                          Field{"sendIntentNotRecognized", &R::send_intent_not_recognized, Optional}};
    }

    bool operator==(const SessionInitAction&) const = default;
};

// The text is a plain string with a Required key; in an action it may be absent.
struct SessionInitNotification {
    std::string text;

    static constexpr auto fields() {
        using enum Presence;
        return std::tuple{Field{"text", &SessionInitNotification::text, Required}};
    }

    bool operator==(const SessionInitNotification&) const = default;
};

// How a session starts; in JSON an object tagged by its member "type"
// ("action" or "notification") beside the variant's fields.
struct SessionInit {
    using Action = SessionInitAction;
    using Notification = SessionInitNotification;

    // Action comes first, so a default SessionInit is an action with no text and can_be_enqueued
    // true; swapping the alternatives would change that. Comparison looks at the held alternative
    // first: an action with text "hi" is unequal to a notification with text "hi".
    std::variant<Action, Notification> value;

    bool operator==(const SessionInit&) const = default;
    static json::JsonResult<SessionInit> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct StartSessionMessage {
    // Becomes an object of its own under "init", with tag and fields side by side, for example
    // {"init":{"type":"notification","text":"hi"}}.
    SessionInit init;
    std::optional<std::string> custom_data{};
    // May be absent here, while the queued, started and ended notices require a site id; check for
    // a value before reading it.
    std::optional<std::string> site_id{};

    static constexpr auto fields() {
        using R = StartSessionMessage;
        using enum Presence;
        return std::tuple{Field{"init", &R::init, Required}, Field{"customData", &R::custom_data, Optional},
                          Field{"siteId", &R::site_id, Optional}};
    }

    bool operator==(const StartSessionMessage&) const = default;
    static json::JsonResult<StartSessionMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Both the session id and the text are required, so unlike EndSessionMessage it has no form
// without a text.
struct ContinueSessionMessage {
    std::string session_id;
    std::string text;
    std::optional<std::vector<std::string>> intent_filter{};
    std::optional<std::string> custom_data{};
    bool send_intent_not_recognized = false;
    std::optional<std::string> slot{};

    static constexpr auto fields() {
        using R = ContinueSessionMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required},
                          Field{"text", &R::text, Required},
                          Field{"intentFilter", &R::intent_filter, Optional},
                          Field{"customData", &R::custom_data, Optional},
                          Field{"sendIntentNotRecognized", &R::send_intent_not_recognized, Optional},
                          Field{"slot", &R::slot, Optional}};
    }

    bool operator==(const ContinueSessionMessage&) const = default;
    static json::JsonResult<ContinueSessionMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct EndSessionMessage {
    std::string session_id;
    // No value differs from an empty string, and the two compare unequal.
    std::optional<std::string> text{};

    static constexpr auto fields() {
        using R = EndSessionMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required}, Field{"text", &R::text, Optional}};
    }

    bool operator==(const EndSessionMessage&) const = default;
    static json::JsonResult<EndSessionMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct DialogueConfigureIntent {
    std::string intent_id;
    // Check presence and value separately: with enable set to false, if (enable) is still taken,
    // because it asks only whether a value is there.
    std::optional<bool> enable{};  // no value is neither on nor off

    static constexpr auto fields() {
        using R = DialogueConfigureIntent;
        using enum Presence;
        return std::tuple{Field{"intentId", &R::intent_id, Required}, Field{"enable", &R::enable, Optional}};
    }

    bool operator==(const DialogueConfigureIntent&) const = default;
    static json::JsonResult<DialogueConfigureIntent> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct DialogueConfigureMessage {
    std::optional<std::string> site_id{};
    // A list, not a map: the type lets two entries share an intent_id, and order counts in ==, so
    // the same intents in another order compare unequal.
    std::optional<std::vector<DialogueConfigureIntent>> intents{};

    static constexpr auto fields() {
        using R = DialogueConfigureMessage;
        using enum Presence;
        return std::tuple{Field{"siteId", &R::site_id, Optional}, Field{"intents", &R::intents, Optional}};
    }

    bool operator==(const DialogueConfigureMessage&) const = default;
    static json::JsonResult<DialogueConfigureMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Why a session ended; in JSON an object tagged by its member "reason", with
// "error" beside it for an error end.
struct SessionTerminationType {
    // Adding a reason also touches session_termination_reason_name and the JSON reading and
    // writing, which have to agree on its name.
    enum class Reason : std::uint8_t { Nominal, SiteUnavailable, AbortedByUser, IntentNotRecognized, Timeout, Error };

    Reason reason = Reason::Nominal;
    std::string error{};  // the text of an error end

    // Compares error whatever the reason is: Timeout with a leftover text is unequal to Timeout
    // with an empty one, so clear error when the reason changes away from Error.
    bool operator==(const SessionTerminationType&) const = default;
    static json::JsonResult<SessionTerminationType> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

// Returns a view, so the caller does not own the text and must copy it to change it.
std::string_view session_termination_reason_name(SessionTerminationType::Reason r);

struct SessionQueuedMessage {
    std::string session_id;
    std::optional<std::string> custom_data{};
    std::string site_id;

    static constexpr auto fields() {
        using R = SessionQueuedMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required}, Field{"customData", &R::custom_data, Optional},
                          Field{"siteId", &R::site_id, Required}};
    }

    bool operator==(const SessionQueuedMessage&) const = default;
    static json::JsonResult<SessionQueuedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct SessionStartedMessage {
    std::string session_id;
    std::optional<std::string> custom_data{};
    std::string site_id;
    // A second session id beside session_id; the two are separate keys and must not be mixed up
    // when sessions are looked up.
    std::optional<std::string> reactivated_from_session_id{};

    static constexpr auto fields() {
        using R = SessionStartedMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required}, Field{"customData", &R::custom_data, Optional},
                          Field{"siteId", &R::site_id, Required},
                          Field{"reactivatedFromSessionId", &R::reactivated_from_session_id, Optional}};
    }

    bool operator==(const SessionStartedMessage&) const = default;
    static json::JsonResult<SessionStartedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct SessionEndedMessage {
    std::string session_id;
    std::optional<std::string> custom_data{};
    // Nested under "termination", so its "reason" and "error" members stay apart from the
    // message's own keys. Left untouched, it reports a nominal end.
    SessionTerminationType termination;
    std::string site_id;

    static constexpr auto fields() {
        using R = SessionEndedMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required}, Field{"customData", &R::custom_data, Optional},
                          Field{"termination", &R::termination, Required}, Field{"siteId", &R::site_id, Required}};
    }

    bool operator==(const SessionEndedMessage&) const = default;
    static json::JsonResult<SessionEndedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct IntentMessage {
    std::string session_id;
    std::optional<std::string> custom_data{};
    std::string site_id;
    std::string input;
    // Two levels of lists behind an optional: no value, an empty outer list and an outer list with
    // one empty inner list are three different values.
    std::optional<std::vector<std::vector<AsrToken>>> asr_tokens{};
    // No value is not a confidence of 0. std::optional orders absence below every value, so
    // asr_confidence < 0.5f is true when nothing is held; check has_value() first.
    std::optional<float> asr_confidence{};
    NluIntentClassifierResult intent;
    // Required and not an optional: an intent without slots is expressed by an empty list.
    std::vector<NluSlot> slots;

    static constexpr auto fields() {
        using R = IntentMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required},
                          Field{"customData", &R::custom_data, Optional},
                          Field{"siteId", &R::site_id, Required},
                          Field{"input", &R::input, Required},
                          Field{"asrTokens", &R::asr_tokens, Optional},
                          Field{"asrConfidence", &R::asr_confidence, Optional},
                          Field{"intent", &R::intent, Required},
                          Field{"slots", &R::slots, Required}};
    }

    // Relies on == of NluIntentClassifierResult and NluSlot as well; if either lost it, this
    // defaulted operator would be deleted and comparisons would stop compiling.
    bool operator==(const IntentMessage&) const = default;
    static json::JsonResult<IntentMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

struct IntentNotRecognizedMessage {
    std::string session_id;
    std::optional<std::string> custom_data{};
    std::string site_id;
    // Optional here, although IntentMessage requires its input, so code handling both must allow
    // for a missing text.
    std::optional<std::string> input{};
    // The one member without a usable initial value: set it, or build the message with braces,
    // which makes it 0.
    float confidence_score;

    static constexpr auto fields() {
        using R = IntentNotRecognizedMessage;
        using enum Presence;
        return std::tuple{Field{"sessionId", &R::session_id, Required}, Field{"customData", &R::custom_data, Optional},
                          Field{"siteId", &R::site_id, Required},         Field{"input", &R::input, Optional},
                          Field{"confidenceScore", &R::confidence_score, Required}};
    }

    bool operator==(const IntentNotRecognizedMessage&) const = default;
    static json::JsonResult<IntentNotRecognizedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
