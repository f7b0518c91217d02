#pragma once
// Unicode text operations of the language-understanding side.

#include <cstddef>
#include <string>
#include <string_view>

namespace vokra::nlu {

// Full Unicode lower-case mapping (a character may become several; a capital
// sigma becomes final sigma at the end of a word).
std::string to_lower(std::string_view text);

// The key under which a stemmer looks a word up: trimmed of Unicode white
// space, diacritics removed (decompose, drop combining marks, recompose),
// lower-cased.
std::string normalize_stem_key(std::string_view word);

}  // namespace vokra::nlu
