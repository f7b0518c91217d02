#pragma once
// The built-in entity parser of one language: its rule set and ranking
// model, the optional built-in gazetteer parsers, and the grammar kinds the
// language supports; built from the parser's directory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/kinds.hpp"
#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"
#include "vokra/gazetteer/gazetteer_parser.hpp"

namespace grammar {

// The directory's "metadata.json": {"language": "en", "gazetteer_parser":
// "gazetteer_entity_parser"} (the second member optional), or the array of
// the two values.
struct BuiltinParserMetadata {
    std::string language;
    std::optional<std::string> gazetteer_parser;
    static vokra::common::json::JsonResult<BuiltinParserMetadata> from_json(const vokra::common::json::Value& v);
};

// The text must hold exactly one JSON value.
vokra::common::json::JsonResult<BuiltinParserMetadata> read_builtin_parser_metadata(std::string_view text);

using BuiltinGazetteerParser = vokra::gazetteer::GazetteerParser<BuiltinGazetteerEntityKind>;

// The embedded ranking model of a language (PT_PT and PT_BR share one).
std::span<const std::uint8_t> embedded_ranking_model(Language language);

// Every language with its rule builder and its embedded model.
LanguageRegistry builtin_language_registry();

struct BuiltinEntityParser {
    GrammarParser parser;
    std::optional<BuiltinGazetteerParser> gazetteer_parser;
    // The grammar kinds of the language, in OutputKind order.
    std::vector<BuiltinEntityKind> supported_entity_kinds;
    Language language = Language::EN;

    // Reads "metadata.json", builds the language's rule set, decodes its
    // embedded model and loads the gazetteer directory when one is named.
    static vokra::common::Result<BuiltinEntityParser> from_path(const std::filesystem::path& directory);
    // The same with the rule builders and models of `languages`.
    static vokra::common::Result<BuiltinEntityParser> from_path(const std::filesystem::path& directory,
                                                                const LanguageRegistry& languages);
};

// The grammar kinds a language supports, in OutputKind order.
std::vector<BuiltinEntityKind> supported_entity_kinds(Language language);

}  // namespace grammar
