// German temperatures: a number as a latent temperature, the units, and the
// words that place a temperature below or above zero ("minus", "unter null").

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

// Each rule takes a temperature, or a number made into one, and returns a temperature, so sign and
// unit can be added one after the other, as in "minus 5 grad celsius". The corpus test expects
// "plus" as symbol 549 and "<temperature> minus" as 552, so the first two rules must stay first.
GrammarResult<void> build_rules_de_temperature(RuleSetBuilder& b) {
    // The trailing word changes nothing in the value. A latent temperature, such as a bare number,
    // is not accepted.
    VOKRA_TRY(b.rule("<temperature> plus").temperature(pred::temperature_is_not_latent).text("plus").produce(
        [](const Temp& t, const Text&) -> GrammarResult<Dimension> { return Dimension(*t); }));
    VOKRA_TRY(b.rule("<temperature> minus").temperature(pred::temperature_is_not_latent).text("minus").produce(
        [](const Temp& t, const Text&) -> GrammarResult<Dimension> {
            // Only the sign changes; unit and latent mark are carried over, so "20 grad minus" is
            // -20 in the same unit.
            return Dimension(TemperatureReading{-t->value, t->unit, t->latent});
        }));
    // The entry point for the rules below, which can then work on a bare number.
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    // "unter null" and "minus" make a temperature negative; one that already
    // is stays as it is.
    VOKRA_TRY(b.rule("below <temp>").text("minus").temperature().produce(produce::signed_below_zero(false)));
    VOKRA_TRY(b.rule("<temp> below")
                    .temperature()
                    .text("unter(?:m| de[mn])? (?:gefrierpunkt|null|0)")
                    .produce(produce::signed_below_zero(true)));
    // Stricter than "minus" above, which also accepts a latent temperature.
    VOKRA_TRY(b.rule("above <temp>").text("plus").temperature(pred::temperature_is_not_latent).produce(produce::signed_above_zero));
    VOKRA_TRY(b.rule("<temp> above")
                    .temperature()
                    .text("[üu]ber(?:m| de[mn])? (?:gefrierpunkt|null| 0)")
                    .produce(produce::signed_above_zero));
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("grade?s?|°").produce(produce::temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> celsius").temperature().text("c(?:elsius)?").produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> kelvin").temperature().text("k(?:elvin)?").produce(produce::temperature_unit("kelvin")));
    // Tolerates a missing or misplaced h, as in "farenheit".
    VOKRA_TRY(b.rule("<temp> fahrenheit")
                    .temperature()
                    .text("f(?:ah?rh?enh?eit)?")
                    .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> °F").temperature().text("f").produce(produce::temperature_unit("fahrenheit")));
    return {};
}

}  // namespace grammar::de
