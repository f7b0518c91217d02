#pragma once
// The Japanese rule set of the built-in entity parser.
//
// build_rules_ja_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the Japanese ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::ja {

// The complete Japanese rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_ja_main();

// The family builders, each adding its rules to the Japanese builder.
GrammarResult<void> build_rules_ja_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_ja_percentage(RuleSetBuilder& b);

}  // namespace grammar::ja
