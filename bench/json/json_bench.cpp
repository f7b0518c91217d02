// Reading and writing protocol messages: the bus library's text-captured
// record, read and written by its field table over our JSON layer, against
// nlohmann-json on the same message.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tavrin/messages/asr.hpp"
#include "vokra/common/json.hpp"

namespace json = vokra::common::json;

namespace {

// The adjacent raw strings join into one literal without line breaks. Token ranges are half-open
// offsets into "text": "kitchen" is 12 to 19, seven characters.
const char* kMessage =
    R"({"text":"turn on the kitchen lights","likelihood":0.87,"tokens":[)"
    R"({"value":"turn","confidence":0.9,"rangeStart":0,"rangeEnd":4,"time":{"start":0.1,"end":0.3}},)"
    R"({"value":"on","confidence":0.95,"rangeStart":5,"rangeEnd":7,"time":{"start":0.3,"end":0.4}},)"
    R"({"value":"the","confidence":0.8,"rangeStart":8,"rangeEnd":11,"time":{"start":0.4,"end":0.5}},)"
    R"({"value":"kitchen","confidence":0.85,"rangeStart":12,"rangeEnd":19,"time":{"start":0.5,"end":0.9}},)"
    R"({"value":"lights","confidence":0.9,"rangeStart":20,"rangeEnd":26,"time":{"start":0.9,"end":1.3}}],)"
    R"("seconds":1.4,"siteId":"kitchen","sessionId":"a8e1c2d4-5b6f-4a3e-9c7d-1e2f3a4b5c6d"})";

using tavrin::AsrToken;
using Message = tavrin::TextCapturedMessage;

// A failure comes back in the result, whereas read_nlohmann throws.
json::JsonResult<Message> read_ours(std::string_view text) { return tavrin::from_json_text<Message>(text); }

// Parses the whole text into a tree first, then copies the fields out by key; parse() throws on
// malformed text and at() on a missing key.
Message read_nlohmann(std::string_view text) {
    auto j = nlohmann::json::parse(text);
    std::vector<AsrToken> tokens;
    for (const auto& t : j.at("tokens")) {
        tokens.push_back({.value = t.at("value").get<std::string>(),
                          .confidence = t.at("confidence").get<float>(),
                          .range_start = t.at("rangeStart").get<std::size_t>(),
                          .range_end = t.at("rangeEnd").get<std::size_t>(),
                          .time = {.start = t.at("time").at("start").get<float>(),
                                   .end = t.at("time").at("end").get<float>()}});
    }
    Message m{.text = j.at("text").get<std::string>(),
              .likelihood = j.at("likelihood").get<float>(),
              .tokens = std::move(tokens),
              .seconds = j.at("seconds").get<float>(),
              .site_id = j.at("siteId").get<std::string>()};
    // The key itself must be present, as at() throws without it; a null value leaves session_id
    // empty.
    if (!j.at("sessionId").is_null()) m.session_id = j.at("sessionId").get<std::string>();
    return m;
}

std::string write_ours(const Message& m) { return tavrin::to_json(m); }

std::string write_nlohmann(const Message& m) {
    // ordered_json writes keys in the order they are inserted, where the plain json type would
    // sort them, so the order of the assignments below is the order of the output.
    nlohmann::ordered_json j;
    j["text"] = m.text;
    j["likelihood"] = m.likelihood;
    // Refers to the array stored inside j. ordered_json keeps its members in a vector, so adding
    // another key can move them: all tokens must be pushed before "seconds" is added.
    auto& tokens = j["tokens"] = nlohmann::ordered_json::array();
    // Needs m.tokens to be set, as it is in a message read from kMessage.
    for (const auto& t : *m.tokens)
        tokens.push_back({{"value", t.value},
                          {"confidence", t.confidence},
                          {"rangeStart", t.range_start},
                          {"rangeEnd", t.range_end},
                          {"time", {{"start", t.time.start}, {"end", t.time.end}}}});
    j["seconds"] = m.seconds;
    j["siteId"] = m.site_id;
    // A default-constructed value is JSON null, so an absent session is written as a null key and
    // not left out, which is the form read_nlohmann accepts.
    j["sessionId"] = m.session_id ? nlohmann::ordered_json(*m.session_id) : nlohmann::ordered_json();
    return j.dump();
}

void BM_ReadOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_ours(kMessage));
    // Turns the iteration count into bytes per second; the strlen here runs after the timed loop.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::strlen(kMessage)));
}
void BM_ReadNlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_nlohmann(kMessage));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::strlen(kMessage)));
}
void BM_WriteOurs(benchmark::State& state) {
    // Parsed once outside the loop, so only the writing is timed.
    Message m = *read_ours(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(write_ours(m));
}
void BM_WriteNlohmann(benchmark::State& state) {
    // Read with our reader here too, so both writers start from the same message.
    Message m = *read_ours(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(write_nlohmann(m));
}

}  // namespace

BENCHMARK(BM_ReadOurs);
BENCHMARK(BM_ReadNlohmann);
BENCHMARK(BM_WriteOurs);
BENCHMARK(BM_WriteNlohmann);
