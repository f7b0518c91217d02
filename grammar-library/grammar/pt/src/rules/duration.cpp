// Portuguese durations: units of time, a quarter, a half and three quarters
// of an hour, counts of units (and a half), sums, and durations placed in
// time from now ("em 2 horas", "2 horas depois", "2 horas atrás").

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

GrammarResult<void> build_rules_pt_duration(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("segundos?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("minutos?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("horas?").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("dias?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("semanas?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("m[eê]s(?:es)?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("anos?").produce(produce::unit_of(Grain::Year)));
    VOKRA_TRY(b.rule("quarter of an hour").text("quarto de hora").produce(produce::fixed_minutes(15)));
    VOKRA_TRY(b.rule("half an hour").text("meia hora").produce(produce::fixed_minutes(30)));
    VOKRA_TRY(b.rule("three-quarters of an hour").text("tr[eê]s quartos de hora").produce(produce::fixed_minutes(45)));

    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                  .integer(pred::non_negative_integer)
                  .unit_of_duration()
                  .produce(produce::count_of_unit));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(pred::non_negative_integer)
                  .unit_of_duration()
                  .text("e meia")
                  .produce(produce::unit_and_fraction(UnitFraction::Half)));
    VOKRA_TRY(b.rule("in <duration> (future moment)").text("em").duration().produce(produce::from_now));
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> y <duration>", "e"));
    VOKRA_TRY(b.rule("<duration> <integer>")
                  .duration(pred::not_prefixed)
                  .integer(pred::non_negative_integer)
                  .produce(produce::duration_then_count));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("atr[aá]s").produce(produce::ago));
    VOKRA_TRY(b.rule("<duration> later").duration().text("depois").produce(produce::from_now));
    VOKRA_TRY(b.rule("during <duration>").text("por").duration().produce(produce::introduced));
    return {};
}

GrammarResult<void> build_rules_pt_duration_words(RuleSetBuilder& b) {
    // Masculine units take "meio": "um ano e meio", "dois dias e meio".
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(pred::non_negative_integer)
                  .unit_of_duration()
                  .text("e meio")
                  .produce(produce::unit_and_fraction(UnitFraction::Half)));
    VOKRA_TRY(b.rule("in <duration> (future moment)").text("daqui a|dentro de").duration().produce(produce::from_now));
    // "há" before a duration counts back from now: "há duas horas".
    VOKRA_TRY(b.rule("<duration> ago").text("há").duration().produce(produce::ago));
    // Counted from the time said, never from now: "2 semanas antes de hoje",
    // "3 dias depois do natal".
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("depois d[eoa]").time(pred::is_not_latent).produce(
        produce::after_time));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("antes d[eoa]").time(pred::is_not_latent).produce(
        produce::before_time));
    // A decimal count keeps its whole part and counts the fraction in finer
    // grains: "2,5 horas" is 2 hours 30 minutes, never 5 hours.
    VOKRA_TRY(b.rule("<decimal> <unit-of-duration>")
                  .number([](const NumberPayload& n) { return std::holds_alternative<FloatValue>(n); })
                  .unit_of_duration()
                  .produce(produce::count_of_unit));
    return {};
}

}  // namespace grammar::pt
