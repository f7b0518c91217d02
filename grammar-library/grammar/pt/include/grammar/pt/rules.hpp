#pragma once
// The Portuguese rule set of the built-in entity parser: European and
// Brazilian Portuguese share it, and share one ranking model.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Portuguese ranking model refers to.
// The numbered rules come first, in their fixed order; the words the two
// variants write beyond them (number words above ten, the real, cêntimos,
// "abaixo de zero", ...) are registered after the last numbered rule, so that
// they add symbols at the end and move none.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::pt {

// The complete Portuguese rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_pt_main();

// The family builders, each adding its rules to the Portuguese builder, in
// the order build_rules_pt_main calls them.
GrammarResult<void> build_rules_pt_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_percentage(RuleSetBuilder& b);

// The rules registered after the numbered ones.
GrammarResult<void> build_rules_pt_number_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_duration_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_temperature_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_money_words(RuleSetBuilder& b);

}  // namespace grammar::pt
