// The Portuguese rule set: the family builders in their fixed order, then
// the words of both variants that the numbered rules do not read.

#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

GrammarResult<RuleSet> build_rules_pt_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    VOKRA_TRY(build_rules_pt_numbers(b));
    VOKRA_TRY(build_rules_pt_datetime(b));
    VOKRA_TRY(build_rules_pt_cycle(b));
    VOKRA_TRY(build_rules_pt_duration(b));
    VOKRA_TRY(build_rules_pt_temperature(b));
    VOKRA_TRY(build_rules_pt_money(b));
    VOKRA_TRY(build_rules_pt_percentage(b));
    // Registered after every numbered rule, so that their new texts take the
    // symbols after the last one and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_pt_number_words(b));
    VOKRA_TRY(build_rules_pt_duration_words(b));
    VOKRA_TRY(build_rules_pt_temperature_words(b));
    VOKRA_TRY(build_rules_pt_money_words(b));
    VOKRA_TRY(build_rules_pt_datetime_words(b));
    VOKRA_TRY(build_rules_pt_fractions(b));
    // "são 8 horas", "às 8": a time; "uma pizza": an article, not the number one.
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:são|eram|serão) as|(?:é|era|será) a|às|pelas|por volta das?",
        .time_after = "",
        .time_words = "",
        .articles = "uma?|um",
    }));
    return std::move(b).build();
}

}  // namespace grammar::pt
