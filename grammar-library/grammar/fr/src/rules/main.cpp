// The French rule set: the family builders in their fixed order.

#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

GrammarResult<RuleSet> build_rules_fr_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    VOKRA_TRY(build_rules_fr_numbers(b));
    VOKRA_TRY(build_rules_fr_datetime(b));
    VOKRA_TRY(build_rules_fr_cycle(b));
    VOKRA_TRY(build_rules_fr_duration(b));
    VOKRA_TRY(build_rules_fr_temperature(b));
    VOKRA_TRY(build_rules_fr_money(b));
    VOKRA_TRY(build_rules_fr_percentage(b));
    VOKRA_TRY(build_rules_fr_fractions(b));
    VOKRA_TRY(build_rules_fr_said_times(b));
    return std::move(b).build();
}

}  // namespace grammar::fr
