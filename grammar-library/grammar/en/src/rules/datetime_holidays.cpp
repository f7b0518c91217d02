// English holidays: Advent, the fixed-date holidays, those counted from
// Easter and the US holidays on a weekday of a month.

#include "grammar/en/rules.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

namespace {

// Registers English holiday names as rules, each pairing a regular expression with a production
// that works out the day. Dates come in three kinds: a fixed month and day, a weekday counted
// within a month, and an offset in days from Easter. The constants here hold the days that more
// than one rule or a longer expression builds on, so a holiday and its weekend or its day after
// stay in step.
constexpr YearlyDay kChristmas = fixed_date(12, 25);
// Counted from the end because May has four or five Mondays: the last was the fifth in 2023 (the
// 29th) but the fourth in 2025 (the 26th).
constexpr YearlyDay kMemorialDay = last_weekday_of_month(kMonday, 5);
// The index is zero-based: 0 is the first Monday of September.
constexpr YearlyDay kLaborDay = nth_weekday_of_month(kMonday, 0, 9);
// Index 3 is the fourth Thursday, which is not always the last: in 2023 it was 23 November, with a
// fifth on the 30th.
constexpr YearlyDay kThanksgiving = nth_weekday_of_month(kThursday, 3, 11);

}  // namespace

// Each registration returns its error at once through VOKRA_TRY, so a failure leaves the later
// rules unregistered.
GrammarResult<void> build_rules_en_holidays(RuleSetBuilder& b) {
    // --- Advent and the fixed-date holidays -------------------------------------------------------
    // The n-th Sunday of Advent is the (n - 5)-th Sunday after Christmas.
    VOKRA_TRY(b.rule("nth sunday of advent").ordinal().text("sunday of advent").produce(
        produce::ordinal_weekday_after(kSunday, 5, kChristmas)));
    VOKRA_TRY(b.rule("christmas").text("(?:xmas|christmas)(?: day)?").produce(produce::yearly(kChristmas)));
    VOKRA_TRY(b.rule("christmas eve").text("(?:xmas|christmas)(?: day)?(?:'s)? eve").produce(
        produce::yearly(fixed_date(12, 24))));
    VOKRA_TRY(b.rule("new year's eve").text("new year'?s? eve").produce(produce::yearly(fixed_date(12, 31))));
    // The word "day" is optional, so "new year" alone also gives 1 January.
    VOKRA_TRY(b.rule("new year's day").text("new year'?s?(?: day)?").produce(produce::yearly(fixed_date(1, 1))));
    VOKRA_TRY(b.rule("valentine's day").text("valentine'?s?(?: day)?").produce(produce::yearly(fixed_date(2, 14))));

    // --- other holidays ----------------------------------------------------------------------------
    VOKRA_TRY(b.rule("MLK Day")
                    .text("(?:MLK|Martin Luther King,?)(?: Jr.?| Junior)? day")
                    .produce(produce::yearly(nth_weekday_of_month(kMonday, 2, 1))));
    // Negative offsets fall before Easter Sunday; -7 is the Sunday a week earlier.
    VOKRA_TRY(b.rule("Palm sunday").text("(?:palm|passion) sunday").produce(produce::holiday(days_from_easter(-7))));
    VOKRA_TRY(b.rule("Holy Thursday").text("(?:holy|maundy) thursday").produce(produce::holiday(days_from_easter(-3))));
    VOKRA_TRY(b.rule("Holy Friday").text("good friday").produce(produce::holiday(days_from_easter(-2))));
    VOKRA_TRY(b.rule("Holy Saturday").text("(?:holy|black) saturday|easter vigil").produce(
        produce::holiday(days_from_easter(-1))));
    VOKRA_TRY(b.rule("Easter").text("easter sunday").produce(produce::holiday(days_from_easter(0))));
    VOKRA_TRY(b.rule("Easter Monday").text("easter monday").produce(produce::holiday(days_from_easter(1))));
    // Offset 39 is the fortieth day when Easter itself counts as the first, so it lands on a
    // Thursday: Easter on 20 April 2025 gives 29 May.
    VOKRA_TRY(b.rule("Ascension")
                    .text("(?:(?:the )?feast of (?:the )?)?ascension(?: holiday| thursday| day)?")
                    .produce(produce::holiday(days_from_easter(39))));
    // Seven full weeks after Easter, hence again a Sunday.
    VOKRA_TRY(b.rule("Pentecost").text("(?:(?:the )?(?:feast|day) of )?pentecost").produce(
        produce::holiday(days_from_easter(49))));
    VOKRA_TRY(b.rule("memorial day").text("memorial day").produce(produce::yearly(kMemorialDay)));
    // Accepts "weekend", "week end" and "week-end".
    VOKRA_TRY(b.rule("memorial day weekend").text(R"(memorial day week(?:\s|-)?end)").produce(
        produce::long_week_end_of(kMemorialDay)));
    VOKRA_TRY(b.rule("US independence day").text("(independence|national) day").produce(
        produce::yearly(fixed_date(7, 4))));
    VOKRA_TRY(b.rule("labor day").text("labor day").produce(produce::yearly(kLaborDay)));
    VOKRA_TRY(b.rule("flag day").text("flag day").produce(produce::yearly(fixed_date(6, 14))));
    VOKRA_TRY(b.rule("patriot day").text("patriot day").produce(produce::yearly(fixed_date(9, 11))));
    VOKRA_TRY(b.rule("women's equality day").text("wom[ea]n'?s equality day").produce(
        produce::yearly(fixed_date(8, 26))));
    VOKRA_TRY(b.rule("labor day weekend").text(R"(labor day week(?:\s|-)?end)").produce(
        produce::long_week_end_of(kLaborDay)));
    VOKRA_TRY(b.rule("Father's Day").text("father'?s?'? day").produce(
        produce::yearly(nth_weekday_of_month(kSunday, 2, 6))));
    VOKRA_TRY(b.rule("Mother's Day").text("mother'?s? day").produce(
        produce::yearly(nth_weekday_of_month(kSunday, 1, 5))));
    VOKRA_TRY(b.rule("halloween day").text("hall?owe?en(?: day)?").produce(produce::yearly(fixed_date(10, 31))));
    VOKRA_TRY(b.rule("thanksgiving day").text("thanks?giving(?: day)?").produce(produce::yearly(kThanksgiving)));
    // Derived from Thanksgiving, not counted as the fourth Friday: when November starts on a
    // Friday, that would be the 22nd, while Thanksgiving is the 28th and this day the 29th.
    VOKRA_TRY(b.rule("black friday").text("black frid?day").produce(produce::days_after(kThanksgiving, 1)));
    return {};
}

}  // namespace grammar::en
