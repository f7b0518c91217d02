#pragma once
// The engine's tokeniser: runs of word characters (letters, marks, decimal
// digits, connector punctuation, the join controls) and runs of the symbols
// "?", "!", "&", "%" and the currency signs. Everything else separates.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// Characters [start, end) of the text, counted in Unicode scalar values;
// stops early at the end of the text.
std::string substring_by_char_range(std::string_view text, std::size_t start, std::size_t end);

}  // namespace vokra::nlu
