// Korean temperatures: a number as a latent temperature, 영하 and 영상, and
// the units before (섭씨, 화씨) or after (도, C, F) the number.

#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

GrammarResult<void> build_rules_ko_temperature(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce(produce::number_as_temperature));
    // A value already negative stays so below zero, and turns positive
    // above it; zero takes the sign of neither and is negated by both.
    VOKRA_TRY(b.rule("below <temp>").text("영하").temperature(pred::temperature_is_not_latent).produce(
        produce::signed_below_zero(true)));
    VOKRA_TRY(b.rule("above <temp>").text("영상").temperature(pred::temperature_is_not_latent).produce(
        produce::signed_above_zero));
    // 도 glued to a native numeral's own form (하나, 둘, 셋, 넷, 스물) is the
    // particle of "even, also" ("하나도 없어": not even one); the counter of
    // degrees takes the form said before counters ("스물두 도") or a
    // Sino-Korean number.
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("도|°").produce(
        [](const Temp& t, const Text& unit, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = t.node->byte_range;
            if (unit.byte_range.start == r.end && ends_in_a_numerals_own_form(sentence.substr(r.start, r.size()))) {
                return std::unexpected(rule_error());
            }
            return produce::temperature_unit("degree")(t, unit);
        }));
    VOKRA_TRY(b.rule("섭씨 <temp> (celsius)").text("섭씨").temperature().produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> °C").temperature().text("c").produce(produce::temperature_unit("celsius")));
    VOKRA_TRY(b.rule("화씨 <temp>").text("화씨").temperature().produce(produce::temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> °F").temperature().text("f").produce(produce::temperature_unit("fahrenheit")));
    return {};
}

}  // namespace grammar::ko
