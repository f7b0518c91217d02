// Italian cycles: the cycle words, this, the last and the next cycle, a count
// of cycles before or after now, the n-th cycle of a time, and the day after
// or before a time.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::it {

using namespace produce::matches;

GrammarResult<void> build_rules_it_cycle(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (cycle)").text("second[oi]").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minut[oi]").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("or[ae]").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("giorn[oi]").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("settiman[ae]").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("mes[ei]").in_passes().produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (cycle)").text("ann[oi]").in_passes().produce(produce::cycle_of(Grain::Year)));

    // "in settimana di Pasqua" is that week, "questa settimana di ferie"
    // this one.
    static constexpr std::string_view kArticles[] = {"in"};
    VOKRA_TRY(b.rule("this / in the <cycle>").text("quest[oa']|in").cycle().produce(
        produce::current_cycle(kArticles, kCycleComplements)));
    VOKRA_TRY(b.rule("<cycle> last").text("scors[oa]|passat[oa]").cycle().produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("last <cycle>").cycle().text("scors[oa]|passat[oa]").produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("the next <cycle>").text("(?:il |la )prossim[oa]").cycle().produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("next <cycle>").text("prossim[oa]").cycle().produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("<cycle> next").cycle().text(kNextAfter).produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("the <cycle> next").text("il|l['ao]").cycle().text(kNextAfter).produce(produce::cycle_from_now(1)));
    // "la settimana dopo la prossima" is the week after next, not next week.
    VOKRA_TRY(b.rule("the <cycle> after next")
                  .text("il|l['ao]")
                  .cycle()
                  .text("dopo (?:il |la |l')?prossim[oa]")
                  .produce(produce::cycle_from_now(2)));
    const auto count = pred::integer_between(2, 9999);
    VOKRA_TRY(b.rule("n <cycle> before").integer(count).cycle().text("prima").produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("n <cycle> after").integer(count).cycle().text("dopo").produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("<ordinal> <cycle> of <time>").ordinal().cycle().text(kOf).time().produce(produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> of <time>").text("il|l['ao]").ordinal().cycle().text(kOf).time().produce(
        produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the <cycle> of <time>").text("il|l['ao]").cycle().text(kOf).time().produce(
        produce::cycle_after_time(0)));
    VOKRA_TRY(b.rule("the day after the <time>")
                    .text("(?:l'indomani|il giorno dopo) (?:di|del(?:l[ao'])?)")
                    .time()
                    .produce([](const Text&, const Time& t) {
                        return as_time_value(produce::cycle_after(Grain::Day, 1, *t, true));
                    }));
    // Written with groups that capture nothing, so that its optional part
    // never leaves a group unset.
    VOKRA_TRY(b.rule("the day before the <time>")
                    .text("(?:la vigilia|il giorno prima) (?:di|del(?:l(?:a|o|'))?)")
                    .time()
                    .produce([](const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after_not_immediate(Grain::Day, -1, *t));
                    }));
    return {};
}

}  // namespace grammar::it
