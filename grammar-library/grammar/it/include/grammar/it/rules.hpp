#pragma once
// The Italian rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Italian ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::it {

// The complete Italian rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_it_main();

// The family builders, each adding its rules to the Italian builder.
GrammarResult<void> build_rules_it_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_money(RuleSetBuilder& b);

}  // namespace grammar::it
