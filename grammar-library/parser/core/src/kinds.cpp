/*
 * Translates between the numberings of entity kinds, their identifier strings and the parser's
 * output and dimension kinds. The position of a string in one table doubles as the builtin kind's
 * number, so lookups by kind are plain indexing and lookups by string are linear scans. Gazetteer
 * kinds are the tail of that numbering, reached by a fixed offset of 7. Output kinds map to
 * builtin kinds through a switch, whose inverse is tabulated at compile time and then used to
 * decide whether a language supports a kind.
 */
#include "grammar/parser/kinds.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "grammar/parser/languages.hpp"

namespace grammar {

namespace {
// Order is significant: each index is cast to and from the enum value, so reordering or inserting
// an entry must go together with the enums and the offset 7 used below.
constexpr std::array<std::string_view, 10> kIdentifiers = {
    "vokra/amountOfMoney", "vokra/duration",   "vokra/number",     "vokra/ordinal",     "vokra/temperature",
    "vokra/datetime",      "vokra/percentage", "vokra/musicAlbum", "vokra/musicArtist", "vokra/musicTrack",
};
}  // namespace

// The index is not range-checked, so the kind must be numbered below the table size.
std::string_view entity_identifier(BuiltinEntityKind kind) noexcept {
    return kIdentifiers[static_cast<std::size_t>(kind)];
}
std::string_view entity_identifier(BuiltinGazetteerEntityKind kind) noexcept {
    return entity_identifier(to_builtin_entity_kind(kind));
}

// Matching is exact and case-sensitive; an unknown string yields an error that quotes it.
vokra::common::Result<BuiltinEntityKind> builtin_entity_kind_from_identifier(std::string_view id) {
    for (std::size_t i = 0; i < kIdentifiers.size(); ++i) {
        if (kIdentifiers[i] == id) return static_cast<BuiltinEntityKind>(i);
    }
    return std::unexpected(vokra::common::Error("Unknown BuiltinEntityKind identifier: " + std::string(id)));
}

vokra::common::Result<BuiltinGazetteerEntityKind> builtin_gazetteer_entity_kind_from_identifier(
    std::string_view id) {
    // Starting at 7 makes the identifiers before the music entries fail here, though they are
    // valid builtin kinds. For example, musicArtist at index 8 gives 8 - 7 = 1.
    for (std::size_t i = 7; i < kIdentifiers.size(); ++i) {
        if (kIdentifiers[i] == id) return static_cast<BuiltinGazetteerEntityKind>(i - 7);
    }
    return std::unexpected(
        vokra::common::Error("Unknown BuiltinGazetteerEntityKind identifier: " + std::string(id)));
}

// Inverse of the subtraction above: gazetteer value 1 becomes builtin value 8.
BuiltinEntityKind to_builtin_entity_kind(BuiltinGazetteerEntityKind kind) noexcept {
    return static_cast<BuiltinEntityKind>(7 + static_cast<int>(kind));
}

vokra::common::Result<Language> language_from_identifier(std::string_view code) {
    if (auto l = language_from_code(code)) return *l;
    return std::unexpected(vokra::common::Error("Unknown language: " + std::string(code)));
}

namespace {

constexpr BuiltinEntityKind builtin_kind_of(OutputKind kind) noexcept {
    switch (kind) {
    case OutputKind::Number: return BuiltinEntityKind::Number;
    case OutputKind::Ordinal: return BuiltinEntityKind::Ordinal;
    case OutputKind::Duration: return BuiltinEntityKind::Duration;
    case OutputKind::Time: return BuiltinEntityKind::Time;
    case OutputKind::AmountOfMoney: return BuiltinEntityKind::AmountOfMoney;
    case OutputKind::Temperature: return BuiltinEntityKind::Temperature;
    case OutputKind::Percentage: return BuiltinEntityKind::Percentage;
    }
    // Reached only for a value outside the cases above.
    return BuiltinEntityKind::Number;
}

// The output kind of each builtin kind, by its number: asked for every kind
// of every sentence extracted, a lookup instead of a search.
constexpr auto kOutputKindOf = [] {
    std::array<std::optional<OutputKind>, kIdentifiers.size()> of{};
    for (OutputKind o : kAllOutputKinds) of[static_cast<std::size_t>(builtin_kind_of(o))] = o;
    return of;
}();

}  // namespace

BuiltinEntityKind to_builtin_entity_kind(OutputKind kind) noexcept { return builtin_kind_of(kind); }

// Empty for a kind that no output kind maps to, and also for a number beyond the table.
std::optional<OutputKind> to_output_kind(BuiltinEntityKind kind) noexcept {
    const auto k = static_cast<std::size_t>(kind);
    return k < kOutputKindOf.size() ? kOutputKindOf[k] : std::nullopt;
}

DimensionKind dimension_kind(OutputKind kind) noexcept {
    switch (kind) {
    case OutputKind::Number: return DimensionKind::Number;
    case OutputKind::Ordinal: return DimensionKind::Ordinal;
    case OutputKind::Duration: return DimensionKind::Duration;
    case OutputKind::Time: return DimensionKind::Time;
    case OutputKind::AmountOfMoney: return DimensionKind::AmountOfMoney;
    case OutputKind::Temperature: return DimensionKind::Temperature;
    case OutputKind::Percentage: return DimensionKind::Percentage;
    }
    return DimensionKind::Number;
}

// A kind without an output kind is rejected before the language is consulted; otherwise the answer
// depends on the dimensions extracted for that language.
bool supports_kind(Language language, BuiltinEntityKind kind) noexcept {
    const auto output = to_output_kind(kind);
    if (!output) return false;
    const std::vector<DimensionKind> kinds = extracted_kinds(language);
    return std::ranges::find(kinds, dimension_kind(*output)) != kinds.end();
}

}  // namespace grammar
