#pragma once
// The engine's tokeniser: runs of word characters (letters, marks, decimal
// digits, connector punctuation, the join controls) and runs of the symbols
// "?", "!", "&", "%" and the currency signs. Everything else separates.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/parser/extraction.hpp"

namespace vokra::nlu {

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Range&) const = default;
};

struct TextToken {
    std::string value;
    Range range;       // bytes of the sentence
    Range char_range;  // Unicode scalar values of the sentence
    bool operator==(const TextToken&) const = default;
};

std::vector<TextToken> tokenize(std::string_view sentence);

// Characters [start, end) of a text: the grammar library's.
using grammar::substring_by_char_range;

}  // namespace vokra::nlu
