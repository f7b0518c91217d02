/*
 * Converts protocol topics to MQTT path strings and back, and checks the ids that go into them.
 * topic_to_path() visits the topic variant and joins fixed words with ids, while parse_topic()
 * splits a path into levels and picks a topic by the second one. Both directions share word tables
 * whose positions equal enum values, so tables and enums must change together. The id checks are
 * separate functions: neither conversion calls them, so a caller has to run them itself.
 */
#include "tavrin/topic.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace tavrin {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the lambda matching the type
// held by the variant.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

std::string_view word(FeedbackCommand c) {
    return c == FeedbackCommand::ToggleOn ? "toggleOn" : "toggleOff";
}

// Entries follow the numeric values of DialogueManagerCommand: word() indexes by the enum and
// parse_topic() casts a found index back. Inserting a word in the middle without the same change
// to the enum would shift both directions.
constexpr std::array<std::string_view, 10> kDialogueWords = {
    "toggleOn",     "toggleOff",      "startSession", "continueSession",     "endSession",
    "sessionQueued", "sessionStarted", "sessionEnded", "intentNotRecognized", "configure"};
std::string_view word(DialogueManagerCommand c) { return kDialogueWords[static_cast<std::size_t>(c)]; }

std::string_view word(VoiceActivityCommand c) { return c == VoiceActivityCommand::VadUp ? "vadUp" : "vadDown"; }

// Serves writing only. parse_topic() compares hotword levels itself, because "detected" needs an
// id level in front of it and the toggles are accepted without one.
constexpr std::array<std::string_view, 3> kHotwordWords = {"toggleOn", "toggleOff", "detected"};
std::string_view word(HotwordCommand c) { return kHotwordWords[static_cast<std::size_t>(c)]; }

// Holds every command for writing, but parse_topic() turns away two of these words before it looks
// them up here.
constexpr std::array<std::string_view, 7> kAsrWords = {"toggleOn",     "toggleOff",           "startListening",
                                                       "stopListening", "textCaptured", "partialTextCaptured",
                                                       "reload"};
std::string_view word(AsrCommand c) { return kAsrWords[static_cast<std::size_t>(c)]; }

constexpr std::array<std::string_view, 6> kNluWords = {"query",        "partialQuery",        "slotParsed",
                                                       "intentParsed", "intentNotRecognized", "reload"};
std::string_view word(NluCommand c) { return kNluWords[static_cast<std::size_t>(c)]; }

constexpr std::array<std::string_view, 3> kInjectionWords = {"perform", "status", "statusRequest"};
std::string_view word(InjectionCommand c) { return kInjectionWords[static_cast<std::size_t>(c)]; }

// These words are shared by all components. parse_topic() tries them after a component's own
// commands, so a word added to both would be read as the component's own.
constexpr std::array<std::string_view, 3> kComponentCommandWords = {"versionRequest", "version", "error"};
std::string_view word(ComponentCommand c) { return kComponentCommandWords[static_cast<std::size_t>(c)]; }

// Only registerSound carries an extra level: a sound id of "beep" gives "registerSound/beep".
void append_command(std::string& out, const TtsCommand& c) {
    switch (c.kind) {
        case TtsCommand::Kind::Say: out += "say"; break;
        case TtsCommand::Kind::SayFinished: out += "sayFinished"; break;
        case TtsCommand::Kind::RegisterSound:
            out += "registerSound/";
            out += c.sound_id;
            break;
    }
}

// "playBytes/" ends in a slash because the request id is appended straight after it. No split
// level contains a slash, so this table can't be used with find_word() for parsing.
constexpr std::array<std::string_view, 7> kAudioServerWords = {
    "audioFrame", "replayRequest", "replayResponse", "playBytes/", "playFinished", "toggleOn", "toggleOff"};

void append_command(std::string& out, const AudioServerCommand& c) {
    out += kAudioServerWords[static_cast<std::size_t>(c.kind)];
    if (c.kind == AudioServerCommand::Kind::PlayBytes) out += c.request_id;
}

// Adds the id together with its trailing slash, so an absent id leaves no empty level. A present
// but empty id would still add a slash, and parse_topic() would drop that level and read the topic
// as having no id.
void append_id(std::string& out, const std::optional<std::string>& id) {
    if (id) {
        out += *id;
        out += '/';
    }
}

// Index of `level` in `words`, if any.
template <std::size_t N>
std::optional<std::size_t> find_word(const std::array<std::string_view, N>& words, std::string_view level) {
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == level) return i;
    return std::nullopt;
}

std::optional<ComponentCommand> component_command(std::string_view level) {
    if (auto i = find_word(kComponentCommandWords, level)) return static_cast<ComponentCommand>(*i);
    return std::nullopt;
}

// The id is escaped before it enters the message, as a refused id may hold a NUL.
MqttError invalid_id(std::string_view what, std::string_view id) {
    return MqttError(MqttErrorKind::InvalidTopic,
                     fmt::format("invalid {} '{}': ids may not hold '/', '+', '#' or NUL", what,
                                 vokra::common::escape_control(id)));
}

// A wildcard is accepted only when it is the whole id: with allow_wildcards "+" passes, but
// "room+" is refused. A "/" would split the id into two levels and shift everything parse_topic()
// reads after it.
MqttResult check_id(std::string_view what, std::string_view id, bool allow_wildcards) {
    if (allow_wildcards && (id == "+" || id == "#")) return {};
    // A loop of our own: find_first_of searches its set once per character.
    if (std::ranges::any_of(id, [](char c) { return c == '/' || c == '+' || c == '#' || c == '\0'; }))
        return std::unexpected(invalid_id(what, id));
    return {};
}

// An absent id is valid, since append_id() then writes nothing.
MqttResult check_optional_id(std::string_view what, const std::optional<std::string>& id, bool allow_wildcards) {
    if (!id) return {};
    return check_id(what, *id, allow_wildcards);
}

}  // namespace

// The words must stay in the order of the ProtocolComponent values, because the enum is used
// directly as the index.
std::string_view component_word(ProtocolComponent component) {
    static constexpr std::array<std::string_view, 8> kWords = {
        "voiceActivity", "hotword", "asr", "tts", "nlu", "dialogueManager", "audioServer", "injection"};
    return kWords[static_cast<std::size_t>(component)];
}

std::string topic_to_path(const ProtocolTopic& topic) {
    // Room for every usual topic at once: one allocation per message published.
    std::string out;
    // Assigning the prefix afterwards keeps the reserved capacity, and longer paths simply grow
    // the string.
    out.reserve(64);
    out = "tavrin/";
    // There is no catch-all lambda, so a new topic type in the variant fails to compile until it
    // gets a path here.
    std::visit(Overloaded{
                   [&](const FeedbackTopic& t) {
                       out += "feedback/sound/";
                       out += word(t.command);
                   },
                   [&](const DialogueManagerTopic& t) {
                       out += "dialogueManager/";
                       out += word(t.command);
                   },
                   [&](const VoiceActivityTopic& t) {
                       out += "voiceActivity/";
                       out += t.site_id;
                       out += '/';
                       out += word(t.command);
                   },
                   [&](const HotwordTopic& t) {
                       out += "hotword/";
                       append_id(out, t.hotword_id);
                       out += word(t.command);
                   },
                   [&](const AsrTopic& t) {
                       out += "asr/";
                       out += word(t.command);
                   },
                   [&](const TtsTopic& t) {
                       out += "tts/";
                       append_command(out, t.command);
                   },
                   [&](const NluTopic& t) {
                       out += "nlu/";
                       out += word(t.command);
                   },
                   [&](const IntentTopic& t) {
                       out += "intent/";
                       out += t.intent_name;
                   },
                   [&](const AudioServerTopic& t) {
                       out += "audioServer/";
                       append_id(out, t.site_id);
                       append_command(out, t.command);
                   },
                   [&](const InjectionTopic& t) {
                       out += "injection/";
                       out += word(t.command);
                   },
                   [&](const ComponentTopic& t) {
                       // The component word comes before the optional site id: Hotword with site
                       // "kitchen" and the version request gives
                       // tavrin/hotword/kitchen/versionRequest.
                       out += component_word(t.component);
                       out += '/';
                       append_id(out, t.site_id);
                       out += word(t.command);
                   },
               },
               topic);
    return out;
}

std::string topic_as_path(const ProtocolTopic& topic) { return topic_to_path(topic); }

// Returns nullopt for any path it doesn't recognise. Matching is case-sensitive, and ids are taken
// as they stand without being checked.
std::optional<ProtocolTopic> parse_topic(std::string_view path) {
    // A leading "/" or "./" stays a level of its own, so such paths never match.
    if (path.starts_with('/') || path.starts_with("./") || path == ".") return std::nullopt;
    // Holds views rather than strings; ids are copied into std::string when a topic is built, so
    // the result doesn't depend on the path's lifetime.
    std::vector<std::string_view> p;
    // Empty and "." levels are dropped, so tavrin//asr/./toggleOn reads like tavrin/asr/toggleOn.
    // The level counts below are taken after this.
    for (std::string_view level : vokra::common::split(path, '/'))
        if (!level.empty() && level != ".") p.push_back(level);
    const std::size_t n = p.size();
    // The prefix, a component and one more level are required, which makes p[0] to p[2] valid from
    // here on.
    if (n < 3 || p[0] != "tavrin") return std::nullopt;
    const std::string_view second = p[1];
    const std::string_view third = p[2];

    if (second == "asr") {
        // Must come before the table lookup, which would otherwise match both words. They can be
        // written by topic_to_path() but are not read back.
        if (third == "startListening" || third == "stopListening") return std::nullopt;
        if (auto i = find_word(kAsrWords, third)) return AsrTopic{static_cast<AsrCommand>(*i)};
        if (auto c = component_command(third)) return ComponentTopic{std::nullopt, ProtocolComponent::Asr, *c};
        return std::nullopt;
    }
    if (second == "tts") {
        if (third == "say") return TtsTopic{TtsCommand::say()};
        if (third == "sayFinished") return TtsTopic{TtsCommand::say_finished()};
        // The id is the fourth level, so its presence is checked first. Without one, the word
        // falls through to the component commands, matches none and gives nullopt.
        if (third == "registerSound" && n >= 4) return TtsTopic{TtsCommand::register_sound(std::string(p[3]))};
        if (auto c = component_command(third)) return ComponentTopic{std::nullopt, ProtocolComponent::Tts, *c};
        return std::nullopt;
    }
    if (second == "nlu") {
        if (auto i = find_word(kNluWords, third)) return NluTopic{static_cast<NluCommand>(*i)};
        if (auto c = component_command(third)) return ComponentTopic{std::nullopt, ProtocolComponent::Nlu, *c};
        return std::nullopt;
    }
    // Any third level is taken as the intent name and further levels are ignored:
    // tavrin/intent/lights/on gives "lights".
    if (second == "intent") return IntentTopic{std::string(third)};
    if (second == "hotword") {
        // Three levels leave no room for an id, so only the two toggles are accepted in this form.
        if (n == 3) {
            if (third == "toggleOn") return HotwordTopic{std::nullopt, HotwordCommand::ToggleOn};
            if (third == "toggleOff") return HotwordTopic{std::nullopt, HotwordCommand::ToggleOff};
            return std::nullopt;
        }
        // With at least four levels the third is an id, and the fourth decides which kind: a
        // hotword id before "detected", a site id before a component command.
        if (p[3] == "detected") return HotwordTopic{std::string(third), HotwordCommand::Detected};
        if (auto c = component_command(p[3]))
            return ComponentTopic{std::string(third), ProtocolComponent::Hotword, *c};
        return std::nullopt;
    }
    if (second == "feedback") {
        if (n >= 4 && third == "sound") {
            if (p[3] == "toggleOn") return FeedbackTopic{FeedbackCommand::ToggleOn};
            if (p[3] == "toggleOff") return FeedbackTopic{FeedbackCommand::ToggleOff};
        }
        return std::nullopt;
    }
    if (second == "injection") {
        if (auto i = find_word(kInjectionWords, third)) return InjectionTopic{static_cast<InjectionCommand>(*i)};
        if (auto c = component_command(third)) return ComponentTopic{std::nullopt, ProtocolComponent::Injection, *c};
        return std::nullopt;
    }
    if (second == "audioServer") {
        // As with hotword, the toggles are the form without a site id; the other audio server
        // topics name their site in the third level.
        if (n == 3) {
            if (third == "toggleOn") return AudioServerTopic{std::nullopt, AudioServerCommand::toggle_on()};
            if (third == "toggleOff") return AudioServerTopic{std::nullopt, AudioServerCommand::toggle_off()};
            return std::nullopt;
        }
        const std::string_view fourth = p[3];
        // Four levels exactly, so a playBytes path without a request id ends here as nullopt.
        if (n == 4) {
            if (fourth == "audioFrame") return AudioServerTopic{std::string(third), AudioServerCommand::audio_frame()};
            if (fourth == "replayRequest")
                return AudioServerTopic{std::string(third), AudioServerCommand::replay_request()};
            if (fourth == "replayResponse")
                return AudioServerTopic{std::string(third), AudioServerCommand::replay_response()};
            if (fourth == "playFinished")
                return AudioServerTopic{std::string(third), AudioServerCommand::play_finished()};
            if (auto c = component_command(fourth))
                return ComponentTopic{std::string(third), ProtocolComponent::AudioServer, *c};
            return std::nullopt;
        }
        // At least five levels are left at this point, so p[4] exists.
        // tavrin/audioServer/kitchen/playBytes/42 gives site "kitchen" and request id "42".
        if (fourth == "playBytes")
            return AudioServerTopic{std::string(third), AudioServerCommand::play_bytes(std::string(p[4]))};
        return std::nullopt;
    }
    if (second == "voiceActivity") {
        // The site id sits between the component and the command, so a path of only three levels
        // can't match.
        if (n >= 4) {
            if (p[3] == "vadUp") return VoiceActivityTopic{std::string(third), VoiceActivityCommand::VadUp};
            if (p[3] == "vadDown") return VoiceActivityTopic{std::string(third), VoiceActivityCommand::VadDown};
        }
        return std::nullopt;
    }
    if (second == "dialogueManager") {
        if (auto i = find_word(kDialogueWords, third))
            return DialogueManagerTopic{static_cast<DialogueManagerCommand>(*i)};
        if (auto c = component_command(third))
            return ComponentTopic{std::nullopt, ProtocolComponent::DialogueManager, *c};
        return std::nullopt;
    }
    return std::nullopt;
}

// Stricter than check_id(): it also refuses empty, blank and over-long ids and all control
// characters, and it never lets a wildcard through. The first rule broken supplies the reason in
// the error.
MqttResult check_site_id(std::string_view site_id) {
    auto refused = [&](std::string_view why) {
        // Cut to 64 bytes before escaping, so that an over-long id can't inflate the message.
        return std::unexpected(MqttError(MqttErrorKind::InvalidTopic,
                                         fmt::format("invalid site id '{}': {}",
                                                     vokra::common::escape_control(site_id.substr(0, 64)), why)));
    };
    if (site_id.empty()) return refused("it is empty");
    // Blanks alone name no site (a mistyped option, a peer's empty field).
    if (site_id.find_first_not_of(" \t") == std::string_view::npos) return refused("it is blank");
    if (site_id.size() > kMaxSiteIdBytes) return refused(fmt::format("it is longer than {} bytes", kMaxSiteIdBytes));
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and count as
    // below 0x20, refusing accented letters.
    if (std::ranges::any_of(site_id, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return refused("it holds a control character");
    if (site_id.find_first_of("/+#") != std::string_view::npos) return refused("it may not hold '/', '+' or '#'");
    return {};
}

// Checks the ids that topic_to_path() would write, with allow_wildcards set for subscription
// filters. Topic types without ids land in the generic last lambda, so a new type that carries an
// id passes unchecked until it gets its own overload.
MqttResult check_topic_ids(const ProtocolTopic& topic, bool allow_wildcards) {
    return std::visit(
        Overloaded{
            [&](const VoiceActivityTopic& t) { return check_id("site id", t.site_id, allow_wildcards); },
            [&](const HotwordTopic& t) { return check_optional_id("hotword id", t.hotword_id, allow_wildcards); },
            [&](const TtsTopic& t) -> MqttResult {
                // The sound id is written to the path only for this kind, so it is not examined
                // for the others.
                if (t.command.kind != TtsCommand::Kind::RegisterSound) return {};
                return check_id("sound id", t.command.sound_id, allow_wildcards);
            },
            [&](const IntentTopic& t) { return check_id("intent name", t.intent_name, allow_wildcards); },
            [&](const AudioServerTopic& t) -> MqttResult {
                // The site id is checked first and its error returned at once; the request id
                // matters only for playBytes.
                if (auto r = check_optional_id("site id", t.site_id, allow_wildcards); !r) return r;
                if (t.command.kind != AudioServerCommand::Kind::PlayBytes) return {};
                return check_id("request id", t.command.request_id, allow_wildcards);
            },
            [&](const ComponentTopic& t) { return check_optional_id("site id", t.site_id, allow_wildcards); },
            [](const auto&) -> MqttResult { return {}; },
        },
        topic);
}

// get_if gives a null pointer when the variant holds another type, so the kind is read only for
// audio server topics.
bool is_audio_frame_topic(const ProtocolTopic& topic) {
    const auto* t = std::get_if<AudioServerTopic>(&topic);
    return t != nullptr && t->command.kind == AudioServerCommand::Kind::AudioFrame;
}

}  // namespace tavrin
