// Italian temperatures: a number as a latent temperature, its units and
// "sotto zero".

#include "grammar/engine/productions.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

using namespace produce::matches;

GrammarResult<void> build_rules_it_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("(?:grad[oi]?)|°").produce(produce::temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celsius")
                    .temperature()
                    .text(R"(c(?:entigrad[oi]|el[cs]ius|\.)?)")
                    .produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature()
                    .text(R"(f(?:ah?reh?n(?:h?eit)?)?\.?)")
                    .produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k(?:elvin|\.)?)").produce(produce::temperature_unit("kelvin")));
    // "gradi" read before "sotto zero" is the unit of the number before it:
    // "5 gradi sotto zero" is -5 degrees, as "-5 gradi" is. Only the word:
    // the end of "centigradi" leaves "sotto zero" to the unit before it.
    VOKRA_TRY(b.rule("<latent temp> temp below zero")
                    .temperature()
                    .text(R"((?:\bgrad[oi] |° )?(?:sotto (?:lo )?zero))")
                    .produce([](const Temp& t, const Text& words) -> GrammarResult<Dimension> {
                        TemperatureReading below{-t->value, t->unit, false};
                        if (!below.unit && !words.whole().starts_with("sotto")) below.unit = "degree";
                        return Dimension(std::move(below));
                    }));
    return {};
}

}  // namespace grammar::it
