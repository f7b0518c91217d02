#pragma once
// The Korean rule set of the built-in entity parser (Korean reads no
// percentages: its percentage builder adds nothing).
//
// build_rules_ko_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the Korean ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::ko {

// The complete Korean rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_ko_main();

// The family builders, each adding its rules to the Korean builder.
GrammarResult<void> build_rules_ko_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder& b);
// The date-and-time families after the calendar words, holidays and days
// named from today, in the order build_rules_ko_datetime runs them.
GrammarResult<void> build_rules_ko_positions(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_bounds(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_ko_percentage(RuleSetBuilder& b);

// Registered after the seven families: digits counting the large units 만, 억
// and 조 ("3만"), a second part of the numbers.
GrammarResult<void> build_rules_ko_counted_large_units(RuleSetBuilder& b);
// Registered after them: a stretch a duration long from a time ("내일부터
// 3주"), a second part of the bounds.
GrammarResult<void> build_rules_ko_spans_for_durations(RuleSetBuilder& b);

}  // namespace grammar::ko
