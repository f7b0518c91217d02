#include "grammar/engine/try.hpp"
#include "grammar/es/rules.hpp"

namespace grammar::es {

// No Spanish rules yet: each family adds nothing.
GrammarResult<void> build_rules_es_numbers(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_es_datetime(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_es_cycle(RuleSetBuilder&) { return {}; }

GrammarResult<void> build_rules_es_money(RuleSetBuilder&) { return {}; }

GrammarResult<RuleSet> build_rules_es_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::ES);
    GRAMMAR_TRY(build_rules_es_numbers(b));
    GRAMMAR_TRY(build_rules_es_datetime(b));
    GRAMMAR_TRY(build_rules_es_cycle(b));
    GRAMMAR_TRY(build_rules_es_money(b));
    return std::move(b).build();
}

}  // namespace grammar::es
