/*
 * Converts languages and built-in entity kinds to and from their text forms, and flattens an error
 * and its causes into text. Both directions of a conversion share one constant table indexed by
 * the enum's numeric value, so tables and enums must keep the same order. Lookups from text scan
 * the table and return an error when nothing matches; lookups from an enum index it directly and
 * need a declared enumerator.
 */
#include "vokra/nlu/kinds.hpp"

#include "vokra/nlu/unicode.hpp"

namespace vokra::nlu {

namespace {
// The position is the Language value: PT_PT is 5 and PT_BR is 6 here, although all_languages lists
// PT_BR first.
constexpr std::array<std::string_view, 9> kCodes = {"DE", "EN", "ES", "FR", "IT", "PT_PT", "PT_BR", "JA", "KO"};
// Slots 0 to 6 hold the grammar kinds and 7 to 9 the gazetteer kinds, so a BuiltinKind indexes
// directly and a gazetteer kind needs an offset of 7.
constexpr std::array<std::string_view, 10> kIdentifiers = {
    "vokra/amountOfMoney", "vokra/duration", "vokra/number",     "vokra/ordinal",     "vokra/temperature",
    "vokra/datetime",      "vokra/percentage", "vokra/musicAlbum", "vokra/musicArtist", "vokra/musicTrack",
};
}  // namespace

std::expected<Language, Error> language_from_str(std::string_view text) {
    std::string upper = to_upper(text);
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (upper == kCodes[i]) return static_cast<Language>(i);
    // Reports the text as the caller gave it, not the upper-cased copy.
    return std::unexpected(Error("Unknown language: " + std::string(text)));
}

std::string_view language_code(Language language) { return kCodes[static_cast<std::size_t>(language)]; }

const std::array<Language, 9>& all_languages() {
    static constexpr std::array<Language, 9> all = {Language::DE, Language::EN, Language::ES,
                                                    Language::FR, Language::IT, Language::JA,
                                                    Language::KO, Language::PT_BR, Language::PT_PT};
    return all;
}

std::expected<GrammarEntityKind, Error> grammar_entity_kind_from_identifier(std::string_view id) {
    for (std::size_t i = 0; i < 7; ++i)
        if (id == kIdentifiers[i]) return static_cast<GrammarEntityKind>(i);
    return std::unexpected(Error("Unknown GrammarEntityKind identifier: " + std::string(id)));
}

std::expected<BuiltinGazetteerEntityKind, Error> gazetteer_entity_kind_from_identifier(std::string_view id) {
    // Starts at 7 so that grammar identifiers are refused; "vokra/musicArtist" matches at 8 and
    // becomes 8 - 7 = 1, MusicArtist.
    for (std::size_t i = 7; i < 10; ++i)
        if (id == kIdentifiers[i]) return static_cast<BuiltinGazetteerEntityKind>(i - 7);
    return std::unexpected(Error("Unknown BuiltinGazetteerEntityKind identifier: " + std::string(id)));
}

std::string_view identifier(GrammarEntityKind kind) { return kIdentifiers[static_cast<std::size_t>(kind)]; }
std::string_view identifier(BuiltinGazetteerEntityKind kind) {
    return kIdentifiers[7 + static_cast<std::size_t>(kind)];
}
std::string_view identifier(BuiltinKind kind) { return kIdentifiers[static_cast<std::size_t>(kind)]; }

const std::array<BuiltinKind, 10>& all_builtin_kinds() {
    static constexpr std::array<BuiltinKind, 10> all = {
        BuiltinKind::AmountOfMoney, BuiltinKind::Duration,   BuiltinKind::Number,    BuiltinKind::Ordinal,
        BuiltinKind::Temperature,   BuiltinKind::Datetime,   BuiltinKind::Percentage, BuiltinKind::MusicAlbum,
        BuiltinKind::MusicArtist,   BuiltinKind::MusicTrack,
    };
    return all;
}

std::string display_error_chain(const Error& error) {
    std::string out = error.message() + "\n";
    // Goes from the outermost cause inwards until there is none; an error without a cause yields
    // just its own line.
    for (const Error* e = error.cause(); e != nullptr; e = e->cause()) {
        out += vokra::common::kCausedBy;
        out += e->message();
        out += "\n";
    }
    return out;
}

}  // namespace vokra::nlu
