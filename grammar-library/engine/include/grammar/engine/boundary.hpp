#pragma once
// Word-boundary classes and the white-space gap test. A boundary list is
// configured per language; each entry judges the two sides of a match.

#include <cstdint>
#include <string_view>
#include <vector>

namespace grammar {

enum class BoundaryClass : std::uint8_t {
    Alphanumeric = 0,  // letters and digits of any script against the rest
    Alphabetic = 1,    // letters against everything else
    Detailed = 2,      // upper, lower, ASCII digits; each other character its own class
    NoCheck = 3,       // every side is accepted
};

enum class BoundaryMode : std::uint8_t {
    ClassChange = 0,  // the classes on both sides differ
    SameClass = 1,    // both sides of one class (or the end of the sentence)
};

struct BoundaryCheck {
    BoundaryClass kind = BoundaryClass::Detailed;
    BoundaryMode mode = BoundaryMode::ClassChange;
    friend bool operator==(const BoundaryCheck&, const BoundaryCheck&) = default;
};

using BoundaryList = std::vector<BoundaryCheck>;

// True when some entry accepts the start side of text[start, end) and some
// entry (the same or another) its end side. Offsets off character boundaries
// stop the program.
bool match_has_valid_boundaries(const BoundaryList& list, std::string_view sentence, std::uint32_t start,
                                std::uint32_t end);

// True when text[from, to) is empty or Unicode White_Space only; false when
// `to` lies before `from`.
bool whitespace_only_between_offsets(std::uint32_t from, std::uint32_t to, std::string_view sentence);

// Unicode character properties used by the boundary classes and helpers.
// The White_Space property of a character beyond ASCII.
bool is_white_space_beyond_ascii(char32_t c);
// Asked of nearly every character of a sentence, often of text in a script
// beyond ASCII: answered in line but for the few characters that may be white
// space (U+0085, U+00A0, U+1680, U+2000..U+205F, U+3000).
inline bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    const bool may_be = c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x205F) || c == 0x3000;
    return may_be && is_white_space_beyond_ascii(c);
}
bool is_alphabetic_beyond_ascii(char32_t c);
// Most characters asked about are ASCII, whose only alphabetic ones are the
// letters: answered in line, without the property tables.
inline bool is_alphabetic(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    // Kana, the common kanji and the Hangul syllables are all letters of
    // their own (Lo), asked of every character of a sentence in those
    // scripts: answered in line too.
    if ((c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xAC00 && c <= 0xD7A3)) {
        return true;
    }
    return is_alphabetic_beyond_ascii(c);
}
// A letter of a script written with spaces between its words (Latin, Greek,
// Cyrillic...), not of the scripts of East Asia: a value that ends before
// one ends inside a word.
inline bool is_letter_of_spaced_script(char32_t c) { return c < 0x3000 && is_alphabetic(c); }
// A character of the scripts of East Asia written without spaces between
// their words (kana, kanji, and the marks among them).
inline bool is_of_spaceless_script(char32_t c) { return c >= 0x3000 && c < 0xA000; }
bool is_numeric(char32_t c);  // general categories Nd, Nl, No
// A character of the Han script (a kanji, and the iteration mark "々").
bool is_han(char32_t c);
bool is_uppercase(char32_t c);
bool is_lowercase(char32_t c);

// Decodes the character starting at `at` (well-formed UTF-8 assumed) and
// returns it with its length in bytes.
struct Decoded {
    char32_t cp;
    std::uint32_t len;
};
Decoded decode_beyond_ascii(std::string_view s, std::uint32_t at);
Decoded decode_before_beyond_ascii(std::string_view s, std::uint32_t at);
// The character of the three bytes s[at, at + 3) where its lead byte allows
// any continuation (kana, kanji, most Hangul) and both continue it, decoded
// in line; 0 (which no such character is) where the full decoder decides.
inline char32_t three_byte_char(std::string_view s, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    const auto b1 = static_cast<unsigned char>(s[at + 1]);
    const auto b2 = static_cast<unsigned char>(s[at + 2]);
    if (b0 < 0xE1 || b0 > 0xEF || b0 == 0xED || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    return static_cast<char32_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F));
}
inline Decoded decode_at(std::string_view s, std::uint32_t at) {
    if (at < s.size() && static_cast<unsigned char>(s[at]) < 0x80) return {static_cast<char32_t>(s[at]), 1};
    if (at + 2 < s.size()) {
        if (const char32_t c = three_byte_char(s, at)) return {c, 3};
    }
    return decode_beyond_ascii(s, at);
}
// Decodes the character ending just before `at`; ASCII and the characters
// of three bytes that decode_at reads in line are read so here too.
inline Decoded decode_before(std::string_view s, std::uint32_t at) {
    if (at >= 1 && at <= s.size()) {
        const auto last = static_cast<unsigned char>(s[at - 1]);
        if (last < 0x80) return {static_cast<char32_t>(last), 1};
        if (at >= 3) {
            if (const char32_t c = three_byte_char(s, at - 3)) return {c, 3};
        }
    }
    return decode_before_beyond_ascii(s, at);
}
// The offset of the first character at or after `at` that is not white
// space.
std::uint32_t skip_white_space(std::string_view s, std::uint32_t at);
// The digit at `at` of ASCII (0-9, one byte) or of full width (U+FF10 to
// U+FF19, three bytes): its value and length; length 0 where none is.
struct DigitAt {
    std::uint8_t value;
    std::uint8_t len;
};
inline DigitAt digit_at(std::string_view s, std::uint32_t at) {
    if (at >= s.size()) return {0, 0};
    const auto b = static_cast<unsigned char>(s[at]);
    if (b >= '0' && b <= '9') return {static_cast<std::uint8_t>(b - '0'), 1};
    if (b == 0xEF && at + 2 < s.size() && static_cast<unsigned char>(s[at + 1]) == 0xBC) {
        const auto last = static_cast<unsigned char>(s[at + 2]);
        if (last >= 0x90 && last <= 0x99) return {static_cast<std::uint8_t>(last - 0x90), 3};
    }
    return {0, 0};
}

}  // namespace grammar
