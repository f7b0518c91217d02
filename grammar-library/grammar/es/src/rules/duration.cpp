// Spanish durations: units of time, fixed durations, counts with fractions,
// sums, and durations placed in time.

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

using namespace produce::matches;

GrammarResult<void> build_rules_es_duration(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("seg(?:undo)?s?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:uto)?s?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("h(?:ora)?s?").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("d[iíì]as?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("semanas?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("mes(?:es)?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("a[nñ]os?").produce(produce::unit_of(Grain::Year)));
    // Without "de hora" a quarter is of what follows it ("un cuarto de
    // pizza"), and "cuarto" alone is as often a room ("la luz del cuarto"):
    // no quarter of an hour.
    VOKRA_TRY(b.rule("quarter of an hour")
                    .text("(?:un )?(?:cuarto|1/4)(?: de hora)?")
                    .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view said = m.whole();
                        if (!said.ends_with("hora")) {
                            const std::string_view next = word_after(sentence, m.byte_range.end);
                            if (!(said.starts_with("un ") || said.starts_with("1/4")) || next == "de" || next == "del") {
                                return std::unexpected(rule_error());
                            }
                        }
                        return produce::fixed_minutes(15)(m);
                    }));
    VOKRA_TRY(b.rule("half an hour").text("(?:media|1/2) hora").produce(produce::fixed_minutes(30)));
    VOKRA_TRY(
        b.rule("three-quarters of an hour").text("(?:(?:3|tres) cuartos?|3/4)(?: de hora)?").produce(produce::fixed_minutes(45)));

    // A whole count gives that many units; a decimal count ("2,5 horas")
    // keeps its whole part and counts the fraction in finer grains.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .number(pred::not_negative)
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    // "y media" after the feminine units, "y medio" after the masculine ones
    // ("dos horas y media", "cinco minutos y medio").
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("y medi[oa]")
                    .produce(produce::unit_and_fraction(UnitFraction::Half)));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("y cuarto")
                    .produce(produce::unit_and_fraction(UnitFraction::Quarter)));
    VOKRA_TRY(b.rule("in <duration> (future moment)")
                    .text("(?:en|dentro(?: de)?)(?: (?:el|la|los|las) pr[oóò]xim[oa]s)?")
                    .duration()
                    .produce(produce::from_now));
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> y <duration>", "y"));
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(pred::not_prefixed)
                    .integer(pred::non_negative_integer)
                    .produce(produce::duration_then_count));
    VOKRA_TRY(b.rule("<duration> ago").text("hace").duration().produce(produce::ago));
    VOKRA_TRY(b.rule("<duration> later").duration().text("m[aáà]s tarde|despu[eéè]s").produce(produce::from_now));
    // Counted from the time said, never from now: "2 semanas antes de hoy",
    // "dos días antes de ayer", "3 días después de navidad", "3 días a
    // partir de mañana", "dos años desde 2011".
    VOKRA_TRY(b.rule("<duration> after <time>")
                    .duration()
                    .text("(?:despu[eéè]s|a partir) del?|desde")
                    .time(pred::is_not_latent)
                    .produce(produce::after_time));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("antes del?").time(pred::is_not_latent).produce(
        produce::before_time));
    return {};
}

}  // namespace grammar::es
