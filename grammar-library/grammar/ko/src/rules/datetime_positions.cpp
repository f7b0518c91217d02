// Korean positions inside a time: the start and end of a week, month or
// year (초, 말), this, next and last (이번, 다음, 지난), and the last or the
// n-th weekday or cycle of a time ("3월 마지막 금요일", "3월 첫째 주").

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

GrammarResult<void> build_rules_ko_positions(RuleSetBuilder& b) {
    using namespace produce::matches;
    using produce::part_of_period;
    using produce::PeriodPart;
    const auto week = pred::names_period(Grain::Week);
    const auto month = pred::names_period(Grain::Month);
    const auto year = pred::names_period(Grain::Year);
    VOKRA_TRY(b.rule("start of week").time(week).text("초").produce(part_of_period(PeriodPart::WeekStart)));
    VOKRA_TRY(b.rule("end of week").time(week).text("말").produce(part_of_period(PeriodPart::WeekEnd)));
    VOKRA_TRY(b.rule("beginning of year").time(year).text("초").produce(part_of_period(PeriodPart::YearStart)));
    VOKRA_TRY(b.rule("end of year").time(year).text("말").produce(part_of_period(PeriodPart::YearEnd)));
    VOKRA_TRY(b.rule("beginning of month").time(month).text("초").produce(part_of_period(PeriodPart::MonthStart)));
    VOKRA_TRY(b.rule("end of month").time(month).text("말").produce(part_of_period(PeriodPart::MonthEnd)));

    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    VOKRA_TRY(b.rule("this <day-of-week>").text(R"(이번\s*주?|돌아오는|금주)").time(weekday).produce(
        produce::nth_occurrence(0, false)));
    // 이 glued to a Sino-Korean numeral is the numeral two said with it
    // ("이삼일": two or three days), no "this"; a bare number is no hour to
    // count from ("이 세 개": these three).
    VOKRA_TRY(b.rule("this <time>").text("이번|이|금|올|돌아오는").time(pred::is_not_bare_number).produce(
        [](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            constexpr std::uint32_t kSyllable = 3;
            const std::uint32_t at = t.byte_range().start;
            if (w.whole() == "이" && at == w.byte_range.end && at + kSyllable <= sentence.size() &&
                said_in_sino_syllables(sentence.substr(at, kSyllable))) {
                return std::unexpected(rule_error());
            }
            return produce::this_occurrence(false)(w, t);
        }));
    // A month comes once a year: "다음 3월" said in December is the coming
    // March (and said in March, the one a year on), not the March after it.
    VOKRA_TRY(b.rule("next <time>").text("다음|오는").time(pred::is_not_latent).produce(
        [](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (t->form.kind() == FormKind::Month) return produce::nth_occurrence(0, true)(w, t);
            return produce::nth_occurrence(1, false)(w, t);
        }));
    VOKRA_TRY(b.rule("last <time>").text("전|저번|지난|거").time(pred::is_not_bare_number).produce(
        produce::nth_occurrence(-1, false)));

    // The weekday with its clock time too, as the times after a time join
    // from the right ("3월 마지막 | 금요일 9시"): the last Friday, at 9.
    const auto weekday_at_a_clock_time = [](const TimeValue& t) {
        return t.form.kind() == FormKind::DayOfWeek || (produce::day_with_its_clock_time(t) && states_weekday(t));
    };
    VOKRA_TRY(b.rule("<time> 마지막 <day-of-week>").time().text("마지막").time(weekday_at_a_clock_time).produce(
        produce::last_of));
    VOKRA_TRY(b.rule("<time> 마지막 <cycle>").time().text("마지막").cycle().produce(produce::last_of));
    // The week-end is no cycle: the last one of a month is looked for in it
    // as a weekday is ("11월 마지막 주말").
    VOKRA_TRY(b.rule("<time> 마지막 주말").time(pred::is_not_latent).text("마지막 ?주말").produce(
        produce::last_week_end_of));
    VOKRA_TRY(b.rule("<time> nth <time> - 3월 첫째 화요일").time().ordinal().time().produce(produce::nth_of));
    VOKRA_TRY(b.rule("nth <time> - 3월 첫째 화요일").time().text("의").ordinal().time().produce(produce::nth_of));
    VOKRA_TRY(b.rule("<time> nth <cycle> - 3월 첫째 화요일").time().ordinal().cycle().produce(produce::nth_cycle_of));
    return b.rule("<time> nth of <cycle> - 3월 첫째 화요일").time().text("의").ordinal().cycle().produce(
        produce::nth_cycle_of);
}

}  // namespace grammar::ko
