#pragma once
// The engine's description and metadata files: "nlu_engine.json" and the
// custom entity parser's "metadata.json" (the gazetteer parser lists are the
// gazetteer library's). Read with
// the project's JSON rules: members in any order, unknown ones skipped,
// repeated or missing ones refused, a record also accepted as an array.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/json.hpp"

namespace vokra::nlu {

namespace json = vokra::common::json;

struct Entity {
    bool automatically_extensible = false;
    static json::JsonResult<Entity> from_json(const json::Value& v);
};

struct DatasetMetadata {
    std::string language_code;
    std::map<std::string, Entity> entities;
    std::map<std::string, std::map<std::string, std::string>> slot_name_mappings;
    static json::JsonResult<DatasetMetadata> from_json(const json::Value& v);
};

struct NluEngineModel {
    DatasetMetadata dataset_metadata;
    std::vector<std::string> intent_parsers;
    std::string model_version;
    std::string training_package_version;
    std::string builtin_entity_parser;
    std::string custom_entity_parser;
    static json::JsonResult<NluEngineModel> from_json(const json::Value& v);
};

enum class CustomEntityParserUsage : std::uint8_t { WithStems = 0, WithoutStems = 1, WithAndWithoutStems = 2 };
std::string_view usage_name(CustomEntityParserUsage usage);

struct CustomEntityParserMetadata {
    std::string language;
    std::string parser_directory;
    CustomEntityParserUsage parser_usage = CustomEntityParserUsage::WithoutStems;
    static json::JsonResult<CustomEntityParserMetadata> from_json(const json::Value& v);
};

// Whole-file readers: the text must hold exactly one JSON value.
json::JsonResult<NluEngineModel> read_nlu_engine_model(std::string_view text);
json::JsonResult<CustomEntityParserMetadata> read_custom_entity_parser_metadata(std::string_view text);

}  // namespace vokra::nlu
