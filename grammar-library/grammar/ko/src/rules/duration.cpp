// Korean durations: units of time, counted units, half an hour, a day,
// decimal hours, hours and a half, durations placed before or after now,
// approximate and exact durations, and the native words for a number of days.

#include <algorithm>
#include <string_view>
#include <utility>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ko/rules.hpp"
#include "grammar/time_values.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

constexpr NumberWord kDayWords[] = {
    {"하루", 1}, {"이틀", 2}, {"양일", 2},   {"사흘", 3},   {"나흘", 4},  {"닷새", 5},
    {"엿새", 6}, {"이레", 7}, {"여드레", 8}, {"아흐레", 9}, {"열흘", 10}, {"열하루", 11},
};

bool is_hour(const CycleValue& c) { return c.grain == Grain::Hour; }

// The coarsest and the finest grain a duration counts (Year is 0, Second 7).
std::pair<int, int> grain_range(const DurationAmount& d) {
    int coarsest = 8, finest = -1;
    for (int g = 0; g <= static_cast<int>(Grain::Second); ++g) {
        if (!d.period.find(static_cast<Grain>(g))) continue;
        coarsest = std::min(coarsest, g);
        finest = std::max(finest, g);
    }
    return {coarsest, finest};
}

// Whether the 분 that ends at `at` writes the bar of a fraction: 의 or 에
// and a number after it ("오분의 삼", "3분의 1", "오분의 마이너스 이천"), which
// is no count of minutes. A syllable that only starts a word ("10분의
// 이야기") is no number. The same numbers as the fraction rule takes.
bool bar_of_a_fraction(std::string_view sentence, std::uint32_t at) {
    std::string_view rest = sentence.substr(at);
    constexpr std::size_t kSyllable = 3;
    if (!rest.starts_with("의") && !rest.starts_with("에")) return false;
    const bool in_minutes = rest.starts_with("에");
    rest.remove_prefix(kSyllable);
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.empty()) return false;
    if ((rest[0] >= '0' && rest[0] <= '9') || rest.starts_with("-")) return true;
    for (const std::string_view sign : {"마이너스", "마이나스", "음수"}) {
        if (rest.starts_with(sign)) return true;
    }
    const auto numeral = [](std::string_view s) { return s == "영" || kSinoSyllables.find(s) != std::string_view::npos; };
    std::size_t run = 0;
    while (run + kSyllable <= rest.size() && numeral(rest.substr(run, kSyllable))) run += kSyllable;
    if (run == 0) return false;
    if (run > kSyllable) return true;
    // One syllable is a number where the word ends with it, and after 분에
    // ("in so many minutes") a word of its own ("5분에 이 약을").
    return !in_minutes && (run == rest.size() || static_cast<unsigned char>(rest[run]) < 0x80);
}

// Whether a count is a Sino-Korean numeral before a native unit of time.
// The native units ("해", "달", "날") are counted with the native numerals
// ("한 해", "두 달"); a Sino-Korean syllable before one is another word
// ("이해" understanding, "일해요" works, "이 달" this month), no count.
bool sino_numeral_before_a_native_unit(std::string_view sentence, ByteRange number, ByteRange unit) {
    const std::string_view u = sentence.substr(unit.start, unit.size());
    if (!u.starts_with("해") && !u.starts_with("달") && !u.starts_with("날")) return false;
    return said_in_sino_syllables(sentence.substr(number.start, number.size()));
}

Dimension one_grain(Grain g, std::int64_t n) {
    DurationAmount d;
    d.period = Period(g, n);
    return Dimension(std::move(d));
}

}  // namespace

bool is_a_count_of_days(std::string_view word) {
    return std::ranges::any_of(kDayWords, [&](const NumberWord& w) { return w.text == word; });
}

GrammarResult<void> build_rules_ko_duration(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("초").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("분").produce(produce::unit_of(Grain::Minute)));
    // 시 alone is the hour of the clock: "3시" is three o'clock, not three hours.
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("시간").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("날|일간?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("주(?:일|간)?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("달간?|개월").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("해|연간?|년간?").produce(produce::unit_of(Grain::Year)));

    VOKRA_TRY(b.rule("<duration>동안").duration().text("동안|사이에").produce(
        [](const Dur& d, const Text&) -> GrammarResult<Dimension> { return Dimension(*d); }));
    VOKRA_TRY(b.rule("half an hour").cycle(is_hour).text("반").produce(
        [](const Cyc&, const Text&) -> GrammarResult<Dimension> { return one_grain(Grain::Minute, 30); }));
    VOKRA_TRY(b.rule("a day - 하루").text("하루").produce(produce::fixed_duration(Grain::Day, 1)));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>").integer(pred::non_negative_integer, counts).unit_of_duration().produce(
        [](const Int& n, const DurUnit& u, std::string_view sentence) -> GrammarResult<Dimension> {
            if (u->grain == Grain::Minute && bar_of_a_fraction(sentence, u.byte_range().end)) {
                return std::unexpected(rule_error());
            }
            if (sino_numeral_before_a_native_unit(sentence, n.byte_range(), u.byte_range())) {
                return std::unexpected(rule_error());
            }
            // Minutes and seconds are counted in Sino-Korean ("삼 분", "3분");
            // a native numeral before 분 counts people ("세 분이 오셨어요").
            if ((u->grain == Grain::Minute || u->grain == Grain::Second) &&
                ends_in_native_numeral(sentence.substr(n.byte_range().start, n.byte_range().size()))) {
                return std::unexpected(rule_error());
            }
            const ByteRange whole{n.byte_range().start, u.byte_range().end};
            if (u->grain == Grain::Day && counts_in_day_numbers(sentence.substr(whole.start, whole.size())) &&
                (ends_a_span_of_days(sentence, whole.start, whole.end) || said_after_a_month(sentence, whole.start))) {
                return std::unexpected(rule_error());
            }
            return produce::count_of_unit(n, u);
        }));
    VOKRA_TRY(b.rule("number.number hours")
                  .text(R"((\d+)\.(\d+))")
                  .text("시간")
                  .produce(produce::decimal_hours));
    // People write the half apart as often as together: "두 시간 반" is two
    // and a half hours, not two hours.
    VOKRA_TRY(b.rule("<integer> and an half hours").integer(pred::non_negative_integer).text(R"(시간\s?반)").produce(
        produce::hours_and_a_half));
    // Half of any other unit after its count counts in the next finer one:
    // "3년 반" is three years and six months, "2일 반" two days and twelve
    // hours; half a second is no whole second, and "5초 반" nothing.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(pred::non_negative_integer)
                  .unit_of_duration()
                  .text("반")
                  .produce([](const Int& n, const DurUnit& u, const Text& half) -> GrammarResult<Dimension> {
                      if (u->grain == Grain::Hour) return std::unexpected(rule_error());
                      return produce::unit_and_fraction(UnitFraction::Half)(n, u, half);
                  }));

    // A length said in parts, the larger unit first: "2시간 20분" is two
    // hours and twenty minutes, "1년 3개월" fifteen months.
    VOKRA_TRY(b.rule("<duration> <duration>")
                  .duration(pred::not_suffixed)
                  .duration(pred::not_prefixed)
                  .produce([](const Dur& a, const Dur& c) -> GrammarResult<Dimension> {
                      if (grain_range(*a).second >= grain_range(*c).first) return std::unexpected(rule_error());
                      return produce::duration_sum(a, c);
                  }));

    VOKRA_TRY(b.rule("in <duration>").duration().text("후|뒤|되면|지나(?:고|서|면)|있다가").produce(produce::from_now));
    // A count of days written with the day's own counter before 부터 is the
    // day of the month a stretch starts on ("10일부터"), not ten days on.
    VOKRA_TRY(b.rule("after <duration>").duration().text("(?:이 ?)후|부터").produce(
        [](const Dur& d, const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (w.whole() == "부터" &&
                counts_in_day_numbers(sentence.substr(d.byte_range().start, d.byte_range().size()))) {
                return std::unexpected(rule_error());
            }
            VOKRA_TRY_ASSIGN(TimeValue t, in_duration(*d));
            t.direction = BoundedDirection{Bound::Start, Direction::After};
            return Dimension(std::move(t));
        }));
    VOKRA_TRY(b.rule("<duration> from now").text("지금부터|현시간부터").duration().text("후|뒤").produce(produce::from_now));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("이?전").produce(produce::ago));
    VOKRA_TRY(b.rule("about <duration>").text("대충|약").duration().produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("정확히|딱").duration().produce(produce::with_precision(Precision::Exact)));
    VOKRA_TRY(b.rule("Specific number of days")
                  .text("(하루|이틀|양일|(?:사|나)흘|(?:닷|엿)새|(?:이|여드|아흐)레|열흘|열하루)")
                  .produce([](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto word, m.text(1));
                      VOKRA_TRY_ASSIGN(const auto days, lookup_number_word(kDayWords, word));
                      return one_grain(Grain::Day, days);
                  }));
    return {};
}

}  // namespace grammar::ko
