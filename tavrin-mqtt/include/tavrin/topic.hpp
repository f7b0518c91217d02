#pragma once
// Protocol topics: the topic values, their MQTT paths, and the reading of a
// concrete path back into a topic value (for wildcard subscriptions that need
// the ids the path carries).
//
// An id field holding exactly "+" or "#" renders into a subscription filter;
// publishers always fill in concrete ids.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tavrin/error.hpp"

namespace tavrin {

enum class ProtocolComponent : std::uint8_t {
    VoiceActivity = 0,
    Hotword = 1,
    Asr = 2,
    Tts = 3,
    Nlu = 4,
    DialogueManager = 5,
    AudioServer = 6,
    Injection = 7,
};

// "voiceActivity", "hotword", "asr", "tts", "nlu", "dialogueManager",
// "audioServer", "injection".
std::string_view component_word(ProtocolComponent component);

enum class FeedbackCommand : std::uint8_t { ToggleOn, ToggleOff };

enum class DialogueManagerCommand : std::uint8_t {
    ToggleOn,
    ToggleOff,
    StartSession,
    ContinueSession,
    EndSession,
    SessionQueued,
    SessionStarted,
    SessionEnded,
    IntentNotRecognized,
    Configure,
};

enum class VoiceActivityCommand : std::uint8_t { VadUp, VadDown };

enum class HotwordCommand : std::uint8_t { ToggleOn, ToggleOff, Detected };

enum class AsrCommand : std::uint8_t {
    ToggleOn,
    ToggleOff,
    StartListening,
    StopListening,
    TextCaptured,
    PartialTextCaptured,
    Reload,
};

// Text to speech commands; RegisterSound carries the sound id.
struct TtsCommand {
    enum class Kind : std::uint8_t { Say, SayFinished, RegisterSound };
    Kind kind = Kind::Say;
    std::string sound_id;  // RegisterSound only

    static TtsCommand say() { return {Kind::Say, {}}; }
    static TtsCommand say_finished() { return {Kind::SayFinished, {}}; }
    static TtsCommand register_sound(std::string sound_id) { return {Kind::RegisterSound, std::move(sound_id)}; }
    bool operator==(const TtsCommand&) const = default;
};

enum class NluCommand : std::uint8_t {
    Query,
    PartialQuery,
    SlotParsed,
    IntentParsed,
    IntentNotRecognized,
    Reload,
};

// Audio server commands; PlayBytes carries the play request id.
struct AudioServerCommand {
    enum class Kind : std::uint8_t {
        AudioFrame,
        ReplayRequest,
        ReplayResponse,
        PlayBytes,
        PlayFinished,
        ToggleOn,
        ToggleOff,
    };
    Kind kind = Kind::AudioFrame;
    std::string request_id;  // PlayBytes only

    static AudioServerCommand audio_frame() { return {Kind::AudioFrame, {}}; }
    static AudioServerCommand replay_request() { return {Kind::ReplayRequest, {}}; }
    static AudioServerCommand replay_response() { return {Kind::ReplayResponse, {}}; }
    static AudioServerCommand play_bytes(std::string request_id) { return {Kind::PlayBytes, std::move(request_id)}; }
    static AudioServerCommand play_finished() { return {Kind::PlayFinished, {}}; }
    static AudioServerCommand toggle_on() { return {Kind::ToggleOn, {}}; }
    static AudioServerCommand toggle_off() { return {Kind::ToggleOff, {}}; }
    bool operator==(const AudioServerCommand&) const = default;
};

enum class InjectionCommand : std::uint8_t { Perform, Status, StatusRequest };

enum class ComponentCommand : std::uint8_t { VersionRequest, Version, Error };

// One struct per topic family.
struct FeedbackTopic {
    FeedbackCommand command;
    bool operator==(const FeedbackTopic&) const = default;
};
struct DialogueManagerTopic {
    DialogueManagerCommand command;
    bool operator==(const DialogueManagerTopic&) const = default;
};
struct VoiceActivityTopic {
    std::string site_id;
    VoiceActivityCommand command;
    bool operator==(const VoiceActivityTopic&) const = default;
};
struct HotwordTopic {
    std::optional<std::string> hotword_id;
    HotwordCommand command;
    bool operator==(const HotwordTopic&) const = default;
};
struct AsrTopic {
    AsrCommand command;
    bool operator==(const AsrTopic&) const = default;
};
struct TtsTopic {
    TtsCommand command;
    bool operator==(const TtsTopic&) const = default;
};
struct NluTopic {
    NluCommand command;
    bool operator==(const NluTopic&) const = default;
};
struct IntentTopic {
    std::string intent_name;
    bool operator==(const IntentTopic&) const = default;
};
struct AudioServerTopic {
    std::optional<std::string> site_id;
    AudioServerCommand command;
    bool operator==(const AudioServerTopic&) const = default;
};
struct InjectionTopic {
    InjectionCommand command;
    bool operator==(const InjectionTopic&) const = default;
};
struct ComponentTopic {
    std::optional<std::string> site_id;
    ProtocolComponent component;
    ComponentCommand command;
    bool operator==(const ComponentTopic&) const = default;
};

using ProtocolTopic = std::variant<FeedbackTopic, DialogueManagerTopic, VoiceActivityTopic, HotwordTopic, AsrTopic,
                                   TtsTopic, NluTopic, IntentTopic, AudioServerTopic, InjectionTopic, ComponentTopic>;

// The topic's MQTT path ("tavrin/..."), ids inserted unchanged. Also its
// display text.
std::string topic_to_path(const ProtocolTopic& topic);
// The same path, as the publish paths name it.
std::string topic_as_path(const ProtocolTopic& topic);

// The topic value a concrete received path stands for, or nothing.
std::optional<ProtocolTopic> parse_topic(std::string_view path);

// Checks the ids a topic carries before they become topic levels: an id
// holding "/", "+", "#" or NUL would re-target the message or make it a
// filter. With `allow_wildcards`, an id that is exactly "+" or "#" passes
// (subscriptions); whether the filter is then valid is checked on the path.
MqttResult check_topic_ids(const ProtocolTopic& topic, bool allow_wildcards);

// The longest site id a program serves or listens at.
inline constexpr std::size_t kMaxSiteIdBytes = 256;

// Checks a site id that a program is asked to serve or listen at: it must
// name one site, so it is not empty, not longer than kMaxSiteIdBytes, holds
// no control character and none of "/", "+", "#" (a wildcard would make the
// program take every site's messages). The error's text says what is wrong.
MqttResult check_site_id(std::string_view site_id);

// True for the audio server's audio-frame topics, whose received messages
// are logged at trace rather than debug.
bool is_audio_frame_topic(const ProtocolTopic& topic);

}  // namespace tavrin
