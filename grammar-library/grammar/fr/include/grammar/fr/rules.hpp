#pragma once
// The French rule set of the built-in entity parser.
//
// build_rules_fr_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the French ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::fr {

// The complete French rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_fr_main();

// The family builders, each adding its rules to the French builder.
GrammarResult<void> build_rules_fr_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_datetime(RuleSetBuilder& b);
// The date-and-time families, in the order build_rules_fr_datetime runs
// them: intersections, names, holidays and the days around today; this, next
// and last, years and days of the month; clock times and dates in digits;
// parts of the day and of the week, seasons; intervals and open ends.
GrammarResult<void> build_rules_fr_named_days(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_days(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_intervals(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_fr_percentage(RuleSetBuilder& b);
// Fractions, registered after every other family so that no earlier symbol
// moves.
GrammarResult<void> build_rules_fr_fractions(RuleSetBuilder& b);
// Times as they are said around the clock and the day ("il est 8 et quart",
// "7:56 pm", "fin de demain"), registered last for the same reason.
GrammarResult<void> build_rules_fr_said_times(RuleSetBuilder& b);
// Then amounts with their cents after "et" ("12 euros et 40").
GrammarResult<void> build_rules_fr_money_words(RuleSetBuilder& b);

}  // namespace grammar::fr
