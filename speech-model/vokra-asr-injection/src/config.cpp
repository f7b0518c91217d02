/*
 * Turns the JSON text of a speech model's injection configurations into typed records. The two
 * parse functions at the end pass the text to the JSON library, and each record's from_json opens
 * a reader on a list of member names, then fetches the members by their position in that list.
 * Those positions are repeated by hand in the reads and in the required lists, so reordering the
 * names means changing both. A failure comes back as an error value and no partly filled record is
 * returned.
 */
#include "vokra/asr_injection/config.hpp"

namespace vokra::asr_injection {

namespace {

template <class T>
json::JsonResult<void> read_into(T& out, const json::Value* v) {
    // The pointer is dereferenced unchecked, so a caller first tests the member for null or runs
    // check_required on it. On failure `out` keeps the value it had.
    auto r = json::read<T>(*v);
    if (!r) return std::unexpected(std::move(r.error()));
    out = std::move(*r);
    return {};
}

// Reads the present members in field order, then reports the first absent
// required one, as a reader that checks at the closing brace would.
json::JsonResult<void> check_required(const json::RecordReader& r, std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
    // The order of the list decides which absence is reported: with both "start" and "empty"
    // missing, the error names "start".
    for (const auto& [index, name] : fields)
        if (r.get(index) == nullptr) return std::unexpected(json::missing_field(r.whole(), name));
    return {};
}

// Accepts exactly a symbol followed by a weight: ["x", 0.5] gives {"x", 0.5f}, while one or three
// items are refused with their number before either item is read.
json::JsonResult<std::pair<std::string, float>> read_empty_pair(const json::Value& v) {
    static constexpr std::string_view kTuple = "a tuple of size 2";
    if (!v.is_array()) return std::unexpected(json::invalid_type(v, kTuple));
    const auto& items = v.as_array();
    if (items.size() < 2) return std::unexpected(json::invalid_length(v, items.size(), kTuple));
    if (items.size() > 2) return std::unexpected(json::invalid_length(v, items.size(), kTuple));
    auto symbol = json::read<std::string>(items[0]);
    if (!symbol) return std::unexpected(std::move(symbol.error()));
    auto weight = json::read<float>(items[1]);
    if (!weight) return std::unexpected(std::move(weight.error()));
    return std::pair{std::move(*symbol), *weight};
}

}  // namespace

json::JsonResult<InjectionsEngine> InjectionsEngine::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "InjectionsEngine", {"version"});
    if (!r) return std::unexpected(std::move(r.error()));
    InjectionsEngine out;
    // Has to come before the read below, which would otherwise dereference null when "version" is
    // absent.
    if (auto ok = check_required(*r, {{0, "version"}}); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = read_into(out.version, r->get(0)); !ok) return std::unexpected(std::move(ok.error()));
    return out;
}

json::JsonResult<DisambigsConfig> DisambigsConfig::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "DisambigsConfig", {"start", "end", "empty"});
    if (!r) return std::unexpected(std::move(r.error()));
    DisambigsConfig out;
    if (r->get(0) != nullptr)
        if (auto ok = read_into(out.start, r->get(0)); !ok) return std::unexpected(std::move(ok.error()));
    if (r->get(1) != nullptr)
        if (auto ok = read_into(out.end, r->get(1)); !ok) return std::unexpected(std::move(ok.error()));
    if (r->get(2) != nullptr) {
        auto pair = read_empty_pair(*r->get(2));
        if (!pair) return std::unexpected(std::move(pair.error()));
        out.empty = std::move(*pair);
    }
    // Runs after the reads, so a malformed "start" is reported even when "end" is missing as well.
    if (auto ok = check_required(*r, {{0, "start"}, {1, "end"}, {2, "empty"}}); !ok)
        return std::unexpected(std::move(ok.error()));
    return out;
}

json::JsonResult<InjectionsConfig> InjectionsConfig::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "InjectionsConfig",
                                      {"entityNameToFilename", "entityNameToDisambigs", "injectionsEngine", "language"});
    if (!r) return std::unexpected(std::move(r.error()));
    InjectionsConfig out;
    if (r->get(0) != nullptr)
        if (auto ok = read_into(out.entity_name_to_filename, r->get(0)); !ok) return std::unexpected(std::move(ok.error()));
    if (r->get(1) != nullptr)
        if (auto ok = read_into(out.entity_name_to_disambigs, r->get(1)); !ok)
            return std::unexpected(std::move(ok.error()));
    // The one optional member: when absent, `out` keeps the engine it was constructed with, and
    // index 2 is left out of the required list below.
    if (r->get(2) != nullptr)
        if (auto ok = read_into(out.injections_engine, r->get(2)); !ok) return std::unexpected(std::move(ok.error()));
    if (r->get(3) != nullptr)
        if (auto ok = read_into(out.language, r->get(3)); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = check_required(*r, {{0, "entityNameToFilename"}, {1, "entityNameToDisambigs"}, {3, "language"}}); !ok)
        return std::unexpected(std::move(ok.error()));
    return out;
}

json::JsonResult<InjectionsEntityState> InjectionsEntityState::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "InjectionsEntityState",
                                      {"ngram", "order", "added", "vanilla", "pruningThresholds"});
    if (!r) return std::unexpected(std::move(r.error()));
    InjectionsEntityState out;
    // Starts as success and then holds the first failure: each later read, and the required check,
    // is skipped once it is set. A malformed "order" is thus reported ahead of a missing
    // "vanilla".
    json::JsonResult<void> ok;
    if (r->get(0) != nullptr && ok) ok = read_into(out.ngram, r->get(0));
    if (r->get(1) != nullptr && ok) ok = read_into(out.order, r->get(1));
    if (r->get(2) != nullptr && ok) ok = read_into(out.added, r->get(2));
    if (r->get(3) != nullptr && ok) ok = read_into(out.vanilla, r->get(3));
    if (r->get(4) != nullptr && ok) ok = read_into(out.pruning_thresholds, r->get(4));
    // "pruningThresholds" must be present even when it is an empty list. An "order" of 0 passes
    // here; check_values_injectable refuses it for n-gram entities.
    if (ok) ok = check_required(*r, {{0, "ngram"}, {1, "order"}, {2, "added"}, {3, "vanilla"}, {4, "pruningThresholds"}});
    if (!ok) return std::unexpected(std::move(ok.error()));
    return out;
}

json::JsonResult<InjectionsConfig> parse_injections_config(std::string_view text) {
    return json::from_text<InjectionsConfig>(text);
}

json::JsonResult<InjectionsEntityStates> parse_inj_v2_config(std::string_view text) {
    return json::from_text<InjectionsEntityStates>(text);
}

}  // namespace vokra::asr_injection
