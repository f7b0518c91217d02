// Every JSON message of the bus protocol, as any peer may publish it: the
// payload is parsed once and read as each record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tavrin/messages/asr.hpp"
#include "tavrin/messages/audio_server.hpp"
#include "tavrin/messages/component.hpp"
#include "tavrin/messages/dialogue.hpp"
#include "tavrin/messages/hotword.hpp"
#include "tavrin/messages/injection.hpp"
#include "tavrin/messages/json_record.hpp"
#include "tavrin/messages/nlu.hpp"
#include "tavrin/messages/tts.hpp"
#include "tavrin/messages/voice_activity.hpp"

namespace {

[[noreturn]] void fail(const std::string& text, const std::string& why) {
    std::fprintf(stderr, "written record %s %s\n", text.c_str(), why.c_str());
    std::abort();
}

void sort_members(vokra::common::json::Value& v) {
    if (v.is_array()) {
        for (auto& item : v.as_array()) sort_members(item);
    } else if (v.is_object()) {
        auto& members = v.as_object();
        for (auto& [name, item] : members) sort_members(item);
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
}

// The text with every object's members sorted by name: some records hold maps
// (entity values, a lexicon) in hash order, so equal records may write an
// object's members in different orders.
std::string canonical(const std::string& text) {
    auto v = vokra::common::json::parse(text);
    if (!v) fail(text, "is not JSON: " + v.error().display());
    sort_members(*v);
    return v->dump();
}

template <class... T>
void read_each(const vokra::common::json::Value& value) {
    auto one = [&]<class R>() {
        if constexpr (tavrin::JsonRecord<R>) {
            auto record = R::from_json(value);
            // A record that reads also writes, and its text reads again as
            // the same record: what one peer accepts, it can pass on.
            if (!record) return;
            const std::string text = tavrin::to_json(*record);
            auto again = tavrin::from_json_text<R>(text);
            if (!again) fail(text, "does not read again: " + again.error().display());
            const std::string again_text = tavrin::to_json(*again);
            if (again_text != text && canonical(again_text) != canonical(text))
                fail(text, "reads again as " + again_text);
        }
    };
    (one.template operator()<T>(), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = vokra::common::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    using namespace tavrin;
    read_each<SiteMessage, VersionMessage, ErrorMessage, AsrStartListeningMessage, TextCapturedMessage,
              PlayFinishedMessage, ReplayRequestMessage, StartSessionMessage, ContinueSessionMessage, EndSessionMessage,
              DialogueConfigureMessage, SessionQueuedMessage, SessionStartedMessage, SessionEndedMessage, IntentMessage,
              IntentNotRecognizedMessage, HotwordDetectedMessage, InjectionRequestMessage, InjectionStatusMessage,
              NluQueryMessage, NluSlotQueryMessage, NluIntentMessage, NluIntentNotRecognizedMessage, NluSlotMessage,
              SayMessage, SayFinishedMessage, VadUpMessage, VadDownMessage>(*value);
    return 0;
}
