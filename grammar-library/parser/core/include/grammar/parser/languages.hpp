#pragma once
// The rule set of each of the nine language variants: the one place where a
// language's rule builder is registered. Each language's rules live in its
// own directory (grammar/<lang>/); a language whose rules are not written yet
// has an empty rule set with its boundary settings, so the parser can be
// built for every language.

#include <string_view>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar {

GrammarResult<RuleSet> build_language_rules(Language language);

// The kinds of value a language's rules extract today; a kind joins its
// language's list when its rules land.
std::vector<DimensionKind> extracted_kinds(Language language);

// The stem of a language's model name: "de", "en", "es", "fr", "it", "pt"
// (both Portuguese variants), "ja", "ko".
std::string_view model_name(Language language);

}  // namespace grammar
