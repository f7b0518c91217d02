// Japanese percentages: a number and the per-cent word or sign, and the
// tenths 割, 分 and 厘.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/ja/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

GrammarResult<void> build_rules_ja_percentage(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<number> per cent").number().text("パーセント|%|％").produce(produce::percentage));
    const auto fixed = [](double v) {
        return [v](const Text&) -> GrammarResult<Dimension> { return Dimension(Percentage{v}); };
    };
    VOKRA_TRY(b.rule("ten per cent").text("割").produce(fixed(10.0)));
    VOKRA_TRY(b.rule("one per cent").text("分").produce(fixed(1.0)));
    VOKRA_TRY(b.rule("zero dot one per cent").text("厘").produce(fixed(0.1)));
    // 3割 is thirty per cent: the count multiplies the tenth.
    VOKRA_TRY(b.rule("<number> tenths").number(pred::number_between(0.0, 10.0)).text("割").produce(
        [](const Num& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{decimal_shift(number_as_float(*n), 1)});
        }));
    return {};
}

}  // namespace grammar::ja
