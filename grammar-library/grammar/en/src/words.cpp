#include "words.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace grammar::en {

GrammarResult<Scale> scale_of(std::string_view word) {
    if (word == "hundred") return Scale{100, 2};
    if (word == "thousand") return Scale{1'000, 3};
    if (word == "million") return Scale{1'000'000, 6};
    if (word == "billion") return Scale{1'000'000'000, 9};
    return std::unexpected(rule_error());
}

std::string remove_commas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ',') out += c;
    }
    return out;
}

float point_value(float a, float b, std::int64_t zero_words) {
    // The shortest text that reads back as b, without an exponent.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, b, std::chars_format::fixed);
    const std::int64_t digits = r.ec == std::errc() ? r.ptr - buf : 0;
    const float scale = std::pow(10.0f, static_cast<float>(-(zero_words + digits)));
    const float part = scale * b;
    return a + part;
}

std::int64_t word_count(std::string_view text) {
    std::int64_t n = 0;
    bool in_word = false;
    for (char c : text) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        if (!space && !in_word) ++n;
        in_word = !space;
    }
    return n;
}

}  // namespace grammar::en
