/*
 * Splits text into runs of word characters and runs of listed symbols, and drops everything else,
 * such as spaces and most punctuation. The text is decoded once into characters with their byte
 * offsets, both kinds of run are collected from that list, and the results are merged in text
 * order.
 */
#include "vokra/nlu/tokenize.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "vokra/common/utf8.hpp"

namespace vokra::nlu {

namespace {

// The word-character class of Unicode regular expressions.
bool is_word_char(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    switch (u_charType(c)) {
        case U_NON_SPACING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION: return true;
        default: break;
    }
    // Join controls are not alphabetic, but they occur inside words of some scripts and must not
    // split them.
    return c == 0x200C || c == 0x200D;
}

constexpr std::array<UChar32, 25> kSymbols = {
    '?',    '!',    '&',    '%',    0x0024, 0x060B, 0x0192, 0x17DB, 0x00A5, 0x20A1, 0x20B1, 0x00A3, 0x20AC,
    0x00A2, 0xFDFC, 0x20AA, 0x20A9, 0x20AD, 0x20A8, 0x20AE, 0x20A6, 0x20BD, 0x0E3F, 0x20B4, 0x20AB,
};

bool is_symbol_char(UChar32 c) { return std::find(kSymbols.begin(), kSymbols.end(), c) != kSymbols.end(); }

// Links a character to its byte offset and its position in the character count, since a token
// records both ranges.
struct Char {
    std::size_t byte;
    std::size_t index;
    UChar32 cp;
};

template <class Pred>
std::vector<TextToken> runs(std::string_view s, const std::vector<Char>& chars, Pred pred) {
    std::vector<TextToken> out;
    std::size_t i = 0;
    while (i < chars.size()) {
        if (!pred(chars[i].cp)) {
            ++i;
            continue;
        }
        // Takes the longest run from `i`; both ranges exclude their end. For "é!" the word covers
        // bytes 0 to 2 but characters 0 to 1.
        std::size_t j = i;
        while (j < chars.size() && pred(chars[j].cp)) ++j;
        std::size_t b = chars[i].byte;
        std::size_t e = j < chars.size() ? chars[j].byte : s.size();
        out.push_back(TextToken{std::string(s.substr(b, e - b)), {b, e}, {i, j}});
        i = j;
    }
    return out;
}

}  // namespace

std::vector<TextToken> tokenize(std::string_view s) {
    std::vector<Char> chars;
    // The byte count is an upper bound, as each character takes at least one byte.
    chars.reserve(s.size());
    for (const auto& c : vokra::common::utf8_chars(s)) {
        // A malformed sequence is one character that belongs to no class.
        const UChar32 cp = c.step.valid() ? static_cast<UChar32>(c.step.value) : U_SENTINEL;
        chars.push_back(Char{c.offset, chars.size(), cp});
    }
    std::vector<TextToken> words = runs(s, chars, is_word_char);
    std::vector<TextToken> symbols = runs(s, chars, is_symbol_char);
    for (TextToken& sym : symbols) {
        // A symbol run that shares text with a word is dropped, so no part of the input is
        // returned twice.
        bool overlaps = std::any_of(words.begin(), words.end(), [&](const TextToken& w) {
            return sym.range.start < w.range.end && w.range.start < sym.range.end;
        });
        if (!overlaps) words.push_back(std::move(sym));
    }
    // Symbols were appended after the words, so sorting restores text order: "ab $5" gives "ab",
    // "$", "5".
    std::stable_sort(words.begin(), words.end(),
                     [](const TextToken& a, const TextToken& b) { return a.range.start < b.range.start; });
    return words;
}


}  // namespace vokra::nlu
