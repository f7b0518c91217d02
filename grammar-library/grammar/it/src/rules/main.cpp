#include "vokra/common/try.hpp"
#include "grammar/it/rules.hpp"

namespace grammar::it {

// No Italian rules yet: each family adds nothing.
GrammarResult<void> build_rules_it_numbers(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_it_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_it_duration(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_it_money(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_it_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::IT);
    VOKRA_TRY(build_rules_it_numbers(b));
    VOKRA_TRY(build_rules_it_datetime(b));
    VOKRA_TRY(build_rules_it_duration(b));
    VOKRA_TRY(build_rules_it_money(b));
    return std::move(b).build();
}

}  // namespace grammar::it
