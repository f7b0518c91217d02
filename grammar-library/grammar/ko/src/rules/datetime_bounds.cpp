// Korean approximate and exact times, intervals between two times, and the
// bounds a time or a duration puts on a stretch of time: within, until,
// before, after, since, from one time to another, the last or next n cycles
// and a duration after a time. A stretch up to a day ends with that day
// ("금요일까지", "3일부터 5일까지"); one up to a time of day ends at it.

#include <algorithm>
#include <string>
#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/ko/rules.hpp"
#include "grammar/time_constraints.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

bool ends_on_a_number(std::string_view text) {
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') return true;
    constexpr std::size_t kSyllable = 3;
    return text.size() >= kSyllable &&
           kSinoSyllables.find(text.substr(text.size() - kSyllable)) != std::string_view::npos;
}

bool counts_in_day_numbers(std::string_view text) {
    constexpr std::string_view kDay = "일";
    if (!text.ends_with(kDay)) return false;
    text.remove_suffix(kDay.size());
    if (text.ends_with(' ')) text.remove_suffix(1);
    return ends_on_a_number(text);
}

bool said_after_a_month(std::string_view sentence, std::uint32_t at) {
    std::string_view before = sentence.substr(0, std::min<std::size_t>(at, sentence.size()));
    while (before.ends_with(' ')) before.remove_suffix(1);
    constexpr std::string_view kMonth = "월";
    if (!before.ends_with(kMonth) || before.ends_with("개월")) return false;
    before.remove_suffix(kMonth.size());
    // 시월 and 유월 are October and June.
    return ends_on_a_number(before) || before.ends_with("시") || before.ends_with("유");
}

bool days_counted_after(std::string_view sentence, std::uint32_t at) {
    static const Regex counted = *Regex::compile("\\G(?:간| ?(?:" + std::string(kDayCountsAfter) + "))",
                                                 Regex::Case::Sensitive, Regex::Scan::Apart);
    return at <= sentence.size() && counted.find_at(sentence, at, Regex::Utf8::Trusted).has_value();
}

bool ends_a_span_of_days(std::string_view sentence, std::uint32_t start, std::uint32_t end) {
    std::string_view before = sentence.substr(0, start);
    if (!before.ends_with(' ')) return false;
    while (before.ends_with(' ')) before.remove_suffix(1);
    constexpr std::string_view kFrom = "부터";
    if (!before.ends_with(kFrom) || !counts_in_day_numbers(before.substr(0, before.size() - kFrom.size()))) {
        return false;
    }
    std::string_view after = sentence.substr(end);
    while (after.starts_with(' ')) after.remove_prefix(1);
    // The day said with its weekday before 까지 ("10일부터 14일 금요일까지")
    // ends the span too.
    static const Regex weekday =
        *Regex::compile("\\G" + std::string(kWeekdayWord) + " *", Regex::Case::Sensitive, Regex::Scan::Apart);
    if (const auto w = weekday.find_at(after, 0, Regex::Utf8::Trusted); w && (*w)[0]) after.remove_prefix((*w)[0]->end);
    return !after.starts_with("까지") && !after.starts_with("사이") && !after.starts_with("동안");
}

namespace {

// Whether the end of a stretch a duration long, reckoned from the time by
// itself, is the end of the stretch that starts at that time. It is
// reckoned from the start it finds, so a time counted from now inside
// another ("다음 주 월요일": Monday of the week after this one) is counted
// again from there, and a weekday recurs within a week or more: "월요일부터
// 2주" would end on the first Sunday after its Monday. Neither is read.
bool ends_where_it_starts(const TimeValue& t, const DurationAmount& d) {
    if (!t.constraint) return false;
    if (holds_count_from_origin(*t.constraint) && constraint_as<NthFromOriginConstraint>(t.constraint.get()) == nullptr) {
        return false;
    }
    if (t.form.kind() != FormKind::DayOfWeek) return true;
    const auto days = d.period.find(Grain::Day);
    const bool coarser = d.period.find(Grain::Week) || d.period.find(Grain::Month) || d.period.find(Grain::Quarter) ||
                         d.period.find(Grain::Year);
    return !coarser && (!days || *days < 7);
}

}  // namespace

GrammarResult<void> build_rules_ko_bounds(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto approximate = produce::time_precision(Precision::Approximate);
    VOKRA_TRY(b.rule("<time> approximately").time().text("경").produce(approximate));
    VOKRA_TRY(b.rule("<time-of-day> approximately").time(time_of_day).text("정도|쯤").produce(approximate.not_latent()));
    VOKRA_TRY(b.rule("about <time-of-day>").text("대충|약").time(time_of_day).produce(approximate.not_latent()));
    // 정각 says the time is exact: "3시 정각" is three o'clock sharp.
    VOKRA_TRY(b.rule("exactly <time-of-day>").time(time_of_day).text("정각").produce(
        produce::time_precision(Precision::Exact).not_latent()));
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                  .time(pred::is_not_latent)
                  .text(R"(\-|\~)")
                  .time(pred::is_not_latent)
                  .produce(produce::span_through_days));
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                  .time(time_of_day, pred::is_not_latent)
                  .text(R"(\-|\~)")
                  .time(time_of_day)
                  .produce(produce::span_through_days));

    VOKRA_TRY(b.rule("within <duration>").duration().text("이내에?").produce(produce::within_duration));
    VOKRA_TRY(b.rule("within <duration>").duration().text("(?:안|내)에?").produce(produce::within_duration));
    VOKRA_TRY(b.rule("by <time> - 까지").time().text("까지").produce(produce::from_now_through_days));
    // "4일 후", "4일 뒤" and "4일 전" are four days on or ago (a duration);
    // only 이후 and 이전 make a bare day of the month a bound ("15일 이후",
    // "15일 이전"). So are years said in one or two digits ("2년 전" is two
    // years ago, no time before 2002).
    const auto counts_days = [](const Time& t, const Text& w) {
        if (w.whole().starts_with("이")) return false;
        if (t->form.kind() == FormKind::DayOfMonth) return true;
        if (t->form.kind() != FormKind::Year) return false;
        const ByteRange r = t.byte_range();
        const std::string_view said = w.sentence.substr(r.start, r.size());
        const auto digits = static_cast<std::size_t>(
            std::ranges::find_if(said, [](char c) { return c < '0' || c > '9'; }) - said.begin());
        return digits >= 1 && digits <= 2;
    };
    VOKRA_TRY(b.rule("<time-of-day>이전").time().text("이?전").produce(
        [counts_days](const Time& t, const Text& w) -> GrammarResult<Dimension> {
            if (counts_days(t, w)) return std::unexpected(rule_error());
            return produce::open_interval(Bound::Start, Direction::Before)(t, w);
        }));
    VOKRA_TRY(b.rule("after <time>").time().text("지나(?:서|고)|되면|이?후에?|뒤에?").produce(
        [counts_days](const Time& t, const Text& w) -> GrammarResult<Dimension> {
            if (counts_days(t, w)) return std::unexpected(rule_error());
            return produce::open_interval(Bound::EndOnlyInterval, Direction::After)(t, w);
        }));
    VOKRA_TRY(b.rule("since <time>").time().text("이래로?|이후로").produce(
        produce::open_interval(Bound::Start, Direction::After)));
    // "3일에서 12일 사이" is the same stretch as "3일부터 12일까지".
    // A span of clock times is said from one to the other: a clock time
    // said beside it belongs to no moment of it ("10시 9시부터 11시까지").
    VOKRA_TRY(b.rule("from <time> to <time>").time().text("부터|에서").time().text("까지|사이에?").produce(
        [](const produce::Time& a, const produce::Text& w, const produce::Time& c,
           const produce::Text& end) -> GrammarResult<Dimension> {
            auto span = produce::span_through_days(a, w, c, end);
            if (span && a->form.kind() == FormKind::TimeOfDay && c->form.kind() == FormKind::TimeOfDay) {
                span->get_if<TimeValue>()->from_to = true;
            }
            return span;
        }));
    const auto count = pred::integer_between(1, 9999);
    VOKRA_TRY(b.rule("during the last n cycle").text("과거").integer(count).cycle().produce(produce::cycle_run(-1)));
    VOKRA_TRY(b.rule("during the next n cycle").text("앞으로").integer(count).cycle().produce(produce::cycle_run(1)));
    return b.rule("<duration> from <time>").time().text("보다").duration().text("후에|뒤에").produce(
        produce::after_time);
}

GrammarResult<void> build_rules_ko_spans_for_durations(RuleSetBuilder& b) {
    // "내일부터 3주": three weeks from the start of tomorrow, one stretch. A
    // count of days written with the day's own counter is as well the day of
    // the month a span ends on: before 까지 it is that day ("10일부터 12일까지"),
    // and after a day of the month either ("5월 10일부터 12일"), so it is no
    // count there.
    return b.rule("<time> for <duration>").time(pred::is_not_latent).text("부터").duration().produce(
        [](const Time& t, const Text& w, const Dur& d, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange dr = d.byte_range();
            const std::string_view after = sentence.substr(dr.end);
            const std::size_t word = after.find_first_not_of(" \t");
            if (word != std::string_view::npos && after.substr(word).starts_with("까지")) {
                return std::unexpected(rule_error());
            }
            if (counts_in_day_numbers(sentence.substr(dr.start, dr.size())) &&
                counts_in_day_numbers(sentence.substr(t.byte_range().start, t.byte_range().size()))) {
                return std::unexpected(rule_error());
            }
            if (!ends_where_it_starts(*t, *d)) return std::unexpected(rule_error());
            return produce::span_for_duration(t, w, d);
        });
}

}  // namespace grammar::ko
