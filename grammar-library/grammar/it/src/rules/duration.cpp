// Italian durations: units of time, fixed durations, counts with fractions,
// sums, and durations placed in time.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/time_values.hpp"

namespace grammar::it {

using namespace produce::matches;

// Three layers build on each other: unit words give a bare unit, the count rules join a number to
// it to make a duration, and the last group sets a duration in time. A unit word alone is not a
// duration, so "ore" cannot feed "fa" or "tra" without a count.
GrammarResult<void> build_rules_it_duration(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("sec(?:ond[oi])?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ut[oi])?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("or[ae]").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("giorn(?:[oi]|ata)").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("settiman[ae]").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("mes(?:e|i)").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("ann[oi]").produce(produce::unit_of(Grain::Year)));
    // This and the next two rules give whole durations in minutes, as a fraction of an hour has no
    // leading integer and unit for the count rules below to work on.
    VOKRA_TRY(b.rule("1 quarter of an hour").text("(1/4|(?:un|1) quarto) d'ora").produce(produce::fixed_minutes(15)));
    VOKRA_TRY(b.rule("1 half an hour").text("1/2 ora|(?:una |1 )?mezz'?ora").produce(produce::fixed_minutes(30)));
    VOKRA_TRY(b.rule("3 quarters of an hour").text("(?:3/4|tre quarti) d'ora").produce(produce::fixed_minutes(45)));

    // A whole count gives that many units; a decimal count ("2,5 giorni")
    // keeps its whole part and counts the fraction in finer grains.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .number(pred::not_negative)
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    // "2 ore e 20" and "2h20" both give 2 hours 20 minutes. The bound of 59 keeps the second
    // number a count of minutes, so "2 ore e 75" is not read here.
    VOKRA_TRY(b.rule("<number> hours <number>")
                    .integer(pred::non_negative_integer)
                    .text("or[ae] e|h")
                    .integer(pred::integer_between(0, 59))
                    .produce(produce::hours_and_minutes));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("e un quarto")
                    .produce(produce::unit_and_fraction(UnitFraction::Quarter)));
    // The ending follows the gender of the unit: "2 ore e mezza" is 2 hours 30 minutes, "2 anni e
    // mezzo" two and a half years.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("e mezz[oa]")
                    .produce(produce::unit_and_fraction(UnitFraction::Half)));
    // Despite the rule's name, the unit is not restricted to hours; the fraction is taken of
    // whichever unit was said.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and 3 quarters of an hour")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("e tre quarti")
                    .produce(produce::unit_and_fraction(UnitFraction::ThreeQuarters)));
    // Both sides need their own unit, as in "2 ore e 10 minuti", which is 130 minutes. "e mezza"
    // and "e 20" have none, which is why they are handled by rules of their own.
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> and <duration>", "e"));
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(pred::not_prefixed)
                    .integer(pred::non_negative_integer)
                    .produce(produce::duration_then_count));

    // --- durations in time -----------------------------------------------------------------
    VOKRA_TRY(b.rule("in-future <duration> (French 'dans 2 mois')").text("[tf]ra").duration().produce(produce::from_now));
    // With nothing after it, "2 giorni dopo" is counted from now, exactly like "tra 2 giorni".
    // When a time follows "dopo", the "<duration> after <time>" rule counts from that time
    // instead.
    VOKRA_TRY(b.rule("<duration> later").duration().text("(dopo|più tardi)").produce(produce::from_now));
    const auto approx = "verso|interno a|(?:approssim|indic|orient)ativamente|(?:all'in)?circa|quasi|più o meno|"
                        "pressappoco|suppergiù|grosso modo";
    VOKRA_TRY(b.rule("approx <duration>").text(approx).duration().produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<duration> approx").duration().text("(?:all'in)?circa|più o meno").produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("during <duration>").text("(?:durante|per)").duration().produce(produce::introduced));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("fa").produce(produce::ago));
    // The span runs from the duration counted back up to now: "da 2 ore" said at 15:00 gives 13:00
    // to 15:00.
    VOKRA_TRY(b.rule("since <duration>").text("da(?: |l(?:l['oaie])?)").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue start, duration_ago(*d));
            // The current second stands for now. A coarser grain would move the end to the start
            // of the current minute, hour or day.
            VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
            // `false` leaves the closing second out of the span; the day ranges among the
            // intervals pass `true` because their last day counts.
            TimeValue span = time_span(start, now, false);
            // The span is built from its two ends alone, so the precision of the duration has to
            // be carried over by hand; otherwise the "circa" in "da circa 2 ore" would be lost.
            span.precision = d->precision;
            return Dimension(std::move(span));
        }));
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("dopo").time().produce(produce::after_time));
    // As in the rule above, the duration comes first and the time it is counted from last, and
    // that time may be latent since no predicate narrows it.
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("prima").time().produce(produce::before_time));
    return {};
}

}  // namespace grammar::it
