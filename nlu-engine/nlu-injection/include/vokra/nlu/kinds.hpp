#pragma once
// The engine's closed vocabularies: languages and built-in entity kinds.

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"

namespace vokra::nlu {

using vokra::common::Error;

enum class Language : std::uint8_t { DE = 0, EN = 1, ES = 2, FR = 3, IT = 4, PT_PT = 5, PT_BR = 6, JA = 7, KO = 8 };

// Any letter case: "en", "En", "EN"; "Unknown language: " + text otherwise.
std::expected<Language, Error> language_from_str(std::string_view text);
std::string_view language_code(Language language);  // "EN", "PT_BR", ...
// DE, EN, ES, FR, IT, JA, KO, PT_BR, PT_PT.
const std::array<Language, 9>& all_languages();

enum class GrammarEntityKind : std::uint8_t {
    AmountOfMoney = 0,
    Duration = 1,
    Number = 2,
    Ordinal = 3,
    Temperature = 4,
    Datetime = 5,
    Percentage = 6,
};

enum class BuiltinGazetteerEntityKind : std::uint8_t { MusicAlbum = 0, MusicArtist = 1, MusicTrack = 2 };

// All built-in kinds: the grammar kinds, then the gazetteer kinds.
enum class BuiltinKind : std::uint8_t {
    AmountOfMoney = 0,
    Duration = 1,
    Number = 2,
    Ordinal = 3,
    Temperature = 4,
    Datetime = 5,
    Percentage = 6,
    MusicAlbum = 7,
    MusicArtist = 8,
    MusicTrack = 9,
};

std::expected<GrammarEntityKind, Error> grammar_entity_kind_from_identifier(std::string_view identifier);
std::expected<BuiltinGazetteerEntityKind, Error> gazetteer_entity_kind_from_identifier(std::string_view identifier);
std::string_view identifier(GrammarEntityKind kind);
std::string_view identifier(BuiltinGazetteerEntityKind kind);
std::string_view identifier(BuiltinKind kind);
const std::array<BuiltinKind, 10>& all_builtin_kinds();

// The message, then for each cause " -> caused by: " and its message, one
// per line.
std::string display_error_chain(const Error& error);

}  // namespace vokra::nlu
