// Spanish temperatures: a number as a latent temperature, its units and
// "bajo cero".

#include "grammar/engine/productions.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

// Builds temperatures in a chain: a number first becomes a temperature, and each later rule takes
// a temperature plus a unit or "bajo cero". Rule names, spelling included, and their order feed
// the symbol numbering shared with the ranking model.
GrammarResult<void> build_rules_es_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    VOKRA_TRY(b.rule("<latent temp> temp").temperature().text("(?:grados?)|°").produce(produce::temperature_unit("degree")));
    // "3 grados centígrados" can pass through the degree rule first, then this one; a lone "c" or
    // "c." also matches.
    VOKRA_TRY(b.rule("<temp> Celcius")
                    .temperature()
                    .text(R"((?:cent(?:i|í)grados?|c(?:el[cs]?(?:ius)?)?\.?))")
                    .produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text("k(?:elvin)?").produce(produce::temperature_unit("kelvin")));
    // Dropped letters are tolerated, as in "farenheit".
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature()
                    .text(R"(f(?:ah?reh?n(?:h?eit)?)?\.?)")
                    .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<latent temp> temp bajo cero").temperature().text("bajo cero").produce(produce::below_zero));
    return {};
}

}  // namespace grammar::es
