// The Korean rule set: numbers, dates and times, cycles, durations,
// temperatures, money and, last, numbers counted in 만, 억 and 조.

#include <limits>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ko/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Temp = FilterMatch<TemperatureReading>;
using Text = RegexMatch;

bool not_latent(const TemperatureReading& t) { return !t.latent; }

auto temperature_unit(std::string_view unit) {
    return [unit](const Temp& t) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{t->value, unit, false});
    };
}

GrammarResult<void> add_temperatures(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    // A value already negative stays so below zero, and turns positive
    // above it; zero takes the sign of neither and is negated by both.
    VOKRA_TRY(b.rule("below <temp>").text("영하").temperature(not_latent).produce(
        [](const Text&, const Temp& t) -> GrammarResult<Dimension> {
            return Dimension(TemperatureReading{t->value >= 0.0 ? -t->value : t->value, t->unit, false});
        }));
    VOKRA_TRY(b.rule("above <temp>").text("영상").temperature(not_latent).produce(
        [](const Text&, const Temp& t) -> GrammarResult<Dimension> {
            return Dimension(TemperatureReading{t->value <= 0.0 ? -t->value : t->value, t->unit, false});
        }));
    const auto after = [](std::string_view unit) {
        return [f = temperature_unit(unit)](const Temp& t, const Text&) { return f(t); };
    };
    const auto before = [](std::string_view unit) {
        return [f = temperature_unit(unit)](const Text&, const Temp& t) { return f(t); };
    };
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("도|°").produce(after("degree")));
    VOKRA_TRY(b.rule("섭씨 <temp> (celsius)").text("섭씨").temperature().produce(before("celsius")));
    VOKRA_TRY(b.rule("<temp> °C").temperature().text("c").produce(after("celsius")));
    VOKRA_TRY(b.rule("화씨 <temp>").text("화씨").temperature().produce(before("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> °F").temperature().text("f").produce(after("fahrenheit")));
    return {};
}

// A lone unit word of 만 and above ("만", "억", "천만"): a power of ten.
bool large_unit(const IntegerValue& v) {
    if (!v.grain || v.value < 10'000) return false;
    for (std::int64_t p = v.value; p > 1; p /= 10) {
        if (p % 10 != 0) return false;
    }
    return true;
}

std::uint8_t exponent_of(std::int64_t power_of_ten) {
    std::uint8_t e = 0;
    for (; power_of_ten > 1; power_of_ten /= 10) ++e;
    return e;
}

// Digits and decimals count the large units written after them ("3만",
// "1.5억", "5천만"); the numerals written in syllables already hold theirs
// ("삼만"), and a number read apart from its unit would be a wrong value.
GrammarResult<void> add_counted_large_units(RuleSetBuilder& b) {
    return b.rule("<number> 만|억|조")
        .number(pred::has_no_grain, pred::not_prefixed, pred::number_between(0, 9999))
        .integer(large_unit)
        .produce([](const Num& n, const Int& unit) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(NumberPayload v, scale_number(*n, exponent_of(unit->value)));
            // What may follow is what may follow the unit word itself.
            if (auto* i = std::get_if<IntegerValue>(&v)) i->grain = unit->grain;
            return Dimension(std::move(v));
        });
}

}  // namespace

GrammarResult<RuleSet> build_rules_ko_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::KO);
    VOKRA_TRY(build_rules_ko_numbers(b));
    VOKRA_TRY(build_rules_ko_datetime(b));
    VOKRA_TRY(build_rules_ko_cycle(b));
    VOKRA_TRY(build_rules_ko_duration(b));
    VOKRA_TRY(add_temperatures(b));
    VOKRA_TRY(build_rules_ko_money(b));
    VOKRA_TRY(add_counted_large_units(b));
    return std::move(b).build();
}

}  // namespace grammar::ko
