// The bus page: the topics of each program and their payloads. The topic
// paths are the bus library's, the payload fields, their JSON types and
// whether they are required those of the records' field tables; what each
// field means is kept here beside the example record.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "parts.hpp"
#include "tavrin/component_messages.hpp"
#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/audio_server.hpp"
#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/injection.hpp"
#include "tavrin/topic.hpp"

namespace vokra::reference {

namespace json = vokra::common::json;
using vokra::common::Error;

namespace {

// The example records, filled in full so that every field shows.
const tavrin::AsrStartListeningMessage kStartListening{
    .site_id = "kitchen", .session_id = "3f1c0a52-session", .start_signal_ms = 1766050200000};
const tavrin::SiteMessage kSite{.site_id = "kitchen", .session_id = "3f1c0a52-session"};
// Builds one recognised word. The range counts characters of the whole text with an exclusive end,
// and the times are seconds in the decoded audio.
tavrin::AsrToken token(std::string value, float confidence, std::size_t start, std::size_t end, float from, float to) {
    return {.value = std::move(value),
            .confidence = confidence,
            .range_start = start,
            .range_end = end,
            .time = {.start = from, .end = to}};
}
// Used both as the Token example and as the last word of the captured text, so its range must fit
// there: "lights" fills characters 12 to 17 of "turn on the lights", and the end is 18. The
// fractions in these examples are exact in binary, so they print briefly and compare equal after
// being read back.
const tavrin::AsrToken kToken = token("lights", 0.875f, 12, 18, 0.5f, 0.875f);
// The ranges follow from the text: "turn" is 0 to 4, the space is skipped, "on" is 5 to 7, and so
// on. A change to the sentence needs new ranges, as nothing here computes them.
tavrin::TextCapturedMessage text_captured() {
    return {.text = "turn on the lights",
            .likelihood = -0.75f,
            .tokens = std::vector{token("turn", 0.9375f, 0, 4, 0.125f, 0.25f), token("on", 0.9375f, 5, 7, 0.25f, 0.375f),
                                  token("the", 0.75f, 8, 11, 0.375f, 0.5f), kToken},
            .seconds = 2.0f,
            .site_id = "kitchen",
            .session_id = "3f1c0a52-session"};
}
const tavrin::ErrorMessage kError{.session_id = "3f1c0a52-session",
                                  .error = "failed to start the session: no speech model",
                                  .context = "kitchen"};
// Asks for audio from 500 ms before the start signal of the start-listening example, 1766050199500
// against 1766050200000.
const tavrin::ReplayRequestMessage kReplayRequest{
    .request_id = "4c2e-replay", .start_at_ms = 1766050199500, .site_id = "kitchen"};
const tavrin::PlayFinishedMessage kPlayFinished{.id = "9d41-sound", .site_id = "kitchen"};
// Sets both the lexicon and the second language, although the second language goes unused when a
// lexicon is given, because the example has to show every field.
tavrin::InjectionRequestMessage injection_request() {
    tavrin::InjectionOperation op{.kind = tavrin::InjectionKind::Add, .values = {{"room", {{"scullery", 1}}}}};
    return {.operations = {std::move(op)},
            .lexicon = {{"scullery", {"S K AH L ER IY"}}},
            .cross_language = "fr",
            .id = "request-1"};
}
tavrin::InjectionStatusMessage injection_status() {
    using namespace std::chrono;
    // The day and the time since midnight are held apart: 9 h 30 min 5 s 120 ms is 34205.120
    // seconds into the day. The 120 ms lets the example show a fraction of a second.
    return {.last_injection_date =
                tavrin::UtcDateTime{.day = sys_days(2026y / December / 18), .time_of_day = 9h + 30min + 5s + 120ms}};
}
// The meaning written for the version field in records() repeats this number as 0.63.2, so the two
// have to be changed together.
const tavrin::VersionMessage kVersion{.version = {.major = 0, .minor = 63, .patch = 2}};

// One record: its example, its fields as its table declares them, and what
// each of them means.
struct Record {
    PayloadExample example;
    // Taken from the record type itself, so names, kinds and the required flag follow the code
    // without being repeated here.
    std::vector<tavrin::FieldDescription> fields;
    // Written by hand and looked up by field name, so their order does not matter; field_table
    // compares them with the fields.
    std::vector<std::pair<std::string, std::string>> meanings;  // field, meaning
};

// Makes a Record from one example value: the JSON text comes from serialising it and the fields
// from its type, which leaves only the name and the meanings to write by hand. T has to be
// serialisable, readable from JSON text, described by a field table and comparable with ==.
template <class T>
Record record_of(std::string name, const T& value, std::vector<std::pair<std::string, std::string>> meanings) {
    const std::string text = tavrin::to_json(value);
    // The value is captured by copy because the check outlives this call, and some examples are
    // passed in as temporaries.
    PayloadExample example{std::move(name), text, [value](std::string_view candidate) -> common::Result<bool> {
                               auto read = tavrin::from_json_text<T>(candidate);
                               // Text that cannot be read is an error with the reader's own error
                               // as its cause; text that reads as a different record is not an
                               // error but gives false.
                               if (!read) return std::unexpected(Error("the example does not read", read.error()));
                               return *read == value;
                           }};
    return Record{std::move(example), tavrin::describe_fields<T>(), std::move(meanings)};
}

// Lists the records in the order in which the payload part prints them. Each call builds a new
// list, so a caller may move pieces out of it. The name given to each record becomes its heading
// and is what the payload column of topic_uses must match.
std::vector<Record> records() {
    std::vector<Record> out;
    out.push_back(record_of("AsrStartListening", kStartListening,
                            {{"siteId", "the site whose audio to listen to"},
                             {"sessionId", "the dialogue session the captured text belongs to"},
                             {"startSignalMs", "the audio time (milliseconds since the Unix epoch) from which to listen; "
                                               "earlier audio is asked of the audio server's replay"}}));
    // Shared by several topics: switching capture on or off on the audio server, and stopping the
    // recogniser.
    out.push_back(record_of("Site", kSite,
                            {{"siteId", "the site"}, {"sessionId", "the dialogue session"}}));
    out.push_back(record_of("TextCaptured", text_captured(),
                            {{"text", "the recognised text"},
                             {"likelihood", "the decoding library's score of the whole text, as it gives it (not a 0 to 1 confidence: often negative, higher is likelier)"},
                             {"tokens", "the recognised words (see Token)"},
                             {"seconds", "the whole seconds from the start of the session to the message (fractions dropped: 0.0 in the first second)"},
                             {"siteId", "the site the audio came from"},
                             {"sessionId", "the session of the start-listening request"}}));
    // No topic carries a Token by itself; it has a section because the tokens field of
    // TextCaptured refers to it.
    out.push_back(record_of("Token", kToken,
                            {{"value", "the word"},
                             {"confidence", "the recogniser's confidence in the word, 0 to 1"},
                             {"rangeStart", "where the word starts in the text, in characters"},
                             {"rangeEnd", "where the word ends in the text (exclusive), in characters"},
                             {"time", "the word's start and end in the decoded audio, in seconds"}}));
    out.push_back(record_of("Error", kError,
                            {{"sessionId", "the session (or the injection request's id) the error belongs to"},
                             {"error", "what went wrong"},
                             {"context", "where: the site, for the recogniser and the audio server; null from the injection service"}}));
    out.push_back(record_of("Version", kVersion, {{"version", "the version of the platform protocol the program answers for (0.63.2), not the program's own (`--version`)"}}));
    out.push_back(record_of("ReplayRequest", kReplayRequest,
                            {{"requestId", "the request's id, carried by the replayed frames"},
                             {"startAtMs", "the time (milliseconds since the Unix epoch) from which to replay"},
                             {"siteId", "the site whose captured audio to replay"}}));
    out.push_back(record_of("PlayFinished", kPlayFinished,
                            {{"id", "the request id of the playBytes topic"}, {"siteId", "the site that played it"}}));
    out.push_back(record_of("InjectionRequest", injection_request(),
                            {{"operations", "what to add (see the injection request page)"},
                             {"lexicon", "pronunciations of every new word; without it they are made by the grapheme-to-phoneme models"},
                             {"crossLanguage", "without a lexicon, a second language the new words may be said in: pronunciations are also made with its grapheme-to-phoneme models, which must be in the `g2p_models` folder (only English ones are installed: for `\"fr\"` the injection fails with \"can't instantiate g2p language en crossed with fr\"); with a lexicon it is not used"},
                             {"id", "the request's id, named in an error"}}));
    out.push_back(record_of("InjectionStatus", injection_status(),
                            {{"lastInjectionDate", "when the newest injection was made (UTC; the fraction of the second in 3, 6 or 9 digits, as many as it needs: an injection is dated to the nanosecond), null before the first"}}));
    return out;
}

// The fields of a record as its table declares them, in the order the
// record writes them.
common::Result<std::string> field_table(const Record& r) {
    std::string out = "| Field | Type | Required | Meaning |\n|---|---|---|---|\n";
    // Goes through the declared fields, not the meanings, so the rows keep the record's own order.
    for (const tavrin::FieldDescription& field : r.fields) {
        auto meaning =
            std::find_if(r.meanings.begin(), r.meanings.end(), [&](const auto& m) { return m.first == field.name; });
        // A field added or renamed in the code without a meaning here stops the generation,
        // instead of leaving a gap in the page.
        if (meaning == r.meanings.end())
            return std::unexpected(
                Error("field " + std::string(field.name) + " of " + r.example.record + " has no meaning written"));
        out += "| `" + std::string(field.name) + "` | " + std::string(field.kind) + " | " +
               (field.required ? "yes" : "no") + " | " + table_cell(meaning->second) + " |\n";
    }
    // Every field has found its meaning by now, so differing sizes point to a surplus meaning.
    // Three fields with four meanings, for example, pass the loop and fail here.
    if (r.fields.size() != r.meanings.size())
        return std::unexpected(Error(r.example.record + " describes a field its record does not have"));
    return out;
}

// One row of a program's topic table. The text members are views, so they have to refer to text
// that outlives the row, as the string literals in topic_uses do.
struct TopicUse {
    // Has to equal one of the names in add_bus_parts; a row with another name ends up in no table
    // and raises no error.
    std::string_view program;
    // Seen from the program: false means that it subscribes. A topic used on both sides has a row
    // for each, such as the audio frames that vokra-audio-server publishes and vokra-asr receives.
    bool publishes;
    tavrin::ProtocolTopic topic;
    std::string_view payload;  // a record of the payload list, "empty" or "WAV"
    std::string_view when;
};

// The one place that says which program uses which topic. Rows appear on the page in this order
// within each program. Topics are built as values of the bus library, not written as text, so a
// changed path reaches the page without an edit here.
std::vector<TopicUse> topic_uses() {
    using namespace tavrin;
    // Stands in the path where a real site id would go, so the page shows a pattern. Topics that
    // are not tied to one site get nullopt instead, such as the capture toggles, whose payload
    // names the site.
    const std::optional<std::string> site = "{site}";
    // Saves repeating the site in every audio server row. It holds site by reference, which is
    // enough because it is used only inside this function.
    auto audio = [&](AudioServerCommand c) { return AudioServerTopic{site, std::move(c)}; };
    return {
        {"vokra-audio-server", true, audio(AudioServerCommand::audio_frame()), "WAV",
         "every captured frame, unless capture is off (`disable_capture`, toggled off)"},
        {"vokra-audio-server", false, audio(AudioServerCommand::play_bytes("{request id}")), "WAV",
         "plays the sound, unless playback is off (`disable_playback`); answered with playFinished in every case"},
        {"vokra-audio-server", true, audio(AudioServerCommand::play_finished()), "PlayFinished",
         "once a sound has been played, or could not be (the failure logged), or was not because playback is off"},
        {"vokra-audio-server", false, AudioServerTopic{std::nullopt, AudioServerCommand::toggle_on()}, "Site",
         "starts capture on the site named in the payload"},
        {"vokra-audio-server", false, AudioServerTopic{std::nullopt, AudioServerCommand::toggle_off()}, "Site",
         "stops capture on the site named in the payload"},
        {"vokra-audio-server", false, audio(AudioServerCommand::replay_request()), "ReplayRequest",
         "answered with the frames captured since the time asked"},
        {"vokra-audio-server", true, audio(AudioServerCommand::replay_response()), "WAV",
         "one replayed frame (its request id and count in the WAV's own chunk)"},
        {"vokra-audio-server", true, ComponentTopic{site, ProtocolComponent::AudioServer, ComponentCommand::Error},
         "Error", "a stream refused on the hijack input (another format, a header that is malformed or does not come), "
                  "with the reason the client is sent"},

        {"vokra-asr", false, AsrTopic{AsrCommand::StartListening}, "AsrStartListening",
         "starts recognising the site's audio"},
        {"vokra-asr", false, AsrTopic{AsrCommand::StopListening}, "Site", "stops recognising the site's audio"},
        {"vokra-asr", false, AsrTopic{AsrCommand::Reload}, "empty", "takes the newest injected speech model"},
        {"vokra-asr", false, AsrTopic{AsrCommand::ToggleOn}, "empty", "logged, otherwise ignored"},
        {"vokra-asr", false, AsrTopic{AsrCommand::ToggleOff}, "empty", "logged, otherwise ignored"},
        {"vokra-asr", false, audio(AudioServerCommand::audio_frame()), "WAV",
         "the audio of each site of `audio` given as `site@mqtt` (`+@mqtt`: every site)"},
        {"vokra-asr", true, audio(AudioServerCommand::replay_request()), "ReplayRequest",
         "at the start of listening, for the audio since `startSignalMs` (not with "
         "`no_vokra_audio_server_replay`)"},
        {"vokra-asr", false, audio(AudioServerCommand::replay_response()), "WAV",
         "the replayed audio (not with `no_vokra_audio_server_replay`)"},
        {"vokra-asr", false, ComponentTopic{site, ProtocolComponent::AudioServer, ComponentCommand::Error}, "Error",
         "of each site listened to, however its audio comes: ends the site's listening sessions (only the one named "
         "by `sessionId`, when given) with an error"},
        {"vokra-asr", true, AsrTopic{AsrCommand::TextCaptured}, "TextCaptured", "the text of a finished utterance"},
        {"vokra-asr", true, AsrTopic{AsrCommand::PartialTextCaptured}, "TextCaptured",
         "the text so far, every `partial_period_ms`, with `partial` only"},
        {"vokra-asr", true, ComponentTopic{std::nullopt, ProtocolComponent::Asr, ComponentCommand::Error}, "Error",
         "a listening session that could not start or went wrong, or that its audio server's error ended (the error "
         "after `audio server error: `); such a session publishes no text"},

        {"vokra-injection", false, InjectionTopic{InjectionCommand::Perform}, "InjectionRequest",
         "injects the request (one at a time, in order)"},
        {"vokra-injection", false, InjectionTopic{InjectionCommand::StatusRequest}, "empty",
         "answered on the status topic"},
        {"vokra-injection", true, InjectionTopic{InjectionCommand::Status}, "InjectionStatus",
         "the answer to a status request"},
        {"vokra-injection", true, ComponentTopic{std::nullopt, ProtocolComponent::Injection, ComponentCommand::Error},
         "Error", "a refused or failed request that has an `id`"},
        {"vokra-injection", false,
         ComponentTopic{std::nullopt, ProtocolComponent::Injection, ComponentCommand::VersionRequest}, "empty",
         "answered on the version topic"},
        {"vokra-injection", true, ComponentTopic{std::nullopt, ProtocolComponent::Injection, ComponentCommand::Version},
         "Version", "the answer to a version request"},
        {"vokra-injection", true, AsrTopic{AsrCommand::Reload}, "empty",
         "after each injection (and after mending an interrupted one at start)"},
        {"vokra-injection", true, NluTopic{NluCommand::Reload}, "empty", "with the speech model's reload"},
    };
}

// Turns a payload name into the table's cell: plain words for an empty payload or a WAV file, and
// a link to the record's section for everything else.
std::string payload_cell(std::string_view payload) {
    if (payload == "empty") return "empty";
    if (payload == "WAV") return "WAV file (bytes)";
    std::string anchor(payload);
    // Anchors made from headings are in lower case, so "PlayFinished" becomes
    // [PlayFinished](#playfinished). The lambda takes unsigned char because tolower is undefined
    // for negative values other than EOF.
    std::transform(anchor.begin(), anchor.end(), anchor.begin(), [](unsigned char c) { return std::tolower(c); });
    // Appended piece by piece: gcc 12 warns (-Wrestrict) on a literal joined
    // to a temporary string.
    std::string cell = "[";
    cell += payload;
    cell += "](#";
    cell += anchor;
    cell += ')';
    return cell;
}

}  // namespace

// Keeps only the examples from records(); the field lists and meanings are dropped. Each example
// remains usable alone, since its check owns a copy of the value.
std::vector<PayloadExample> payload_examples() {
    std::vector<PayloadExample> out;
    // The list is a temporary that the loop keeps alive to its end, so moving out of its elements
    // affects no one else.
    for (Record& r : records()) out.push_back(std::move(r.example));
    return out;
}

// Adds one topic table for each program and one part with all payload sections. The tables come
// first, so when a payload section fails, the map already holds them; the caller should use the
// map only after success.
common::Result<void> add_bus_parts(std::map<std::string, std::string>& parts) {
    const std::vector<TopicUse> uses = topic_uses();
    // Built before the tables because it serves twice: to check the payload names in the rows and
    // to print the sections they link to.
    const std::vector<Record> known = records();
    for (const std::string_view program : {"vokra-audio-server", "vokra-asr", "vokra-injection"}) {
        std::string table = "| | Topic | Payload | When |\n|---|---|---|---|\n";
        for (const TopicUse& u : uses) {
            if (u.program != program) continue;
            // A misspelt or removed record name would otherwise give a link to a section that does
            // not exist.
            const bool listed = u.payload == "empty" || u.payload == "WAV" ||
                                std::any_of(known.begin(), known.end(),
                                            [&](const Record& r) { return r.example.record == u.payload; });
            if (!listed) return std::unexpected(Error("payload " + std::string(u.payload) + " is not described"));
            table += std::string("| ") + (u.publishes ? "publishes" : "subscribes") + " | `" +
                     tavrin::topic_to_path(u.topic) + "` | " + payload_cell(u.payload) + " | " + table_cell(u.when) +
                     " |\n";
        }
        // The name is the program's with a prefix, for example bus-vokra-asr, and has to match the
        // marker in the page. An entry already under that name is replaced.
        parts["bus-" + std::string(program)] = table;
    }
    std::string payloads;
    for (const Record& r : known) {
        auto fields = field_table(r);
        // One field without a meaning, or one meaning too many, fails the whole part; sections
        // already built are discarded.
        if (!fields) return std::unexpected(fields.error());
        // The text was produced by to_json a moment ago and is parsed only so that pretty_json can
        // lay it out for reading.
        auto value = json::parse(r.example.json);
        // The heading is the record's name alone, which is what the links from payload_cell rely
        // on. The blank lines matter as well: the first ends the heading, and the one before the
        // fence ends the table.
        payloads += "### " + r.example.record + "\n\n" + *fields + "\n```json\n" + pretty_json(*value) + "\n```\n\n";
    }
    // Each section ends in two newlines to separate it from the next; dropping one leaves the part
    // ending in a single newline. The string cannot be empty here because records() returns a
    // fixed list that is not empty.
    payloads.pop_back();
    parts["bus-payloads"] = payloads;
    return {};
}

}  // namespace vokra::reference
