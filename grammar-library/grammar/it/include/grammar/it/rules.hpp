#pragma once
// The Italian rule set of the built-in entity parser.
//
// build_rules_it_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the Italian ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::it {

// The complete Italian rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_it_main();

// The family builders, each adding its rules to the Italian builder.
GrammarResult<void> build_rules_it_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_datetime(RuleSetBuilder& b);
// The date-and-time families, in the order build_rules_it_datetime runs
// them after its intersections, named days and months and the days named
// from now.
GrammarResult<void> build_rules_it_days(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_intervals(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_it_percentage(RuleSetBuilder& b);
// Fractions, registered after every other family so that no symbol before
// them moves.
GrammarResult<void> build_rules_it_fractions(RuleSetBuilder& b);
// Times as they are said around the clock and the day ("sono le sette",
// "7:56 pm", "alla fine di domani"), registered last for the same reason.
GrammarResult<void> build_rules_it_said_times(RuleSetBuilder& b);

}  // namespace grammar::it
