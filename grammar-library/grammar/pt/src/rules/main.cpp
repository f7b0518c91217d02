#include "vokra/common/try.hpp"
#include "grammar/pt/rules.hpp"

namespace grammar::pt {

// No Portuguese rules yet: each family adds nothing.
GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_pt_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    VOKRA_TRY(build_rules_pt_datetime(b));
    return std::move(b).build();
}

}  // namespace grammar::pt
