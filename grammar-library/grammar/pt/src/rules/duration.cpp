// Portuguese durations: units of time, a quarter, a half and three quarters
// of an hour, counts of units (and a half), sums, and durations placed in
// time from now ("em 2 horas", "2 horas depois", "2 horas atrás").

#include <limits>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/pt/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Unit = FilterMatch<UnitOfDuration>;
using Dur = FilterMatch<DurationAmount>;
using Text = RegexMatch;

bool duration_not_suffixed(const DurationAmount& d) { return !d.suffixed; }
bool duration_not_prefixed(const DurationAmount& d) { return !d.prefixed; }
const auto kCount = pred::integer_between(0, std::numeric_limits<std::int64_t>::max());

GrammarResult<Dimension> sum(const DurationAmount& a, const DurationAmount& c) {
    VOKRA_TRY_ASSIGN(auto d, duration_add(a, c));
    return Dimension(std::move(d));
}

auto minutes(std::int64_t n) {
    return [n](const Text&) -> GrammarResult<Dimension> {
        DurationAmount d;
        d.period = Period(Grain::Minute, n);
        return Dimension(std::move(d));
    };
}

auto and_a_half() {
    return [](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto d, duration_with_fraction(n->value, u->grain, UnitFraction::Half));
        return Dimension(std::move(d));
    };
}

auto in_future() {
    return [](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); };
}

}  // namespace

GrammarResult<void> build_rules_pt_duration(RuleSetBuilder& b) {
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(UnitOfDuration{g}); };
    };
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("segundos?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("minutos?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("horas?").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("dias?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("semanas?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("m[eê]s(?:es)?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("anos?").produce(unit(Grain::Year)));
    VOKRA_TRY(b.rule("quarter of an hour").text("quarto de hora").produce(minutes(15)));
    VOKRA_TRY(b.rule("half an hour").text("meia hora").produce(minutes(30)));
    VOKRA_TRY(b.rule("three-quarters of an hour").text("tr[eê]s quartos de hora").produce(minutes(45)));

    VOKRA_TRY(b.rule("<integer> <unit-of-duration>").integer(kCount).unit_of_duration().produce(
        [](const Int& n, const Unit& u) -> GrammarResult<Dimension> {
            DurationAmount d;
            d.period = Period(u->grain, n->value);
            return Dimension(std::move(d));
        }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(kCount)
                  .unit_of_duration()
                  .text("e meia")
                  .produce(and_a_half()));
    VOKRA_TRY(b.rule("in <duration> (future moment)").text("em").duration().produce(in_future()));
    VOKRA_TRY(b.rule("<duration> y <duration>")
                  .duration(duration_not_suffixed)
                  .text("e")
                  .duration(duration_not_prefixed)
                  .produce([](const Dur& a, const Text&, const Dur& c) { return sum(*a, *c); }));
    VOKRA_TRY(b.rule("<duration> <duration>")
                  .duration(duration_not_suffixed)
                  .duration(duration_not_prefixed)
                  .produce([](const Dur& a, const Dur& c) { return sum(*a, *c); }));
    VOKRA_TRY(b.rule("<duration> <integer>")
                  .duration(duration_not_prefixed)
                  .integer(kCount)
                  .produce([](const Dur& d, const Int& n) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(auto r, period_add_in_finer_grain(*d, n->value));
                      return Dimension(std::move(r));
                  }));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("atr[aá]s").produce(
        [](const Dur& d, const Text&) { return as_time_value(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("<duration> later").duration().text("depois").produce(
        [](const Dur& d, const Text&) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("during <duration>").text("por").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            DurationAmount r = *d;
            r.prefixed = true;
            return Dimension(std::move(r));
        }));
    return {};
}

GrammarResult<void> build_rules_pt_duration_words(RuleSetBuilder& b) {
    // Masculine units take "meio": "um ano e meio", "dois dias e meio".
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(kCount)
                  .unit_of_duration()
                  .text("e meio")
                  .produce(and_a_half()));
    VOKRA_TRY(b.rule("in <duration> (future moment)").text("daqui a|dentro de").duration().produce(in_future()));
    // "há" before a duration counts back from now: "há duas horas".
    VOKRA_TRY(b.rule("<duration> ago").text("há").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(duration_ago(*d)); }));
    // A decimal count keeps its whole part and counts the fraction in finer
    // grains: "2,5 horas" is 2 hours 30 minutes, never 5 hours.
    VOKRA_TRY(b.rule("<decimal> <unit-of-duration>")
                  .number([](const NumberPayload& n) { return std::holds_alternative<FloatValue>(n); })
                  .unit_of_duration()
                  .produce([](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(auto d, decimal_duration(number_as_float(*n), u->grain));
                      return Dimension(std::move(d));
                  }));
    return {};
}

}  // namespace grammar::pt
