// Japanese spans and qualified times: seasons and week-ends, approximate
// and sharp times, intervals between two times, limits counted from now,
// since, after, before and until a time, and dates in era years.

#include <cstdint>
#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

// Saturday 00:00 and Monday 00:00, the ends of a Japanese week-end.
struct WeekEndEnds {
    TimeValue start, end;
};
GrammarResult<WeekEndEnds> week_end_ends() {
    VOKRA_TRY_ASSIGN(const TimeValue saturday, make_day_of_week(kSaturday));
    VOKRA_TRY_ASSIGN(const TimeValue monday, make_day_of_week(kMonday));
    VOKRA_TRY_ASSIGN(const TimeValue midnight, make_hour(0, false));
    return WeekEndEnds{time_intersect(saturday, midnight), time_intersect(monday, midnight)};
}

GrammarResult<TimeValue> now() { return cycle_nth(Grain::Second, 0); }

GrammarResult<Dimension> span_from_now(const TimeValue& end, bool inclusive) {
    VOKRA_TRY_ASSIGN(const TimeValue from, now());
    return Dimension(time_span(from, end, inclusive));
}

// From the occurrence of a time that holds or follows now, on.
// From the occurrence of the time that holds or follows now.
GrammarResult<TimeValue> since_next(const TimeValue& t) {
    VOKRA_TRY_ASSIGN(const TimeValue first, time_nth(t, 0, false));
    return with_direction(not_latent(first), Bound::Start, Direction::After);
}

// As since_next; a time that comes once ("2015年1月1日から", "昨日から") is
// its one occurrence, gone by or not.
GrammarResult<TimeValue> since(const TimeValue& t) {
    if (t.constraint && (holds_count_from_origin(*t.constraint) || stated_date_fields(*t.constraint).year > 0)) {
        return with_direction(not_latent(t), Bound::Start, Direction::After);
    }
    return since_next(t);
}

// One day of the month, the first or the second of an interval, inside the
// month when one is given.
GrammarResult<Dimension> days_span(const TimeValue* month, std::int64_t from, std::int64_t to) {
    VOKRA_TRY_ASSIGN(TimeValue first, make_day_of_month(static_cast<std::uint32_t>(from)));
    VOKRA_TRY_ASSIGN(TimeValue last, make_day_of_month(static_cast<std::uint32_t>(to)));
    if (month != nullptr) {
        first = time_intersect(*month, first);
        last = time_intersect(*month, last);
    }
    return Dimension(time_span(first, last, true));
}

struct DatetimeSpan {
    bool inclusive;
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b, const Text&) const {
        return Dimension(time_span(*a, *b, inclusive));
    }
    // An end read with its own まで ("2009年まで", from now until 2009) is no
    // end of a span from another time: "2007年から2009年までの間" is read
    // by the rule of から ... まで, whose まで the end leaves.
    GrammarResult<Dimension> operator()(const Time& a, const Text& w, const Time& b, const Text& t,
                                        std::string_view sentence) const {
        const ByteRange end = b.byte_range();
        if (end.end <= sentence.size() && sentence.substr(end.start, end.end - end.start).ends_with("まで")) {
            return std::unexpected(rule_error());
        }
        return (*this)(a, w, b, t);
    }
};

}  // namespace

GrammarResult<void> build_rules_ja_spans(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto day = pred::integer_between(1, 31);
    const auto month = pred::form_is(FormKind::Month);
    // An open interval ("2009年まで", "4時から") ends no span: a span from
    // 2007 to "until 2009" would be the one moment where both hold.
    const auto datetime = [](const TimeValue& t) {
        return !t.latent && t.form.kind() != FormKind::TimeOfDay && !t.direction;
    };

    // --- week-ends and seasons ---------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text("週末").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const WeekEndEnds w, week_end_ends());
        return Dimension(time_span(w.start, w.end, false));
    }));
    VOKRA_TRY(b.rule("this week-end").text("今週末").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const WeekEndEnds w, week_end_ends());
        VOKRA_TRY_ASSIGN(const TimeValue start, time_nth(w.start, 0, false));
        VOKRA_TRY_ASSIGN(const TimeValue end, time_nth(w.end, 0, false));
        return Dimension(time_span(start, end, false));
    }));
    VOKRA_TRY(b.rule("season").text("夏").produce(produce::season(6, 21, 9, 23)));
    VOKRA_TRY(b.rule("season").text("秋").produce(produce::season(9, 23, 12, 21)));
    VOKRA_TRY(b.rule("season").text("冬").produce(produce::season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("season").text("春").produce(produce::season(3, 20, 6, 21)));

    // --- approximate and sharp times --------------------------------------------------------------------------
    const auto about = produce::time_precision(Precision::Approximate).not_latent();
    VOKRA_TRY(b.rule("<time-of-day> approximately").text("だいたい").time(time_of_day).produce(about));
    VOKRA_TRY(b.rule("<time-of-day> approximately").time(time_of_day).text("くらいに?|ぐらいに?|頃").produce(about));
    const std::string_view sharp = "きっ(?:か|ち)り|ちょうど|丁度|ぴったり";
    const auto exactly = produce::time_precision(Precision::Exact).not_latent();
    VOKRA_TRY(b.rule("<time-of-day> sharp").text(sharp).time().produce(exactly));
    VOKRA_TRY(b.rule("<time-of-day> sharp").time().text(sharp).produce(exactly));

    // --- intervals --------------------------------------------------------------------------------------------
    const auto month_days = [](const Time& m, const Int& from, const Text&, const Int& to, const Text&) {
        return days_span(&*m, from->value, to->value);
    };
    const auto days = [](const Int& from, const Text&, const Int& to, const Text&) {
        return days_span(nullptr, from->value, to->value);
    };
    VOKRA_TRY(b.rule("<month> dd-dd (interval)").time(month).integer(day).text("日から").integer(day).text("日(?:まで)?").produce(
        month_days));
    VOKRA_TRY(b.rule("dd-dd (interval)").integer(day).text("日?ー").integer(day).text("日").produce(days));
    VOKRA_TRY(b.rule("dd-dd (interval)").integer(day).text("日から").integer(day).text("日(?:まで)?").produce(days));
    VOKRA_TRY(b.rule("<month> dd-dd (interval)").time(month).integer(day).text("日?ー").integer(day).text("日").produce(
        month_days));
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)").time(datetime).text("から").time(datetime).text("まで").produce(
        DatetimeSpan{true}));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                  .time(datetime)
                  .text("と|から")
                  .time(datetime)
                  .text("の間に?")
                  .produce(DatetimeSpan{false}));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                  .time(datetime)
                  .text("から")
                  .time(datetime)
                  .text("にかけて")
                  .produce(DatetimeSpan{true}));
    const auto said_clock_time = [](const TimeValue& t) { return !t.latent && t.form.kind() == FormKind::TimeOfDay; };
    const auto clock_span = [](const Time& a, const Text& w, const Time& b, const Text&) {
        return produce::time_of_day_span(false)(a, w, b);
    };
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                  .time(said_clock_time)
                  .text("から")
                  .time(time_of_day)
                  .text("まで")
                  .produce(clock_span));
    // "Between" one clock time and another is the same span ("9時から11時の間に").
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                  .time(said_clock_time)
                  .text("から")
                  .time(time_of_day)
                  .text("の間に?")
                  .produce(clock_span));
    // 朝の8時から夜の8時まで: each word puts its time in one half of the day.
    VOKRA_TRY(b.rule("between <time-of-day> am and <time-of-day> pm (interval)")
                  .text("(朝|夜)の")
                  .time(time_of_day)
                  .text("から(朝|夜)の")
                  .time(time_of_day)
                  .text("まで")
                  .produce([](const Text& h1, const Time& a, const Text& h2, const Time& t,
                              const Text&) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view first_half, h1.text(1));
                      VOKRA_TRY_ASSIGN(const std::string_view second_half, h2.text(1));
                      VOKRA_TRY_ASSIGN(const TimeValue first, half_of_day(first_half == "朝"));
                      VOKRA_TRY_ASSIGN(const TimeValue second, half_of_day(second_half == "朝"));
                      return Dimension(time_span(time_intersect(*a, first), time_intersect(*t, second), false));
                  }));
    // 5時前に明日: the time of day comes first in the sentence, the interval
    // runs from the date up to it.
    VOKRA_TRY(b.rule("<datetime> before <time-of-day> (interval)")
                  .time(time_of_day)
                  .time(datetime)
                  .text("(?:前|まで)に?")
                  .produce([](const Time& tod, const Time& d, const Text&) { return Dimension(time_span(*d, *tod, false)); }));

    // --- limits counted from now ----------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("within <duration>").duration().text("以内に").produce(produce::within_duration));
    VOKRA_TRY(b.rule("by <time>").time().text("までに").produce(produce::from_now_until(false)));
    VOKRA_TRY(b.rule("by <time>").text("向こう|今から").time().text("間").produce(
        [](const Text& w, const Time& t, const Text& end, std::string_view sentence) -> GrammarResult<Dimension> {
            if (offset_word_follows(sentence, end.byte_range.end)) return std::unexpected(rule_error());
            return produce::from_now_until(false)(w, t, end);
        }));
    VOKRA_TRY(b.rule("by the end of <time>").time().text("の?(?:終わり|末)までに").produce(produce::from_now_until(true)));
    VOKRA_TRY(b.rule("until the begining of the evening").text("昼間に").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue evening, make_hour(18, false));
        return span_from_now(evening, false);
    }));
    VOKRA_TRY(b.rule("before the end of <time>").text("今").time().text("中に").produce(produce::from_now_until(true)));
    VOKRA_TRY(b.rule("before the end of the year").text("年内に").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue next_year, cycle_nth(Grain::Year, 1));
        return span_from_now(next_year, false);
    }));

    // --- until, before, after and since ------------------------------------------------------------------------------
    // A bare number guessed as a year is no time to count up to or from
    // ("42まで数えて" counts to 42, not to the year 2042).
    const auto not_a_guessed_year = [](const TimeValue& t) { return !(t.latent && t.form.kind() == FormKind::Year); };
    VOKRA_TRY(b.rule("until <time>")
                  .time(not_a_guessed_year)
                  .text("後?まで")
                  .produce(produce::from_now_until(true)));
    const auto neither_year_nor_day = pred::form_is_not({FormKind::Year, FormKind::DayOfMonth});
    const auto before = [](const Time& t, const Text&) {
        return Dimension(with_direction(*t, Bound::Start, Direction::Before));
    };
    const auto after = [](const Time& t, const Text&) {
        return Dimension(with_direction(*t, Bound::EndOnlyInterval, Direction::After));
    };
    VOKRA_TRY(b.rule("before <time>").time(neither_year_nor_day).text("前に?").produce(before));
    VOKRA_TRY(b.rule("before <time>").time().text("(?:(?:の|より)前|(?:の|より)?以前)に?").produce(before));
    VOKRA_TRY(b.rule("after <time>").time().text("(?:の後|以降|すぎ)に?").produce(after));
    VOKRA_TRY(b.rule("after <time>").time(neither_year_nor_day).text("後に?").produce(
        [after](const Time& t, const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (now_before_a_count(sentence, t.byte_range(), w.byte_range.end)) return std::unexpected(rule_error());
            return after(t, w);
        }));
    VOKRA_TRY(b.rule("since <time-of-day>").time(not_a_guessed_year).text("から|以来").produce(
        [](const Time& t, const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (now_before_a_count(sentence, t.byte_range(), w.byte_range.end)) return std::unexpected(rule_error());
            return as_time_value(since(*t));
        }));
    // 3月1日から2週間: from the time to the end of the n-th cycle from now;
    // 3月1日から2週間後 is one day, two weeks after the first of March.
    VOKRA_TRY(b.rule("since <time> and during <integer> <cycle>")
                  .time()
                  .text("から|以来")
                  .integer()
                  .cycle()
                  .text("間")
                  .produce([](const Time& t, const Text&, const Int& n, const Cyc& c, const Text& w,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      if (offset_word_follows(sentence, w.byte_range.end)) return std::unexpected(rule_error());
                      // The cycles are counted from now: a start gone by
                      // is no start of them.
                      VOKRA_TRY_ASSIGN(const TimeValue from, since_next(*t));
                      VOKRA_TRY_ASSIGN(const TimeValue to, cycle_nth(c->grain, n->value));
                      return Dimension(time_span(from, to, true));
                  }));

    // --- approximate times and era dates ---------------------------------------------------------------------------
    VOKRA_TRY(b.rule("around <time>").time().text("くらいに?|ぐらいに?").produce(
        produce::time_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("date using emperor years")
                  .text("(平成|昭和)")
                  .integer()
                  .text("年")
                  .time(pred::form_is(FormKind::MonthDay))
                  .produce([](const Text& era, const Int& n, const Text&, const Time& md) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view name, era.text(1));
                      const std::int64_t first_year = name == "平成" ? 1989 : 1926;
                      // The year is counted on 32 bits and wraps, as make_year takes it.
                      const auto year = static_cast<std::int32_t>(static_cast<std::uint32_t>(n->value) +
                                                                  static_cast<std::uint32_t>(first_year - 1));
                      return Dimension(time_intersect(*md, make_year(year)));
                  }));
    return {};
}

}  // namespace grammar::ja
