#pragma once
// Small text helpers shared by every component.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::common {

// Without ASCII white space at either end (for settings, versions, log
// filters); `vokra::asr_injection::text::trim_unicode` trims any Unicode space.
std::string_view trim_ascii(std::string_view s);
std::vector<std::string_view> split(std::string_view s, char sep);
std::string ascii_lower(std::string_view s);
bool iequals_ascii(std::string_view a, std::string_view b);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view s);

// Escapes control characters (C0, DEL and C1) as \n, \r, \t or \u00XX, the
// line and paragraph separators and the bidirectional controls as \uXXXX,
// and backslashes as \\, so that outside text never writes raw terminal
// escapes into a log line nor breaks or reorders it.
std::string escape_control(std::string_view s);

// A value from outside (a request's value, id or entity name) as log lines
// and messages show it: its first kShownCharacters characters (whole UTF-8
// sequences), escaped as escape_control does, then "..." when it was longer,
// so that a request carrying megabytes writes lines of bounded length.
inline constexpr std::size_t kShownCharacters = 40;
std::string shown_value(std::string_view s);
// The first `characters` characters of the text (all of it when shorter).
std::string_view first_characters(std::string_view s, std::size_t characters);

// The debug form of a text or path in messages: quotes, backslashes and
// what escape_control escapes (\n, \r, \t, \0, \u{1b}, \u{202e}); debug_quoted
// adds the surrounding double quotes.
std::string debug_escaped(std::string_view s);
std::string debug_quoted(std::string_view s);

// A decimal integer with an optional sign ("+7", "-12"), nothing else
// around it. Refused with "cannot parse integer from empty string",
// "invalid digit found in string", "number too large to fit in target type"
// or "number too small to fit in target type", the texts settings, command
// lines and stored files have always shown.
Result<std::int32_t> parse_i32(std::string_view text);

}  // namespace vokra::common
