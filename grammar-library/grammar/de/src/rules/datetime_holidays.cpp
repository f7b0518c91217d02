// German holidays: the fixed-date feasts, those counted from Easter, the
// Sundays counted back from Christmas and Mother's Day.

#include <cstdint>
#include <string_view>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

// Pairs German holiday wordings with producers that turn matched words into a time, and adds them
// as rules to the builder passed in. Single days go to produce::holiday as a YearlyDay, which
// holds a rule for finding the day and no year. Spans, Sundays before Christmas and days named
// after a parent need more than that, so small function objects build or check them when the words
// match. The Christmas constant is shared by its own rule, the Sundays counted back from it and
// the Advent rule, so changing it moves them all.
constexpr YearlyDay kChristmas = fixed_date(12, 25);
// Ash Wednesday: Lent starts with it, and the carnival season ends the day
// before it, Shrove Tuesday included.
constexpr YearlyDay kAshWednesday = days_from_easter(-46);

// The span and Sunday producers below assemble their time by hand, so both pass the result through
// here to give it the Celebration form. The value is taken by copy and moved on, which leaves the
// caller's time unchanged.
TimeValue celebration(TimeValue t) { return with_form(std::move(t), Form{forms::Celebration{}}); }

// A span between two yearly days, end excluded unless both are whole days.
struct CelebrationSpan {
    // Both ends stay unresolved until a match calls value(), so one object serves whatever year
    // the sentence turns out to mean.
    YearlyDay from, to;
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue a, from.value());
        VOKRA_TRY_ASSIGN(const TimeValue b, to.value());
        return Dimension(celebration(time_span(a, b, false)));
    }
};

// The n-th Sunday counted back from Christmas: -1 is the fourth Sunday of
// Advent, -4 the first, -5 the Sunday of the dead, -6 the day of mourning.
struct SundayBeforeChristmas {
    // With Christmas on a Wednesday, -1 gives 22 December, -4 gives 1 December, -5 gives 24
    // November and -6 gives 17 November.
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue christmas, kChristmas.value());
        VOKRA_TRY_ASSIGN(const TimeValue sunday, make_day_of_week(kSunday));
        // The argument order matters: the weekday being counted comes first, then the signed
        // count, then the day counted from. A negative count walks back in time.
        VOKRA_TRY_ASSIGN(const TimeValue v, time_nth_after(sunday, n, christmas));
        return Dimension(celebration(v));
    }
};

// A day named after a parent: the patterns read "Vater" and "Mutter" before
// a "Tag" said apart from them, and matched without it they are a father and
// a mother ("ruf meinen Vater an"), no day.
struct ParentsDay {
    // The finished holiday producer, called only once the wording has passed the check, so the
    // same guard serves both parents whatever their date.
    produce::Holiday day;
    GrammarResult<Dimension> operator()(const Text& w) const {
        std::string_view said = w.whole();
        while (!said.empty() && said.back() == ' ') said.remove_suffix(1);
        // Trailing spaces are cut before this test because the Mother's Day pattern can match
        // "mutter " with nothing after it. That becomes "mutter" and is refused, while "mutter
        // tag" and "herrentag" pass.
        if (!said.ends_with("tag")) return std::unexpected(rule_error());
        return day(w);
    }
};

}  // namespace

// A rule that cannot be added ends the function with its error, and the rules after it are then
// not added.
GrammarResult<void> build_rules_de_holidays(RuleSetBuilder& b) {
    // --- Christmas and the new year ------------------------------------------------------------
    VOKRA_TRY(b.rule("christmas").text("christtag|weih?nacht(?:en|s(?:feier)?tag)?").produce(
        produce::holiday(kChristmas)));
    // The second day of Christmas is the 26th, not Christmas and a day
    // numbered two apart.
    VOKRA_TRY(b.rule("second day of christmas").text("zweite[nr]? weih?nachts(?:feier)?tag").produce(
        produce::holiday(fixed_date(12, 26))));
    // "Weihnachtsfest" means the whole feast, so it yields a span from the 24th to the 26th, where
    // "Weihnachten" yields the 25th alone.
    VOKRA_TRY(b.rule("christmas days (24/12-26/12)").text("weihnachtsfest").produce(
        CelebrationSpan{fixed_date(12, 24), fixed_date(12, 26)}));
    VOKRA_TRY(b.rule("christmas eve").text("christnacht|(?:heilig(?:e[r|n])?|weihnachts) ?abend").produce(
        produce::holiday(fixed_date(12, 24))));
    // "Neujahrsabend" is the evening before the new year, so it belongs here with 31 December and
    // not with the 1 January rule below.
    VOKRA_TRY(b.rule("new year's eve").text("silvester|neujahrsabend").produce(produce::holiday(fixed_date(12, 31))));
    VOKRA_TRY(b.rule("new year's day").text("neujahr(?:s?tag)?").produce(produce::holiday(fixed_date(1, 1))));
    // Marked never_alone, like "Lichtmess" below: the words are meant to count as a day only
    // beside another expression.
    VOKRA_TRY(b.rule("Epiphanias").text("heiligen? drei k[öo]nigen?").produce(
        produce::holiday(fixed_date(1, 6)).never_alone()));
    VOKRA_TRY(b.rule("Candlemess").text("lichtmess").produce(produce::holiday(fixed_date(2, 2)).never_alone()));

    // --- counted from Easter ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("rosenmontag (Shrove Monday)").text("rosenmontag").produce(
        produce::holiday(days_from_easter(-48))));
    VOKRA_TRY(b.rule("fastnachtsdienstag (Shrove Tuesday)").text("fastnachtsdienstag").produce(
        produce::holiday(days_from_easter(-47))));
    // Offsets count from Easter Sunday as 0, so multiples of 7 are Sundays and -46 (-49 + 3) is a
    // Wednesday. With Easter on 20 April, Ash Wednesday is 5 March, Ascension (39) is 29 May and
    // Whit Sunday (49) is 8 June.
    VOKRA_TRY(b.rule("aschermittwoch (Ash Wednesday)").text("aschermittwoch").produce(produce::holiday(kAshWednesday)));
    VOKRA_TRY(b.rule("palmsonntag (Palm Sunday)").text("palmsonntag").produce(produce::holiday(days_from_easter(-7))));
    VOKRA_TRY(b.rule("Holy Thursday").text("gr[üu]ndonnerstag").produce(produce::holiday(days_from_easter(-3))));
    VOKRA_TRY(b.rule("Good Friday").text("karfreitag").produce(produce::holiday(days_from_easter(-2))));
    // The preposition is part of the pattern, so "Fastenzeit" by itself does not match this rule.
    VOKRA_TRY(b.rule("Lent").text("(?:in|w[aä]hrend) der fastenzeit").produce(
        CelebrationSpan{kAshWednesday, days_from_easter(0)}));
    // The span crosses the new year: it opens on 11 November and closes on an Ash Wednesday of the
    // next calendar year. "Fastnachtsdienstag" begins with a word this pattern accepts, but has
    // its own rule above because it names a single day.
    VOKRA_TRY(b.rule("fasnet").text("fast?nacht|(?:in|w[aä]hrend) der fasnet").produce(
        CelebrationSpan{fixed_date(11, 11), kAshWednesday}));
    VOKRA_TRY(b.rule("Easter").text("oster(?:n|sonntag)").produce(produce::holiday(days_from_easter(0))));
    VOKRA_TRY(b.rule("Easter Monday").text("ostermontag").produce(produce::holiday(days_from_easter(1))));
    VOKRA_TRY(b.rule("ascension").text("himmelfahrt|auffahrt").produce(produce::holiday(days_from_easter(39))));
    VOKRA_TRY(b.rule("Pencost").text("pfingst(?:en|sonntag|feiertag(?:en)?)").produce(
        produce::holiday(days_from_easter(49))));
    VOKRA_TRY(b.rule("Pencost Monday").text("pfingstmontag").produce(produce::holiday(days_from_easter(50))));

    // --- fixed dates -------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("valentine's day").text("valentin'?stag").produce(produce::holiday(fixed_date(2, 14))));
    VOKRA_TRY(b.rule("labor day").text("tag der arbeit").produce(produce::holiday(fixed_date(5, 1))));
    VOKRA_TRY(b.rule("Schweizer Bundesfeiertag")
                    .text("schweiz(?:er)? (?:bundes)?feiertag|bundes feiertag")
                    .produce(produce::holiday(fixed_date(8, 1))));
    VOKRA_TRY(b.rule("Augsburg Celebration").text("augsburger hohe[smn] friedensfest").produce(
        produce::holiday(fixed_date(8, 8))));
    // "Himmelfahrt" without "Mariä" is Ascension, which moves with Easter; the longer name is a
    // different feast with a fixed date.
    VOKRA_TRY(b.rule("assumption day").text("mari[äa] himmelfahrt(?:stag)?").produce(
        produce::holiday(fixed_date(8, 15))));
    VOKRA_TRY(b.rule("reformation day").text("reformations(?:tag|fest)?").produce(
        produce::holiday(fixed_date(10, 31))));
    VOKRA_TRY(b.rule("All saint's day").text("allerheiligen(?:tag)?").produce(produce::holiday(fixed_date(11, 1))));
    VOKRA_TRY(b.rule("Holy Joseph").text("sankt josef").produce(produce::holiday(fixed_date(3, 19))));
    VOKRA_TRY(b.rule("Holy Florian").text("sankt florian").produce(produce::holiday(fixed_date(5, 4))));
    VOKRA_TRY(b.rule("Holy Rupert").text("sankt rupert").produce(produce::holiday(fixed_date(9, 24))));
    // The optional letters let inflected and misspelt forms through, such as "tag deutsche
    // einheit" and "tag der deutshen einheit".
    VOKRA_TRY(b.rule("German national celebration").text("tag (?:der )?deutsc?hen? einheit").produce(
        produce::holiday(fixed_date(10, 3))));
    VOKRA_TRY(b.rule("Day of popular vote").text("tag der volksabs?timmung?").produce(
        produce::holiday(fixed_date(10, 10))));
    VOKRA_TRY(b.rule("Austrian national celebration")
                    .text("(?:[öo]sterreichischer? )?nationalfeiertag|national feiertag")
                    .produce(produce::holiday(fixed_date(10, 26))));
    VOKRA_TRY(b.rule("Armistice Celebration").text("waffenstillstandserkl[äa]rung").produce(
        produce::holiday(fixed_date(11, 11))));
    VOKRA_TRY(b.rule("Holy Martin").text("sankt martin|martinstag").produce(produce::holiday(fixed_date(11, 11))));
    VOKRA_TRY(b.rule("Holy Leopold").text("sankt leopold").produce(produce::holiday(fixed_date(11, 15))));
    // Same name and date as the "sankt josef" rule above; a change to the date has to be made in
    // both.
    VOKRA_TRY(b.rule("Holy Joseph").text("josefstag").produce(produce::holiday(fixed_date(3, 19))));
    // A second wording for the Swiss national day above, so both must keep 1 August.
    VOKRA_TRY(b.rule("Switzerland national celebration").text("an der bundesfeier").produce(
        produce::holiday(fixed_date(8, 1))));
    VOKRA_TRY(b.rule("Berchtoldstag").text("berchtoldstag").produce(produce::holiday(fixed_date(1, 2))));
    VOKRA_TRY(b.rule("Immaculate conception").text("mari[äa] empf[äa]ngnis").produce(
        produce::holiday(fixed_date(12, 8))));
    VOKRA_TRY(b.rule("Stephanie's day").text("stefanitag").produce(produce::holiday(fixed_date(12, 26))));
    VOKRA_TRY(b.rule("Women's day").text("(?:internationale[rnm] )?frauentag").produce(
        produce::holiday(fixed_date(3, 8))));
    // Father's day is Ascension day.
    VOKRA_TRY(b.rule("Father's Day")
                    .text("vatt?er(?: ?tag)?|(?:herren|m[äa]nner)tag")
                    .in_passes()
                    .produce(ParentsDay{produce::holiday(days_from_easter(39))}));
    // The second alternative needs a space after "mutter" but not the "tag", so it also matches
    // the plain word in a sentence about a mother. ParentsDay then turns that match down.
    VOKRA_TRY(b.rule("Mother's Day").text("mutt?ertag|mutt?er (?:tag)?").produce(
        ParentsDay{produce::holiday(nth_weekday_of_month(kSunday, 1, 5))}));
    VOKRA_TRY(b.rule("halloween day").text("hall?owe?en?").produce(produce::holiday(fixed_date(10, 31))));
    // Overlaps the "All saint's day" rule and gives the same date; it adds the spelling in two
    // words and the form without the final "n".
    VOKRA_TRY(b.rule("Allerheiligen").text("allerheiligen?|aller heiligen?").produce(
        produce::holiday(fixed_date(11, 1))));
    // The Sunday before the first Sunday of Advent.
    VOKRA_TRY(b.rule("Sunday of the dead (German protestant)").text("totensonntag").produce(
        SundayBeforeChristmas{-5}));
    VOKRA_TRY(b.rule("Nikolaus").text("nikolaus(?: ?tag|abend)?|nikolo").produce(produce::holiday(fixed_date(12, 6))));
    // The n-th Sunday of Advent is the (n - 5)-th Sunday after Christmas.
    VOKRA_TRY(b.rule("<ordinal> advent sunday").ordinal(pred::ordinal_between(1, 4)).text("advents?").produce(
        produce::ordinal_weekday_after(kSunday, 5, kChristmas)));
    // Two Sundays before the first of Advent, which is -4 on the same count, and so a week before
    // "Totensonntag" at -5.
    VOKRA_TRY(b.rule("memorial day").text("volkstrauertag").produce(SundayBeforeChristmas{-6}));
    return {};
}

}  // namespace grammar::de
