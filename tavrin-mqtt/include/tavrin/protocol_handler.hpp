#pragma once
// The protocol handler: each program's one entry into the message bus. It
// owns the running MQTT client and hands out one facade per component, on
// the client side and on the back-end side; every facade holds a share of
// the client, which runs until the last share is released.

#include <chrono>
#include <memory>
#include <string>

#include "tavrin/asr.hpp"
#include "tavrin/audio_server.hpp"
#include "tavrin/dialogue.hpp"
#include "tavrin/hotword.hpp"
#include "tavrin/injection.hpp"
#include "tavrin/mqtt_client.hpp"
#include "tavrin/nlu.hpp"
#include "tavrin/sound_feedback.hpp"
#include "tavrin/tts.hpp"
#include "tavrin/voice_activity.hpp"
#include "vokra/common/error.hpp"

namespace tavrin {

class ProtocolHandler {
public:
    virtual ~ProtocolHandler() = default;

    virtual std::unique_ptr<VoiceActivityFacade> voice_activity() const = 0;
    virtual std::unique_ptr<HotwordFacade> hotword() const = 0;
    virtual std::unique_ptr<SoundFeedbackFacade> sound_feedback() const = 0;
    virtual std::unique_ptr<AsrFacade> asr() const = 0;
    virtual std::unique_ptr<TtsFacade> tts() const = 0;
    virtual std::unique_ptr<NluFacade> nlu() const = 0;
    virtual std::unique_ptr<AudioServerFacade> audio_server() const = 0;
    virtual std::unique_ptr<DialogueFacade> dialogue() const = 0;
    virtual std::unique_ptr<InjectionFacade> injection() const = 0;
    virtual std::unique_ptr<VoiceActivityBackendFacade> voice_activity_backend() const = 0;
    virtual std::unique_ptr<HotwordBackendFacade> hotword_backend() const = 0;
    virtual std::unique_ptr<SoundFeedbackBackendFacade> sound_feedback_backend() const = 0;
    virtual std::unique_ptr<AsrBackendFacade> asr_backend() const = 0;
    virtual std::unique_ptr<TtsBackendFacade> tts_backend() const = 0;
    virtual std::unique_ptr<NluBackendFacade> nlu_backend() const = 0;
    virtual std::unique_ptr<AudioServerBackendFacade> audio_server_backend() const = 0;
    virtual std::unique_ptr<DialogueBackendFacade> dialogue_backend() const = 0;
    virtual std::unique_ptr<InjectionBackendFacade> injection_backend() const = 0;

    // Waits until the broker has acknowledged every subscription asked for
    // through the facades so far, so that messages published from then on
    // reach them; false when it has not within `timeout`.
    virtual bool wait_subscribed(std::chrono::milliseconds timeout) const = 0;

    // "<broker address> (MQTT)".
    virtual std::string to_string() const = 0;

    // Sends what is queued and closes the connection now, though facades
    // are still held (MqttClient::close): the end of a program.
    virtual void close() = 0;
};

class MqttProtocolHandler final : public ProtocolHandler {
public:
    MqttProtocolHandler(std::string broker_address, MqttClientHandle client)
        : broker_address_(std::move(broker_address)), client_(std::move(client)) {}

    std::unique_ptr<VoiceActivityFacade> voice_activity() const override;
    std::unique_ptr<HotwordFacade> hotword() const override;
    std::unique_ptr<SoundFeedbackFacade> sound_feedback() const override;
    std::unique_ptr<AsrFacade> asr() const override;
    std::unique_ptr<TtsFacade> tts() const override;
    std::unique_ptr<NluFacade> nlu() const override;
    std::unique_ptr<AudioServerFacade> audio_server() const override;
    std::unique_ptr<DialogueFacade> dialogue() const override;
    std::unique_ptr<InjectionFacade> injection() const override;
    std::unique_ptr<VoiceActivityBackendFacade> voice_activity_backend() const override;
    std::unique_ptr<HotwordBackendFacade> hotword_backend() const override;
    std::unique_ptr<SoundFeedbackBackendFacade> sound_feedback_backend() const override;
    std::unique_ptr<AsrBackendFacade> asr_backend() const override;
    std::unique_ptr<TtsBackendFacade> tts_backend() const override;
    std::unique_ptr<NluBackendFacade> nlu_backend() const override;
    std::unique_ptr<AudioServerBackendFacade> audio_server_backend() const override;
    std::unique_ptr<DialogueBackendFacade> dialogue_backend() const override;
    std::unique_ptr<InjectionBackendFacade> injection_backend() const override;

    bool wait_subscribed(std::chrono::milliseconds timeout) const override;
    std::string to_string() const override;
    void close() override { client_->close(); }

    const MqttClientHandle& client() const { return client_; }

private:
    std::string broker_address_;
    MqttClientHandle client_;
};

// Starts the MQTT client with a copy of the options, under a fresh client id
// and with a maximum packet size of 10,000,000 bytes. Fails with "Could not
// start MQTT client on <address>", caused by the client's error.
vokra::common::Result<std::unique_ptr<ProtocolHandler>, MqttError> new_mqtt_protocol_handler(
    const MqttConnectionOptions& options);

}  // namespace tavrin
