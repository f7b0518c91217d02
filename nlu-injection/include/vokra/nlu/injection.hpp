#pragma once
// Injection of new entity values into a language-understanding engine folder:
// find each entity's gazetteer parser, refuse what cannot be injected,
// normalise (and stem) the values, inject them and rewrite the parsers.

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grammar/parser/builtin_entity_parser.hpp"
#include "vokra/nlu/builtin_parser.hpp"
#include "vokra/nlu/custom_parser.hpp"
#include "vokra/nlu/error.hpp"
#include "vokra/nlu/resources.hpp"
#include "vokra/common/error.hpp"

namespace vokra::nlu {

// What the engine shares between its components once loaded.
struct SharedResources : LanguageResources {
    std::shared_ptr<BuiltinEntityExtractor> builtin_entity_parser;
    std::shared_ptr<CustomEntityExtractor> custom_entity_parser;
};

// Loads the language resources, then the built-in and the custom entity
// parsers; the first failure ends the load.
common::Result<std::shared_ptr<const SharedResources>> load_shared_resources(
    const std::filesystem::path& resources_dir, const std::filesystem::path& builtin_parser_dir,
    const std::filesystem::path& custom_parser_dir);

// The built-in entity parser's "metadata.json" (the grammar library's record).
using BuiltinParserMetadata = grammar::BuiltinParserMetadata;

struct NluInjectionRequest {
    std::map<std::string, std::vector<std::string>> entity_values;
    std::filesystem::path nlu_engine_dir;
    std::shared_ptr<const SharedResources> shared_resources{};  // loaded here when null
    bool from_vanilla = false;
};

common::Result<void, NluInjectionError> inject_nlu_engine(NluInjectionRequest request);

}  // namespace vokra::nlu
