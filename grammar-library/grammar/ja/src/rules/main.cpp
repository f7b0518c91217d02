#include "vokra/common/try.hpp"
#include "grammar/ja/rules.hpp"

namespace grammar::ja {

// No Japanese rules yet: each family adds nothing.
GrammarResult<void> build_rules_ja_numbers(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_ja_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_ja_duration(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_ja_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::JA);
    VOKRA_TRY(build_rules_ja_numbers(b));
    VOKRA_TRY(build_rules_ja_datetime(b));
    VOKRA_TRY(build_rules_ja_duration(b));
    return std::move(b).build();
}

}  // namespace grammar::ja
