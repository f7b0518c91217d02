/*
 * Maps between text identifiers and the kinds of languages and entities by delegating to the
 * grammar library, and narrows the builtin entity kinds to those that a grammar can output.
 */
#include "vokra/nlu/kinds.hpp"

namespace vokra::nlu {

common::Result<Language> language_from_str(std::string_view text) {
    return grammar::language_from_identifier(text);
}

std::span<const Language> all_languages() { return grammar::kAllLanguages; }

// A known builtin identifier is not enough: kinds without an output kind are refused with the same
// error as unknown text. Injection relies on this to tell grammar entities from others.
common::Result<GrammarEntityKind> grammar_entity_kind_from_identifier(std::string_view id) {
    auto kind = grammar::builtin_entity_kind_from_identifier(id);
    if (!kind || !grammar::to_output_kind(*kind)) {
        return std::unexpected(Error("Unknown GrammarEntityKind identifier: " + std::string(id)));
    }
    // The cast goes through the number, so both enums must give the same value to the same kind.
    // The identifier function below casts back under the same condition.
    return static_cast<GrammarEntityKind>(static_cast<std::uint8_t>(*kind));
}

common::Result<BuiltinGazetteerEntityKind> gazetteer_entity_kind_from_identifier(std::string_view id) {
    return grammar::builtin_gazetteer_entity_kind_from_identifier(id);
}

std::string_view identifier(GrammarEntityKind kind) {
    return grammar::entity_identifier(static_cast<grammar::BuiltinEntityKind>(static_cast<std::uint8_t>(kind)));
}
std::string_view identifier(BuiltinGazetteerEntityKind kind) { return grammar::entity_identifier(kind); }
std::string_view identifier(BuiltinKind kind) { return grammar::entity_identifier(kind); }

const std::array<BuiltinKind, 10>& all_builtin_kinds() { return grammar::kAllBuiltinEntityKinds; }

}  // namespace vokra::nlu
