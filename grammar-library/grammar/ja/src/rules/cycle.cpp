// Japanese cycles: the cycle words, this, the last and the next cycle, runs of
// cycles next to the present (過去3日間) and numbered quarters (第2四半期).

#include <cstdint>

#include "grammar/engine/productions.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

bool quarter_number(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) - 1 < 4; }
bool quarter_grain(const CycleValue& c) { return c.grain == Grain::Quarter; }

}  // namespace

GrammarResult<void> build_rules_ja_cycle(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (cycle)").text("秒").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("分").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("時").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("日").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("週").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("(?:カ|か|ヶ)?月").produce(counted_month(produce::cycle_of(Grain::Month))));
    VOKRA_TRY(b.rule("quarter (cycle)").text("四半期").produce(produce::cycle_of(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("年").produce(produce::cycle_of(Grain::Year)));

    VOKRA_TRY(b.rule("this <cycle>").text("今|当").cycle().produce(produce::cycle_from_now(0)));
    VOKRA_TRY(b.rule("last <cycle>").text("去|先|昨|前の?").cycle().produce(
        [](const Text& w, const Cyc& c, std::string_view sentence) -> GrammarResult<Dimension> {
            if (w.whole() == "昨" && before_last_at(sentence, w.byte_range.start)) {
                return std::unexpected(rule_error());
            }
            return produce::cycle_from_now(-1)(w, c);
        }));
    VOKRA_TRY(b.rule("new year").text("新年").produce([](const Text&) { return as_time_value(cycle_nth(Grain::Year, 1)); }));
    VOKRA_TRY(b.rule("next <cycle>").text("来|次の").cycle().produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("<cycle> after next <cycle>").text("再来").cycle().produce(produce::cycle_from_now(2)));

    // Runs of whole cycles next to the present: 過去3日間 the three days
    // before today, 今後2週間 the two weeks after this one.
    // The same rule twice: the ranking model counts both.
    VOKRA_TRY(b.rule("last n <cycle>").text("過去").integer().cycle().text("間で?").produce(produce::cycle_run(-1)));
    VOKRA_TRY(b.rule("last n <cycle>").text("過去").integer().cycle().text("間で?").produce(produce::cycle_run(-1)));
    VOKRA_TRY(b.rule("last n <cycle>").text("ここ").integer().cycle().text("間?で").produce(produce::cycle_run(-1)));
    // 今から2週間後 is one day two weeks from now, not the two weeks; の may
    // go before 間 ("今後2か月の間").
    VOKRA_TRY(b.rule("next n <cycle>").text("次の|これから|今から|今後").integer().cycle().text("の?間").produce(
        [](const Text& w, const Int& n, const Cyc& c, const Text& end,
           std::string_view sentence) -> GrammarResult<Dimension> {
            if (offset_word_follows(sentence, end.byte_range.end)) return std::unexpected(rule_error());
            return produce::cycle_run(1)(w, n, c, end);
        }));
    VOKRA_TRY(b.rule("<1..4> quarter").text("第").integer(quarter_number).cycle(quarter_grain).produce(
        produce::numbered_quarter));
    VOKRA_TRY(b.rule("<year> <1..4>quarter").time().text("第").integer(quarter_number).cycle(quarter_grain).produce(
        produce::numbered_quarter));
    return {};
}

}  // namespace grammar::ja
