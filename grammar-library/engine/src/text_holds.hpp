#pragma once
// Whether a text holds one of a few fixed texts: the screen the expressions
// run over a sentence before they search it, for the word lists of a rule
// set to run too.

#include <string>
#include <string_view>
#include <vector>

namespace grammar::detail {

// Whether `text` holds one of `texts` anywhere. A text that starts with a
// character beyond ASCII is looked for by its last byte.
bool holds_any_of(std::string_view text, const std::vector<std::string>& texts);

}  // namespace grammar::detail
