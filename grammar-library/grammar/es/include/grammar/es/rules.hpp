#pragma once
// The Spanish rule set of the built-in entity parser.
//
// build_rules_es_main calls the family builders in the order below; that
// order, and the order of the rules inside each builder, fixes the symbol
// numbers the Spanish ranking model refers to.

#include <string_view>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::es {

// Words that go on with the sentence after a number said as the last part
// of a value ("dos euros y quince a Ana", "nueve con cuarenta por favor",
// "quince euros cincuenta te cuesta"): any other word after it may say what
// else it counts ("20 euros y 3 manzanas", "para dos con tres niños").
inline constexpr std::string_view kWordsGoingOn[] = {
    "a", "al", "para", "por", "de", "del", "en", "el", "la", "los", "las", "lo", "o", "u", "con", "sin",
    "cada", "que", "hoy", "mañana", "ayer", "ahora", "ya", "más", "mas", "menos", "pero",
    // The pronouns, before or as the subject of a verb.
    "yo", "tú", "tu", "él", "ella", "usted", "nosotros", "nosotras", "vosotros", "ustedes", "ellos", "ellas",
    "me", "te", "se", "le", "les", "nos", "os",
};

// The words after which "mañana" may be a morning ("esta mañana", "media
// mañana"), and those after which it is never tomorrow ("cada mañana"): "y
// media mañana" and "a la una mañana" are half past and one o'clock
// tomorrow.
inline constexpr std::string_view kBeforeAMorning[] = {
    "la", "La", "esta", "Esta", "esa", "una", "cada", "otra", "media", "toda",
};
inline constexpr std::string_view kBeforeNoTomorrow[] = {
    "la", "La", "LA", "esta", "Esta", "esa", "Esa", "cada", "Cada", "otra", "Otra",
};

// The words after a day, a month or a year said with an article that say
// which one it is ("en el año de la pandemia", "en el mes de las rebajas";
// see produce::cycle_said_which), and after a time, what it is the time of
// (ReadingCues::of_words).
inline constexpr std::string_view kCycleComplements[] = {"de", "del"};

// The complete Spanish rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_es_main();

// The family builders, each adding its rules to the Spanish builder.
GrammarResult<void> build_rules_es_numbers(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_datetime(RuleSetBuilder& b);
// The date-and-time families, in the order build_rules_es_datetime runs
// them after its own days, months, years and days of the month.
GrammarResult<void> build_rules_es_clock(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_parts_of_day(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_cycle(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_duration(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_temperature(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_money(RuleSetBuilder& b);
GrammarResult<void> build_rules_es_percentage(RuleSetBuilder& b);

// Registered after the seven families (see build_rules_es_main): compound
// ordinals and fractions, so that their texts take the symbols after the
// last numbered one and move none.
GrammarResult<void> build_rules_es_number_words(RuleSetBuilder& b);
// Then, for the same reason, ranges of hours said without a word before
// them ("17 a 18").
GrammarResult<void> build_rules_es_time_ranges(RuleSetBuilder& b);
// Then amounts with their cents after "y" ("12 euros y 40").
GrammarResult<void> build_rules_es_money_words(RuleSetBuilder& b);
// Then the minutes before an hour said with their unit ("10 minutos para
// las seis").
GrammarResult<void> build_rules_es_said_times(RuleSetBuilder& b);

}  // namespace grammar::es
