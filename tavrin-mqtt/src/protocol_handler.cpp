/*
 * Turns a started MQTT client into a protocol handler that hands out one facade per voice
 * assistant component. Every facade method builds a new object from client_, and the plain and
 * backend variants of a component wrap the same inner facade. Components that can be switched on
 * and off go through toggleable(), which picks their topic pair, while the others get a facade
 * that carries only the client and component. new_mqtt_protocol_handler() starts the client first
 * and creates the handler only once that has succeeded.
 */
#include "tavrin/protocol_handler.hpp"

#include <fmt/format.h>

namespace tavrin {

namespace {

// Replaces whatever max_packet_size the caller's options hold, so changing it affects every client
// started through new_mqtt_protocol_handler().
constexpr std::size_t kHandlerMaxPacketSize = 10'000'000;

MqttToggleableFacade toggleable(const MqttClientHandle& client, ProtocolComponent component) {
    // The return type is spelled out because the branches build different topic types, and each
    // must convert to ProtocolTopic for the pair to have one type.
    auto topics = [&]() -> std::pair<ProtocolTopic, ProtocolTopic> {
        switch (component) {
            case ProtocolComponent::Hotword:
                // Without an id, topic_to_path() leaves that level out, so this pair becomes
                // tavrin/hotword/toggleOn and tavrin/hotword/toggleOff.
                return {HotwordTopic{std::nullopt, HotwordCommand::ToggleOn},
                        HotwordTopic{std::nullopt, HotwordCommand::ToggleOff}};
            case ProtocolComponent::Asr:
                return {AsrTopic{AsrCommand::ToggleOn}, AsrTopic{AsrCommand::ToggleOff}};
            case ProtocolComponent::AudioServer:
                return {AudioServerTopic{std::nullopt, AudioServerCommand::toggle_on()},
                        AudioServerTopic{std::nullopt, AudioServerCommand::toggle_off()}};
            // Any component without a case above ends up with the dialogue manager's topics, so a
            // new toggleable component needs its own case.
            default:
                return {DialogueManagerTopic{DialogueManagerCommand::ToggleOn},
                        DialogueManagerTopic{DialogueManagerCommand::ToggleOff}};
        }
    }();
    // The "on" topic goes first and the "off" topic second; both have the same type, so the
    // compiler would not notice a swap.
    return MqttToggleableFacade{std::move(topics.first), std::move(topics.second), client, component};
}

// Sound feedback has its own facade type that takes no ProtocolComponent, hence a separate helper.
// Its topics are tavrin/feedback/sound/toggleOn and tavrin/feedback/sound/toggleOff.
MqttSoundFeedbackFacade sound_feedback_record(const MqttClientHandle& client) {
    return MqttSoundFeedbackFacade{FeedbackTopic{FeedbackCommand::ToggleOn}, FeedbackTopic{FeedbackCommand::ToggleOff},
                                   client};
}

}  // namespace

std::unique_ptr<VoiceActivityFacade> MqttProtocolHandler::voice_activity() const {
    return std::make_unique<VoiceActivityFacade>(MqttComponentFacade{client_, ProtocolComponent::VoiceActivity});
}
std::unique_ptr<HotwordFacade> MqttProtocolHandler::hotword() const {
    return std::make_unique<HotwordFacade>(toggleable(client_, ProtocolComponent::Hotword));
}
std::unique_ptr<SoundFeedbackFacade> MqttProtocolHandler::sound_feedback() const {
    return std::make_unique<SoundFeedbackFacade>(sound_feedback_record(client_));
}
std::unique_ptr<AsrFacade> MqttProtocolHandler::asr() const {
    return std::make_unique<AsrFacade>(toggleable(client_, ProtocolComponent::Asr));
}
std::unique_ptr<TtsFacade> MqttProtocolHandler::tts() const {
    return std::make_unique<TtsFacade>(MqttComponentFacade{client_, ProtocolComponent::Tts});
}
std::unique_ptr<NluFacade> MqttProtocolHandler::nlu() const {
    return std::make_unique<NluFacade>(MqttComponentFacade{client_, ProtocolComponent::Nlu});
}
std::unique_ptr<AudioServerFacade> MqttProtocolHandler::audio_server() const {
    return std::make_unique<AudioServerFacade>(toggleable(client_, ProtocolComponent::AudioServer));
}
std::unique_ptr<DialogueFacade> MqttProtocolHandler::dialogue() const {
    return std::make_unique<DialogueFacade>(toggleable(client_, ProtocolComponent::DialogueManager));
}
std::unique_ptr<InjectionFacade> MqttProtocolHandler::injection() const {
    return std::make_unique<InjectionFacade>(MqttComponentFacade{client_, ProtocolComponent::Injection});
}
// Uses the same component value as voice_activity(); only the wrapping type differs. The two must
// keep naming the same component, as must the other pairs below.
std::unique_ptr<VoiceActivityBackendFacade> MqttProtocolHandler::voice_activity_backend() const {
    return std::make_unique<VoiceActivityBackendFacade>(MqttComponentFacade{client_, ProtocolComponent::VoiceActivity});
}
std::unique_ptr<HotwordBackendFacade> MqttProtocolHandler::hotword_backend() const {
    return std::make_unique<HotwordBackendFacade>(toggleable(client_, ProtocolComponent::Hotword));
}
std::unique_ptr<SoundFeedbackBackendFacade> MqttProtocolHandler::sound_feedback_backend() const {
    return std::make_unique<SoundFeedbackBackendFacade>(sound_feedback_record(client_));
}
std::unique_ptr<AsrBackendFacade> MqttProtocolHandler::asr_backend() const {
    return std::make_unique<AsrBackendFacade>(toggleable(client_, ProtocolComponent::Asr));
}
std::unique_ptr<TtsBackendFacade> MqttProtocolHandler::tts_backend() const {
    return std::make_unique<TtsBackendFacade>(MqttComponentFacade{client_, ProtocolComponent::Tts});
}
std::unique_ptr<NluBackendFacade> MqttProtocolHandler::nlu_backend() const {
    return std::make_unique<NluBackendFacade>(MqttComponentFacade{client_, ProtocolComponent::Nlu});
}
std::unique_ptr<AudioServerBackendFacade> MqttProtocolHandler::audio_server_backend() const {
    return std::make_unique<AudioServerBackendFacade>(toggleable(client_, ProtocolComponent::AudioServer));
}
std::unique_ptr<DialogueBackendFacade> MqttProtocolHandler::dialogue_backend() const {
    return std::make_unique<DialogueBackendFacade>(toggleable(client_, ProtocolComponent::DialogueManager));
}
std::unique_ptr<InjectionBackendFacade> MqttProtocolHandler::injection_backend() const {
    return std::make_unique<InjectionBackendFacade>(MqttComponentFacade{client_, ProtocolComponent::Injection});
}

bool MqttProtocolHandler::wait_subscribed(std::chrono::milliseconds timeout) const {
    return client_->wait_subscribed(timeout);
}

std::string MqttProtocolHandler::to_string() const { return broker_address_ + " (MQTT)"; }

vokra::common::Result<std::unique_ptr<ProtocolHandler>, MqttError> new_mqtt_protocol_handler(
    const MqttConnectionOptions& options) {
    // The options arrive as const, so the client id and packet limit are set on a copy. The
    // caller's own values for these two fields are ignored, and its object stays unchanged.
    MqttConnectionOptions copy = options;
    copy.client_id = mqtt_client_id();
    copy.max_packet_size = kHandlerMaxPacketSize;
    auto client = MqttClient::start(copy);
    // On failure the client's error is moved in as the cause of a Start error whose message names
    // the broker, and no handler is created.
    if (!client)
        return std::unexpected(MqttError(MqttErrorKind::Start,
                                         "Could not start MQTT client on " + copy.broker_address,
                                         std::move(client.error())));
    // Dereferencing the result is valid only after the check above.
    return std::make_unique<MqttProtocolHandler>(copy.broker_address, std::move(*client));
}

}  // namespace tavrin
