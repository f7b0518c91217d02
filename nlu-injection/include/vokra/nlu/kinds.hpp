#pragma once
// The engine's closed vocabularies: languages and built-in entity kinds.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "grammar/parser/kinds.hpp"
#include "vokra/common/error.hpp"

namespace vokra::nlu {

using vokra::common::Error;

// The languages and the built-in kinds are the grammar library's.
using Language = grammar::Language;

// Any letter case: "en", "En", "EN"; "Unknown language: " + text otherwise.
common::Result<Language> language_from_str(std::string_view text);
using grammar::language_code;  // "EN", "PT_BR", ...
// Every language, in the order of grammar::kLanguageCodes.
std::span<const Language> all_languages();

enum class GrammarEntityKind : std::uint8_t {
    AmountOfMoney = 0,
    Duration = 1,
    Number = 2,
    Ordinal = 3,
    Temperature = 4,
    Datetime = 5,
    Percentage = 6,
};

using BuiltinGazetteerEntityKind = grammar::BuiltinGazetteerEntityKind;

// All built-in kinds: the grammar kinds (Time is "vokra/datetime"), then the
// gazetteer kinds.
using BuiltinKind = grammar::BuiltinEntityKind;

common::Result<GrammarEntityKind> grammar_entity_kind_from_identifier(std::string_view identifier);
common::Result<BuiltinGazetteerEntityKind> gazetteer_entity_kind_from_identifier(std::string_view identifier);
std::string_view identifier(GrammarEntityKind kind);
std::string_view identifier(BuiltinGazetteerEntityKind kind);
std::string_view identifier(BuiltinKind kind);
const std::array<BuiltinKind, 10>& all_builtin_kinds();

}  // namespace vokra::nlu
