// English temperatures: a number as a latent temperature and its units.

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

GrammarResult<void> build_rules_en_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    // "20 degrees" alone stays latent: it may as well be an angle.
    VOKRA_TRY(b.rule("<latent temp> degrees")
                    .temperature(pred::temperature_is_latent)
                    .text(R"((?:deg(?:ree?)?s?\.?)|°)")
                    .produce(produce::TemperatureUnit{"degree", true}));
    VOKRA_TRY(b.rule("<temp> Celcius")
                    .temperature(pred::temperature_is_latent)
                    .text(R"(centigrade|c(?:el[cs]?(?:ius)?)?\.?)")
                    .produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature(pred::temperature_is_latent)
                    .text(R"(f(?:ah?rh?eh?n(?:h?eit)?)?\.?)")
                    .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k(?:elvin)?\.?)").produce(produce::temperature_unit("kelvin")));
    // A sign said after the temperature: "three degrees below zero" is -3;
    // one said with its minus as well stays below zero.
    VOKRA_TRY(b.rule("<temp> below zero")
                    .temperature()
                    .text("(?:below|under) zero")
                    .produce(produce::signed_below_zero(true)));
    return {};
}

}  // namespace grammar::en
