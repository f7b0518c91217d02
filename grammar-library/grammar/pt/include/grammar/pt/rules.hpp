#pragma once
// The Portuguese rule set of the built-in entity parser: European and
// Brazilian Portuguese share it, and share one ranking model.
//
// build_rules_pt_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the Portuguese ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::pt {

// The complete Portuguese rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_pt_main();

// The family builders, each adding its rules to the Portuguese builder.
GrammarResult<void> build_rules_pt_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_percentage(RuleSetBuilder& b);

// Registered after the seven families (see build_rules_pt_main): the words
// of both variants that the numbered rules do not read, so that their texts
// take the symbols after the last numbered one and move none.
GrammarResult<void> build_rules_pt_number_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_duration_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_temperature_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_money_words(RuleSetBuilder& b);
GrammarResult<void> build_rules_pt_datetime_words(RuleSetBuilder& b);
// The fractions written with digits, registered after every other rule.
GrammarResult<void> build_rules_pt_fractions(RuleSetBuilder& b);

}  // namespace grammar::pt
