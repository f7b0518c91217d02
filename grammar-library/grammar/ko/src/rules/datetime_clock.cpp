// Korean years and clock times: years with 년, hours with 시, noon and
// midnight, the halves of the day before a time (오전, 오후), hours and
// minutes in digits, minutes and half hours after an hour, minutes before
// it (3시 10분 전), seconds, and dates written in digits.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

// A whole hour of the clock that minutes may follow: one said as an hour
// ("3시"), not a bare number, which would read "3일" as 3:01 and "3반" as
// 3:30; not 24시, the end of the day ("24시 반" is no time); and not an hour
// already placed in a half of the day, whose minutes would lose the half
// ("오후 3시 반" is 오후 and 3시 반).
bool clock_hour(const TimeValue& t) noexcept {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    return pred::is_plain_hour(t) && !t.latent && tod->value.full_hour < 24;
}

// Whether a counter or a unit follows `end`, blanks between: the number
// before it counts people, things, hours or days ("3시 5명", "3시 4시 반"),
// and is no minutes of the hour before it.
bool counted_after(std::string_view sentence, std::uint32_t end) {
    // The counters' alternatives, split once.
    static const std::vector<std::string> counters = [] {
        std::vector<std::string> words;
        const std::string all = every_counter() + "|시|일|초";
        for (std::size_t at = 0; at <= all.size();) {
            const std::size_t bar = std::min(all.find('|', at), all.size());
            if (bar > at) words.push_back(all.substr(at, bar - at));
            at = bar + 1;
        }
        return words;
    }();
    const std::string_view rest = sentence.substr(after_blanks(sentence, std::min<std::uint32_t>(end, sentence.size())));
    return std::ranges::any_of(counters, [&](const std::string& w) { return rest.starts_with(w); });
}

// A time that took its particle is complete: "오후 3시에" is 오후 and 3시에.
GrammarResult<Dimension> in_morning(const produce::Text& word, const produce::Time& t, std::string_view sentence) {
    if (took_its_particle(t, sentence)) return std::unexpected(rule_error());
    return produce::in_morning_half(word, t);
}

// 밤 12시 and 저녁 12시 are midnight, the 12 that ends the evening; 오후 12시
// is noon. 밤 before an hour of the small hours is the night's, not the
// afternoon's: "밤 2시" is never 14:00.
GrammarResult<Dimension> in_afternoon(const produce::Text& word, const produce::Time& t, std::string_view sentence) {
    if (took_its_particle(t, sentence)) return std::unexpected(rule_error());
    const auto* tod = t->form.get_if<forms::TimeOfDay>();
    if (tod != nullptr && word.whole() == "밤" && tod->value.full_hour >= 1 && tod->value.full_hour <= 5) {
        return std::unexpected(rule_error());
    }
    if (tod != nullptr && tod->value.full_hour == 12 && word.whole() != "오후") {
        return produce::in_morning_half(word, t);
    }
    return produce::in_afternoon_half(word, t);
}

}  // namespace

GrammarResult<void> build_rules_ko_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // "몇 시" asks for the time: a rough count is no hour, minute or year.
    const auto exact = pred::exact_integer;
    VOKRA_TRY(b.rule("year")
                  .integer(pred::integer_between(1, std::numeric_limits<std::int32_t>::max()), exact)
                  .text("년")
                  .produce(produce::counted_year));
    // A latent hour is a number in digits or a native numeral: a Sino-Korean
    // syllable is as often part of a word ("오후", "금요일").
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(0, 23), exact, pred::has_no_grain).produce(
        produce::latent_hour(kTwelveHourClock)));
    // The hours of the clock are counted in native numerals ("세 시") or
    // digits: Sino-Korean syllables before 시 are another word ("일시 정지"
    // pause, "이 시" this poem).
    VOKRA_TRY(b.rule("time-of-day").integer(pred::integer_between(0, 24), exact, counts).text("시").produce(
        [](const Int& n, const Text& unit, std::string_view sentence) -> GrammarResult<Dimension> {
            if (said_in_sino_syllables(sentence.substr(n.byte_range().start, n.byte_range().size()))) {
                return std::unexpected(rule_error());
            }
            return produce::counted_hour(kTwelveHourClock)(n, unit);
        }));
    // A native number in the form it takes alone, before no counter (하나,
    // 둘, 셋, 넷; 한 시, 두 시 before 시), counts things: "사과 하나에 천 원" is
    // a thousand won for one apple, no one o'clock.
    VOKRA_TRY(b.rule("<time-of-day>에").time(time_of_day).text("에").produce(
        [](const Time& t, const Text& at, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = t.byte_range();
            if (t->latent && r.end <= sentence.size()) {
                const std::string_view word = sentence.substr(r.start, r.end - r.start);
                for (const std::string_view alone : kNumeralsOwnForms) {
                    if (word == alone) return std::unexpected(rule_error());
                }
            }
            return produce::time_not_latent(t, at);
        }));
    VOKRA_TRY(b.rule("<time-of-day> 정각").text("정각").time(time_of_day).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("hh:mm").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d))").produce(
        produce::hour_minute(kTwelveHourClock)));
    VOKRA_TRY(b.rule("hh:mm:ss").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))").produce(
        produce::hour_minute_second(kTwelveHourClock)));
    const auto said_time = [](const TimeValue& t) { return t.form.kind() == FormKind::TimeOfDay && !t.latent; };
    VOKRA_TRY(b.rule("<time-of-day> am").text("오전|아침|새벽").time(said_time).produce(in_morning));
    VOKRA_TRY(b.rule("<time-of-day> pm").text("오후|저녁|밤").time(said_time).produce(in_afternoon));
    VOKRA_TRY(b.rule("noon").text("정오|오정|한낮").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("midnight|EOD|end of day").text("자정|영시").produce(produce::fixed_hour(0)));

    VOKRA_TRY(b.rule("half (relative minutes)").text("반").produce(produce::relative_minutes(30)));
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(pred::integer_between(1, 59), exact).text("분").produce(
        produce::minutes_count));
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)").time(clock_hour).relative_minute().produce(
        produce::hour_plus_minutes));
    // An integer written with 분 is read as minutes by the rule before; one
    // with a counter after it counts something else.
    VOKRA_TRY(b.rule("<hour-of-day> <integer>").time(clock_hour).integer(pred::integer_between(0, 59), exact).produce(
        [](const produce::Time& h, const produce::Int& m, std::string_view sentence) -> GrammarResult<Dimension> {
            if (sentence.substr(m.node->byte_range.end).starts_with("분") ||
                counted_after(sentence, m.node->byte_range.end)) {
                return std::unexpected(rule_error());
            }
            return produce::hour_plus_minutes(h, m);
        }));
    VOKRA_TRY(b.rule("<integer> (hour-of-day) relative minutes 전").time(clock_hour).relative_minute().text("전").produce(
        produce::hour_minus_minutes));
    VOKRA_TRY(b.rule("seconds").integer(pred::integer_between(1, 59), exact).text("초").produce(produce::counted_second));

    // --- dates in digits ---------------------------------------------------------------------------
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                  .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("yy/mm/dd")
                  .text(R"((\d{2})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yyyy")
                  .text(R"((0?[1-9]|[12]\d|3[01])[-\./](0?[1-9]|1[0-2])[-\./](\d{4}))")
                  .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("mm/dd").text(R"((0?[1-9]|1[0-2])/(3[0-2]|[12]\d|0?[1-9]))").produce(produce::numeric_month_day(1, 2)));
    return b.rule("yyyy. mm. dd.")
        .text(R"((\d{4})\. ?(0?[1-9]|1[0-2])\. ?(3[01]|[12]\d|0?[1-9])\.)")
        .produce(produce::numeric_date(1, 2, 3));
}

}  // namespace grammar::ko
