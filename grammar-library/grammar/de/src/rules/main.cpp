// The German rule set: numbers, dates and times, cycles, durations, then
// temperatures, money and, last, percentages.

#include "grammar/de/rules.hpp"
#include "grammar/engine/try.hpp"

namespace grammar::de {

// German cycles and durations are not written yet: each family adds nothing.
GrammarResult<void> build_rules_de_cycle(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_de_duration(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_de_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    GRAMMAR_TRY(build_rules_de_numbers(b));
    GRAMMAR_TRY(build_rules_de_datetime(b));
    GRAMMAR_TRY(build_rules_de_cycle(b));
    GRAMMAR_TRY(build_rules_de_duration(b));
    return std::move(b).build();
}

}  // namespace grammar::de
