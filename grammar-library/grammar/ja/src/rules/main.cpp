// The Japanese rule set: the family builders in their fixed order. Japanese
// sentences reach the rules without white space and with no word-boundary
// check, so every pattern matches wherever its expression does.

#include "grammar/ja/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

GrammarResult<RuleSet> build_rules_ja_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::JA);
    VOKRA_TRY(build_rules_ja_numbers(b));
    VOKRA_TRY(build_rules_ja_datetime(b));
    VOKRA_TRY(build_rules_ja_cycle(b));
    VOKRA_TRY(build_rules_ja_duration(b));
    VOKRA_TRY(build_rules_ja_temperature(b));
    VOKRA_TRY(build_rules_ja_money(b));
    VOKRA_TRY(build_rules_ja_percentage(b));
    return std::move(b).build();
}

}  // namespace grammar::ja
