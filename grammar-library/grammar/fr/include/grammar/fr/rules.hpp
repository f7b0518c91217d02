#pragma once
// The French rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the French ranking model refers to:
// numbers, dates and times, cycles, durations, temperatures, money, per cent.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::fr {

// The complete French rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_fr_main();

// The family builders, each adding its rules to the French builder.
GrammarResult<void> build_rules_fr_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_duration(RuleSetBuilder& b);
// The six temperature rules: a number as a latent temperature, its units and
// "en dessous de zéro".
GrammarResult<void> build_rules_fr_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_money(RuleSetBuilder& b);
// The one percentage rule, registered last.
GrammarResult<void> build_rules_fr_percentage(RuleSetBuilder& b);

}  // namespace grammar::fr
