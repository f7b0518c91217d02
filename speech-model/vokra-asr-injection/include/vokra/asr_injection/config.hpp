#pragma once
// The injection configuration of a speech model: "config.json" of the model
// directory (InjectionsConfig) and, for injection model version 2,
// "config_inj_v2.json" of its folder "inj_v2" (entity name -> state). Each
// record reads from a JSON object (unknown keys skipped, a key given twice
// refused, the first missing required key reported in field order) or from a
// JSON array of all its fields in order.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vokra/common/json.hpp"

namespace vokra::asr_injection {

namespace json = vokra::common::json;

struct InjectionsEngine {
    std::int32_t version = 1;  // the injection model version

    bool operator==(const InjectionsEngine&) const = default;
    static json::JsonResult<InjectionsEngine> from_json(const json::Value& v);
};

struct DisambigsConfig {
    std::string start;                   // symbol opening the entity's grammar
    std::string end;                     // symbol closing it
    std::pair<std::string, float> empty;  // a symbol and the weight of early-exit arcs

    bool operator==(const DisambigsConfig&) const = default;
    static json::JsonResult<DisambigsConfig> from_json(const json::Value& v);
};

struct InjectionsConfig {
    std::map<std::string, std::string> entity_name_to_filename;  // "entityNameToFilename"
    std::map<std::string, DisambigsConfig> entity_name_to_disambigs;  // "entityNameToDisambigs"
    InjectionsEngine injections_engine;  // "injectionsEngine"; version 1 when absent
    std::string language;                // "language"

    bool operator==(const InjectionsConfig&) const = default;
    static json::JsonResult<InjectionsConfig> from_json(const json::Value& v);
};

// One entity of "config_inj_v2.json".
struct InjectionsEntityState {
    bool ngram = false;    // n-gram grammar, else value list
    std::uint32_t order = 0;
    std::string added;     // file name inside "inj_v2" of the injected values
    std::string vanilla;   // file name inside "inj_v2" of the initial corpus or graph
    std::vector<std::uint32_t> pruning_thresholds;  // "pruningThresholds"

    bool operator==(const InjectionsEntityState&) const = default;
    static json::JsonResult<InjectionsEntityState> from_json(const json::Value& v);
};

using InjectionsEntityStates = std::map<std::string, InjectionsEntityState>;

// The whole of "config.json" / "config_inj_v2.json" as text: one JSON value,
// only white space after it.
json::JsonResult<InjectionsConfig> parse_injections_config(std::string_view text);
json::JsonResult<InjectionsEntityStates> parse_inj_v2_config(std::string_view text);

}  // namespace vokra::asr_injection
