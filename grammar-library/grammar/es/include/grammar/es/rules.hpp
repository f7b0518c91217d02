#pragma once
// The Spanish rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Spanish ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::es {

// The complete Spanish rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_es_main();

// The family builders, each adding its rules to the Spanish builder.
GrammarResult<void> build_rules_es_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_money(RuleSetBuilder& b);

}  // namespace grammar::es
