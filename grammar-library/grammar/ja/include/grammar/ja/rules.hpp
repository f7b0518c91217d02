#pragma once
// The Japanese rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Japanese ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::ja {

// The complete Japanese rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_ja_main();

// The family builders, each adding its rules to the Japanese builder.
GrammarResult<void> build_rules_ja_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_duration(RuleSetBuilder& b);

}  // namespace grammar::ja
