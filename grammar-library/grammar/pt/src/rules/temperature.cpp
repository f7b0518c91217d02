// Portuguese temperatures: a number as a latent temperature, its units and
// "abaixo de zero" and "negativos".

#include "grammar/engine/productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

GrammarResult<void> build_rules_pt_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    VOKRA_TRY(b.rule("<latent temp> temp").temperature().text("°|graus?").produce(produce::temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celsius")
                  .temperature()
                  .text(R"(c\.?(?:elsius|ent[ií]grados?)?)")
                  .produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k\.?(?:elvin)?)").produce(produce::temperature_unit("kelvin")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                  .temperature()
                  .text(R"(f\.?(?:ahrenheit)?)")
                  .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<latent temp> below zero").temperature().text("abaixo de cero").produce(produce::below_zero));
    return {};
}

GrammarResult<void> build_rules_pt_temperature_words(RuleSetBuilder& b) {
    // Zero as Portuguese writes it: "10 graus abaixo de zero".
    VOKRA_TRY(b.rule("<latent temp> below zero").temperature().text("abaixo de zero").produce(produce::below_zero));
    // "5 graus negativos" is below zero too, never 5 degrees.
    VOKRA_TRY(b.rule("<latent temp> below zero").temperature().text("negativos?").produce(produce::below_zero));
    return {};
}

}  // namespace grammar::pt
