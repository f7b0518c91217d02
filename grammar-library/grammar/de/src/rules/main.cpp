// The German rule set: the family builders in their fixed order.

#include "grammar/de/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

GrammarResult<RuleSet> build_rules_de_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    VOKRA_TRY(build_rules_de_numbers(b));
    VOKRA_TRY(build_rules_de_datetime(b));
    VOKRA_TRY(build_rules_de_cycle(b));
    VOKRA_TRY(build_rules_de_duration(b));
    VOKRA_TRY(build_rules_de_temperature(b));
    VOKRA_TRY(build_rules_de_money(b));
    VOKRA_TRY(build_rules_de_percentage(b));
    VOKRA_TRY(build_rules_de_number_forms(b));
    return std::move(b).build();
}

}  // namespace grammar::de
