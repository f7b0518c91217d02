// Japanese percentages: a number and the per-cent word or sign, and the
// tenths 割, 分 and 厘.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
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
    // 3割 is thirty per cent: the count multiplies the tenth; 5割半 is half a
    // tenth more, fifty-five per cent, and 3割5分 thirty-five.
    VOKRA_TRY(b.rule("<number> tenths").number(pred::number_between(0.0, 10.0)).text("割(半|([0-9０-９])分)?").produce(
        [](const Num& n, const Text& w) -> GrammarResult<Dimension> {
            const double tenths = decimal_shift(number_as_float(*n), 1);
            if (w.whole().ends_with("半")) return Dimension(Percentage{decimal_sum(tenths, 5.0)});
            if (const auto digit = w.text(2)) {
                VOKRA_TRY_ASSIGN(const std::uint32_t hundredths, read_uint32(normalize_digits(*digit)));
                return Dimension(Percentage{decimal_sum(tenths, static_cast<double>(hundredths))});
            }
            return Dimension(Percentage{tenths});
        }));
    return {};
}

}  // namespace grammar::ja
