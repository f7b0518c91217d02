/*
 * Ties each language to its code and its boundary rules, and keeps the registered entries. The
 * boundary lists chosen per language go into a new rule set builder, whose patterns then use them
 * to accept or refuse matches. Japanese takes its own branch in these choices, since it is parsed
 * without regard to white space. A separate helper prints a symbol table as text.
 */
#include "grammar/engine/registry.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace grammar {

// The enumerator's value is the row number, so the table must keep the order of Language. A value
// past its end gives an empty view.
std::string_view language_code(Language l) noexcept {
    const auto index = static_cast<std::size_t>(l);
    return index < std::size(kLanguageCodes) ? kLanguageCodes[index].code : std::string_view();
}

std::optional<Language> language_from_code(std::string_view code) noexcept {
    for (Language l : kAllLanguages) {
        if (vokra::common::iequals_ascii(code, language_code(l))) return l;
    }
    return std::nullopt;
}

BoundaryList word_boundaries(Language l) {
    switch (l) {
    // German and Italian write numbers as one word ("einundzwanzig",
    // "duecentoventicinque"): their patterns may also start and end inside a
    // word, while entities are still returned only at word edges.
    case Language::DE:
    case Language::IT:
        return {{BoundaryClass::Alphabetic, BoundaryMode::SameClass}, {BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    case Language::JA: return {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}};
    default: return whole_word_boundaries();
    }
}

BoundaryList whole_word_boundaries() { return {{BoundaryClass::Detailed, BoundaryMode::ClassChange}}; }

// Unlike word_boundaries, German and Italian get no looser list here, which keeps their entities
// at word edges.
BoundaryList match_boundaries(Language l) {
    if (l == Language::JA) return {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}};
    return {{BoundaryClass::Alphanumeric, BoundaryMode::ClassChange}};
}

bool parses_without_white_space(Language l) noexcept { return l == Language::JA; }

// True only for Japanese text holding at least one white space character; an empty sentence gives
// false.
bool joins_words(Language l, std::string_view sentence) noexcept {
    if (!parses_without_white_space(l)) return false;
    for (std::uint32_t i = 0; i < sentence.size();) {
        const Decoded d = decode_at(sentence, i);
        if (is_white_space(d.cp)) return true;
        // Steps by whole characters, so decoding never starts inside a multi-byte one.
        i += d.len;
    }
    return false;
}

// Both arguments have the same type, so swapping them would still compile.
RuleSetBuilder make_rule_set_builder(Language l) { return RuleSetBuilder(word_boundaries(l), match_boundaries(l)); }

void LanguageRegistry::add(LanguageEntry entry) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const LanguageEntry& e) { return e.language == entry.language; });
    // A second entry for a language replaces the first in its place, so each language is listed
    // once and keeps its position.
    if (it != entries_.end()) {
        *it = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

// The pointer leads into the registry's own storage, and a later add may overwrite that entry.
const LanguageEntry* LanguageRegistry::find(Language l) const noexcept {
    for (const auto& e : entries_) {
        if (e.language == l) return &e;
    }
    return nullptr;
}

std::vector<Language> LanguageRegistry::languages() const {
    std::vector<Language> out;
    for (const auto& e : entries_) out.push_back(e.language);
    return out;
}

std::string dump_symbol_table(const SymbolTable& table) {
    std::string out;
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::string text;
        // Escaping these three characters keeps each symbol on one line with two columns: a tab
        // inside a name prints as \t.
        for (char c : table.text(Sym{i})) {
            switch (c) {
            case '\t': text += "\\t"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            default: text += c;
            }
        }
        out += fmt::format("{}\t{}\n", i, text);
    }
    return out;
}

}  // namespace grammar
