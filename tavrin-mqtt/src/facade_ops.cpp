// The component-specific operations of the facades.

#include "tavrin/facade_ops.hpp"

#include <optional>
#include <variant>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace tavrin {

namespace log = vokra::common::log;

namespace {

// The same module name as in the dispatch code, so one log filter covers both.
constexpr std::string_view kFacadeModule = "tavrin_mqtt";

using AsCmd = AudioServerCommand;

// A site id of "+" makes this a topic filter for every site; publishers pass a real id.
ProtocolTopic audio_server(std::string site_id, AudioServerCommand command) {
    return AudioServerTopic{std::move(site_id), std::move(command)};
}

// The message is only lent to the dispatcher, so the record gets its own bytes and the handler may
// keep them.
std::vector<std::uint8_t> copy(std::span<const std::uint8_t> payload) { return {payload.begin(), payload.end()}; }

// The audio server topic of the received path when it carries a site and the
// expected command, else nothing (after the error line).
std::optional<AudioServerTopic> received_audio_server_topic(const ReceivedMessage& message, AsCmd::Kind kind) {
    auto topic = parse_topic(message.topic);
    if (topic) {
        // A topic passes only if it is an audio server topic, names a site and has the expected
        // kind. Callers rely on this when they dereference site_id without testing it.
        if (auto* t = std::get_if<AudioServerTopic>(&*topic); t != nullptr && t->site_id && t->command.kind == kind)
            return std::move(*t);
    }
    // The topic text comes from the sender, so control characters are escaped to keep the error on
    // one log line.
    log::error(kFacadeModule, "could not parse topic: {}", vokra::common::escape_control(message.topic));
    return std::nullopt;
}

// Subscribes a binary callback: `dispatch` builds the record from the message.
template <class Record, class Dispatch>
MqttResult subscribe_binary(const MqttClientHandle& client, const ProtocolTopic& topic,
                            MessageHandler<Record> handler, Dispatch dispatch) {
    // The outer lambda may capture by reference because subscribe_callback calls it before
    // returning. The inner one is kept by the client, so it owns the handler and a copy of
    // dispatch.
    return subscribe_callback(client, topic, [&](log::Level level) -> MessageCallback {
        return [callback = SubscriptionCallback<MessageHandler<Record>>{level, std::move(handler)},
                dispatch](const ReceivedMessage& message) { dispatch(callback, message); };
    });
}

}  // namespace

// ---- binary callbacks ----------------------------------------------------------

void dispatch_audio_frame(const SubscriptionCallback<MessageHandler<AudioFrameMessage>>& callback,
                          const ReceivedMessage& message) {
    // Logged before the topic is parsed, so a message that is then dropped can still be seen with
    // its payload.
    log_received_message(callback.level, message);
    auto topic = received_audio_server_topic(message, AsCmd::Kind::AudioFrame);
    if (!topic) return;
    // The payload is the frame itself, with no envelope around it; the site is known from the
    // topic alone. The topic is a local copy, so its id can be moved out.
    callback.handler(AudioFrameMessage{copy(message.payload), std::move(*topic->site_id)});
}

void dispatch_replay_response(const SubscriptionCallback<MessageHandler<ReplayResponseMessage>>& callback,
                              const ReceivedMessage& message) {
    log_received_message(callback.level, message);
    // The kind is checked even though the subscription already selects the topic, so a dispatcher
    // wired to the wrong topic logs an error instead of handing over the wrong record.
    auto topic = received_audio_server_topic(message, AsCmd::Kind::ReplayResponse);
    if (!topic) return;
    callback.handler(ReplayResponseMessage{copy(message.payload), std::move(*topic->site_id)});
}

void dispatch_play_bytes(const SubscriptionCallback<MessageHandler<PlayBytesMessage>>& callback,
                         const ReceivedMessage& message) {
    log_received_message(callback.level, message);
    auto topic = received_audio_server_topic(message, AsCmd::Kind::PlayBytes);
    if (!topic) return;
    // Request id and site id are separate members of the parsed topic, so moving out both is fine.
    // The payload carries neither of them.
    callback.handler(
        PlayBytesMessage{std::move(topic->command.request_id), copy(message.payload), std::move(*topic->site_id)});
}

void dispatch_register_sound(const SubscriptionCallback<MessageHandler<RegisterSoundMessage>>& callback,
                             const ReceivedMessage& message) {
    log_received_message(callback.level, message);
    // This topic has no site, so received_audio_server_topic cannot be used and the kind is
    // checked here.
    auto topic = parse_topic(message.topic);
    // Points into topic, so topic must live until the handler has been called.
    const TtsTopic* tts = topic ? std::get_if<TtsTopic>(&*topic) : nullptr;
    if (tts == nullptr || tts->command.kind != TtsCommand::Kind::RegisterSound) {
        log::error(kFacadeModule, "could not parse topic: {}", vokra::common::escape_control(message.topic));
        return;
    }
    // The sound id is copied because tts points to const. It comes from the topic, as
    // publish_register_sound puts it there.
    callback.handler(RegisterSoundMessage{copy(message.payload), tts->command.sound_id});
}

// ---- voice activity ------------------------------------------------------------

MqttResult VoiceActivityClientOps::subscribe_vad_up(std::string site_id, MessageHandler<VadUpMessage> handler) {
    // The site id becomes a level of the topic, so the broker does the selection by site and the
    // handler gets no messages of other sites.
    return subscribe_json<VadUpMessage>(record().client, VoiceActivityTopic{std::move(site_id), VoiceActivityCommand::VadUp},
                                        std::move(handler));
}
MqttResult VoiceActivityClientOps::subscribe_vad_down(std::string site_id, MessageHandler<VadDownMessage> handler) {
    return subscribe_json<VadDownMessage>(record().client,
                                          VoiceActivityTopic{std::move(site_id), VoiceActivityCommand::VadDown},
                                          std::move(handler));
}
MqttResult VoiceActivityClientOps::subscribe_all_vad_up(MessageHandler<VadUpMessage> handler) {
    // In MQTT "+" matches exactly one level, here the site. It goes through the same path as a
    // real id, so the handler has to tell the sites apart by the message.
    return subscribe_vad_up("+", std::move(handler));
}
MqttResult VoiceActivityClientOps::subscribe_all_vad_down(MessageHandler<VadDownMessage> handler) {
    return subscribe_vad_down("+", std::move(handler));
}

MqttResult VoiceActivityBackendOps::publish_vad_up(VadUpMessage message) {
    // The site id is copied into a named topic first. Within one call the order of evaluating
    // arguments is unspecified, so reading message.site_id next to std::move(message) could find
    // it emptied.
    VoiceActivityTopic topic{message.site_id, VoiceActivityCommand::VadUp};
    return publish_json(record().client, topic, std::move(message));
}
MqttResult VoiceActivityBackendOps::publish_vad_down(VadDownMessage message) {
    // Copied for the same reason as in publish_vad_up; the record still carries its site id in the
    // payload.
    VoiceActivityTopic topic{message.site_id, VoiceActivityCommand::VadDown};
    return publish_json(record().client, topic, std::move(message));
}

// ---- hotword -----------------------------------------------------------------------

MqttResult HotwordClientOps::subscribe_detected(std::string hotword_id, MessageHandler<HotwordDetectedMessage> handler) {
    // Selects by hotword, not by site: one subscription receives the detections of this hotword
    // from all sites.
    return subscribe_json<HotwordDetectedMessage>(
        record().client, HotwordTopic{std::move(hotword_id), HotwordCommand::Detected}, std::move(handler));
}
MqttResult HotwordClientOps::subscribe_all_detected(MessageHandler<HotwordDetectedMessage> handler) {
    return subscribe_detected("+", std::move(handler));
}

MqttResult HotwordBackendOps::publish_detected(std::string hotword_id, HotwordDetectedMessage message) {
    // The hotword id is a parameter of its own, so the topic can be built inside the call without
    // touching the moved message.
    return publish_json(record().client, HotwordTopic{std::move(hotword_id), HotwordCommand::Detected},
                        std::move(message));
}

namespace {
namespace json = vokra::common::json;

// The path from `v` to the innermost value that ends at the position, in
// `path`; false when none does.
bool path_to(const json::Value& v, std::uint32_t line, std::uint32_t column, std::string& path) {
    // Length of the path on entry. Each failed branch cuts back to it, so one string serves the
    // whole search.
    const std::size_t kept = path.size();
    if (v.is_object()) {
        for (const auto& [key, member] : v.as_object()) {
            // The dot is left out at the root. For {"slots":[{"name":1}]} with the error at the 1,
            // the path grows from "slots" to "slots[0]" to "slots[0].name".
            path += (kept == 0 ? "" : ".") + key;
            if (path_to(member, line, column, path)) return true;
            // Removes the member that did not match; otherwise its name would stay in front of the
            // next one.
            path.resize(kept);
        }
    } else if (v.is_array()) {
        std::size_t i = 0;
        for (const json::Value& element : v.as_array()) {
            // Appended piece by piece: gcc 12 warns (-Wrestrict) on a
            // literal joined to a temporary string here.
            path += '[';
            // Indexes count from 0, and i moves on whether or not the element matches.
            path += std::to_string(i++);
            path += ']';
            if (path_to(element, line, column, path)) return true;
            path.resize(kept);
        }
    }
    // Tested after the children, so the innermost value wins when several end at one position. A
    // match at the root returns true with an empty path, which refusal_of handles separately.
    return v.line() == line && v.column() == column;
}

// What a subscriber with a refusal handler does with a payload that is a
// JSON object but not its record: `answer` gets the object and the error.
UndecodedHandler on_undecoded_object(std::function<void(const json::Value&, const json::Error&)> answer) {
    // The returned handler owns answer, since it is called long after the subscription was made.
    return [answer = std::move(answer)](std::string_view text, const json::Error& error) {
        // The handler gets only the text, so it is parsed again. Both passes read the same text,
        // so the positions of the values can be compared with that of the error. Broken JSON and
        // values that are not objects get no answer.
        auto request = json::parse(text);
        if (request && request->is_object()) answer(*request, error);
    };
}

// The member of the object when it is a string.
const std::string* string_member(const json::Value& object, std::string_view key) {
    // Null both for a missing member and for one of another type. The pointer leads into object
    // and is valid only as long as that is.
    const json::Value* member = object.find(key);
    return member != nullptr && member->is_string() ? &member->as_string() : nullptr;
}

// Why `what` was refused, with the path of the field that does not read.
std::string refusal_of(std::string_view what, const json::Value& request, const json::Error& error) {
    std::string path;
    // The path is named only if it says something: with no match, or a match at the root such as
    // for a missing field reported there, the shorter text below is used.
    if (path_to(request, error.line(), error.column(), path) && !path.empty())
        return fmt::format("{} was refused: the field `{}` cannot be read: {}", what,
                           shown_text(vokra::common::escape_control(path)), shown_text(error.display()));
    // The error text can quote input, so it is shortened here as well.
    return fmt::format("{} was refused: {}", what, shown_text(error.display()));
}
}  // namespace

// ---- speech recognition ------------------------------------------------------------

MqttResult AsrClientOps::publish_start_listening(AsrStartListeningMessage message) {
    // The topic carries no site, unlike those of the voice activity messages; whatever selects the
    // site has to be in the record.
    return publish_json(record().client, AsrTopic{AsrCommand::StartListening}, std::move(message));
}
MqttResult AsrClientOps::publish_stop_listening(SiteMessage message) {
    return publish_json(record().client, AsrTopic{AsrCommand::StopListening}, std::move(message));
}
// A reload has no record: the topic alone is the request, and the payload is empty.
MqttResult AsrClientOps::publish_reload() { return publish_empty(record().client, AsrTopic{AsrCommand::Reload}); }
MqttResult AsrClientOps::subscribe_text_captured(MessageHandler<TextCapturedMessage> handler) {
    // Final and partial texts share one record type and differ only in the topic, so a handler
    // given to both subscriptions cannot tell them apart by type.
    return subscribe_json<TextCapturedMessage>(record().client, AsrTopic{AsrCommand::TextCaptured}, std::move(handler));
}
MqttResult AsrClientOps::subscribe_partial_text_captured(MessageHandler<TextCapturedMessage> handler) {
    return subscribe_json<TextCapturedMessage>(record().client, AsrTopic{AsrCommand::PartialTextCaptured},
                                               std::move(handler));
}

MqttResult AsrBackendOps::subscribe_start_listening(MessageHandler<AsrStartListeningMessage> handler,
                                                    RefusedStartHandler refused) {
    // Stays empty when the caller gives no refusal handler; no refusal is then answered from here.
    UndecodedHandler undecoded;
    if (refused)
        undecoded = on_undecoded_object([refused = std::move(refused)](const json::Value& request, const json::Error& error) {
            // Without a string siteId there is nobody to address, so the refusal is not reported
            // to the handler.
            const std::string* site = string_member(request, "siteId");
            if (site == nullptr) return;
            const std::string* session = string_member(request, "sessionId");
            // A sessionId that is missing or not a string becomes nullopt; the refusal is still
            // delivered, as the site is enough. The strings are read from the parsed request,
            // which lives until the handler returns.
            refused(*site, session ? std::optional(*session) : std::nullopt, refusal_of("the start", request, error));
        });
    return subscribe_json<AsrStartListeningMessage>(record().client, AsrTopic{AsrCommand::StartListening},
                                                    std::move(handler), std::move(undecoded));
}
MqttResult AsrBackendOps::subscribe_stop_listening(MessageHandler<SiteMessage> handler) {
    return subscribe_json<SiteMessage>(record().client, AsrTopic{AsrCommand::StopListening}, std::move(handler));
}
MqttResult AsrBackendOps::subscribe_reload(EmptyHandler handler) {
    // Anything sent as payload is ignored, so a reload cannot be refused for its content.
    return subscribe_empty(record().client, AsrTopic{AsrCommand::Reload}, std::move(handler));
}
MqttResult AsrBackendOps::publish_text_captured(TextCapturedMessage message) {
    // A final text is asked to be kept while the client is disconnected, because no later message
    // replaces it.
    return publish_json(record().client, AsrTopic{AsrCommand::TextCaptured}, std::move(message),
                        Delivery::KeepWhileDisconnected);
}
MqttResult AsrBackendOps::publish_partial_text_captured(TextCapturedMessage message) {
    // Passes no delivery mode, so the default of publish_json applies, unlike for the final text
    // above.
    return publish_json(record().client, AsrTopic{AsrCommand::PartialTextCaptured}, std::move(message));
}

// ---- text to speech --------------------------------------------------------------------

MqttResult TtsClientOps::publish_say(SayMessage message) {
    return publish_json(record().client, TtsTopic{TtsCommand::say()}, std::move(message));
}
MqttResult TtsClientOps::subscribe_say_finished(MessageHandler<SayFinishedMessage> handler) {
    // One topic serves all requests, so a client also receives the endings of requests made by
    // others and has to match them by the record.
    return subscribe_json<SayFinishedMessage>(record().client, TtsTopic{TtsCommand::say_finished()}, std::move(handler));
}
MqttResult TtsClientOps::publish_register_sound(RegisterSoundMessage message) {
    // The sound id travels in the topic and the WAV bytes are the whole payload. Two different
    // members are moved, so the order of evaluating the arguments does not matter.
    return publish_binary(record().client, TtsTopic{TtsCommand::register_sound(std::move(message.sound_id))},
                          std::move(message.wav_sound));
}

MqttResult TtsBackendOps::publish_say_finished(SayFinishedMessage message) {
    return publish_json(record().client, TtsTopic{TtsCommand::say_finished()}, std::move(message));
}
MqttResult TtsBackendOps::subscribe_say(MessageHandler<SayMessage> handler) {
    return subscribe_json<SayMessage>(record().client, TtsTopic{TtsCommand::say()}, std::move(handler));
}
MqttResult TtsBackendOps::subscribe_register_sound(MessageHandler<RegisterSoundMessage> handler) {
    // "#" stands in the place of the sound id, so sounds with any id arrive. MQTT allows it only
    // as the last level. dispatch_register_sound reads the actual id back from the received topic.
    return subscribe_binary<RegisterSoundMessage>(record().client, TtsTopic{TtsCommand::register_sound("#")},
                                                  std::move(handler), &dispatch_register_sound);
}

// ---- language understanding ----------------------------------------------------------------

MqttResult NluClientOps::publish_query(NluQueryMessage message) {
    // The result comes back on other topics: subscribe to both intent_parsed and
    // intent_not_recognized before publishing, or a quick answer can be missed.
    return publish_json(record().client, NluTopic{NluCommand::Query}, std::move(message));
}
MqttResult NluClientOps::publish_partial_query(NluSlotQueryMessage message) {
    // Answered with a slot rather than an intent, so it has a record and a topic of its own.
    return publish_json(record().client, NluTopic{NluCommand::PartialQuery}, std::move(message));
}
MqttResult NluClientOps::publish_reload() { return publish_empty(record().client, NluTopic{NluCommand::Reload}); }
MqttResult NluClientOps::subscribe_slot_parsed(MessageHandler<NluSlotMessage> handler) {
    return subscribe_json<NluSlotMessage>(record().client, NluTopic{NluCommand::SlotParsed}, std::move(handler));
}
MqttResult NluClientOps::subscribe_intent_parsed(MessageHandler<NluIntentMessage> handler) {
    return subscribe_json<NluIntentMessage>(record().client, NluTopic{NluCommand::IntentParsed}, std::move(handler));
}
MqttResult NluClientOps::subscribe_intent_not_recognized(MessageHandler<NluIntentNotRecognizedMessage> handler) {
    // A query that matches nothing is reported here and not as an empty intent, so a client
    // listening only to parsed intents does not learn of it.
    return subscribe_json<NluIntentNotRecognizedMessage>(record().client, NluTopic{NluCommand::IntentNotRecognized},
                                                         std::move(handler));
}

MqttResult NluBackendOps::subscribe_query(MessageHandler<NluQueryMessage> handler) {
    // The topic has no site level, so the backend receives the queries of all sites through one
    // subscription.
    return subscribe_json<NluQueryMessage>(record().client, NluTopic{NluCommand::Query}, std::move(handler));
}
MqttResult NluBackendOps::subscribe_partial_query(MessageHandler<NluSlotQueryMessage> handler) {
    return subscribe_json<NluSlotQueryMessage>(record().client, NluTopic{NluCommand::PartialQuery}, std::move(handler));
}
MqttResult NluBackendOps::subscribe_reload(EmptyHandler handler) {
    return subscribe_empty(record().client, NluTopic{NluCommand::Reload}, std::move(handler));
}
MqttResult NluBackendOps::publish_slot_parsed(NluSlotMessage message) {
    return publish_json(record().client, NluTopic{NluCommand::SlotParsed}, std::move(message));
}
MqttResult NluBackendOps::publish_intent_parsed(NluIntentMessage message) {
    // Use this or publish_intent_not_recognized as the outcome of a query; they go to different
    // topics and different handlers.
    return publish_json(record().client, NluTopic{NluCommand::IntentParsed}, std::move(message));
}
MqttResult NluBackendOps::publish_intent_not_recognized(NluIntentNotRecognizedMessage message) {
    return publish_json(record().client, NluTopic{NluCommand::IntentNotRecognized}, std::move(message));
}

// ---- audio server ----------------------------------------------------------------------------

MqttResult AudioServerClientOps::publish_play_bytes(PlayBytesMessage message) {
    // Site and request id go into the topic and the payload is the bare WAV data, so the receiver
    // needs no JSON reader. All three moves take different members.
    return publish_binary(record().client,
                          audio_server(std::move(message.site_id), AsCmd::play_bytes(std::move(message.request_id))),
                          std::move(message.wav_bytes));
}
MqttResult AudioServerClientOps::subscribe_play_finished(std::string site_id,
                                                         MessageHandler<PlayFinishedMessage> handler) {
    // The filter fixes the site but not the request; a client with several requests has to match
    // them by the record.
    return subscribe_json<PlayFinishedMessage>(record().client, audio_server(std::move(site_id), AsCmd::play_finished()),
                                               std::move(handler));
}
MqttResult AudioServerClientOps::subscribe_all_play_finished(MessageHandler<PlayFinishedMessage> handler) {
    return subscribe_play_finished("+", std::move(handler));
}
MqttResult AudioServerClientOps::subscribe_audio_frame(std::string site_id, MessageHandler<AudioFrameMessage> handler) {
    // The dispatcher is given by hand, and its kind has to fit the topic: dispatch_audio_frame
    // drops everything that is not an AudioFrame. A site id of "+" works too, as the site is read
    // from each received topic.
    return subscribe_binary<AudioFrameMessage>(record().client, audio_server(std::move(site_id), AsCmd::audio_frame()),
                                               std::move(handler), &dispatch_audio_frame);
}
MqttResult AudioServerClientOps::publish_replay_request(ReplayRequestMessage message) {
    // The site id is copied, not moved, because the JSON record sent next still needs it.
    auto topic = audio_server(message.site_id, AsCmd::replay_request());
    return publish_json(record().client, topic, std::move(message));
}
MqttResult AudioServerClientOps::subscribe_replay_response(std::string site_id,
                                                           MessageHandler<ReplayResponseMessage> handler) {
    // The answer to a replay request is binary, while the request itself is JSON, so the two use
    // different subscription helpers.
    return subscribe_binary<ReplayResponseMessage>(record().client,
                                                   audio_server(std::move(site_id), AsCmd::replay_response()),
                                                   std::move(handler), &dispatch_replay_response);
}

MqttResult AudioServerBackendOps::subscribe_play_bytes(std::string site_id, MessageHandler<PlayBytesMessage> handler) {
    // The site is fixed and "#" covers the request id, which dispatch_play_bytes takes from the
    // topic of each message.
    return subscribe_binary<PlayBytesMessage>(record().client, audio_server(std::move(site_id), AsCmd::play_bytes("#")),
                                              std::move(handler), &dispatch_play_bytes);
}
MqttResult AudioServerBackendOps::subscribe_all_play_bytes(MessageHandler<PlayBytesMessage> handler) {
    // The filter then has two wildcards, "+" for the site and "#" for the request id, and the
    // handler learns both from the record.
    return subscribe_play_bytes("+", std::move(handler));
}
MqttResult AudioServerBackendOps::publish_play_finished(PlayFinishedMessage message) {
    // Copied before the move below, as with the replay request.
    auto topic = audio_server(message.site_id, AsCmd::play_finished());
    return publish_json(record().client, topic, std::move(message));
}
MqttResult AudioServerBackendOps::publish_audio_frame(AudioFrameMessage message) {
    // The site id may be moved here, unlike for the JSON messages, because a binary payload does
    // not include it.
    return publish_binary(record().client, audio_server(std::move(message.site_id), AsCmd::audio_frame()),
                          std::move(message.wav_frame));
}
MqttResult AudioServerBackendOps::subscribe_replay_request(std::string site_id,
                                                           MessageHandler<ReplayRequestMessage> handler) {
    // The request is a JSON record, so it needs no dispatcher here, unlike the binary messages.
    return subscribe_json<ReplayRequestMessage>(record().client,
                                                audio_server(std::move(site_id), AsCmd::replay_request()),
                                                std::move(handler));
}
MqttResult AudioServerBackendOps::publish_replay_response(ReplayResponseMessage message) {
    // Sent with the topic kind that dispatch_replay_response checks for; another kind would be
    // dropped there with an error line.
    return publish_binary(record().client, audio_server(std::move(message.site_id), AsCmd::replay_response()),
                          std::move(message.wav_frame));
}

// ---- dialogue -----------------------------------------------------------------------------------

namespace {
// Wraps a command that has no id or site, so the dialogue topics below are fixed paths without
// wildcards.
DialogueManagerTopic dialogue(DialogueManagerCommand command) { return DialogueManagerTopic{command}; }
}  // namespace

MqttResult DialogueClientOps::subscribe_session_queued(MessageHandler<SessionQueuedMessage> handler) {
    // A session that has to wait is announced here, and its start comes on a different topic; a
    // client that follows sessions needs both subscriptions.
    return subscribe_json<SessionQueuedMessage>(record().client, dialogue(DialogueManagerCommand::SessionQueued),
                                                std::move(handler));
}
MqttResult DialogueClientOps::subscribe_session_started(MessageHandler<SessionStartedMessage> handler) {
    return subscribe_json<SessionStartedMessage>(record().client, dialogue(DialogueManagerCommand::SessionStarted),
                                                 std::move(handler));
}
MqttResult DialogueClientOps::subscribe_intent(std::string intent_name, MessageHandler<IntentMessage> handler) {
    // The intent name is part of the topic, so a client can have the broker filter by intent
    // instead of comparing names in the handler.
    return subscribe_json<IntentMessage>(record().client, IntentTopic{std::move(intent_name)}, std::move(handler));
}
MqttResult DialogueClientOps::subscribe_intents(MessageHandler<IntentMessage> handler) {
    // Uses "#" rather than "+": it matches any number of further levels, so a name that contains a
    // slash is covered too.
    return subscribe_intent("#", std::move(handler));
}
MqttResult DialogueClientOps::subscribe_intent_not_recognized(MessageHandler<IntentNotRecognizedMessage> handler) {
    // Sent on a dialogue topic and not on an IntentTopic, so it needs a subscription of its own
    // beside subscribe_intents.
    return subscribe_json<IntentNotRecognizedMessage>(
        record().client, dialogue(DialogueManagerCommand::IntentNotRecognized), std::move(handler));
}
MqttResult DialogueClientOps::subscribe_session_ended(MessageHandler<SessionEndedMessage> handler) {
    return subscribe_json<SessionEndedMessage>(record().client, dialogue(DialogueManagerCommand::SessionEnded),
                                               std::move(handler));
}
MqttResult DialogueClientOps::publish_start_session(StartSessionMessage message) {
    // The result only tells whether the request was handed over. Whether a session starts, waits
    // or ends is learned from the subscriptions above.
    return publish_json(record().client, dialogue(DialogueManagerCommand::StartSession), std::move(message));
}
MqttResult DialogueClientOps::publish_continue_session(ContinueSessionMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::ContinueSession), std::move(message));
}
MqttResult DialogueClientOps::publish_end_session(EndSessionMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::EndSession), std::move(message));
}
MqttResult DialogueClientOps::publish_configure(DialogueConfigureMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::Configure), std::move(message));
}

MqttResult DialogueBackendOps::publish_session_queued(SessionQueuedMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::SessionQueued), std::move(message));
}
MqttResult DialogueBackendOps::publish_session_started(SessionStartedMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::SessionStarted), std::move(message));
}
MqttResult DialogueBackendOps::publish_intent(IntentMessage message) {
    // The name is copied out of the record before the record is moved. An intent called "lights"
    // reaches the subscribers of "lights" and those of "#".
    IntentTopic topic{message.intent.intent_name};
    return publish_json(record().client, topic, std::move(message));
}
MqttResult DialogueBackendOps::publish_intent_not_recognized(IntentNotRecognizedMessage message) {
    // There is no intent name to put in the topic, hence the fixed path.
    return publish_json(record().client, dialogue(DialogueManagerCommand::IntentNotRecognized), std::move(message));
}
MqttResult DialogueBackendOps::publish_session_ended(SessionEndedMessage message) {
    return publish_json(record().client, dialogue(DialogueManagerCommand::SessionEnded), std::move(message));
}
MqttResult DialogueBackendOps::subscribe_start_session(MessageHandler<StartSessionMessage> handler) {
    // Has no refusal handler, unlike the start of listening: the caller gets no callback for a
    // payload that does not read as the record.
    return subscribe_json<StartSessionMessage>(record().client, dialogue(DialogueManagerCommand::StartSession),
                                               std::move(handler));
}
MqttResult DialogueBackendOps::subscribe_continue_session(MessageHandler<ContinueSessionMessage> handler) {
    return subscribe_json<ContinueSessionMessage>(record().client, dialogue(DialogueManagerCommand::ContinueSession),
                                                  std::move(handler));
}
MqttResult DialogueBackendOps::subscribe_end_session(MessageHandler<EndSessionMessage> handler) {
    return subscribe_json<EndSessionMessage>(record().client, dialogue(DialogueManagerCommand::EndSession),
                                             std::move(handler));
}
MqttResult DialogueBackendOps::subscribe_configure(MessageHandler<DialogueConfigureMessage> handler) {
    return subscribe_json<DialogueConfigureMessage>(record().client, dialogue(DialogueManagerCommand::Configure),
                                                    std::move(handler));
}

// ---- injection ----------------------------------------------------------------------------------

MqttResult InjectionClientOps::publish_injection_request(InjectionRequestMessage request) {
    // Takes the record under the Perform command; a backend with a refusal handler can name the
    // failing field, provided the request has a string id.
    return publish_json(record().client, InjectionTopic{InjectionCommand::Perform}, std::move(request));
}
MqttResult InjectionClientOps::publish_injection_status_request() {
    // The topic alone asks the question. The answer arrives through subscribe_injection_status, so
    // subscribe first.
    return publish_empty(record().client, InjectionTopic{InjectionCommand::StatusRequest});
}
MqttResult InjectionClientOps::subscribe_injection_status(MessageHandler<InjectionStatusMessage> handler) {
    return subscribe_json<InjectionStatusMessage>(record().client, InjectionTopic{InjectionCommand::Status},
                                                  std::move(handler));
}


MqttResult InjectionBackendOps::subscribe_injection_request(MessageHandler<InjectionRequestMessage> handler,
                                                            RefusedRequestHandler refused) {
    // Works as in subscribe_start_listening, but the answer is addressed by the request id instead
    // of the site.
    UndecodedHandler undecoded;
    if (refused)
        undecoded = on_undecoded_object([refused = std::move(refused)](const json::Value& request, const json::Error& error) {
            // A request without a string id cannot be matched by its sender, so no refusal is
            // passed on for it.
            if (const std::string* id = string_member(request, "id"))
                refused(*id, refusal_of("the injection request", request, error));
        });
    return subscribe_json<InjectionRequestMessage>(record().client, InjectionTopic{InjectionCommand::Perform},
                                                   std::move(handler), std::move(undecoded));
}
MqttResult InjectionBackendOps::subscribe_injection_status_request(EmptyHandler handler) {
    return subscribe_empty(record().client, InjectionTopic{InjectionCommand::StatusRequest}, std::move(handler));
}
MqttResult InjectionBackendOps::publish_injection_status(InjectionStatusMessage message) {
    // The status topic carries no request id, so all status subscribers receive it, including
    // those that did not ask.
    return publish_json(record().client, InjectionTopic{InjectionCommand::Status}, std::move(message));
}

}  // namespace tavrin
