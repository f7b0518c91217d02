// Japanese calendar: the thirds, first and last days of a month, the start
// and end of a year, weekdays of this, next and last week, next and last
// occurrences, the n-th and last of a time, years and days of the month.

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

TimeValue part_of_month(TimeValue t) { return with_form(std::move(t), Form{forms::PartOfMonth{}}); }

// Days `from` to `to` of a named month, both included.
GrammarResult<Dimension> days_of_named_month(const TimeValue& month, std::uint32_t from, std::uint32_t to) {
    VOKRA_TRY_ASSIGN(const std::uint32_t m, form_month(month));
    VOKRA_TRY_ASSIGN(const TimeValue first, make_month_day(m, from));
    VOKRA_TRY_ASSIGN(const TimeValue last, make_month_day(m, to));
    return Dimension(part_of_month(time_span(first, last, false)));
}

// The last `days` days of a month, counted back from the first day of the
// month after it.
GrammarResult<TimeValue> last_days(const TimeValue& next_month, std::int64_t days) {
    VOKRA_TRY_ASSIGN(const TimeValue start, cycle_nth_after(Grain::Day, -days, next_month));
    return time_span(start, next_month, false);
}
// Joined to the month itself, whose days they are: a date of another month
// said beside them is then known to meet them nowhere, without a walk.
GrammarResult<TimeValue> last_days_of(const TimeValue& month, std::int64_t days) {
    VOKRA_TRY_ASSIGN(const TimeValue next, cycle_nth_after(Grain::Month, 1, month));
    VOKRA_TRY_ASSIGN(const TimeValue last, last_days(next, days));
    return time_intersect(month, last);
}

// Days `from` to `to`, both included, of the month `k` months from the
// current one.
struct DaysOfRelativeMonth {
    std::int64_t k;
    std::uint32_t from, to;
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue month, cycle_nth(Grain::Month, k));
        VOKRA_TRY_ASSIGN(const TimeValue first, make_day_of_month(from));
        VOKRA_TRY_ASSIGN(const TimeValue last, make_day_of_month(to));
        return Dimension(part_of_month(time_intersect(month, time_span(first, last, true))));
    }
};

// The last three days of the month before the one `k` months from now.
struct LastThreeDaysBefore {
    std::int64_t k;
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue following, cycle_nth(Grain::Month, k));
        VOKRA_TRY_ASSIGN(const TimeValue days, last_days(following, 3));
        return Dimension(part_of_month(days));
    }
};

// Months `first` to `last` of a year, both included.
GrammarResult<Dimension> months_of(const TimeValue& year, std::uint32_t first, std::uint32_t last) {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_month(first));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_month(last));
    return Dimension(time_span(time_intersect(year, from), time_intersect(year, to), true));
}
struct MonthsOfThisYear {
    std::uint32_t first, last;
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue year, cycle_nth(Grain::Year, 0));
        return months_of(year, first, last);
    }
};

// The end of a month is its last eleven days, a plausible time only.
GrammarResult<Dimension> end_of_month(const TimeValue& next_month) {
    VOKRA_TRY_ASSIGN(const TimeValue days, last_days(next_month, 11));
    return Dimension(latent(part_of_month(days)));
}

// A weekday of the week `k` weeks from the current one.
struct WeekdayOfRelativeWeek {
    std::int64_t k;
    GrammarResult<Dimension> operator()(const Text&, const Time& d) const {
        VOKRA_TRY_ASSIGN(const TimeValue week, cycle_nth(Grain::Week, k));
        return Dimension(time_intersect(week, *d));
    }
};

// The first day of the month or year a value names, and that month or year.
struct MonthOrYear {
    TimeValue whole;
    TimeValue first_day;
};
GrammarResult<MonthOrYear> month_or_year(const TimeValue& t) {
    if (const auto* m = t.form.get_if<forms::Month>()) {
        VOKRA_TRY_ASSIGN(TimeValue month, make_month(m->month));
        VOKRA_TRY_ASSIGN(TimeValue first, make_month_day(m->month, 1));
        return MonthOrYear{std::move(month), std::move(first)};
    }
    if (const auto* y = t.form.get_if<forms::Year>()) {
        VOKRA_TRY_ASSIGN(TimeValue first, make_year_month_day(y->year, 1, 1));
        return MonthOrYear{make_year(y->year), std::move(first)};
    }
    return std::unexpected(rule_error());
}

// The n-th time inside a month or a year, n from 1: counted from the first
// day of each, so that the first Friday of a month that starts on a
// Saturday is its 7th.
GrammarResult<Dimension> nth_of_month_or_year(const TimeValue& base, std::int64_t n, const TimeValue& t) {
    if (produce::day_with_its_clock_time(t)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const MonthOrYear b, month_or_year(base));
    std::int64_t count = 0;
    if (__builtin_sub_overflow(n, 1, &count)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue nth, time_nth_after(t, count, b.first_day));
    return Dimension(time_intersect(b.whole, nth));
}

}  // namespace

GrammarResult<void> build_rules_ja_calendar(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto year = pred::form_is(FormKind::Year);
    const auto year_or_month = pred::form_is({FormKind::Year, FormKind::Month});
    const auto day_of_week = pred::form_is(FormKind::DayOfWeek);
    const auto day_of_month = pred::integer_between(1, 31);

    // --- thirds, first and last days of a month -------------------------------------------------------------
    VOKRA_TRY(b.rule("first ten days of <month>").time(month).text("の?上旬").produce(
        [](const Time& m, const Text&) { return days_of_named_month(*m, 1, 10); }));
    VOKRA_TRY(b.rule("first ten days of last month").text("先月の?上旬").produce(DaysOfRelativeMonth{-1, 1, 10}));
    VOKRA_TRY(b.rule("first ten days of next month").text("来月の?上旬").produce(DaysOfRelativeMonth{1, 1, 10}));
    VOKRA_TRY(b.rule("first ten days of current month").text("月の?上旬").produce(DaysOfRelativeMonth{0, 1, 10}));
    VOKRA_TRY(b.rule("first three days of <month>").time(month).text("の?(?:頭|初め|始め)").produce(
        [](const Time& m, const Text&) { return days_of_named_month(*m, 1, 3); }));
    VOKRA_TRY(b.rule("first three days of next month").text("来月の?(?:頭|初め|始め)").produce(
        DaysOfRelativeMonth{1, 1, 3}));
    VOKRA_TRY(b.rule("beginning of the month").text("月の?(?:頭|初め|始め)").produce(DaysOfRelativeMonth{0, 1, 3}));
    VOKRA_TRY(b.rule("first three days of last month").text("先月の?(?:頭|初め|始め)").produce(
        DaysOfRelativeMonth{-1, 1, 3}));
    VOKRA_TRY(b.rule("middle ten days of <month>").time(month).text("中旬|の?半ば").produce(
        [](const Time& m, const Text&) { return days_of_named_month(*m, 10, 20); }));
    VOKRA_TRY(b.rule("middle ten days of last month").text("先月(?:中旬|の?半ば)").produce(DaysOfRelativeMonth{-1, 10, 20}));
    VOKRA_TRY(b.rule("middle ten days of next month").text("来月(?:中旬|の?半ば)").produce(DaysOfRelativeMonth{1, 10, 20}));
    VOKRA_TRY(b.rule("by the end of <time>").time().text("の終わりまでに|末の前に").produce(produce::from_now_until(true)));
    VOKRA_TRY(b.rule("last ten days of the month").time(month).text("下旬|の終わりに").produce(
        [](const Time& m, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue days, last_days_of(*m, 10));
            return Dimension(part_of_month(days));
        }));
    VOKRA_TRY(b.rule("last three days of <month>").time(month).text("末").produce(
        [](const Time& m, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue days, last_days_of(*m, 3));
            return Dimension(part_of_month(days));
        }));
    VOKRA_TRY(b.rule("last three days of last month").text("先月末").produce(LastThreeDaysBefore{0}));
    VOKRA_TRY(b.rule("last three days of current month").text("月末").produce(LastThreeDaysBefore{1}));
    VOKRA_TRY(b.rule("last three days of next month").text("来月末").produce(LastThreeDaysBefore{2}));
    VOKRA_TRY(b.rule("by the end of month").text("月?の終わりまでに?|月?末の前に?").produce(
        produce::by_end_of(Grain::Month)));

    // --- start and end of a year, end of a month ----------------------------------------------------------
    // The start of the year is the coming January: said in December it is
    // not the January that has passed. 始 without 年 starts a word of its
    // own (開始, 始める), no year.
    VOKRA_TRY(b.rule("start of year").text("年?始|年の初め").produce([](const Text& m) -> GrammarResult<Dimension> {
        if (m.whole() == "始") return std::unexpected(rule_error());
        VOKRA_TRY_ASSIGN(const TimeValue january, make_month(1));
        return as_time_value(time_nth(january, 0, false));
    }));
    VOKRA_TRY(b.rule("end of year").text("年の終わりに?").produce(produce::end_of(Grain::Year)));
    VOKRA_TRY(b.rule("end of year").integer().text("年の終わりに?").produce(
        [](const Int& y, const Text&) { return months_of(make_year(static_cast<std::int32_t>(y->value)), 10, 12); }));
    VOKRA_TRY(b.rule("last month of year").text("年末|年の暮れ?").produce(MonthsOfThisYear{12, 12}));
    VOKRA_TRY(b.rule("by the start of year").text("(?:年始|年の初め)までに").produce(produce::by_end_of(Grain::Year)));
    VOKRA_TRY(b.rule("by the end of year").text("年の終わりまでに").produce(produce::by_end_of(Grain::Year)));
    VOKRA_TRY(b.rule("end of month").text("月の終わりに?").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue next, cycle_nth(Grain::Month, 1));
        return end_of_month(next);
    }));
    VOKRA_TRY(b.rule("end of <named-month>").integer().text("月の終わりに?").produce(
        [](const Int& n, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue m, make_month(static_cast<std::uint32_t>(n->value)));
            VOKRA_TRY_ASSIGN(const TimeValue next, cycle_nth_after(Grain::Month, 1, m));
            return end_of_month(next);
        }));

    // --- this, next and last ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<day-of-week> of this week").text("今週の").time(day_of_week).produce(WeekdayOfRelativeWeek{0}));
    // A latent year is no time to count from: "前の3分" is no year 2003.
    const auto no_latent_year = [](const TimeValue& t) { return !(t.latent && time_node_payload(t) == Grain::Year); };
    VOKRA_TRY(b.rule("last <time>")
                  .text("(?:先|前)の?")
                  .time(pred::form_is_not(FormKind::DayOfWeek), no_latent_year)
                  .produce(produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("last <day-of-week>").text("前の").time(day_of_week).produce(produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("<day-of-week> of last week").text("先週の").time(day_of_week).produce(WeekdayOfRelativeWeek{-1}));
    VOKRA_TRY(b.rule("last <day-of-week> of <time>").time().text("の最後の").time(day_of_week).produce(
        [](const Time& base, const Text&, const Time& d) { return Dimension(last_of(*d, *base)); }));
    VOKRA_TRY(b.rule("last <cycle> of <time>").time().text("の最終").cycle().produce(
        [](const Time& base, const Text&, const Cyc& c) { return Dimension(cycle_last_of(c->grain, *base)); }));
    const std::string_view next = "次の?|翌|来";
    // 来 before 週, 月 or 年 is a word of its own, the next cycle: "来週の終わり"
    // is the end of next week, not the next end of a week.
    VOKRA_TRY(b.rule("next <time>")
                  .text(next)
                  .time(pred::form_is_not({FormKind::Year, FormKind::Month, FormKind::DayOfWeek, FormKind::Celebration}),
                        no_latent_year)
                  .produce([](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view after = sentence.substr(t.node->byte_range.start);
                      if (w.whole() == "来" && (after.starts_with("週") || after.starts_with("月") || after.starts_with("年"))) {
                          return std::unexpected(rule_error());
                      }
                      // A weekday said with hours ("次の土曜日の9時") is counted
                      // as the weekday alone is, from the day after tomorrow
                      // (next <day-of-week>), and the hours are that day's:
                      // counted with them, said on a Saturday morning, it
                      // would be this morning.
                      if (t->constraint && constraint_is<IntersectionConstraint>(*t->constraint) &&
                          reaches_weekday(*t->constraint)) {
                          return std::unexpected(rule_error());
                      }
                      // 翌 is the following day's: "翌2時" is tomorrow's two
                      // o'clock, never the next one to come today. Of a part
                      // of the day or a stretch ("翌朝", "翌2時まで") no rule
                      // reads which day's it is, nor after から, where it is
                      // the day after the span's start ("22時から翌2時まで").
                      if (w.whole() == "翌") {
                          std::string_view before = sentence.substr(0, w.byte_range.start);
                          while (before.ends_with(' ')) before.remove_suffix(1);
                          if (t->direction || t->from_to || !recurs_daily(*t) || !states_clock_hour(*t) ||
                              before.ends_with("から")) {
                              return std::unexpected(rule_error());
                          }
                          VOKRA_TRY_ASSIGN(const TimeValue tomorrow, cycle_nth(Grain::Day, 1));
                          return Dimension(time_intersect(tomorrow, *t));
                      }
                      return produce::nth_occurrence(0, false)(w, t);
                  }));
    VOKRA_TRY(b.rule("next <celebration>").text("次の?|翌").time(pred::form_is(FormKind::Celebration)).produce(
        produce::nth_occurrence(0, false)));
    VOKRA_TRY(b.rule("next <month>").text(next).time(month).produce(produce::nth_occurrence(1, false)));
    VOKRA_TRY(b.rule("next <year>").text(next).time(year).produce(produce::nth_occurrence(1, false)));
    // The first one from the day after tomorrow: tomorrow is not "the next"
    // of its weekday.
    VOKRA_TRY(b.rule("next <day-of-week>").text("次の").time(day_of_week).produce(
        [](const Text&, const Time& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue after_tomorrow, cycle_nth(Grain::Day, 2));
            return as_time_value(time_nth_after(*d, 0, after_tomorrow));
        }));
    VOKRA_TRY(b.rule("<day-of-week> of next week").text("来週の").time(day_of_week).produce(WeekdayOfRelativeWeek{1}));

    // --- the n-th, first and last of a time ----------------------------------------------------------------
    VOKRA_TRY(b.rule("nth <day-of-week> of <month|year>").time(year_or_month).text("の?第").integer().time().produce(
        [](const Time& base, const Text&, const Int& n, const Time& t) {
            return nth_of_month_or_year(*base, n->value, *t);
        }));
    VOKRA_TRY(b.rule("nth <day> of (last/this/next) month").text("(先|今|来)月").integer(day_of_month).text("日").produce(
        [](const Text& m, const Int& n, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::string_view which, m.text(1));
            const std::int64_t k = which == "先" ? -1 : which == "今" ? 0 : 1;
            VOKRA_TRY_ASSIGN(const TimeValue month, cycle_nth(Grain::Month, k));
            VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(n->value)));
            return Dimension(time_intersect(month, day));
        }));
    const auto nth_cycle = [](const Time& t, const Text&, const Int& n, const Cyc& c) -> GrammarResult<Dimension> {
        std::int64_t count = 0;
        if (__builtin_sub_overflow(n->value, 1, &count)) return std::unexpected(rule_error());
        return as_time_value(cycle_nth_after_not_immediate(c->grain, count, *t));
    };
    VOKRA_TRY(b.rule("nth <time> of <time>").time().text("の?第").integer().cycle().produce(nth_cycle));
    VOKRA_TRY(b.rule("nth <time> of <time>").time().text("の?第").integer().cycle().text("目").produce(
        [nth_cycle](const Time& t, const Text& w, const Int& n, const Cyc& c, const Text&) {
            return nth_cycle(t, w, n, c);
        }));
    VOKRA_TRY(b.rule("first <time> of <time>").time(year_or_month).text("の?最初の").time().produce(
        [](const Time& base, const Text&, const Time& t) { return nth_of_month_or_year(*base, 1, *t); }));
    VOKRA_TRY(b.rule("last <time> of <time>").time(year_or_month).text("の?最後の").time().produce(
        [](const Time& base, const Text&, const Time& t) { return Dimension(last_of(*t, *base)); }));
    VOKRA_TRY(b.rule("nth <time> after <time>").time().text("の?(?:後の|以降)第").integer().cycle().produce(
        [](const Time& t, const Text&, const Int& n, const Cyc& c) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue cycle, cycle_nth(c->grain, n->value));
            return Dimension(time_intersect(*t, cycle));
        }));
    VOKRA_TRY(b.rule("nth <time> after <time>").time().text("の?").integer().time().text("後").produce(
        [](const Time& a, const Text&, const Int& n, const Time& c, const Text&) -> GrammarResult<Dimension> {
            std::int64_t count = 0;
            if (__builtin_sub_overflow(n->value, 1, &count)) return std::unexpected(rule_error());
            return as_time_value(time_nth_after(*a, count, *c));
        }));

    // --- halves of a week ------------------------------------------------------------------------------------------
    const auto days_of_week = [](std::int64_t k, std::uint8_t first, std::uint8_t last) {
        return [=](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue week, cycle_nth(Grain::Week, k));
            VOKRA_TRY_ASSIGN(const TimeValue from, make_day_of_week(first));
            VOKRA_TRY_ASSIGN(const TimeValue to, make_day_of_week(last));
            return Dimension(time_intersect(week, time_span(from, to, true)));
        };
    };
    // 今週の頭 is this week's, 先週の前半 last week's Monday and Tuesday.
    VOKRA_TRY(b.rule("first half of the week (monday/tuesday)").text("先週の前半|今週の頭").produce(
        [days_of_week](const Text& m) { return days_of_week(m.whole() == "今週の頭" ? 0 : -1, kMonday, kTuesday)(m); }));
    VOKRA_TRY(b.rule("second half of the week (thursday/friday)").text("来週の後半").produce(
        days_of_week(1, kThursday, kFriday)));

    // --- years and days of the month --------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("year").integer(pred::integer_between(1900, 2100)).text("年").produce(
        [](const Int& y, const Text&) { return produce::year.of(y->value); }));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 1899)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 2200)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("the first day of month").text("初日").produce(
        [](const Text&) { return as_time_value(make_day_of_month(1)); }));
    VOKRA_TRY(b.rule("the <day-of-month>").integer(day_of_month).text("日").produce(
        [](const Int& d, const Text& day, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange one = d.byte_range();
            const bool one_in_kanji = one.end <= sentence.size() && sentence.substr(one.start, one.size()) == "一";
            if (count_word_follows(sentence, day.byte_range.end, false) ||
                (d->value == 1 && all_day_follows(sentence, day.byte_range.end)) ||
                (one_in_kanji && day_word_before(sentence, one.start))) {
                return std::unexpected(rule_error());
            }
            return produce::latent_day_of_month.of(d->value);
        }));
    VOKRA_TRY(b.rule("<named-day> <day-of-month>").integer(day_of_month).text("日の?").time(day_of_week).produce(
        [](const Int& d, const Text&, const Time& w) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d->value)));
            return Dimension(time_intersect(*w, day));
        }));
    VOKRA_TRY(b.rule("<named-month> <day-of-month>").time(month).integer(day_of_month).text("日").produce(
        [](const Time& m, const Int& d, const Text&) { return produce::month_and_day.of(*m, d->value); }));
    VOKRA_TRY(b.rule("<month-day> <year>").time(year).time(pred::form_is(FormKind::MonthDay)).produce(
        [](const Time& y, const Time& md) {
            return Dimension(with_form(time_intersect(*y, *md), Form::year_month_day(std::nullopt)));
        }));
    return {};
}

}  // namespace grammar::ja
