/*
 * Validates, repairs, measures and writes UTF-8. Validation and repair rely on a decoding step,
 * while the counting functions look only at byte patterns and so give a number for malformed text
 * too.
 */
#include "vokra/common/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vokra/common/text.hpp"

namespace vokra::common {

std::optional<Utf8Fault> first_utf8_fault(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size()) {
        // Eight ASCII bytes at a time: most text checked is ASCII (topics,
        // ids, JSON keys).
        if (s.size() - i >= 8) {
            std::uint64_t word;
            // memcpy reads from any alignment. The mask tests the top bit of each byte, so byte
            // order does not matter.
            std::memcpy(&word, s.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = utf8_step(s, i);
        if (!step.valid()) return Utf8Fault{i, step.length, step.kind == Utf8Step::Kind::Truncated};
        i += step.length;
    }
    return std::nullopt;
}

bool is_valid_utf8(std::string_view s) { return !first_utf8_fault(s); }

std::string lossy_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Each invalid step turns into one U+FFFD of three bytes, so the result can outgrow the
    // reserved size.
    for (const auto& c : utf8_chars(s)) {
        if (c.step.valid())
            out.append(s.substr(c.offset, c.step.length));
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

std::size_t utf8_length(std::string_view s) noexcept { return utf8_chars_before(s, s.size()); }

std::size_t utf8_chars_before(std::string_view s, std::size_t offset) noexcept {
    // One bound and no branch in the loop, so that it counts many bytes a step.
    const std::size_t end = std::min(offset, s.size());
    std::size_t n = 0;
    // Continuation bytes look like 10xxxxxx, and every other byte counts as a start. For C3 A9 (é)
    // the count is 1, even with an offset of 1, inside the character.
    for (std::size_t i = 0; i < end; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
}

std::size_t utf8_offset_of_char(std::string_view s, std::size_t index) noexcept {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // An index at or past the character count falls through to s.size(), so a prefix cut
            // there is the whole text.
            if (n == index) return i;
            ++n;
        }
    }
    return s.size();
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3 and then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace vokra::common
