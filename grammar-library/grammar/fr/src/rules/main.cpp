#include "grammar/engine/try.hpp"
#include "grammar/fr/rules.hpp"

namespace grammar::fr {

// French dates and times are not written yet: their builder adds nothing.
GrammarResult<void> build_rules_fr_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_fr_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    GRAMMAR_TRY(build_rules_fr_numbers(b));
    GRAMMAR_TRY(build_rules_fr_datetime(b));
    GRAMMAR_TRY(build_rules_fr_cycle(b));
    GRAMMAR_TRY(build_rules_fr_duration(b));
    GRAMMAR_TRY(build_rules_fr_temperature(b));
    GRAMMAR_TRY(build_rules_fr_money(b));
    GRAMMAR_TRY(build_rules_fr_percentage(b));
    return std::move(b).build();
}

}  // namespace grammar::fr
