#pragma once
// The operations of each component's own messages, joined to the facade
// classes of the protocol handler ahead of their toggle and version groups.
// Publish operations take their message by value; subscribe operations own
// their handler for the life of the MQTT client and call it on its network
// thread (see tavrin/facade.hpp for what a handler may do there).

#include <functional>
#include <optional>
#include <string>

#include "tavrin/dispatch.hpp"
#include "tavrin/facade.hpp"
#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/audio_server.hpp"
#include "tavrin/messages/dialogue.hpp"
#include "tavrin/messages/hotword.hpp"
#include "tavrin/messages/injection.hpp"
#include "tavrin/messages/nlu.hpp"
#include "tavrin/messages/tts.hpp"
#include "tavrin/messages/voice_activity.hpp"

namespace tavrin {

// ---- voice activity -------------------------------------------------------

class VoiceActivityClientOps {
public:
    MqttResult subscribe_vad_up(std::string site_id, MessageHandler<VadUpMessage> handler);
    MqttResult subscribe_vad_down(std::string site_id, MessageHandler<VadDownMessage> handler);
    // Every site; the handler learns the site from the message.
    MqttResult subscribe_all_vad_up(MessageHandler<VadUpMessage> handler);
    MqttResult subscribe_all_vad_down(MessageHandler<VadDownMessage> handler);

protected:
    ~VoiceActivityClientOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

class VoiceActivityBackendOps {
public:
    // On the topic of the message's own site.
    MqttResult publish_vad_up(VadUpMessage message);
    MqttResult publish_vad_down(VadDownMessage message);

protected:
    ~VoiceActivityBackendOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

// ---- hotword --------------------------------------------------------------

class HotwordClientOps {
public:
    MqttResult subscribe_detected(std::string hotword_id, MessageHandler<HotwordDetectedMessage> handler);
    MqttResult subscribe_all_detected(MessageHandler<HotwordDetectedMessage> handler);

protected:
    ~HotwordClientOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

class HotwordBackendOps {
public:
    MqttResult publish_detected(std::string hotword_id, HotwordDetectedMessage message);

protected:
    ~HotwordBackendOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

// ---- speech recognition -----------------------------------------------------

class AsrClientOps {
public:
    MqttResult publish_start_listening(AsrStartListeningMessage message);
    MqttResult publish_stop_listening(SiteMessage message);
    MqttResult publish_reload();
    MqttResult subscribe_text_captured(MessageHandler<TextCapturedMessage> handler);
    MqttResult subscribe_partial_text_captured(MessageHandler<TextCapturedMessage> handler);

protected:
    ~AsrClientOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

// A start that is refused before it reaches the handler (a field that does
// not read, as a `startSignalMs` that is no 64-bit integer), when it names a
// site to answer: its site, its session when it gives one, and why it was
// refused with the field named.
using RefusedStartHandler = std::function<void(const std::string& site_id, const std::optional<std::string>& session_id,
                                               const std::string& why)>;

class AsrBackendOps {
public:
    MqttResult subscribe_start_listening(MessageHandler<AsrStartListeningMessage> handler,
                                         RefusedStartHandler refused = {});
    MqttResult subscribe_stop_listening(MessageHandler<SiteMessage> handler);
    MqttResult subscribe_reload(EmptyHandler handler);
    MqttResult publish_text_captured(TextCapturedMessage message);
    MqttResult publish_partial_text_captured(TextCapturedMessage message);

protected:
    ~AsrBackendOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

// ---- text to speech -----------------------------------------------------------

class TtsClientOps {
public:
    MqttResult publish_say(SayMessage message);
    MqttResult subscribe_say_finished(MessageHandler<SayFinishedMessage> handler);
    // The WAV bytes on tavrin/tts/registerSound/{sound id}.
    MqttResult publish_register_sound(RegisterSoundMessage message);

protected:
    ~TtsClientOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

class TtsBackendOps {
public:
    MqttResult publish_say_finished(SayFinishedMessage message);
    MqttResult subscribe_say(MessageHandler<SayMessage> handler);
    // Every sound id; the id comes from the topic path.
    MqttResult subscribe_register_sound(MessageHandler<RegisterSoundMessage> handler);

protected:
    ~TtsBackendOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

// ---- language understanding -----------------------------------------------------

class NluClientOps {
public:
    MqttResult publish_query(NluQueryMessage message);
    MqttResult publish_partial_query(NluSlotQueryMessage message);
    MqttResult publish_reload();
    MqttResult subscribe_slot_parsed(MessageHandler<NluSlotMessage> handler);
    MqttResult subscribe_intent_parsed(MessageHandler<NluIntentMessage> handler);
    MqttResult subscribe_intent_not_recognized(MessageHandler<NluIntentNotRecognizedMessage> handler);

protected:
    ~NluClientOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

class NluBackendOps {
public:
    MqttResult subscribe_query(MessageHandler<NluQueryMessage> handler);
    MqttResult subscribe_partial_query(MessageHandler<NluSlotQueryMessage> handler);
    MqttResult subscribe_reload(EmptyHandler handler);
    MqttResult publish_slot_parsed(NluSlotMessage message);
    MqttResult publish_intent_parsed(NluIntentMessage message);
    MqttResult publish_intent_not_recognized(NluIntentNotRecognizedMessage message);

protected:
    ~NluBackendOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

// ---- audio server -----------------------------------------------------------------
// Per-site subscriptions take "+" for every site; binary messages carry the
// site (and play request) id of their own topic path.

class AudioServerClientOps {
public:
    MqttResult publish_play_bytes(PlayBytesMessage message);
    MqttResult subscribe_play_finished(std::string site_id, MessageHandler<PlayFinishedMessage> handler);
    MqttResult subscribe_all_play_finished(MessageHandler<PlayFinishedMessage> handler);
    MqttResult subscribe_audio_frame(std::string site_id, MessageHandler<AudioFrameMessage> handler);
    MqttResult publish_replay_request(ReplayRequestMessage message);
    MqttResult subscribe_replay_response(std::string site_id, MessageHandler<ReplayResponseMessage> handler);

protected:
    ~AudioServerClientOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

class AudioServerBackendOps {
public:
    MqttResult subscribe_play_bytes(std::string site_id, MessageHandler<PlayBytesMessage> handler);
    MqttResult subscribe_all_play_bytes(MessageHandler<PlayBytesMessage> handler);
    MqttResult publish_play_finished(PlayFinishedMessage message);
    MqttResult publish_audio_frame(AudioFrameMessage message);
    MqttResult subscribe_replay_request(std::string site_id, MessageHandler<ReplayRequestMessage> handler);
    MqttResult publish_replay_response(ReplayResponseMessage message);

protected:
    ~AudioServerBackendOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

// ---- dialogue -----------------------------------------------------------------------

class DialogueClientOps {
public:
    MqttResult subscribe_session_queued(MessageHandler<SessionQueuedMessage> handler);
    MqttResult subscribe_session_started(MessageHandler<SessionStartedMessage> handler);
    MqttResult subscribe_intent(std::string intent_name, MessageHandler<IntentMessage> handler);
    MqttResult subscribe_intents(MessageHandler<IntentMessage> handler);
    MqttResult subscribe_intent_not_recognized(MessageHandler<IntentNotRecognizedMessage> handler);
    MqttResult subscribe_session_ended(MessageHandler<SessionEndedMessage> handler);
    MqttResult publish_start_session(StartSessionMessage message);
    MqttResult publish_continue_session(ContinueSessionMessage message);
    MqttResult publish_end_session(EndSessionMessage message);
    MqttResult publish_configure(DialogueConfigureMessage message);

protected:
    ~DialogueClientOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

class DialogueBackendOps {
public:
    MqttResult publish_session_queued(SessionQueuedMessage message);
    MqttResult publish_session_started(SessionStartedMessage message);
    // On tavrin/intent/{the intent's name}.
    MqttResult publish_intent(IntentMessage message);
    MqttResult publish_intent_not_recognized(IntentNotRecognizedMessage message);
    MqttResult publish_session_ended(SessionEndedMessage message);
    MqttResult subscribe_start_session(MessageHandler<StartSessionMessage> handler);
    MqttResult subscribe_continue_session(MessageHandler<ContinueSessionMessage> handler);
    MqttResult subscribe_end_session(MessageHandler<EndSessionMessage> handler);
    MqttResult subscribe_configure(MessageHandler<DialogueConfigureMessage> handler);

protected:
    ~DialogueBackendOps() = default;
    virtual const MqttToggleableFacade& record() const = 0;
};

// ---- injection ------------------------------------------------------------------------

class InjectionClientOps {
public:
    MqttResult publish_injection_request(InjectionRequestMessage request);
    MqttResult publish_injection_status_request();
    MqttResult subscribe_injection_status(MessageHandler<InjectionStatusMessage> handler);

protected:
    ~InjectionClientOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

// A request that is refused before it reaches the handler (a field that does
// not read), when it carries an id to answer: the id, and why it was refused
// with the path of the field in the request (`operations[0][1].room[1]`).
using RefusedRequestHandler = std::function<void(const std::string& id, const std::string& why)>;

class InjectionBackendOps {
public:
    MqttResult subscribe_injection_request(MessageHandler<InjectionRequestMessage> handler,
                                           RefusedRequestHandler refused = {});
    MqttResult subscribe_injection_status_request(EmptyHandler handler);
    MqttResult publish_injection_status(InjectionStatusMessage message);

protected:
    ~InjectionBackendOps() = default;
    virtual const MqttComponentFacade& record() const = 0;
};

// ---- binary subscription callbacks ---------------------------------------------------
// They log the message, read the ids back from the topic path (dropping the
// message with an error line when the path is not the expected topic) and
// hand the handler a record holding a copy of the payload.

void dispatch_audio_frame(const SubscriptionCallback<MessageHandler<AudioFrameMessage>>& callback,
                          const ReceivedMessage& message);
void dispatch_replay_response(const SubscriptionCallback<MessageHandler<ReplayResponseMessage>>& callback,
                              const ReceivedMessage& message);
void dispatch_play_bytes(const SubscriptionCallback<MessageHandler<PlayBytesMessage>>& callback,
                         const ReceivedMessage& message);
void dispatch_register_sound(const SubscriptionCallback<MessageHandler<RegisterSoundMessage>>& callback,
                             const ReceivedMessage& message);

}  // namespace tavrin
