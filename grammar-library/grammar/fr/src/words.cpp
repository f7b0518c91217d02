/*
 * Tells whether a French scale word stands at a byte offset of a sentence, after any white space.
 */
#include "words.hpp"

#include "grammar/engine/boundary.hpp"

namespace grammar::fr {

bool scale_word_follows(std::string_view sentence, std::uint32_t offset) {
    std::uint32_t at = offset;
    while (at < sentence.size()) {
        const Decoded d = decode_at(sentence, at);
        if (!is_white_space(d.cp)) break;
        at += d.len;
    }
    const std::string_view rest = sentence.substr(at);
    // The first prefix that matches decides, so plurals come before singulars: with "cent" tried
    // first, "cents" would leave an "s" and be refused.
    for (std::string_view word : {"milliards", "milliard", "millions", "million", "milles", "mille", "cents", "cent"}) {
        if (!rest.starts_with(word)) continue;
        // A whole word: "centimes" and "millionième" are no scale words.
        if (rest.size() == word.size()) return true;
        const char32_t next = decode_at(rest, static_cast<std::uint32_t>(word.size())).cp;
        return !is_alphabetic(next) && !is_numeric(next);
    }
    return false;
}

}  // namespace grammar::fr
