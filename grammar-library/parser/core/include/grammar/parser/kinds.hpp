#pragma once
// The entity kinds of the built-in entity parser: the seven grammar kinds and
// the three built-in gazetteer kinds with their identifiers, and the
// grammar's own numbering of the grammar kinds (OutputKind).

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/engine/registry.hpp"
#include "vokra/common/error.hpp"

namespace grammar {

enum class BuiltinEntityKind : std::uint8_t {
    AmountOfMoney = 0,
    Duration = 1,
    Number = 2,
    Ordinal = 3,
    Temperature = 4,
    Time = 5,
    Percentage = 6,
    MusicAlbum = 7,
    MusicArtist = 8,
    MusicTrack = 9,
};

inline constexpr std::array<BuiltinEntityKind, 10> kAllBuiltinEntityKinds = {
    BuiltinEntityKind::AmountOfMoney, BuiltinEntityKind::Duration,   BuiltinEntityKind::Number,
    BuiltinEntityKind::Ordinal,       BuiltinEntityKind::Temperature, BuiltinEntityKind::Time,
    BuiltinEntityKind::Percentage,    BuiltinEntityKind::MusicAlbum, BuiltinEntityKind::MusicArtist,
    BuiltinEntityKind::MusicTrack,
};

enum class BuiltinGazetteerEntityKind : std::uint8_t { MusicAlbum = 0, MusicArtist = 1, MusicTrack = 2 };

// "vokra/amountOfMoney", ..., "vokra/datetime", ..., "vokra/musicTrack".
std::string_view entity_identifier(BuiltinEntityKind kind) noexcept;
std::string_view entity_identifier(BuiltinGazetteerEntityKind kind) noexcept;

// Exact, byte-for-byte comparison with the identifiers; otherwise
// "Unknown BuiltinEntityKind identifier: <text>".
vokra::common::Result<BuiltinEntityKind> builtin_entity_kind_from_identifier(std::string_view id);
// Otherwise "Unknown BuiltinGazetteerEntityKind identifier: <text>".
vokra::common::Result<BuiltinGazetteerEntityKind> builtin_gazetteer_entity_kind_from_identifier(
    std::string_view id);

// MusicAlbum 7, MusicArtist 8, MusicTrack 9.
BuiltinEntityKind to_builtin_entity_kind(BuiltinGazetteerEntityKind kind) noexcept;

// The language's code in capitals, or "Unknown language: <text>".
vokra::common::Result<Language> language_from_identifier(std::string_view code);

enum class OutputKind : std::uint8_t {
    Number = 0,
    Ordinal = 1,
    Duration = 2,
    Time = 3,
    AmountOfMoney = 4,
    Temperature = 5,
    Percentage = 6,
};

inline constexpr std::array<OutputKind, 7> kAllOutputKinds = {
    OutputKind::Number,        OutputKind::Ordinal,     OutputKind::Duration,  OutputKind::Time,
    OutputKind::AmountOfMoney, OutputKind::Temperature, OutputKind::Percentage,
};

BuiltinEntityKind to_builtin_entity_kind(OutputKind kind) noexcept;
// None for the gazetteer kinds.
std::optional<OutputKind> to_output_kind(BuiltinEntityKind kind) noexcept;
DimensionKind dimension_kind(OutputKind kind) noexcept;

// Whether a language's rules extract the kind today (see extracted_kinds);
// never a gazetteer kind.
bool supports_kind(Language language, BuiltinEntityKind kind) noexcept;

}  // namespace grammar
