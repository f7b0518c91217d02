// The Korean rule set: the family builders in their fixed order, then the
// digits counted in 만, 억 and 조.

#include "grammar/ko/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

GrammarResult<RuleSet> build_rules_ko_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::KO);
    VOKRA_TRY(build_rules_ko_numbers(b));
    VOKRA_TRY(build_rules_ko_datetime(b));
    VOKRA_TRY(build_rules_ko_cycle(b));
    VOKRA_TRY(build_rules_ko_duration(b));
    VOKRA_TRY(build_rules_ko_temperature(b));
    VOKRA_TRY(build_rules_ko_money(b));
    VOKRA_TRY(build_rules_ko_percentage(b));
    VOKRA_TRY(build_rules_ko_counted_large_units(b));
    return std::move(b).build();
}

}  // namespace grammar::ko
