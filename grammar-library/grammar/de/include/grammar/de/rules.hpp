#pragma once
// The German rule set of the built-in entity parser.
//
// build_rules_de_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the German ranking model refers to.

#include <string_view>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::de {

// The words after a cycle said with an article that say which one it is
// ("in der Woche der Hochzeit"; see produce::cycle_said_which), and after a
// time, what it is the time of (ReadingCues::of_words).
inline constexpr std::string_view kCycleComplements[] = {"der", "des", "eines", "einer", "vom", "von"};

// Whether the words said right before a time leave it no date where it is a
// day of the month said by its number alone ("10."): such a date takes its
// article ("am 10.", "bis zum 10.", "seit dem 10."); after a preposition
// alone ("um 10.", "bis 10.", "in 10.") the number ends the sentence with a
// full stop, or counts something else.
bool leaves_a_bare_day_undated(std::string_view words_before, const TimeValue& time);

// The complete German rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_de_main();

// The family builders, each adding its rules to the German builder.
GrammarResult<void> build_rules_de_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_datetime(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_percentage(RuleSetBuilder& b);
// Number forms registered after every family, so that they move no symbol
// of the families before them: halves, fractions, abbreviated scales.
GrammarResult<void> build_rules_de_number_forms(RuleSetBuilder& b);

// The parts of build_rules_de_datetime, which calls them in this order.
GrammarResult<void> build_rules_de_holidays(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_days(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_de_intervals(RuleSetBuilder& b);

}  // namespace grammar::de
