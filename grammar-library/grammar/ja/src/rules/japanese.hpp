#pragma once
// What the Japanese rule files share: the reading of digits as Japanese text
// writes them, and when a "-" is a hyphen rather than a minus sign.

#include <cstdint>
#include <string>
#include <string_view>

namespace grammar::ja {

// A digit as Japanese text writes it: ASCII, full-width or the kanji zero 〇.
inline bool written_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19) || c == 0x3007;
}

// The text with full-width digits and 〇 turned into ASCII digits.
std::string normalize_digits(std::string_view text);

// True when the "-" at `offset` is joined to a number, a Latin word or a
// separator before it ("10-12", "b-12"): a hyphen, not a minus sign. Kana and
// kanji before it do not join ("気温-5度" is minus five).
bool sign_is_hyphen(std::string_view sentence, std::uint32_t offset);

}  // namespace grammar::ja
