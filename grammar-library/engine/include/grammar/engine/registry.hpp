#pragma once
// The grammar languages and what the engine needs to know of each: its
// boundary settings, the entry builder of its rule set, its ranking model
// bytes and whether its sentences are parsed without white space.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar {

enum class Language : std::uint8_t { DE = 0, EN = 1, ES = 2, FR = 3, IT = 4, PT_PT = 5, PT_BR = 6, JA = 7, KO = 8 };

// The one list of the languages, in the order of their numbers, with their
// codes. Every other list (the language table of the parser, the engine
// languages the injection accepts, the fuzz targets) is taken from it; a new
// language adds its value above and its row here.
struct LanguageCode {
    Language language;
    std::string_view code;
};
inline constexpr LanguageCode kLanguageCodes[] = {
    {Language::DE, "DE"}, {Language::EN, "EN"},       {Language::ES, "ES"},       {Language::FR, "FR"}, {Language::IT, "IT"},
    {Language::PT_PT, "PT_PT"}, {Language::PT_BR, "PT_BR"}, {Language::JA, "JA"}, {Language::KO, "KO"},
};
static_assert([] {
    for (std::size_t i = 0; i < std::size(kLanguageCodes); ++i) {
        if (static_cast<std::size_t>(kLanguageCodes[i].language) != i) return false;
    }
    return true;
}(), "kLanguageCodes lists every language once, in the order of their numbers");

inline constexpr auto kAllLanguages = [] {
    std::array<Language, std::size(kLanguageCodes)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kLanguageCodes[i].language;
    return out;
}();

// "DE", "EN", ..., "PT_BR", "KO".
std::string_view language_code(Language l) noexcept;
// The language of a code, compared without regard to ASCII case.
std::optional<Language> language_from_code(std::string_view code) noexcept;

// Word boundaries copied into every text pattern of the language, and the
// boundaries the candidates of a parse must pass.
BoundaryList word_boundaries(Language l);
// Boundaries that keep a match to whole words: upper and lower case
// letters, ASCII digits and each other character are classes of their own.
BoundaryList whole_word_boundaries();
BoundaryList match_boundaries(Language l);
// Japanese sentences are parsed with their white space removed.
bool parses_without_white_space(Language l) noexcept;
// Whether a sentence of the language is read with its words joined and
// values kept to its word edges: a language written without spaces, said
// with the spaces the recogniser writes between words. A line written by
// hand without any (older corpus lines) has no word edges to keep to and is
// read as it stands.
bool joins_words(Language l, std::string_view sentence) noexcept;
// A fresh builder with the language's two boundary lists.
RuleSetBuilder make_rule_set_builder(Language l);

struct LanguageEntry {
    Language language;
    // Builds the language's complete rule set, or returns the first error.
    std::function<GrammarResult<RuleSet>()> build_rules;
    // The ranking model carried in the program (empty until one exists).
    std::span<const std::uint8_t> model_bytes{};
    // The kinds of value the language's rules extract today.
    std::vector<DimensionKind> extracted_kinds{};
};

class LanguageRegistry {
public:
    // Adds or replaces the entry of a language.
    void add(LanguageEntry entry);
    const LanguageEntry* find(Language l) const noexcept;
    std::vector<Language> languages() const;

private:
    std::vector<LanguageEntry> entries_;
};

// One line per symbol, "<number>\t<text>", in symbol order: the golden form
// of a language's symbol table. Tabs, line feeds and carriage returns in a
// text are written \t, \n and \r so that one symbol stays one line;
// backslashes are kept as they are, so expressions read as written.
std::string dump_symbol_table(const SymbolTable& table);

}  // namespace grammar
