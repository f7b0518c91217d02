// Korean cycles: the cycle words, this, the last and the next cycle, the
// day after tomorrow and the day before yesterday, runs of cycles before or
// after now, numbered quarters, and cycles placed inside a time.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ko/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

bool is_quarter(const CycleValue& c) { return c.grain == Grain::Quarter; }

// The day after tomorrow (+1) or before yesterday (-1), counted from today
// as 내일 and 어제 are: a stretch or a time reckoned from it stays on that day.
GrammarResult<Dimension> two_days(std::int64_t sign) { return as_time_value(cycle_nth(Grain::Day, 2 * sign)); }

// 이 alone says "this" glued only to the native words 달 and 날 ("이달",
// "이날"): before the Sino-Korean word of a cycle it is a digit or the first
// syllable of another word ("이월" February, "이주" two weeks, "이해"
// understanding, "이분기" the second quarter), none of them this cycle.
bool this_before_a_word_of_its_own(const Text& w, const Cyc& c) {
    if (w.whole() != "이" || c.byte_range().start != w.byte_range.end) return false;
    const ByteRange r = c.byte_range();
    const std::string_view cycle = w.sentence.substr(r.start, r.size());
    return cycle != "달" && cycle != "날";
}

}  // namespace

GrammarResult<void> build_rules_ko_cycle(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (cycle)").text("초").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("분").produce(produce::cycle_of(Grain::Minute)));
    // 시 alone is the hour of the clock ("3시"), never a stretch of hours.
    VOKRA_TRY(b.rule("hour (cycle)").text("시간").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("날|일간?").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("주(?:간|일)?").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("(?:달|개?월)").produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (cycle)").text("분기").produce(produce::cycle_of(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("해|(?:연|년)간?").produce(produce::cycle_of(Grain::Year)));

    VOKRA_TRY(b.rule("this <cycle>").text("이번?|금|올|돌아오는").cycle().produce(
        [](const Text& w, const Cyc& c) -> GrammarResult<Dimension> {
            if (this_before_a_word_of_its_own(w, c)) return std::unexpected(rule_error());
            return produce::cycle_from_now(0)(w, c);
        }));
    VOKRA_TRY(b.rule("last <cycle>").text("지난|작|전|저번|거").cycle().produce(produce::cycle_from_now(-1)));
    // 훗날 is some day to come, no next day: 훗 names no next cycle.
    VOKRA_TRY(b.rule("next <cycle>").text("다음|차|오는|내|새|훗").cycle().produce(
        [](const Text& w, const Cyc& c) -> GrammarResult<Dimension> {
            if (w.whole() == "훗") return std::unexpected(rule_error());
            return produce::cycle_from_now(1)(w, c);
        }));
    // The last cycle inside a time is asked for with the word 마지막 ("3월
    // 마지막 주"); the words for "next" read there would turn "3월 다음 주"
    // into the last week of March.
    VOKRA_TRY(b.rule("<time> 마지막 <cycle>").time().text("마지막").cycle().produce(produce::last_of));
    VOKRA_TRY(b.rule("<time> <ordinal> <cycle>").time().ordinal().cycle().produce(produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the day after tomorrow - 내일모래").text("(?:내일)?모레|명후일|다음다음 ?날").produce(
        [](const Text&) { return two_days(1); }));
    VOKRA_TRY(b.rule("the day before yesterday - 엊그제").text("그(?:제|재)|그저께|전전 ?날|재작일").produce(
        [](const Text&) { return two_days(-1); }));

    // A count of months takes 개월 or 달: "지난 3월" is last March, "지난 3개월"
    // the last three months.
    const auto count = pred::integer_between(1, 9999);
    const auto run = [](std::int64_t sign) {
        return [sign](const Text& w, const Int& n, const Cyc& c, std::string_view sentence) -> GrammarResult<Dimension> {
            const auto& r = c.node->byte_range;
            if (sentence.substr(r.start, r.end - r.start) == "월") return std::unexpected(rule_error());
            return produce::cycle_run(sign)(w, n, c);
        };
    };
    VOKRA_TRY(b.rule("last n <cycle>").text("지난").integer(count).cycle().produce(run(-1)));
    VOKRA_TRY(b.rule("next n <cycle>").text("다음").integer(count).cycle().produce(run(1)));

    VOKRA_TRY(b.rule("<1..4> quarter").integer(pred::integer_between(1, 4)).cycle(is_quarter).produce(
        produce::numbered_quarter));
    // The time before the number is a year ("올해 3분기", "2016년 3분기"): a
    // digit before a numeral glued to 분기 ("3사분기") is no year of it.
    const auto a_year = [](const TimeValue& t) { return t.constraint && t.constraint->grain() == Grain::Year; };
    VOKRA_TRY(b.rule("<year> <1..4>quarter").time(a_year).integer(pred::integer_between(1, 4)).cycle(is_quarter).produce(
        produce::numbered_quarter));
    return {};
}

}  // namespace grammar::ko
