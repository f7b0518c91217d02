// The Spanish rule set: numbers, dates and times, cycles, then the units of
// duration and durations, temperatures, money and, last, percentages.

#include <limits>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/es/rules.hpp"
#include "grammar/time_values.hpp"

namespace grammar::es {

namespace {

using Num = FilterMatch<NumberPayload>;
using Unit = FilterMatch<UnitOfDuration>;
using Dur = FilterMatch<DurationAmount>;
using Temp = FilterMatch<TemperatureReading>;
using Text = RegexMatch;

auto temperature_unit(std::string_view unit) {
    return [unit](const Temp& t, const Text&) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{t->value, unit, false});
    };
}

GrammarResult<void> add_durations(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("seg(?:undo)?s?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:uto)?s?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("h(?:ora)?s?").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("d[iíì]as?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("semanas?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("mes(?:es)?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("a[nñ]os?").produce(produce::unit_of(Grain::Year)));
    VOKRA_TRY(b.rule("quarter of an hour").text("(?:un )?(?:cuarto|1/4)(?: de hora)?").produce(produce::fixed_minutes(15)));
    VOKRA_TRY(b.rule("half an hour").text("(?:media|1/2) hora").produce(produce::fixed_minutes(30)));
    VOKRA_TRY(
        b.rule("three-quarters of an hour").text("(?:(?:3|tres) cuartos?|3/4)(?: de hora)?").produce(produce::fixed_minutes(45)));

    // A whole count gives that many units; a decimal count ("2,5 horas")
    // keeps its whole part and counts the fraction in finer grains.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .number(pred::not_negative)
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("y media")
                    .produce(produce::unit_and_fraction(UnitFraction::Half)));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("y cuarto")
                    .produce(produce::unit_and_fraction(UnitFraction::Quarter)));
    VOKRA_TRY(b.rule("in <duration> (future moment)")
                    .text("(?:en|dentro(?: de)?)(?: (?:el|la|los|las) pr[oóò]xim[oa]s)?")
                    .duration()
                    .produce([](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("<duration> y <duration>")
                    .duration(pred::not_suffixed)
                    .text("y")
                    .duration(pred::not_prefixed)
                    .produce(produce::duration_sum));
    VOKRA_TRY(b.rule("<duration> <duration>")
                    .duration(pred::not_suffixed)
                    .duration(pred::not_prefixed)
                    .produce(produce::duration_sum));
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(pred::not_prefixed)
                    .integer(pred::non_negative_integer)
                    .produce(produce::duration_then_count));
    VOKRA_TRY(b.rule("<duration> ago").text("hace").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("<duration> later").duration().text("m[aáà]s tarde|despu[eéè]s").produce(
        [](const Dur& d, const Text&) { return as_time_value(in_duration(*d)); }));
    return {};
}

GrammarResult<void> add_temperatures(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    VOKRA_TRY(b.rule("<latent temp> temp").temperature().text("(?:grados?)|°").produce(temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celcius")
                    .temperature()
                    .text(R"((?:cent(?:i|í)grados?|c(?:el[cs]?(?:ius)?)?\.?))")
                    .produce(temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text("k(?:elvin)?").produce(temperature_unit("kelvin")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature()
                    .text(R"(f(?:ah?reh?n(?:h?eit)?)?\.?)")
                    .produce(temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<latent temp> temp bajo cero")
                    .temperature()
                    .text("bajo cero")
                    .produce([](const Temp& t, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(TemperatureReading{-t->value, t->unit, false});
                    }));
    return {};
}

GrammarResult<void> add_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent")
        .number()
        .text(R"((?:%|p\.c\.|por ?cien(?:tos?))?)")
        .produce([](const Num& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{number_as_float(*n)});
        });
}

}  // namespace

GrammarResult<RuleSet> build_rules_es_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::ES);
    VOKRA_TRY(build_rules_es_numbers(b));
    VOKRA_TRY(build_rules_es_datetime(b));
    VOKRA_TRY(build_rules_es_cycle(b));
    VOKRA_TRY(add_durations(b));
    VOKRA_TRY(add_temperatures(b));
    VOKRA_TRY(build_rules_es_money(b));
    VOKRA_TRY(add_percentage(b));
    return std::move(b).build();
}

}  // namespace grammar::es
