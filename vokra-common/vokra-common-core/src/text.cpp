/*
 * Trims, splits, compares, escapes and parses short texts. The ASCII helpers touch no byte from
 * 0x80 up, so UTF-8 characters come through them whole. Both escapers walk the text by byte offset
 * and give non-ASCII bytes to one shared helper, which decodes a character and returns how far to
 * move on. The functions that return string views point into the caller's buffer, which has to
 * outlive the result.
 */
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace vokra::common {

std::string_view trim_ascii(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n\f\v";
    auto b = s.find_first_not_of(ws);
    // Empty and all-blank input both end here; npos passed on to substr as a start would throw.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Gives one piece more than there are separators: "a,,b" split at ',' yields "a", "" and "b", and
// empty input yields a single empty piece.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        auto pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, pos - start));
        // After a trailing separator `start` equals s.size(); find then returns npos and substr
        // still accepts that offset, which gives the last, empty piece.
        start = pos + 1;
    }
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
    // Folding ASCII case changes no length, so unequal sizes settle the answer, and b[i] stays in
    // range in the loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

namespace {

// Beyond ASCII, what changes how the rest of a line shows: C1 controls (one
// of them starts terminal escapes), the line and paragraph separators, and
// the bidirectional embeddings, overrides and isolates.
bool disturbs_a_line(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// Appends the character at `at` (not ASCII) to `out`, in the escaped form
// `escaped` gives when it disturbs a line; returns the bytes it took.
template <class Escaped>
std::size_t append_beyond_ascii(std::string& out, std::string_view s, std::size_t at, Escaped escaped) {
    // step.value is looked at only when the step is valid. The callers advance by the returned
    // length, so their loops end only if it is at least 1.
    const Utf8Step step = utf8_step(s, at);
    if (step.valid() && disturbs_a_line(step.value))
        out += escaped(static_cast<std::uint32_t>(step.value));
    else
        out.append(s.substr(at, step.length));
    return step.length;
}

}  // namespace

std::string_view first_characters(std::string_view s, std::size_t characters) {
    return s.substr(0, utf8_offset_of_char(s, characters));
}

std::string shown_value(std::string_view s) {
    // The cut comes before the escaping, so the limit counts characters of the raw text and no
    // escape sequence is split. Equal sizes mean that nothing was cut and no dots are due.
    const std::string_view shown = first_characters(s, kShownCharacters);
    return shown.size() == s.size() ? escape_control(s) : escape_control(shown) + "...";
}

std::string escape_control(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and the test
        // below would miss them.
        const auto c = static_cast<unsigned char>(s[at]);
        if (c >= 0x80) {
            at += append_beyond_ascii(out, s, at, [](std::uint32_t cp) { return fmt::format("\\u{:04x}", cp); });
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
        ++at;
    }
    return out;
}

std::string debug_escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size(); ++at) {
        const char ch = s[at];
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            at += append_beyond_ascii(out, s, at, [](std::uint32_t cp) { return fmt::format("\\u{{{:x}}}", cp); }) - 1;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out += ch;
        }
    }
    return out;
}

// Built by appending: g++ 12 reports a false overlap (-Wrestrict) for
// "\"" + std::string&& at -O3.
std::string debug_quoted(std::string_view s) {
    std::string out = "\"";
    out += debug_escaped(s);
    out += '"';
    return out;
}

// Takes one optional sign and then digits only, so blanks around the number and a sign on its own
// are refused.
Result<std::int32_t> parse_i32(std::string_view text) {
    if (text.empty()) return std::unexpected(Error("cannot parse integer from empty string"));
    const bool negative = text.front() == '-';
    std::string_view digits = text;
    if (negative || text.front() == '+') digits.remove_prefix(1);
    // Every character is checked before any arithmetic, so a bad one is reported as such even when
    // the digits before it are already too large.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::unexpected(Error("invalid digit found in string"));
    // Past the widest value either sign takes, more digits change nothing.
    constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // kBeyond is 2147483649, one past the magnitude of the minimum. "-2147483648" therefore
        // runs to its end and fits, while a longer number stops here and fails the range test for
        // its sign. The stop also keeps value * 10 far inside 64 bits.
        if (value >= kBeyond) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::unexpected(Error("number too large to fit in target type"));
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::unexpected(Error("number too small to fit in target type"));
    return static_cast<std::int32_t>(value);
}

}  // namespace vokra::common
