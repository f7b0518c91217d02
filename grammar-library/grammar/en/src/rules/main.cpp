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

// The words before a day's number that make it the day of a clock time
// beside it ("8pm on 15", "on 15 at 8:00"): a clock time said with a day the rules do
// not read is not reported.
constexpr std::string_view kDayNumberWords[] = {"on", "on the"};
// Names of holidays and named days the rules do not read, which hold a word
// they do ("cyber monday" is no Monday), then greetings, which hold one and
// no time: no time read inside one is reported. One line a name, in lower
// case.
constexpr std::string_view kUnreadNames[] = {
    "cyber monday",
    "giving tuesday",
    "small business saturday",
    "super bowl sunday",
    "ash wednesday",
    "shrove tuesday",
    "fat tuesday",
    "easter tuesday",
    "mothering sunday",
    "trinity sunday",
    "chinese new year",
    "lunar new year",
    "islamic new year",
    "hijri new year",
    "arabic new year",
    "jewish new year",
    "orthodox new year",
    "orthodox christmas",
    "good morning",
    "good afternoon",
    "good evening",
    "good night",
    "have a nice weekend",
    "have a good weekend",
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
    VOKRA_TRY(build_rules_en_apostrophe_years(b));
    VOKRA_TRY(b.set_reading_cues({.year_links = "of|in"}));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, kUnreadNames));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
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
