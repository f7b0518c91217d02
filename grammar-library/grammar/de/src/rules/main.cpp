// The German rule set: numbers, dates and times, cycles, durations, then
// temperatures, money and, last, percentages.

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::de {

namespace {

using Num = FilterMatch<NumberPayload>;
using Temp = FilterMatch<TemperatureReading>;
using Text = RegexMatch;

bool not_latent(const TemperatureReading& t) { return !t.latent; }

Dimension temperature(double value, std::optional<std::string_view> unit, bool latent) {
    return Dimension(TemperatureReading{value, unit, latent});
}

auto with_unit(std::string_view unit) {
    return [unit](const Temp& t, const Text&) -> GrammarResult<Dimension> { return temperature(t->value, unit, false); };
}

// "unter null" and "minus" make a temperature negative; one that already is
// stays as it is.
Dimension below_zero(const TemperatureReading& t, bool clears_latent) {
    if (t.value >= 0.0) return temperature(-t.value, t.unit, clears_latent ? false : t.latent);
    return temperature(t.value, t.unit, t.latent);
}
Dimension above_zero(const TemperatureReading& t) {
    if (t.value <= 0.0) return temperature(-t.value, t.unit, false);
    return temperature(t.value, t.unit, t.latent);
}

GrammarResult<void> add_temperatures(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<temperature> plus").temperature(not_latent).text("plus").produce(
        [](const Temp& t, const Text&) -> GrammarResult<Dimension> { return temperature(t->value, t->unit, t->latent); }));
    VOKRA_TRY(b.rule("<temperature> minus").temperature(not_latent).text("minus").produce(
        [](const Temp& t, const Text&) -> GrammarResult<Dimension> { return temperature(-t->value, t->unit, t->latent); }));
    VOKRA_TRY(b.rule("number as temp").number().produce(
        [](const Num& n) -> GrammarResult<Dimension> { return temperature(number_as_float(*n), std::nullopt, true); }));
    VOKRA_TRY(b.rule("below <temp>").text("minus").temperature().produce(
        [](const Text&, const Temp& t) -> GrammarResult<Dimension> { return below_zero(*t, false); }));
    VOKRA_TRY(b.rule("<temp> below")
                    .temperature()
                    .text("unter(?:m| de[mn])? (?:gefrierpunkt|null|0)")
                    .produce([](const Temp& t, const Text&) -> GrammarResult<Dimension> { return below_zero(*t, true); }));
    VOKRA_TRY(b.rule("above <temp>").text("plus").temperature(not_latent).produce(
        [](const Text&, const Temp& t) -> GrammarResult<Dimension> { return above_zero(*t); }));
    VOKRA_TRY(b.rule("<temp> above")
                    .temperature()
                    .text("[üu]ber(?:m| de[mn])? (?:gefrierpunkt|null| 0)")
                    .produce([](const Temp& t, const Text&) -> GrammarResult<Dimension> { return above_zero(*t); }));
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("grade?s?|°").produce(with_unit("degree")));
    VOKRA_TRY(b.rule("<temp> celsius").temperature().text(R"(c(?:elsius)?\.?)").produce(with_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> kelvin").temperature().text("k(?:elvin)?").produce(with_unit("kelvin")));
    VOKRA_TRY(b.rule("<temp> fahrenheit").temperature().text("f(?:ah?rh?enh?eit)?").produce(with_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> °F").temperature().text("f").produce(with_unit("fahrenheit")));
    return {};
}

GrammarResult<void> add_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent")
        .number()
        .text("(?:%|prozente?s?|vom hundert)")
        .produce([](const Num& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{number_as_float(*n)});
        });
}

}  // namespace

GrammarResult<RuleSet> build_rules_de_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    VOKRA_TRY(build_rules_de_numbers(b));
    VOKRA_TRY(build_rules_de_datetime(b));
    VOKRA_TRY(build_rules_de_cycle(b));
    VOKRA_TRY(build_rules_de_duration(b));
    VOKRA_TRY(add_temperatures(b));
    VOKRA_TRY(build_rules_de_money(b));
    VOKRA_TRY(add_percentage(b));
    return std::move(b).build();
}

}  // namespace grammar::de
