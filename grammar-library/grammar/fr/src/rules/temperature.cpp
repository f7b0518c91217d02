// French temperatures: a number as a latent temperature, its units and
// "en dessous de zéro".

#include "grammar/engine/productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

GrammarResult<void> build_rules_fr_temperature(RuleSetBuilder& b) {
    // Turns a plain number into a temperature, which the rules below need on their left: "20
    // degrés celsius" goes from number to temperature, then takes "degrés", then "celsius".
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    VOKRA_TRY(b.rule("<latent temp> degrees")
                    .temperature()
                    .text(R"((?:deg(?:r[éeè])?s?\.?)|°)")
                    .produce(produce::temperature_unit("degree")));
    // Every part after the "c" is optional, so "c", "cel", "celcius" and "celsius" all match.
    VOKRA_TRY(b.rule("<temp> Celcius")
                    .temperature()
                    .text(R"(centigrades?|c(?:el[cs]?(?:ius)?)?\.?)")
                    .produce(produce::temperature_unit("celsius")));
    // The optional "h"s let "farenheit" and "fahrenheit" both match, as does a lone "f".
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature()
                    .text(R"(f(?:ah?reh?n(?:h?eit)?)?\.?)")
                    .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k(?:elvin)?\.?)").produce(produce::temperature_unit("kelvin")));
    // Zero may be the digit or the word, with or without its accent.
    VOKRA_TRY(b.rule("<latent temp> en dessous de zero")
                    .temperature()
                    .text(R"((?:en dessous de|au-dessous de|sous) (?:0|z[ée]ro))")
                    .produce(produce::below_zero));
    return {};
}

}  // namespace grammar::fr
