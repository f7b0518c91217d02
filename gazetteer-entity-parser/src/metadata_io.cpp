// "metadata.json": the parser's description, through the project's JSON layer.
#include <fmt/format.h>

#include "vokra/common/json.hpp"
#include "vokra/gazetteer/files.hpp"

namespace vokra::gazetteer {

namespace json = common::json;

namespace {

// The set drops repeated strings and the order they had in the file.
json::JsonResult<std::set<std::string>> read_string_set(const json::RecordReader& record, std::size_t index) {
    auto list = record.required<std::vector<std::string>>(index);
    if (!list) return std::unexpected(std::move(list.error()));
    return std::set<std::string>(std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
}

// The numbers passed to `required` are positions in the name list given to open, so the two must
// change together. Fields are checked in that order and the first failure is returned.
json::JsonResult<ParserConfig> config_from_json(const json::Value& v) {
    auto record = json::RecordReader::open(v, "ParserConfig",
                                           {"version", "parser_filename", "threshold", "stop_words", "edge_cases"});
    if (!record) return std::unexpected(std::move(record.error()));
    ParserConfig config;
    auto version = record->required<std::string>(0);
    if (!version) return std::unexpected(std::move(version.error()));
    config.version = std::move(*version);
    auto filename = record->required<std::string>(1);
    if (!filename) return std::unexpected(std::move(filename.error()));
    config.parser_filename = std::move(*filename);
    auto threshold = record->required<float>(2);
    if (!threshold) return std::unexpected(std::move(threshold.error()));
    config.threshold = *threshold;
    auto stop_words = read_string_set(*record, 3);
    if (!stop_words) return std::unexpected(std::move(stop_words.error()));
    config.stop_words = std::move(*stop_words);
    auto edge_cases = read_string_set(*record, 4);
    if (!edge_cases) return std::unexpected(std::move(edge_cases.error()));
    config.edge_cases = std::move(*edge_cases);
    return config;
}

}  // namespace

// Turns the indexes of stop words and edge cases back into text, since the description is stored
// without the symbol tables.
ParserConfig Parser::make_config() const {
    ParserConfig config;
    config.version = std::string(kParserVersion);
    config.parser_filename = std::string(kParserFilename);
    config.threshold = threshold;
    if (!stop_words.empty()) {
        // One pass over the token table instead of a scan per stop word; the
        // first text in key order names an index.
        IndexHashSet named;
        // The order of the two conditions matters: only stop word indexes enter `named`, and
        // insert reports true just the first time, so one index contributes one text.
        for (const auto& [text, index] : tokens_symbol_table.string_to_index)
            if (stop_words.contains(index) && named.insert(index).second) config.stop_words.insert(text);
    }
    for (std::uint32_t r : edge_cases) {
        auto it = resolved_symbol_table.index_to_resolved.find(r);
        // An edge case whose index has no text is left out. Two edge cases with the same resolved
        // text become one entry, because the target is a set.
        if (it != resolved_symbol_table.index_to_resolved.end()) config.edge_cases.insert(it->second);
    }
    return config;
}

// Members are written in a fixed order and both sets are walked in sorted order, so equal
// configurations give equal text. The member names must match those that config_from_json expects.
std::string write_parser_config(const ParserConfig& config) {
    std::string out;
    json::Writer w(out);
    w.begin_object();
    w.member("version", config.version);
    w.member("parser_filename", config.parser_filename);
    w.member("threshold", config.threshold);
    w.key("stop_words").begin_array();
    for (const auto& s : config.stop_words) w.value(s);
    w.end_array();
    w.key("edge_cases").begin_array();
    for (const auto& s : config.edge_cases) w.value(s);
    w.end_array();
    w.end_object();
    return out;
}

// Broken JSON and well-formed JSON with wrong or missing fields both come back with the Json kind;
// only the message tells them apart.
common::Result<ParserConfig, ReadError> read_parser_config(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return std::unexpected(ReadError(ReadErrorKind::Json, value.error().message()));
    auto config = config_from_json(*value);
    if (!config) return std::unexpected(ReadError(ReadErrorKind::Json, config.error().message()));
    return std::move(*config);
}

}  // namespace vokra::gazetteer
