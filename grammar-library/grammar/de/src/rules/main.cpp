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
    // "es ist 8", "um 8": a time; "einen Timer": an article, not the number one.
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "um|gegen|es (?:ist|war)",
        .time_after = "",
        .time_words = "",
        .articles = "ein(?:e|en|em|er|es)?",
    }));
    return std::move(b).build();
}

}  // namespace grammar::de
