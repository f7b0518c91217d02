// The Portuguese rule set: numbers, dates and times, cycles, durations,
// temperatures, money and, last of the numbered rules, percentages; then the
// words of both variants that the numbered rules do not read.

#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::pt {

namespace {

using Num = FilterMatch<NumberPayload>;
using Temp = FilterMatch<TemperatureReading>;
using Text = RegexMatch;

auto temperature_unit(std::string_view unit) {
    return [unit](const Temp& t, const Text&) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{t->value, unit, false});
    };
}

GrammarResult<Dimension> below_zero(const Temp& t, const Text&) {
    return Dimension(TemperatureReading{-t->value, t->unit, false});
}

}  // namespace

GrammarResult<void> build_rules_pt_cycle(RuleSetBuilder& b) {
    const auto cycle = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("second (cycle)").text("segundos?").produce(cycle(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutos?").produce(cycle(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("horas?").produce(cycle(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("dias?").produce(cycle(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("semanas?").produce(cycle(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("m[eê]s(?:es)?").produce(cycle(Grain::Month)));
    VOKRA_TRY(b.rule("year (cycle)").text("anos?").produce(cycle(Grain::Year)));
    return {};
}

GrammarResult<void> build_rules_pt_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    VOKRA_TRY(b.rule("<latent temp> temp").temperature().text("°|graus?").produce(temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celsius")
                  .temperature()
                  .text(R"(c\.?(?:elsius|ent[ií]grados?)?)")
                  .produce(temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k\.?(?:elvin)?)").produce(temperature_unit("kelvin")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                  .temperature()
                  .text(R"(f\.?(?:ahrenheit)?)")
                  .produce(temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<latent temp> below zero").temperature().text("abaixo de cero").produce(below_zero));
    return {};
}

GrammarResult<void> build_rules_pt_temperature_words(RuleSetBuilder& b) {
    // Zero as Portuguese writes it: "10 graus abaixo de zero".
    VOKRA_TRY(b.rule("<latent temp> below zero").temperature().text("abaixo de zero").produce(below_zero));
    return {};
}

GrammarResult<void> build_rules_pt_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent").number().text("(?:%|por ?cento)").produce(
        [](const Num& n, const Text&) -> GrammarResult<Dimension> { return Dimension(Percentage{number_as_float(*n)}); });
}

GrammarResult<RuleSet> build_rules_pt_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    VOKRA_TRY(build_rules_pt_numbers(b));
    VOKRA_TRY(build_rules_pt_datetime(b));
    VOKRA_TRY(build_rules_pt_cycle(b));
    VOKRA_TRY(build_rules_pt_duration(b));
    VOKRA_TRY(build_rules_pt_temperature(b));
    VOKRA_TRY(build_rules_pt_money(b));
    VOKRA_TRY(build_rules_pt_percentage(b));
    // Registered after every numbered rule, so that their new texts take the
    // symbols after the last one and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_pt_number_words(b));
    VOKRA_TRY(build_rules_pt_duration_words(b));
    VOKRA_TRY(build_rules_pt_temperature_words(b));
    VOKRA_TRY(build_rules_pt_money_words(b));
    return std::move(b).build();
}

}  // namespace grammar::pt
