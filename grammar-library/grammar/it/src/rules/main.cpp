// The Italian rule set: the family builders in their fixed order.

#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

namespace {

// Words that change the time beside them (a part of the day): a time they
// touch that the rules do not read with them is not reported. One line a
// word.
constexpr std::string_view kTimeChangingWords[] = {
    "di pomeriggio",
    "del pomeriggio",
    "tardi",
    "presto",
};

}  // namespace

GrammarResult<RuleSet> build_rules_it_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::IT);
    VOKRA_TRY(build_rules_it_numbers(b));
    VOKRA_TRY(build_rules_it_datetime(b));
    VOKRA_TRY(build_rules_it_cycle(b));
    VOKRA_TRY(build_rules_it_duration(b));
    VOKRA_TRY(build_rules_it_temperature(b));
    VOKRA_TRY(build_rules_it_money(b));
    VOKRA_TRY(build_rules_it_percentage(b));
    VOKRA_TRY(build_rules_it_fractions(b));
    VOKRA_TRY(build_rules_it_said_times(b));
    // "sono le 8", "alle 8": a time; "una torta": an article, not the number
    // one; "8 euro" and "le 8 persone" count something, no eight o'clock.
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:sono|erano|saranno) le|è l'|alle|verso(?: le)?|dalle",
        .articles = "un[oa]?",
        .counted_after = "euro|centesimi|dollari|gradi|persone|anni",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        .before = "meno|\\p{L}+esim[oiae]",
        .after = "(?:e )?(?:un |una )?(?:mezz[oi]|terz[oi]|quart[oi]|quint[oi]|sest[oi]|settim[oi]|ottav[oi]|non[oi]|"
                 "decim[oi]|\\p{L}+esim[oiae])|dozzin[ae]|bilion[ei]|k",
        .joining = "su",
        .fraction_joining = "e",
    }));
    return std::move(b).build();
}

}  // namespace grammar::it
