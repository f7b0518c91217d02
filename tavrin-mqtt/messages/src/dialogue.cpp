// Dialogue manager records.

#include <span>

#include "support.hpp"
#include "tavrin/messages/dialogue.hpp"

namespace tavrin {

namespace {

// Converts the dialogue records between JSON and C++ structs. Plain records go straight through
// detail::read_record and detail::write_record, while SessionInit and SessionTerminationType are
// read by hand, because a word inside the value decides which other fields it has. For those two,
// read_internal_tag turns the word into an index into a name table, and the array form has its
// length checked before its elements are read. The order of the words in the tables therefore
// carries meaning.
constexpr std::string_view kInitTypes[] = {"action", "notification"};
// A word's position here is the numeric value of its SessionTerminationType::Reason, for reading
// and for writing. Reordering the table or the enum alone would swap reasons without any error.
constexpr std::string_view kReasons[] = {"nominal", "siteUnavailable", "abortedByUser",
                                         "intentNotRecognized", "timeout", "error"};

// The tag of an internally tagged value: the member `tag` of an object
// (anywhere among the fields), or the first element of an array, whose other
// elements go to `rest`.
json::JsonResult<std::size_t> read_internal_tag(const json::Value& v, std::string_view tag,
                                            std::span<const std::string_view> names,
                                            std::span<const json::Value>* rest) {
    // Null means no tag seen yet. The loop runs over the whole object and does not stop at the
    // first match, so that a second member with the same key is refused.
    const json::Value* found = nullptr;
    if (v.is_object()) {
        for (const auto& [key, member] : v.as_object()) {
            if (key != tag) continue;
            if (found != nullptr) return std::unexpected(json::duplicate_field(member, tag));
            found = &member;
        }
        if (found == nullptr) return std::unexpected(json::missing_field(v, tag));
    } else if (v.is_array()) {
        // Only this path sets rest, so for an object the caller's span keeps its empty default.
        // The span views the elements of v and is valid no longer than they are. For ["action",
        // "a", "b"] the tag is "action" and rest holds two elements.
        const auto& items = v.as_array();
        if (items.empty()) return std::unexpected(json::missing_field(v, tag));
        found = &items.front();
        *rest = std::span<const json::Value>(items).subspan(1);
    } else {
        return std::unexpected(json::invalid_type(v, "internally tagged enum"));
    }
    // Both forms meet here with found set. A tag of another type and an unknown word are different
    // errors, and both point at the tag and not at the whole value.
    if (!found->is_string()) return std::unexpected(json::invalid_type(*found, "variant identifier"));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == found->as_string()) return i;
    return std::unexpected(json::unknown_variant(*found, found->as_string(), names));
}

// Checks the length of an array-form variant: at least `required` and at
// most `fields` elements after the tag.
json::JsonResult<void> check_variant_length(const json::Value& v, std::span<const json::Value> rest,
                                        std::size_t required, std::size_t fields, std::string_view expected) {
    // Lengths count the elements after the tag, so ["notification"] is reported as length 0. A
    // surplus is blamed on its first element: with fields at 4 and six elements in rest, that is
    // rest[4].
    if (rest.size() < required) return std::unexpected(json::invalid_length(v, rest.size(), expected));
    if (rest.size() > fields) return std::unexpected(detail::trailing_element(rest[fields]));
    return {};
}

// The fields of an array-form variant from the elements after its tag, in
// the table's order; the length is checked already, so a field past the last
// element is one that may be left out.
template <class Record>
json::JsonResult<Record> read_elements(const json::Value& v, std::span<const json::Value> rest) {
    // The pointers start as null, which marks a field that the array stops short of. There is one
    // slot per field, so a longer rest would write past the end: check_variant_length has to run
    // first, with a limit no greater than kFieldCount<Record>.
    std::array<const json::Value*, detail::kFieldCount<Record>> values{};
    for (std::size_t i = 0; i < rest.size(); ++i) values[i] = &rest[i];
    return detail::read_fields<Record>(values, v);
}

}  // namespace

// ---- session start ------------------------------------------------------------

json::JsonResult<SessionInit> SessionInit::from_json(const json::Value& v) {
    std::span<const json::Value> rest;
    auto type = read_internal_tag(v, "type", kInitTypes, &rest);
    if (!type) return std::unexpected(std::move(type.error()));
    // Index 0 is "action" in kInitTypes. The table has two words, so whatever gets past this
    // branch is a notification.
    if (*type == 0) {
        if (v.is_array()) {
            // Two to four elements may follow the tag, so ["action", x, y] is accepted and the
            // last two fields count as left out.
            if (auto ok = check_variant_length(v, rest, 2, 4, "struct variant SessionInit::Action with 4 elements"); !ok)
                return std::unexpected(std::move(ok.error()));
            VOKRA_TRY_ASSIGN(Action a, read_elements<Action>(v, rest));
            return SessionInit{std::move(a)};
        }
        // The object is passed on whole, with its "type" member still in it.
        VOKRA_TRY_ASSIGN(Action a, detail::read_record<Action>(v, "SessionInit::Action", {.allow_array = false}));
        return SessionInit{std::move(a)};
    }
    if (v.is_array()) {
        // A notification takes exactly one element after its tag, so here the lower and upper
        // limits are the same.
        if (auto ok = check_variant_length(v, rest, 1, 1, "struct variant SessionInit::Notification with 1 element"); !ok)
            return std::unexpected(std::move(ok.error()));
        VOKRA_TRY_ASSIGN(Notification n, read_elements<Notification>(v, rest));
        return SessionInit{std::move(n)};
    }
    VOKRA_TRY_ASSIGN(Notification n,
                     detail::read_record<Notification>(v, "SessionInit::Notification", {.allow_array = false}));
    return SessionInit{std::move(n)};
}

void SessionInit::write_json(json::Writer& w) const {
    w.begin_object();
    if (const auto* a = std::get_if<Action>(&value)) {
        // The tag and the fields share one object, which is why the fields are added with
        // write_fields between begin_object and end_object.
        w.member("type", "action");
        detail::write_fields(*a, w);
    } else {
        w.member("type", "notification");
        detail::write_fields(std::get<Notification>(value), w);
    }
    w.end_object();
}

json::JsonResult<StartSessionMessage> StartSessionMessage::from_json(const json::Value& v) {
    return detail::read_record<StartSessionMessage>(v, "StartSessionMessage");
}
void StartSessionMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

// ---- session continuation, end and configuration ----------------------------------

json::JsonResult<ContinueSessionMessage> ContinueSessionMessage::from_json(const json::Value& v) {
    return detail::read_record<ContinueSessionMessage>(v, "ContinueSessionMessage");
}
void ContinueSessionMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<EndSessionMessage> EndSessionMessage::from_json(const json::Value& v) {
    return detail::read_record<EndSessionMessage>(v, "EndSessionMessage");
}
void EndSessionMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<DialogueConfigureIntent> DialogueConfigureIntent::from_json(const json::Value& v) {
    return detail::read_record<DialogueConfigureIntent>(v, "DialogueConfigureIntent");
}
void DialogueConfigureIntent::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<DialogueConfigureMessage> DialogueConfigureMessage::from_json(const json::Value& v) {
    return detail::read_record<DialogueConfigureMessage>(v, "DialogueConfigureMessage");
}
void DialogueConfigureMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

// ---- session events -------------------------------------------------------------

std::string_view session_termination_reason_name(SessionTerminationType::Reason r) {
    // The cast is used directly as the index, so r has to be one of the six reasons in kReasons.
    return kReasons[static_cast<std::size_t>(r)];
}

json::JsonResult<SessionTerminationType> SessionTerminationType::from_json(const json::Value& v) {
    std::span<const json::Value> rest;
    auto reason = read_internal_tag(v, "reason", kReasons, &rest);
    if (!reason) return std::unexpected(std::move(reason.error()));
    SessionTerminationType t;
    t.reason = static_cast<Reason>(*reason);
    // Every reason but Error is a word alone. ["timeout"] is accepted and ["timeout", 1] is
    // refused, while further members of an object are passed over without being looked at.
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
    // The one-name list makes "error" field 0, the index that the required call below uses. An
    // error reason without its text is therefore refused.
    auto r = json::RecordReader::open(v, "SessionTerminationType::Error", {"error"}, {.allow_array = false});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(t.error, r->required<std::string>(0));
    return t;
}

void SessionTerminationType::write_json(json::Writer& w) const {
    w.begin_object().member("reason", session_termination_reason_name(reason));
    // The text is written for this reason alone, so whatever the field holds under another reason
    // stays out of the JSON.
    if (reason == Reason::Error) w.member("error", error);
    w.end_object();
}

json::JsonResult<SessionQueuedMessage> SessionQueuedMessage::from_json(const json::Value& v) {
    return detail::read_record<SessionQueuedMessage>(v, "SessionQueuedMessage");
}
void SessionQueuedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<SessionStartedMessage> SessionStartedMessage::from_json(const json::Value& v) {
    return detail::read_record<SessionStartedMessage>(v, "SessionStartedMessage");
}
void SessionStartedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<SessionEndedMessage> SessionEndedMessage::from_json(const json::Value& v) {
    return detail::read_record<SessionEndedMessage>(v, "SessionEndedMessage");
}
void SessionEndedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

// ---- intents ----------------------------------------------------------------------

json::JsonResult<IntentMessage> IntentMessage::from_json(const json::Value& v) {
    return detail::read_record<IntentMessage>(v, "IntentMessage");
}
void IntentMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

json::JsonResult<IntentNotRecognizedMessage> IntentNotRecognizedMessage::from_json(const json::Value& v) {
    return detail::read_record<IntentNotRecognizedMessage>(v, "IntentNotRecognizedMessage");
}
void IntentNotRecognizedMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
