// The English rule set: the family builders in their fixed order, then the
// rules added after the numbered ones.

#include "grammar/en/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

namespace {

// Words that change the time beside them (how late in it, a part of it, the
// night): a time they touch that the rules do not read with them is
// not reported. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    "later",
    "late",
    "end of",
    "beginning of",
    "start of",
    "middle of",
    "mid",
    "at night",
};

}  // namespace

GrammarResult<RuleSet> build_rules_en_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    VOKRA_TRY(build_rules_en_numbers(b));
    VOKRA_TRY(build_rules_en_datetime(b));
    VOKRA_TRY(build_rules_en_cycle(b));
    VOKRA_TRY(build_rules_en_duration(b));
    VOKRA_TRY(build_rules_en_temperature(b));
    VOKRA_TRY(build_rules_en_money(b));
    VOKRA_TRY(build_rules_en_percentage(b));
    // After every numbered rule: their texts take the symbols after the last
    // one, and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_en_scaled_numbers(b));
    VOKRA_TRY(build_rules_en_nights(b));
    VOKRA_TRY(build_rules_en_day_spans(b));
    VOKRA_TRY(build_rules_en_directions(b));
    VOKRA_TRY(build_rules_en_half_durations(b));
    VOKRA_TRY(build_rules_en_now(b));
    VOKRA_TRY(build_rules_en_halves_and_week_ends(b));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign or a share of what follows: "minus 5", "half a dozen".
        .before = "minus|negative|half(?: an?)?|(?:an?|one|two|three) (?:quarter|third)s? of",
        // Scale words and suffixes, denominators, exponents the rules do not read.
        .after = "(?:and )?(?:an? )?(?:half|halves|thirds?|quarters?|fourths?|fifths?|sixths?|sevenths?|eighths?|"
                 "ninths?|tenths?|elevenths?|twelfths?|\\p{L}+teenths?|\\p{L}+tieths?|hundredths?|thousandths?|"
                 "millionths?|billionths?|trillionths?)|dozens?|dozs?|dzs?|lakhs?|crores?|bln|tln|mln|bn|k|m|b|e",
        .joining = "over|out of",
        .fraction_joining = "and|plus",
    }));
    return std::move(b).build();
}

}  // namespace grammar::en
