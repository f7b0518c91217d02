#include "vokra/common/try.hpp"
#include "grammar/de/rules.hpp"

namespace grammar::de {

// No German rules yet: each family adds nothing.
GrammarResult<void> build_rules_de_numbers(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_de_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_de_cycle(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_de_duration(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_de_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    VOKRA_TRY(build_rules_de_numbers(b));
    VOKRA_TRY(build_rules_de_datetime(b));
    VOKRA_TRY(build_rules_de_cycle(b));
    VOKRA_TRY(build_rules_de_duration(b));
    return std::move(b).build();
}

}  // namespace grammar::de
