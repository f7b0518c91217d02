// Reading and writing protocol messages: our JSON layer against nlohmann-json
// on the same text-captured message.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "vokra/common/json.hpp"

namespace json = vokra::common::json;

namespace {

const char* kMessage =
    R"({"text":"turn on the kitchen lights","likelihood":0.87,"tokens":[)"
    R"({"value":"turn","confidence":0.9,"rangeStart":0,"rangeEnd":4,"time":{"start":0.1,"end":0.3}},)"
    R"({"value":"on","confidence":0.95,"rangeStart":5,"rangeEnd":7,"time":{"start":0.3,"end":0.4}},)"
    R"({"value":"the","confidence":0.8,"rangeStart":8,"rangeEnd":11,"time":{"start":0.4,"end":0.5}},)"
    R"({"value":"kitchen","confidence":0.85,"rangeStart":12,"rangeEnd":19,"time":{"start":0.5,"end":0.9}},)"
    R"({"value":"lights","confidence":0.9,"rangeStart":20,"rangeEnd":26,"time":{"start":0.9,"end":1.3}}],)"
    R"("seconds":1.4,"siteId":"kitchen","sessionId":"a8e1c2d4-5b6f-4a3e-9c7d-1e2f3a4b5c6d"})";

struct Token {
    std::string value;
    float confidence;
    std::uint32_t range_start, range_end;
    float start, end;
};

struct Message {
    std::string text;
    float likelihood;
    std::vector<Token> tokens;
    float seconds;
    std::string site_id;
    std::optional<std::string> session_id;
};

json::JsonResult<Message> read_ours(std::string_view text) {
    auto v = json::parse(text);
    if (!v) return std::unexpected(v.error());
    auto r = json::RecordReader::open(*v, "TextCapturedMessage",
                                      {"text", "likelihood", "tokens", "seconds", "siteId", "sessionId"});
    if (!r) return std::unexpected(r.error());
    Message m;
    m.text = *r->required<std::string>(0);
    m.likelihood = *r->required<float>(1);
    for (const auto& t : r->get(2)->as_array()) {
        auto tr = json::RecordReader::open(t, "AsrToken", {"value", "confidence", "rangeStart", "rangeEnd", "time"});
        auto time = json::RecordReader::open(*tr->get(4), "AsrDecodingDuration", {"start", "end"});
        m.tokens.push_back(Token{*tr->required<std::string>(0), *tr->required<float>(1),
                                 *tr->required<std::uint32_t>(2), *tr->required<std::uint32_t>(3),
                                 *time->required<float>(0), *time->required<float>(1)});
    }
    m.seconds = *r->required<float>(3);
    m.site_id = *r->required<std::string>(4);
    m.session_id = *r->optional<std::string>(5);
    return m;
}

Message read_nlohmann(std::string_view text) {
    auto j = nlohmann::json::parse(text);
    Message m;
    m.text = j.at("text").get<std::string>();
    m.likelihood = j.at("likelihood").get<float>();
    for (const auto& t : j.at("tokens")) {
        m.tokens.push_back(Token{t.at("value").get<std::string>(), t.at("confidence").get<float>(),
                                 t.at("rangeStart").get<std::uint32_t>(), t.at("rangeEnd").get<std::uint32_t>(),
                                 t.at("time").at("start").get<float>(), t.at("time").at("end").get<float>()});
    }
    m.seconds = j.at("seconds").get<float>();
    m.site_id = j.at("siteId").get<std::string>();
    if (!j.at("sessionId").is_null()) m.session_id = j.at("sessionId").get<std::string>();
    return m;
}

std::string write_ours(const Message& m) {
    std::string out;
    out.reserve(512);
    json::Writer w(out);
    w.begin_object().member("text", m.text).member("likelihood", m.likelihood).key("tokens").begin_array();
    for (const auto& t : m.tokens) {
        w.begin_object()
            .member("value", t.value)
            .member("confidence", t.confidence)
            .member("rangeStart", t.range_start)
            .member("rangeEnd", t.range_end)
            .key("time")
            .begin_object()
            .member("start", t.start)
            .member("end", t.end)
            .end_object()
            .end_object();
    }
    w.end_array().member("seconds", m.seconds).member("siteId", m.site_id).member("sessionId", m.session_id);
    w.end_object();
    return out;
}

std::string write_nlohmann(const Message& m) {
    nlohmann::ordered_json j;
    j["text"] = m.text;
    j["likelihood"] = m.likelihood;
    auto& tokens = j["tokens"] = nlohmann::ordered_json::array();
    for (const auto& t : m.tokens)
        tokens.push_back({{"value", t.value},
                          {"confidence", t.confidence},
                          {"rangeStart", t.range_start},
                          {"rangeEnd", t.range_end},
                          {"time", {{"start", t.start}, {"end", t.end}}}});
    j["seconds"] = m.seconds;
    j["siteId"] = m.site_id;
    j["sessionId"] = m.session_id ? nlohmann::ordered_json(*m.session_id) : nlohmann::ordered_json();
    return j.dump();
}

void BM_ReadOurs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_ours(kMessage));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::strlen(kMessage)));
}
void BM_ReadNlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_nlohmann(kMessage));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::strlen(kMessage)));
}
void BM_WriteOurs(benchmark::State& state) {
    Message m = *read_ours(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(write_ours(m));
}
void BM_WriteNlohmann(benchmark::State& state) {
    Message m = *read_ours(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(write_nlohmann(m));
}

}  // namespace

BENCHMARK(BM_ReadOurs);
BENCHMARK(BM_ReadNlohmann);
BENCHMARK(BM_WriteOurs);
BENCHMARK(BM_WriteNlohmann);
