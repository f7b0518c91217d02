#pragma once
// The rule set, model name and extracted kinds of each of the nine language
// variants, read from one table (languages.cpp): the one place where a
// language is registered. Each language's rules live in its own directory
// (grammar/<lang>/); a language without a row has an empty rule set with its
// boundary settings, so the parser can be built for every language.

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
