// French durations: unit words, fractions of an hour, counts of a unit,
// "2 h 30", "et quart" and "et demie", sums, and durations placed in time
// ("dans 3 heures", "il y a 2 jours", "depuis 2 jours").

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

using namespace produce::matches;

namespace {

// An integer qualifies only when its group flag is set and it is zero or more; a plain count has
// to stand directly before its unit, with no "de".
bool collective_count(const IntegerValue& v) { return v.value >= 0 && v.group; }

}  // namespace

// The rules build on one another: a unit word is what unit_of_duration() takes, a count and a unit
// give a duration, and duration() takes that in turn. "environ 2 heures" goes from "heures" to "2
// heures" and then to an approximate duration, so a change to a unit pattern reaches the later
// rules as well.
GrammarResult<void> build_rules_fr_duration(RuleSetBuilder& b) {
    // --- unit words ----------------------------------------------------------------------
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("sec(?:onde)?s?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ute)?s?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("heure (unit-of-duration)").text("h(?:eure)?s?").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("jour (unit-of-duration)").text("jour(?:n[ée]e?)?s?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("semaine (unit-of-duration)").text("semaines?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("mois (unit-of-duration)").text("mois?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("année (unit-of-duration)").text("an(?:n[ée]e?)?s?").produce(produce::unit_of(Grain::Year)));

    // --- fractions of an hour --------------------------------------------------------------
    VOKRA_TRY(b.rule("un quart heure")
                    .text(R"((1/4\s?h(?:eure)?|(?:un|1) quart d'heure))")
                    .produce(produce::fixed_minutes(15)));
    // The spelled form needs its "une" or "1" and one space or hyphen before "heure": "une
    // demi-heure" matches here, "demi-heure" alone does not. "1/2h" may be written without a
    // space.
    VOKRA_TRY(b.rule("une demi heure")
                    .text(R"((?:1/2\s?h(?:eure)?|(?:1|une) demi(?:e)?(?:\s|-)heure))")
                    .produce(produce::fixed_minutes(30)));
    VOKRA_TRY(b.rule("trois quarts d'heure")
                    .text(R"((?:3/4\s?h(?:eure)?|(?:3|trois) quart(?:s)? d'heure))")
                    .produce(produce::fixed_minutes(45)));

    // --- counts and sums -------------------------------------------------------------------
    // A count of a unit: a non-negative integer, or a non-negative decimal
    // ("2,5 jours" is two days and a half, not five days).
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .number(pred::not_negative)
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    // "d[e']" also takes the elided form, as before "heures" or "années".
    VOKRA_TRY(b.rule("<integer> de <unit-of-duration>")
                    .integer(collective_count)
                    .text("d[e']")
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    // The second number is held to 0 to 59 so that it can be minutes: "2 h 30" matches, "2 h 75"
    // does not.
    VOKRA_TRY(b.rule("<number> h <number>")
                    .integer(pred::non_negative_integer)
                    .text("h(?:eures?)?")
                    .integer(pred::integer_between(0, 59))
                    .produce(produce::hours_and_minutes));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> et quart")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("et quart")
                    .produce(produce::unit_and_fraction(UnitFraction::Quarter)));
    // The final "e" is optional because "demi" agrees with its noun: "un an et demi", "une heure
    // et demie".
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> et demie")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("et demie?")
                    .produce(produce::unit_and_fraction(UnitFraction::Half)));
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> et <duration>", "et"));
    // The integer has no unit of its own and, unlike the minutes after "h", no upper limit in this
    // pattern.
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(pred::not_prefixed)
                    .integer(pred::non_negative_integer)
                    .produce(produce::duration_then_count));

    // --- durations placed in time, approximate and introduced durations ------------------------
    VOKRA_TRY(b.rule("dans <duration>").text("dans").duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("<duration> plus tard").duration().text("plus tard").produce(produce::from_now));
    VOKRA_TRY(b.rule("environ <duration>").text("environ").duration().produce(
        produce::with_precision(Precision::Approximate)));
    // Only "pour" can be followed by "une durée de"; the optional tail belongs to that alternative
    // alone.
    VOKRA_TRY(b.rule("pendant <duration>")
                    .text("pendant|durant|pour(?: une dur[eé]e? d['e])?")
                    .duration()
                    .produce(produce::introduced));
    VOKRA_TRY(b.rule("il y a <duration>").text("il y a").duration().produce(produce::ago));
    // Unlike "il y a 2 jours", which names a time in the past, "depuis 2 jours" is a span that
    // lasts from then until now.
    VOKRA_TRY(b.rule("depuis <duration>").text("depuis|[cç]a fait").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue start, duration_ago(*d));
            // Cycle 0 at the grain of a second is the current second, so the span ends at the
            // moment of speaking and not at the end of the day.
            VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
            return Dimension(time_span(start, now, false));
        }));
    // The lookahead leaves "après-demain" and "après-midi" whole. Without it, "2 heures
    // après-midi" could be read as two hours after noon. "après midi" with a space is kept out
    // too.
    VOKRA_TRY(b.rule("<duration> apres <time>").duration().text("apr[eè]s(?!-demain|[ \\-]?midi)").time().produce(produce::after_time));
    // "avant-hier" is a day of its own, so its "avant" must not be taken as "before" with "hier"
    // as the time.
    VOKRA_TRY(b.rule("<duration> avant <time>").duration().text("avant(?!-hier)").time().produce(produce::before_time));
    return {};
}

}  // namespace grammar::fr
