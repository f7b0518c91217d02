// Every JSON record against its field table: what it writes reads back as
// the same record, in the object and the array form, its members are
// written in the table's order, and the reader refuses a record without a
// field exactly when the table says the field is required (what the bus
// reference page tells).

#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/audio_server.hpp"
#include "tavrin/messages/component.hpp"
#include "tavrin/messages/dialogue.hpp"
#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/hotword.hpp"
#include "tavrin/messages/injection.hpp"
#include "tavrin/messages/nlu.hpp"
#include "tavrin/messages/slot.hpp"
#include "tavrin/messages/tts.hpp"
#include "tavrin/messages/voice_activity.hpp"

using namespace tavrin;

namespace {

// A record filled in full (every field that may be left out has a value),
// with what a test needs of it without knowing its type.
struct FilledRecord {
    std::string_view name;
    std::string written;
    std::vector<FieldDescription> fields;
    bool array_form = true;
    // Reads the text as the record: true when it reads as the one written,
    // false when as another, the reader's error text when refused.
    std::function<std::expected<bool, std::string>(std::string_view)> reads_as;
};

template <class T>
FilledRecord filled(std::string_view name, const T& value, bool array_form = true) {
    return FilledRecord{name, to_json(value), describe_fields<T>(), array_form,
                  [value](std::string_view text) -> std::expected<bool, std::string> {
                      auto read = from_json_text<T>(text);
                      if (!read) return std::unexpected(read.error().text());
                      return *read == value;
                  }};
}

AsrToken filled_token(std::string word, std::size_t start) {
    return {.value = std::move(word),
            .confidence = 0.5f,
            .range_start = start,
            .range_end = start + 2,
            .time = {.start = 0.25f, .end = 0.75f}};
}

NluSlot filled_slot() {
    return {.raw_value = "kitchen",
            .value = SlotValue::custom("kitchen"),
            .range = {.start = 3, .end = 10},
            .entity = "room",
            .slot_name = "place",
            .confidence_score = 0.5f};
}

std::vector<FilledRecord> every_record() {
    using namespace std::chrono;
    // Made apart: g++ 12 at -O3 takes a member record made inside a message's
    // brace list for one that may be uninitialised.
    const NluIntentClassifierResult intent{.intent_name = "lightsOn", .confidence_score = 0.75f};
    const SessionTerminationType lost{.reason = SessionTerminationType::Reason::Error, .error = "lost"};
    const std::vector<AsrToken> tokens{filled_token("on", 0), filled_token("up", 3)};
    const std::vector<std::string> filter{"lightsOn", "lightsOff"};
    InjectionOperation operation{.kind = InjectionKind::AddFromVanilla,
                                 .values = {{"room", {{.value = "scullery", .count = 2}}}}};
    return {
        filled("VadUpMessage", VadUpMessage{.site_id = "kitchen", .signal_ms = 12}),
        filled("VadDownMessage", VadDownMessage{.site_id = "kitchen", .signal_ms = -3}),
        filled("HotwordDetectedMessage", HotwordDetectedMessage{.site_id = "kitchen",
                                                                .model_id = "hey",
                                                                .model_version = "1.2",
                                                                .model_type = HotwordModelType::Personal,
                                                                .current_sensitivity = 0.5f,
                                                                .detection_signal_ms = 10,
                                                                .end_signal_ms = 20}),
        filled("AsrDecodingDuration", AsrDecodingDuration{.start = 0.5f, .end = 1.25f}),
        filled("AsrToken", filled_token("lights", 4)),
        filled("AsrStartListeningMessage",
               AsrStartListeningMessage{.site_id = "kitchen", .session_id = "s1", .start_signal_ms = 1766050200000}),
        filled("TextCapturedMessage", TextCapturedMessage{.text = "on up",
                                                          .likelihood = -0.75f,
                                                          .tokens = tokens,
                                                          .seconds = 2.0f,
                                                          .site_id = "kitchen",
                                                          .session_id = "s1"}),
        filled("SayMessage",
               SayMessage{.text = "hello", .lang = "en", .id = "r1", .site_id = "kitchen", .session_id = "s1"}),
        filled("SayFinishedMessage", SayFinishedMessage{.id = "r1", .session_id = "s1"}),
        filled("PlayFinishedMessage", PlayFinishedMessage{.id = "p1", .site_id = "kitchen"}),
        filled("ReplayRequestMessage",
               ReplayRequestMessage{.request_id = "r1", .start_at_ms = 1766050199500, .site_id = "kitchen"}),
        filled("SiteMessage", SiteMessage{.site_id = "kitchen", .session_id = "s1"}),
        filled("VersionMessage", VersionMessage{.version = {.major = 0, .minor = 63, .patch = 2, .pre = "rc.1"}}),
        filled("ErrorMessage", ErrorMessage{.session_id = "s1", .error = "no speech model", .context = "kitchen"}),
        filled("StartSessionMessage",
               StartSessionMessage{.init = {SessionInitAction{.text = "which room?",
                                                              .intent_filter = filter,
                                                              .can_be_enqueued = false,
                                                              .send_intent_not_recognized = true}},
                                   .custom_data = "data",
                                   .site_id = "kitchen"}),
        filled("ContinueSessionMessage", ContinueSessionMessage{.session_id = "s1",
                                                                .text = "which room?",
                                                                .intent_filter = filter,
                                                                .custom_data = "data",
                                                                .send_intent_not_recognized = true,
                                                                .slot = "room"}),
        filled("EndSessionMessage", EndSessionMessage{.session_id = "s1", .text = "done"}),
        filled("DialogueConfigureIntent", DialogueConfigureIntent{.intent_id = "lightsOn", .enable = false}),
        filled("DialogueConfigureMessage",
               DialogueConfigureMessage{.site_id = "kitchen",
                                        .intents = std::vector<DialogueConfigureIntent>{
                                            {.intent_id = "lightsOn", .enable = true}, {.intent_id = "lightsOff"}}}),
        filled("SessionQueuedMessage",
               SessionQueuedMessage{.session_id = "s1", .custom_data = "data", .site_id = "kitchen"}),
        filled("SessionStartedMessage", SessionStartedMessage{.session_id = "s2",
                                                              .custom_data = "data",
                                                              .site_id = "kitchen",
                                                              .reactivated_from_session_id = "s1"}),
        filled("SessionEndedMessage",
               SessionEndedMessage{.session_id = "s1",
                                   .custom_data = "data",
                                   .termination = lost,
                                   .site_id = "kitchen"}),
        filled("IntentMessage", IntentMessage{.session_id = "s1",
                                              .custom_data = "data",
                                              .site_id = "kitchen",
                                              .input = "lights on in the kitchen",
                                              .asr_tokens = std::vector<std::vector<AsrToken>>{tokens, {}},
                                              .asr_confidence = 0.5f,
                                              .intent = intent,
                                              .slots = {filled_slot()}}),
        filled("IntentNotRecognizedMessage", IntentNotRecognizedMessage{.session_id = "s1",
                                                                        .custom_data = "data",
                                                                        .site_id = "kitchen",
                                                                        .input = "mumble",
                                                                        .confidence_score = 0.25f}),
        filled("NluQueryMessage", NluQueryMessage{.input = "on up",
                                                  .asr_tokens = tokens,
                                                  .intent_filter = filter,
                                                  .id = "q1",
                                                  .session_id = "s1"}),
        filled("NluSlotQueryMessage", NluSlotQueryMessage{.input = "kitchen",
                                                          .asr_tokens = tokens,
                                                          .intent_name = "lightsOn",
                                                          .slot_name = "room",
                                                          .id = "q1",
                                                          .session_id = "s1"}),
        filled("NluIntentClassifierResult", intent),
        filled("NluIntentMessage", NluIntentMessage{.id = "q1",
                                                    .input = "lights on in the kitchen",
                                                    .intent = intent,
                                                    .slots = {filled_slot()},
                                                    .session_id = "s1"}),
        filled("NluIntentNotRecognizedMessage",
               NluIntentNotRecognizedMessage{.id = "q1", .input = "mumble", .confidence_score = 0.25f, .session_id = "s1"}),
        filled("NluSlotMessage", NluSlotMessage{.id = "q1",
                                                .input = "kitchen",
                                                .intent_name = "lightsOn",
                                                .slot = filled_slot(),
                                                .session_id = "s1"}),
        filled("NluSlot", filled_slot(), false),
        filled("InjectionRequestMessage", InjectionRequestMessage{.operations = {operation},
                                                                  .lexicon = {{"scullery", {"S K AH L ER IY"}}},
                                                                  .cross_language = "fr",
                                                                  .id = "request-1"}),
        filled("InjectionStatusMessage",
               InjectionStatusMessage{.last_injection_date = UtcDateTime{.day = sys_days(2026y / December / 18),
                                                                         .time_of_day = 9h + 30min + 120ms}}),
    };
}

json::Value written_object(const FilledRecord& r) {
    auto v = json::parse(r.written);
    EXPECT_TRUE(v && v->is_object()) << r.name << " writes " << r.written;
    return v && v->is_object() ? *v : json::Value::object();
}

TEST(MessagesFields, EveryRecordReadsBackWhatItWrites) {
    for (const FilledRecord& r : every_record()) EXPECT_EQ(r.reads_as(r.written), true) << r.name << ": " << r.written;
}

TEST(MessagesFields, MembersAreWrittenInTheTablesOrder) {
    for (const FilledRecord& r : every_record()) {
        const json::Value object = written_object(r);
        std::vector<std::string_view> written, declared;
        for (const auto& [key, value] : object.as_object()) written.push_back(key);
        for (const FieldDescription& f : r.fields) declared.push_back(f.name);
        EXPECT_EQ(written, declared) << r.name;
    }
}

TEST(MessagesFields, ArrayFormHoldsTheFieldsInTheTablesOrder) {
    for (const FilledRecord& r : every_record()) {
        const json::Value object = written_object(r);
        json::Value array = json::Value::array();
        for (const auto& [key, value] : object.as_object()) array.push(value);
        auto read = r.reads_as(array.dump());
        if (r.array_form)
            EXPECT_EQ(read, true) << r.name << ": " << array.dump();
        else
            EXPECT_FALSE(read) << r.name << " reads an array";
    }
}

TEST(MessagesFields, OnlyRequiredFieldsAreMissed) {
    for (const FilledRecord& r : every_record()) {
        const json::Value object = written_object(r);
        for (const FieldDescription& field : r.fields) {
            json::Value without = json::Value::object();
            for (const auto& [key, value] : object.as_object())
                if (key != field.name) without.set(key, value);
            auto read = r.reads_as(without.dump());
            if (field.required)
                EXPECT_EQ(read, std::unexpected("missing field `" + std::string(field.name) + "`"))
                    << r.name << " without " << field.name;
            else
                EXPECT_TRUE(read) << r.name << " without " << field.name << ": " << read.error();
        }
    }
}

}  // namespace
