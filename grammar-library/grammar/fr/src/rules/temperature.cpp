#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/fr/rules.hpp"

namespace grammar::fr {

namespace {

using Temp = FilterMatch<TemperatureReading>;
using Num = FilterMatch<NumberPayload>;

Dimension with_unit(const TemperatureReading& r, std::string_view unit) {
    return Dimension(TemperatureReading{r.value, unit, false});
}

}  // namespace

GrammarResult<void> build_rules_fr_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    struct UnitRule {
        std::string_view name;
        std::string_view pattern;
        std::string_view unit;
    };
    static constexpr UnitRule units[] = {
        {"<latent temp> degrees", R"((?:deg(?:r[éeè])?s?\.?)|°)", "degree"},
        {"<temp> Celcius", R"(centigrades?|c(?:el[cs]?(?:ius)?)?\.?)", "celsius"},
        {"<temp> Fahrenheit", R"(f(?:ah?reh?n(?:h?eit)?)?\.?)", "fahrenheit"},
        {"<temp> Kelvin", R"(k(?:elvin)?\.?)", "kelvin"},
    };
    for (const UnitRule& u : units) {
        const std::string_view unit = u.unit;
        VOKRA_TRY(b.rule(u.name).temperature().text(u.pattern).produce(
            [unit](const Temp& t, const RegexMatch&) -> GrammarResult<Dimension> { return with_unit(*t, unit); }));
    }
    VOKRA_TRY(b.rule("<latent temp> en dessous de zero")
                    .temperature()
                    .text(R"(en dessous de (?:0|z[ée]ro))")
                    .produce([](const Temp& t, const RegexMatch&) -> GrammarResult<Dimension> {
                        return Dimension(TemperatureReading{-t->value, t->unit, false});
                    }));
    return {};
}

GrammarResult<void> build_rules_fr_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent")
        .number()
        .text(R"((?:%|p\.c\.|p. cents?|pour[ -]?cents?))")
        .produce([](const Num& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{number_as_float(*n)});
        });
}

}  // namespace grammar::fr
