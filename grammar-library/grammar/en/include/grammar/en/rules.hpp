#pragma once
// The English rule set of the built-in entity parser.
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the English ranking model refers to:
// build_rules_en_main runs the numbers, date-and-time, cycle and duration
// builders, in that order, then adds its own temperature, money and
// percentage rules.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::en {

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

}  // namespace grammar::en
