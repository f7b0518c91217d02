#pragma once
// The English rule set of the built-in entity parser.
//
// build_rules_en_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the English ranking model refers to.

#include <string_view>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::en {

// The words after a cycle said with an article that say which one it is
// ("the week of the wedding"; see produce::cycle_said_which), and after a
// time, what it is the time of (ReadingCues::of_words).
inline constexpr std::string_view kCycleComplements[] = {"of"};

// The complete English rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_en_main();

// The family builders, each adding its rules to the English builder.
GrammarResult<void> build_rules_en_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_datetime(RuleSetBuilder& b);
// The date-and-time families, in the order build_rules_en_datetime runs
// them after its own intersections and named days and months.
GrammarResult<void> build_rules_en_holidays(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_days(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_numeric_dates(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_clock_precision(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_intervals(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_percentage(RuleSetBuilder& b);

// Registered after every numbered rule, so that their texts take the symbols
// after the last one and the numbered symbols stay as they are.
GrammarResult<void> build_rules_en_scaled_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_nights(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_day_spans(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_directions(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_half_durations(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_now(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_halves_and_week_ends(RuleSetBuilder& b);
GrammarResult<void> build_rules_en_apostrophe_years(RuleSetBuilder& b);

}  // namespace grammar::en
