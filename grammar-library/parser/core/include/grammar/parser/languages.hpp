#pragma once
// The rule set of each of the nine language variants. A language whose rules
// do not exist yet has an empty rule set with its boundary settings, so the
// parser can be built for every language.

#include <functional>
#include <string_view>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar {

GrammarResult<RuleSet> build_language_rules(Language language);

// The registry of all nine languages with their rule builders (no model
// bytes: the built-in parser adds its embedded models).
LanguageRegistry rule_registry();

// The stem of a language's model name: "de", "en", "es", "fr", "it", "pt"
// (both Portuguese variants), "ja", "ko".
std::string_view model_name(Language language);

// French is assembled here from its family builders, with the seven
// temperature and percentage rules of the parser in between: numbers,
// dates and times, cycles, durations, temperatures, money, per cent.
using FamilyBuilder = std::function<GrammarResult<void>(RuleSetBuilder&)>;
struct FrenchBuilders {
    FamilyBuilder numbers;
    FamilyBuilder datetime;
    FamilyBuilder cycle;
    FamilyBuilder duration;
    FamilyBuilder money;
};
// Absent builders add nothing.
GrammarResult<RuleSet> build_rules_fr(const FrenchBuilders& builders);

}  // namespace grammar
