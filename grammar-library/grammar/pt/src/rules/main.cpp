#include "grammar/engine/try.hpp"
#include "grammar/pt/rules.hpp"

namespace grammar::pt {

GrammarResult<RuleSet> build_rules_pt_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    GRAMMAR_TRY(build_rules_pt_datetime(b));
    return std::move(b).build();
}

}  // namespace grammar::pt
