// Japanese days: two times read as one, weekday and month names, the
// national holidays and other named days, now and the days around today, and
// the ends of a day and a week.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

// "までに" is one word, a time something is done by, read by its own rule:
// its に confirms no time read up to まで ("2月1日の6時までに" is no stretch
// until 6:00 on 1 February said with に).
struct ConfirmedByNi {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const Time& t, const Text& w, std::string_view sentence) const {
        const ByteRange r = t.byte_range();
        if (r.end <= sentence.size() && sentence.substr(r.start, r.end - r.start).ends_with("まで")) {
            return std::unexpected(rule_error());
        }
        return produce::time_not_latent(t, w);
    }
};

using Date = std::optional<MonthAndDay>;

// 0 Monday .. 6 Sunday, in the Gregorian calendar.
int weekday_of(std::int64_t year, int month, int day) {
    static constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    const std::int64_t y = ((year % 400) + 400) % 400;
    const auto sunday_first = static_cast<int>((y + y / 4 - y / 100 + y / 400 + kOffsets[month - 1] + day) % 7);
    return (sunday_first + 6) % 7;
}

// The n-th Monday of a month, n from 1 ("happy Monday" holidays).
Date nth_monday(std::int64_t year, int month, int n) {
    const int first = weekday_of(year, month, 1);
    return MonthAndDay{month, 1 + (7 - first) % 7 + 7 * (n - 1)};
}

// The equinoxes as the almanac gives them, from the mean tropical year.
int equinox_day(std::int64_t year, double base_1980) {
    const auto since = static_cast<double>(year - 1980);
    return static_cast<int>(base_1980 + 0.242194 * since) - static_cast<int>((year - 1980) / 4);
}

// The holidays whose day the law sets or has moved. The dates of 2020 and
// 2021 moved for the Olympic games.
Date coming_of_age_day(std::int64_t y) { return y < 2000 ? Date{{1, 15}} : nth_monday(y, 1, 2); }
Date marine_day(std::int64_t y) {
    if (y < 1996) return std::nullopt;
    if (y == 2020) return MonthAndDay{7, 23};
    if (y == 2021) return MonthAndDay{7, 22};
    return y < 2003 ? Date{{7, 20}} : nth_monday(y, 7, 3);
}
Date respect_for_the_aged_day(std::int64_t y) { return y < 2003 ? Date{{9, 15}} : nth_monday(y, 9, 3); }
Date sports_day(std::int64_t y) {
    if (y == 2020) return MonthAndDay{7, 24};
    if (y == 2021) return MonthAndDay{7, 23};
    return y < 2000 ? Date{{10, 10}} : nth_monday(y, 10, 2);
}
Date mountain_day(std::int64_t y) {
    if (y < 2016) return std::nullopt;
    if (y == 2020) return MonthAndDay{8, 10};
    if (y == 2021) return MonthAndDay{8, 8};
    return MonthAndDay{8, 11};
}
// The reigning emperor's birthday: none in 2019, the year of the accession.
Date emperors_birthday(std::int64_t y) {
    if (y >= 1989 && y <= 2018) return MonthAndDay{12, 23};
    if (y >= 2020) return MonthAndDay{2, 23};
    return std::nullopt;
}
// 29 April was greenery day until 2006 and is showa day since 2007.
Date greenery_day(std::int64_t y) {
    if (y < 1989) return std::nullopt;
    return y < 2007 ? Date{{4, 29}} : Date{{5, 4}};
}
Date showa_day(std::int64_t y) { return y < 2007 ? std::nullopt : Date{{4, 29}}; }
Date vernal_equinox_day(std::int64_t y) {
    if (y < 1900 || y > 2099) return std::nullopt;
    return MonthAndDay{3, equinox_day(y, y < 1980 ? 20.8357 : 20.8431)};
}
Date autumnal_equinox_day(std::int64_t y) {
    if (y < 1900 || y > 2099) return std::nullopt;
    return MonthAndDay{9, equinox_day(y, y < 1980 ? 23.2588 : 23.2488)};
}

constexpr std::array<std::string_view, 7> kWeekdays = {"月曜", "火曜", "水曜", "木曜", "金曜", "土曜", "日曜"};
constexpr std::array<std::string_view, 12> kKanjiMonths = {"一", "二", "三", "四",   "五",   "六",
                                                           "七", "八", "九", "十", "十一", "十二"};

bool not_latent_nor_part_of_day(const TimeValue& t) { return !t.latent && t.form.kind() != FormKind::PartOfDay; }
// A meal said right after a day ("明日朝食") is read with it although alone
// it is only a plausible time.
bool latent_meal_or_not_part_of_day(const TimeValue& t) {
    if (t.latent) return t.form.kind() == FormKind::Meal;
    return t.form.kind() != FormKind::PartOfDay;
}

// Midnight said with the night (夜12時, 夜中の0時) ends the night of the day
// before it: 今日の夜12時 is tonight's midnight, the start of tomorrow.
bool midnight_of_the_night(const Time& t, std::string_view sentence) {
    const auto* tod = t->form.get_if<forms::TimeOfDay>();
    if (tod == nullptr || tod->value.full_hour != 0) return false;
    return sentence.substr(t.node->byte_range.start).starts_with("夜");
}

GrammarResult<Dimension> joined_times(const Time& a, const Time& b, std::string_view sentence) {
    // An open interval narrows only a coarser time ("明日 の 5時 から"):
    // "2007年から 2009年" and "10月2日から 10月22日" are the two ends of a
    // span, not one moment where both hold.
    const auto narrows = [](const TimeValue& open, const TimeValue& other) {
        return !open.direction || other.constraint->grain() < open.constraint->grain();
    };
    if (!narrows(*a, *b) || !narrows(*b, *a)) return std::unexpected(rule_error());
    // And only one said before it: what follows an open interval is its
    // other end or another time, so "1月10日から 2012年1月" is no 10 January
    // 2012.
    if (a->direction) return std::unexpected(rule_error());
    // A time counted from now by a duration after another time is counted
    // from that time ("金曜日の18時の2日前": two days before it), which the
    // rules of a duration before or after a time read: the time of two days
    // ago that is a Friday is not what was said. Before the other time it
    // is that time's day ("2日前の18時").
    if (produce::counts_from_the_time_before(*a, *b)) return std::unexpected(rule_error());
    // Japanese says a time from its year down to its minute: a finer time
    // before a coarser one ("11時 月曜日の午後", "金曜日 6月") is two times
    // side by side, and the second most often starts a time of its own
    // ("金曜日 6月15日").
    if (a->constraint->grain() > b->constraint->grain() ||
        (!names_day(*a->constraint) && names_day(*b->constraint))) {
        return std::unexpected(rule_error());
    }
    // A day counted from now ("7日で", in seven days; "明日") is its own
    // day: a year or a month said before it does not narrow it, and
    // "2012年1月 7日で" is no day of January 2012.
    const auto counted_in_stated = [](const TimeValue& counted, const TimeValue& stated) {
        if (!holds_count_from_origin(*counted.constraint) ||
            counted.constraint->grain() <= stated.constraint->grain()) {
            return false;
        }
        const StatedDateFields fields = stated_date_fields(*stated.constraint);
        return fields.year != 0 || fields.month;
    };
    if (counted_in_stated(*a, *b) || counted_in_stated(*b, *a)) return std::unexpected(rule_error());
    // Two times counted from now hold no moment together: "去年の今月" is
    // this month of last year, which no intersection of the two gives. A
    // cycle counted from now moves the finer time after it by as many
    // cycles ("去年の今月の10日": the 10th of this month, a year ago); any
    // other two are not joined. A moment counted from now by a duration
    // ("来週 2 時間 後") is no finer time of the cycle: it was counted from
    // now, or from the cycle, and neither is a week and two hours on.
    // Only the current day, week or month moves so ("来年の今日", "来月の今日"):
    // 明後日 is no day of 来月, nor 今週末 a stretch of 明日, and "来月 明後日"
    // is two times.
    if (!a->direction && !b->direction && holds_count_from_origin(*a->constraint) &&
        holds_count_from_origin(*b->constraint)) {
        if (produce::is_shifted_from_now(*a) || produce::is_shifted_from_now(*b)) return std::unexpected(rule_error());
        if (!counts_only_the_current(*b->constraint) || holds_a_stretch(*b->constraint)) {
            return std::unexpected(rule_error());
        }
        const auto* nth = constraint_as<NthFromOriginConstraint>(a->constraint.get());
        const Grain cycle = a->constraint->grain();
        if (a->form.kind() != FormKind::Cycle || nth == nullptr || b->constraint->grain() <= cycle) {
            return std::unexpected(rule_error());
        }
        const std::int64_t count = nth->n < 0 ? -nth->n : nth->n;
        DurationAmount moved;
        moved.period = Period(cycle, count);
        return as_time_value(nth->n < 0 ? duration_before(moved, *b) : duration_after(moved, *b));
    }
    if (midnight_of_the_night(b, sentence) && time_node_payload(*a) == Grain::Day) {
        VOKRA_TRY_ASSIGN(const TimeValue next_day, cycle_nth_after(Grain::Day, 1, *a));
        return Dimension(time_intersect(next_day, *b));
    }
    return produce::intersect(a, b);
}

}  // namespace

bool holds_a_stretch(const TimeConstraint& c) {
    if (const auto* i = constraint_as<IntersectionConstraint>(&c)) {
        return holds_a_stretch(*i->a) || holds_a_stretch(*i->b);
    }
    if (const auto* nth = constraint_as<NthFromOriginConstraint>(&c)) return holds_a_stretch(*nth->inner);
    return constraint_is<SpanConstraint>(c);
}

bool counts_only_the_current(const TimeConstraint& c) {
    if (const auto* i = constraint_as<IntersectionConstraint>(&c)) {
        return counts_only_the_current(*i->a) && counts_only_the_current(*i->b);
    }
    if (!c.counted_from_origin()) return true;
    const auto* nth = constraint_as<NthFromOriginConstraint>(&c);
    return nth != nullptr && nth->n == 0 && counts_only_the_current(*nth->inner);
}

GrammarResult<void> build_rules_ja_days(RuleSetBuilder& b) {
    const auto celebration = pred::form_is(FormKind::Celebration);

    // --- two times read as one ----------------------------------------------------------------------------
    VOKRA_TRY(b.rule("intersect <time>")
                  .time(not_latent_nor_part_of_day)
                  .time(latent_meal_or_not_part_of_day)
                  .produce(produce::reading_values_only(joined_times)));
    // A day of the month after a month and の is that month's ("今月の10日",
    // "来月の15日"), though alone it waits for a confirmation.
    const auto latent_day = [](const TimeValue& t) { return t.latent && t.form.kind() == FormKind::DayOfMonth; };
    VOKRA_TRY(b.rule("intersect <time>")
                  .time(not_latent_nor_part_of_day)
                  .text("の")
                  .time([latent_day](const TimeValue& t) { return not_latent_nor_part_of_day(t) || latent_day(t); })
                  .produce([latent_day](const Time& a, const Text&, const Time& c,
                                        std::string_view sentence) -> GrammarResult<Dimension> {
                      if (latent_day(*c)) {
                          if (time_node_payload(*a) != Grain::Month) return std::unexpected(rule_error());
                          const TimeValue day = not_latent(*c);
                          return joined_times(a, Time{day, c.node}, sentence);
                      }
                      return joined_times(a, c, sentence);
                  }));
    // A day of the month said before a clock time is its day, though alone
    // it waits for a confirmation ("15日の8時20分": the 15th at 8:20, never
    // 8:20 today); a day and a clock time joined by a comma are one time
    // ("日曜日、夜の午後8時").
    const auto day_of_month = pred::form_is(FormKind::DayOfMonth);
    const auto clock_time = [](const TimeValue& t) { return !t.latent && t.form.kind() == FormKind::TimeOfDay; };
    VOKRA_TRY(b.rule("<day-of-month> <time-of-day>").time(day_of_month).text("の").time(clock_time).produce(
        [](const Time& day, const Text&, const Time& t) { return Dimension(time_intersect(not_latent(*day), *t)); }));
    VOKRA_TRY(b.rule("intersect by \"、\"")
                  .time(not_latent_nor_part_of_day)
                  .text("、")
                  .time([](const TimeValue& t) { return !t.latent && recurs_daily(t); })
                  .produce([](const Time& a, const Text&, const Time& c, std::string_view sentence) {
                      return joined_times(a, c, sentence);
                  }));
    // A particle after a time confirms it.
    VOKRA_TRY(b.rule("on, in, during <date>").time().text("中に?|の間").produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("on, in, during <date>").time().text("に").produce(ConfirmedByNi{}));
    VOKRA_TRY(b.rule("for <date>").time(pred::is_not_latent).text("に合わせて|のために").produce(produce::time_not_latent));

    // --- weekday and month names ----------------------------------------------------------------------------
    VOKRA_TRY(b.rule("named-day").text("(月曜|火曜|水曜|木曜|金曜|土曜|日曜)日?").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::string_view name, m.text(1));
            for (std::uint8_t d = 0; d < kWeekdays.size(); ++d) {
                if (kWeekdays[d] == name) return as_time_value(make_day_of_week(d));
            }
            return std::unexpected(rule_error());
        }));
    // A month in kanji numerals or in digits (三月, 3月, ３月).
    VOKRA_TRY(b.rule("named-month").text("([0-9０-９]{1,2}|十一|十二|一|二|三|四|五|六|七|八|九|十)月").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::string_view name, m.text(1));
            for (std::uint32_t month = 1; month <= kKanjiMonths.size(); ++month) {
                if (kKanjiMonths[month - 1] == name) return as_time_value(make_month(month));
            }
            VOKRA_TRY_ASSIGN(const std::uint32_t month, read_uint32(normalize_digits(name)));
            return as_time_value(make_month(month));
        }));

    // --- holidays and other named days ------------------------------------------------------------------------
    VOKRA_TRY(b.rule("new year's day").text("元(?:日|旦)").produce(produce::holiday(fixed_date(1, 1))));
    VOKRA_TRY(b.rule("coming of age day").text("成人(?:式|の日)").produce(
        produce::holiday(date_by_year(coming_of_age_day))));
    VOKRA_TRY(b.rule("<celebration> に?").time(celebration).text("に").produce(produce::same_time));
    VOKRA_TRY(b.rule("setsubun").text("節分の日").produce(produce::holiday(fixed_date(2, 3))));
    VOKRA_TRY(b.rule("vernal equinox day").text("春分の日").produce(
        produce::holiday(date_by_year(vernal_equinox_day))));
    VOKRA_TRY(b.rule("national foundation day").text("建国記念の?日").produce(produce::holiday(fixed_date(2, 11))));
    VOKRA_TRY(b.rule("the emperor's birthday").text("天皇誕生日").produce(
        produce::holiday(date_by_year(emperors_birthday))));
    VOKRA_TRY(b.rule("girls day").text("ひな(?:まつり|祭り)(?:の日)?").produce(produce::holiday(fixed_date(3, 3))));
    VOKRA_TRY(b.rule("womens day").text("女性(?:の日)?").produce(produce::holiday(fixed_date(3, 8))));
    VOKRA_TRY(b.rule("showa day").text("昭和の日").produce(produce::holiday(date_by_year(showa_day))));
    VOKRA_TRY(b.rule("constitution memorial day").text("憲法記念日").produce(produce::holiday(fixed_date(5, 3))));
    VOKRA_TRY(b.rule("greenery day").text("みどりの日").produce(produce::holiday(date_by_year(greenery_day))));
    VOKRA_TRY(b.rule("children's day").text("(?:こども|子供)の日").produce(produce::holiday(fixed_date(5, 5))));
    VOKRA_TRY(b.rule("marine day").text("海の日").produce(produce::holiday(date_by_year(marine_day))));
    VOKRA_TRY(b.rule("mountain day").text("山の日").produce(produce::holiday(date_by_year(mountain_day))));
    VOKRA_TRY(b.rule("respect for the aged day").text("敬老の日").produce(
        produce::holiday(date_by_year(respect_for_the_aged_day))));
    VOKRA_TRY(b.rule("autumnal equinox day").text("秋分の日").produce(
        produce::holiday(date_by_year(autumnal_equinox_day))));
    VOKRA_TRY(b.rule("culture day").text("文化の日").produce(produce::holiday(fixed_date(11, 3))));
    // Named スポーツの日 since 2020; people say both.
    VOKRA_TRY(b.rule("health and sports day").text("体育の日|スポーツの日").produce(
        produce::holiday(date_by_year(sports_day))));
    VOKRA_TRY(b.rule("labor thanksgiving day").text("勤労感謝の日").produce(produce::holiday(fixed_date(11, 23))));
    VOKRA_TRY(b.rule("christmas eve").text("クリスマスイブ(?:の?日に?)?").produce(produce::holiday(fixed_date(12, 24))));
    VOKRA_TRY(b.rule("christmas").text("クリスマス(?:の?日に?)?").produce(produce::holiday(fixed_date(12, 25))));
    VOKRA_TRY(b.rule("halloween").text("ハロウィン(?:の?日に?)?").produce(produce::holiday(fixed_date(10, 31))));
    VOKRA_TRY(b.rule("valentines's day").text("バレンタインデー(?:の?日に?)?").produce(
        produce::holiday(fixed_date(2, 14))));

    // --- now and the days around today ------------------------------------------------------------------------
    VOKRA_TRY(b.rule("now").text("今(?:すぐに?)?|現在|只今|(?:ただ)?いま").produce(
        produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today").text("今日|本日").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("明日?|翌日").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("the day after tomorrow").text("明後日").produce(produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("yesterday").text("昨日").produce(produce::relative_cycle(Grain::Day, -1)));
    VOKRA_TRY(b.rule("the day before yesterday").text("一昨日").produce(produce::relative_cycle(Grain::Day, -2)));
    VOKRA_TRY(b.rule("the day before chirstmas eve").text("クリスマスイブの前の日").produce(
        [](const Text&) { return as_time_value(make_month_day(12, 23)); }));
    VOKRA_TRY(b.rule("the day before <time>").time().text("の?前の?日").produce(
        [](const Time& t, const Text&) { return as_time_value(cycle_nth_after_not_immediate(Grain::Day, -1, *t)); }));
    VOKRA_TRY(b.rule("the day after <time>").time().text("の?次の日").produce(
        [](const Time& t, const Text&) { return as_time_value(produce::cycle_after(Grain::Day, 1, *t, true)); }));

    // --- ends of a week and a day ---------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("end of week").text("週の終わりに?").produce(produce::end_of(Grain::Week)));
    VOKRA_TRY(b.rule("by the end of week").text("週の終わり(?:までに|の前に)").produce(produce::by_end_of(Grain::Week)));
    const Form evening = Form::part_of_day(PartOfDayForm::Evening);
    // 一日の終わり is the end of the day, not of the first of the month.
    VOKRA_TRY(b.rule("end of day").text("一?日の終わりに?").produce(produce::hours(17, 21, evening, true)));
    VOKRA_TRY(b.rule("end of <specific-day>")
                  .time(pred::form_is({FormKind::DayOfMonth, FormKind::MonthDay, FormKind::YearMonthDay,
                                       FormKind::DayOfWeek}))
                  .text("の終わりに?")
                  .produce([evening](const Time& t, const Text&, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (t->form.kind() == FormKind::DayOfMonth &&
                          sentence.substr(t.node->byte_range.start, t.node->byte_range.size()) == "一日") {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(const TimeValue hours, hour_span(17, 21));
                      return Dimension(latent(with_form(time_intersect(*t, hours), evening)));
                  }));
    return {};
}

}  // namespace grammar::ja
