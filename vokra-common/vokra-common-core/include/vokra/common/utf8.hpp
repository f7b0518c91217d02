#pragma once
// UTF-8 for every component: one reading of a code point, one validator and
// one strictness. Overlong forms, surrogates (U+D800..U+DFFF) and values past
// U+10FFFF are refused everywhere, so text one component accepts is never
// refused by another. Also the Unicode case mappings every component shares.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vokra::common {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One step through UTF-8 bytes.
struct Utf8Step {
    enum class Kind : std::uint8_t {
        Valid,      // `value` is the code point, `length` its bytes
        Invalid,    // the `length` bytes are no sequence (at least 1)
        Truncated,  // the text ends inside a sequence; `length` bytes were read
    };
    char32_t value;       // the code point, U+FFFD for a bad sequence
    std::uint32_t length;  // bytes taken; for a bad sequence the bytes one U+FFFD stands for
    Kind kind;

    bool valid() const noexcept { return kind == Kind::Valid; }
};

// The code point at byte `at` (< s.size()). A bad sequence is taken up to
// where it stops being the start of a valid one (the "maximal subpart"), so
// replacing each bad step by U+FFFD gives the usual lossy conversion.
inline Utf8Step utf8_step(std::string_view s, std::size_t at) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    const std::size_t left = s.size() - at;
    const unsigned char b0 = p[0];
    if (b0 < 0x80) return {b0, 1, Utf8Step::Kind::Valid};
    // Text written in a script of three-byte characters is decoded at every
    // character, over and over: a well-formed three-byte character is read
    // without the loop, its range checks done on the value.
    if ((b0 & 0xF0) == 0xE0 && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        const char32_t v = (char32_t{b0 & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | char32_t{p[2] & 0x3Fu};
        if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) return {v, 3, Utf8Step::Kind::Valid};
    }
    std::uint32_t len;
    char32_t cp;
    // The second byte carries the range checks for overlongs, surrogates and
    // values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        else if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        else if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {kReplacementCharacter, 1, Utf8Step::Kind::Invalid};
    }
    for (std::uint32_t k = 1; k < len; ++k) {
        if (k >= left) return {kReplacementCharacter, k, Utf8Step::Kind::Truncated};
        const unsigned char b = p[k];
        if (b < lo || b > hi) return {kReplacementCharacter, k, Utf8Step::Kind::Invalid};
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, len, Utf8Step::Kind::Valid};
}

// Code points of a text, for range-for: each element is the step and the
// byte offset it starts at.
class Utf8Chars {
public:
    struct Char {
        std::size_t offset;
        Utf8Step step;
    };
    class iterator {
    public:
        using value_type = Char;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(std::string_view s, std::size_t at) : s_(s), at_(at) { read(); }
        const Char& operator*() const noexcept { return current_; }
        const Char* operator->() const noexcept { return &current_; }
        iterator& operator++() noexcept {
            at_ += current_.step.length;
            read();
            return *this;
        }
        iterator operator++(int) noexcept {
            auto old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const noexcept { return at_ == o.at_; }

    private:
        void read() noexcept {
            if (at_ < s_.size()) current_ = {at_, utf8_step(s_, at_)};
        }
        std::string_view s_;
        std::size_t at_ = 0;
        Char current_{0, {0, 0, Utf8Step::Kind::Valid}};
    };

    explicit Utf8Chars(std::string_view s) : s_(s) {}
    iterator begin() const { return {s_, 0}; }
    iterator end() const { return {s_, s_.size()}; }

private:
    std::string_view s_;
};

inline Utf8Chars utf8_chars(std::string_view s) { return Utf8Chars(s); }

// The first bad sequence of a text: where the valid part ends, how many bytes
// are bad, and whether the text merely ends inside a sequence.
struct Utf8Fault {
    std::size_t offset;
    std::size_t length;
    bool truncated;
};
std::optional<Utf8Fault> first_utf8_fault(std::string_view s) noexcept;

// (is_valid_utf8, in text.hpp, is true when there is no fault.)

// The bytes as UTF-8, each bad sequence replaced by one U+FFFD.
std::string lossy_utf8(std::string_view s);

// Code points in valid UTF-8: counts the bytes that start a sequence.
std::size_t utf8_length(std::string_view s) noexcept;
// Code points of valid UTF-8 before byte `offset` (all of them for an offset
// past the end).
std::size_t utf8_chars_before(std::string_view s, std::size_t offset) noexcept;
// The byte offset of code point `index` of valid UTF-8 (the size for an index
// past the end).
std::size_t utf8_offset_of_char(std::string_view s, std::size_t index) noexcept;
// True when `at` is 0, the size, or a byte that starts a sequence.
inline bool is_utf8_boundary(std::string_view s, std::size_t at) noexcept {
    if (at == 0 || at == s.size()) return true;
    if (at > s.size()) return false;
    return (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
}

// The Unicode White_Space property (the table is small and stable, so no
// character database is needed for it).
constexpr bool is_white_space(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Appends code point `cp` (not a surrogate, at most U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t cp);

// Full Unicode lower-case mapping (a character may become several; a capital
// sigma becomes final sigma at the end of a word).
std::string unicode_lower(std::string_view text);

// A word as it is compared regardless of accents and case: trimmed of
// Unicode white space, diacritics removed (decompose, drop combining marks,
// recompose), lower-cased.
std::string fold_accents_and_case(std::string_view word);

}  // namespace vokra::common
