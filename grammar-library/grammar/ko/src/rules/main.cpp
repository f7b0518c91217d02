#include "vokra/common/try.hpp"
#include "grammar/ko/rules.hpp"

namespace grammar::ko {

// No Korean rules yet: each family adds nothing.
GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_ko_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::KO);
    VOKRA_TRY(build_rules_ko_datetime(b));
    return std::move(b).build();
}

}  // namespace grammar::ko
