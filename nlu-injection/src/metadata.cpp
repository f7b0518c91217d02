/*
 * Turns the JSON metadata of an engine and of its custom entity parser into typed records. Each
 * from_json opens a record with a list of member names, then reads the members by their position
 * in that list. The first member that fails to read ends the function with its error, so a partly
 * filled record is not returned. The read functions at the end are the entry points for text.
 */
#include "vokra/nlu/metadata.hpp"

#include <fmt/format.h>

#include "vokra/common/try.hpp"

namespace vokra::nlu {

// Reads member `i` of `r` into `field`, returning the error from the caller.
#define VOKRA_READ(r, i, field) VOKRA_TRY_ASSIGN(field, (r).required<std::decay_t<decltype(field)>>(i))

json::JsonResult<Entity> Entity::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "Entity", {"automatically_extensible"});
    if (!r) return std::unexpected(r.error());
    Entity e;
    // The type requested from the reader is that of the field itself, so changing a field's
    // declaration also changes the JSON it accepts.
    VOKRA_READ(*r, 0, e.automatically_extensible);
    return e;
}

json::JsonResult<DatasetMetadata> DatasetMetadata::from_json(const json::Value& v) {
    // The indices below refer to this list, so a name inserted in the middle shifts the numbers of
    // those after it.
    auto r = json::RecordReader::open(v, "DatasetMetadata", {"language_code", "entities", "slot_name_mappings"});
    if (!r) return std::unexpected(r.error());
    DatasetMetadata d;
    VOKRA_READ(*r, 0, d.language_code);
    VOKRA_READ(*r, 1, d.entities);
    VOKRA_READ(*r, 2, d.slot_name_mappings);
    return d;
}

json::JsonResult<NluEngineModel> NluEngineModel::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "NluEngineModel",
                                      {"dataset_metadata", "intent_parsers", "model_version",
                                       "training_package_version", "builtin_entity_parser", "custom_entity_parser"});
    if (!r) return std::unexpected(r.error());
    NluEngineModel m;
    // This nested record and the two parser names at the end are what injection uses; the other
    // members are still required for the model to be read.
    VOKRA_READ(*r, 0, m.dataset_metadata);
    VOKRA_READ(*r, 1, m.intent_parsers);
    VOKRA_READ(*r, 2, m.model_version);
    VOKRA_READ(*r, 3, m.training_package_version);
    VOKRA_READ(*r, 4, m.builtin_entity_parser);
    VOKRA_READ(*r, 5, m.custom_entity_parser);
    return m;
}

std::string_view usage_name(CustomEntityParserUsage usage) {
    switch (usage) {
        case CustomEntityParserUsage::WithStems: return "WithStems";
        case CustomEntityParserUsage::WithoutStems: return "WithoutStems";
        case CustomEntityParserUsage::WithAndWithoutStems: return "WithAndWithoutStems";
    }
    // Reached only for a value outside the enum, since each named case returns above.
    return "";
}

json::JsonResult<CustomEntityParserMetadata> CustomEntityParserMetadata::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "CustomEntityParserMetadata", {"language", "parser_directory", "parser_usage"});
    if (!r) return std::unexpected(r.error());
    CustomEntityParserMetadata m;
    VOKRA_READ(*r, 0, m.language);
    VOKRA_READ(*r, 1, m.parser_directory);
    // Read as a plain number first, so that the range can be tested before the value becomes an
    // enum.
    std::uint8_t usage = 0;
    VOKRA_READ(*r, 2, usage);
    // Without this test a file holding 3 would produce an enum value that matches no case of the
    // switches over the usage. Here it gives an error that quotes "integer `3`".
    if (usage > 2)
        return std::unexpected(json::invalid_value(*r->get(2), fmt::format("integer `{}`", usage),
                                                   "CustomEntityParserUsage expects 0, 1 or 2"));
    m.parser_usage = static_cast<CustomEntityParserUsage>(usage);
    return m;
}

#undef VOKRA_READ

json::JsonResult<NluEngineModel> read_nlu_engine_model(std::string_view text) {
    return json::from_text<NluEngineModel>(text);
}
json::JsonResult<CustomEntityParserMetadata> read_custom_entity_parser_metadata(std::string_view text) {
    return json::from_text<CustomEntityParserMetadata>(text);
}

}  // namespace vokra::nlu
