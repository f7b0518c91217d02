#pragma once
// The Korean rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Korean ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::ko {

// The complete Korean rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_ko_main();

// The family builders, each adding its rules to the Korean builder.
GrammarResult<void> build_rules_ko_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_money(RuleSetBuilder& b);

}  // namespace grammar::ko
