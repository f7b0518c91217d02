// Japanese clock times: hours, minutes and seconds written with 時, 分 and
// 秒, the afternoon and the small hours before them, noon and midnight,
// minutes after and before an hour, dates in digits, the parts of the day
// and the meals, and a part of the day joined to a day or a clock time.

#include <cstdint>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

// A time of day whose hour as said lies in one of the ranges.
struct HourIn {
    std::uint32_t lo, hi, lo2 = 1, hi2 = 0;
    bool operator()(const TimeValue& t) const noexcept {
        const auto* tod = t.form.get_if<forms::TimeOfDay>();
        if (tod == nullptr) return false;
        const std::uint32_t h = tod->value.full_hour;
        return (h >= lo && h <= hi) || (h >= lo2 && h <= hi2);
    }
};

struct PartOfDayIs {
    PartOfDayForm part;
    bool operator()(const TimeValue& t) const noexcept {
        const auto* p = t.form.get_if<forms::PartOfDay>();
        return p != nullptr && p->value == part;
    }
};

bool part_of_day_but_night_or_meal(const TimeValue& t) {
    if (t.form.kind() == FormKind::Meal) return true;
    const auto* p = t.form.get_if<forms::PartOfDay>();
    return p != nullptr && p->value != PartOfDayForm::Night;
}

bool no_direction(const TimeValue& t) { return !t.direction.has_value(); }

// A whole hour that minutes may be counted from: 24時 has no minutes after
// it, and would end the parse.
bool whole_hour_below_24(const TimeValue& t) {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    return pred::is_hour(t) && tod->value.full_hour < 24;
}

// A time of day inside the hours `first` to `last` of the day, both whole
// hours included; its form, as said, is kept.
GrammarResult<Dimension> in_hours(const TimeValue& t, std::uint32_t first, std::uint32_t last) {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_hour(first, false));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_hour(last, false));
    return Dimension(with_form(time_intersect(t, time_span(from, to, true)), t.form));
}
struct InHours {
    std::uint32_t first, last;
    GrammarResult<Dimension> operator()(const Time&, const Time& t) const { return in_hours(*t, first, last); }
    GrammarResult<Dimension> operator()(const Time&, const Text&, const Time& t) const {
        return in_hours(*t, first, last);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return in_hours(*t, first, last); }
};

// A time of day inside one half of the day, its form kept.
struct InHalf {
    bool morning;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const {
        VOKRA_TRY_ASSIGN(const TimeValue half, half_of_day(morning));
        return Dimension(with_form(time_intersect(*t, half), t->form));
    }
};

// The 12 of the night, midnight, with the minutes and seconds said after it.
GrammarResult<TimeValue> midnight(const TimeOfDayForm& f) {
    switch (f.kind) {
        case TimeOfDayForm::Kind::Hour: return make_hour(0, false);
        case TimeOfDayForm::Kind::HourMinute: return make_hour_minute(0, f.minute, false);
        case TimeOfDayForm::Kind::HourMinuteSecond: return make_hour_minute_second(0, f.minute, f.second, false);
    }
    return std::unexpected(rule_error());
}

bool said_twelve(const TimeValue& t) {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    return tod != nullptr && tod->value.full_hour == 12;
}

// A time of day in the small hours (夜中の3時); 夜中の12時 is midnight, the
// 12 of the night, not noon.
struct InSmallHours {
    GrammarResult<Dimension> operator()(const Text& w, const Time& t) const {
        if (!said_twelve(*t)) return InHalf{true}(w, t);
        VOKRA_TRY_ASSIGN(const TimeValue m, midnight(t->form.get_if<forms::TimeOfDay>()->value));
        return Dimension(m);
    }
};

// The night of a day: 18:00 of it up to 3:00 of the day after. A night
// counted from now ("今夜") is tonight: said with a day, the two are joined
// as any two times.
struct NightOf {
    GrammarResult<Dimension> of(const TimeValue& day) const {
        VOKRA_TRY_ASSIGN(const TimeValue evening, make_hour(18, false));
        VOKRA_TRY_ASSIGN(const TimeValue small_hours, make_hour(3, false));
        return Dimension(time_span(time_intersect(day, evening), small_hours, false));
    }
    GrammarResult<Dimension> operator()(const Time& t, const Time& night) const {
        if (pred::counted_from_now(*night)) return produce::intersect(t, night);
        return of(*t);
    }
    GrammarResult<Dimension> operator()(const Time& t, const Text&, const Time& night) const { return (*this)(t, night); }
};

}  // namespace

GrammarResult<void> build_rules_ja_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto hour = pred::integer_between(0, 23);
    const auto minute = pred::integer_between(0, 59);
    const auto hour_of = [](std::int64_t n) { return static_cast<std::uint32_t>(n); };
    // 1時 to 11時 may be meant on either half of the day. 12時 is noon and 0時
    // midnight, and 13時 and later are on the 24-hour clock: "12時34分" said
    // at 13:00 is tomorrow's 12:34, not tonight's 0:34.
    const auto twelve_hour = [](std::int64_t h) { return h >= 1 && h <= 11; };

    // --- clock times --------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("hour").integer(pred::integer_between(0, 24)).text("時").produce(
        [=](const Int& h, const Text& o, std::string_view sentence) -> GrammarResult<Dimension> {
            if (count_word_follows(sentence, o.byte_range.end, true) ||
                word_for_a_while(sentence, h.byte_range(), o.byte_range.end)) {
                return std::unexpected(rule_error());
            }
            return as_time_value(make_hour(hour_of(h->value), twelve_hour(h->value)));
        }));
    VOKRA_TRY(b.rule("hour and minutes").integer(hour).text("時").integer(minute).text("分").produce(
        [=](const Int& h, const Text&, const Int& m, const Text&) {
            return as_time_value(make_hour_minute(hour_of(h->value), hour_of(m->value), twelve_hour(h->value)));
        }));
    VOKRA_TRY(b.rule("hour and minutes and seconds")
                  .integer(hour)
                  .text("時")
                  .integer(minute)
                  .text("分")
                  .integer(minute)
                  .text("秒")
                  .produce([=](const Int& h, const Text&, const Int& m, const Text&, const Int& s, const Text&) {
                      return as_time_value(make_hour_minute_second(hour_of(h->value), hour_of(m->value),
                                                                   hour_of(s->value), twelve_hour(h->value)));
                  }));
    // 8時31秒: the seconds after the hour, with no minutes said (8:00:31).
    VOKRA_TRY(b.rule("hour and seconds")
                  .integer(hour)
                  .text("時")
                  .integer(minute)
                  .text("秒")
                  .produce([=](const Int& h, const Text&, const Int& s, const Text&) {
                      return as_time_value(
                          make_hour_minute_second(hour_of(h->value), 0, hour_of(s->value), twelve_hour(h->value)));
                  }));
    VOKRA_TRY(b.rule("specific pm <time-of-day>").text("午後").time(HourIn{8, 12}).produce(InHalf{false}));
    VOKRA_TRY(b.rule("<time-of-day> am").text("夜中の?").time(time_of_day).produce(InSmallHours{}));

    // --- noon and midnight ----------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("noon").text("昼|正午").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("before noon").text("昼前").produce(
        produce::hours(9, 12, Form::part_of_day(PartOfDayForm::None), false)));
    VOKRA_TRY(b.rule("after noon|after lunch").text("(?:昼過ぎ|昼食後|ランチタイム後)に?").produce(
        produce::hours(12, 15, Form::part_of_day(PartOfDayForm::Afternoon), false)));
    VOKRA_TRY(b.rule("midnight").text("真夜中").produce(produce::fixed_hour(0)));

    // --- half hours and minutes around an hour -----------------------------------------------------------------
    VOKRA_TRY(b.rule("<hour> and a half").integer(hour).text("時半").produce(
        [=](const Int& h, const Text&) {
            return as_time_value(make_hour_minute(hour_of(h->value), 30, twelve_hour(h->value)));
        }));
    const auto minutes = pred::integer_between(1, 59);
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(minutes).produce(produce::minutes_count));
    VOKRA_TRY(b.rule("number <minutes> (as relative minutes)").integer(minutes).text("分").produce(produce::minutes_count));
    VOKRA_TRY(b.rule("relative minutes to|till|before <integer> (hour-of-day)")
                  .time(whole_hour_below_24)
                  .relative_minute()
                  .text("前")
                  .produce([](const Time& h, const Rel& m, const Text& w) {
                      return produce::hour_minus_minutes.on_hour_clock()(h, w, m);
                  }));
    // Minutes said without 分 are a bare number with no count word after it:
    // "8時31秒" counts seconds, "8時2人" people, and "8時7時半" says another
    // hour.
    VOKRA_TRY(b.rule("relative minutes after|past <integer> (hour-of-day)")
                  .time(whole_hour_below_24)
                  .relative_minute()
                  .produce([](const Time& h, const Rel& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      const ByteRange said = m.byte_range();
                      if (!sentence.substr(said.start, said.size()).ends_with("分") && !bare_number(sentence, said)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::hour_plus_minutes.on_hour_clock()(h, m);
                  }));

    // --- dates in digits ------------------------------------------------------------------------------------------
    // Full-width digits are read as their ASCII twins.
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO - additional separator '.' allowed")
                  .text(R"((\d{4})[-/\.](0?[1-9]|1[0-2])[-/\.](3[01]|[12]\d|0?[1-9]))")
                  .produce([](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view y, m.text(1));
                      VOKRA_TRY_ASSIGN(const std::string_view mo, m.text(2));
                      VOKRA_TRY_ASSIGN(const std::string_view d, m.text(3));
                      VOKRA_TRY_ASSIGN(const std::int32_t year, read_int32(normalize_digits(y)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t month, read_uint32(normalize_digits(mo)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t day, read_uint32(normalize_digits(d)));
                      return as_time_value(make_year_month_day(year, month, day));
                  }));

    // --- parts of the day and meals ------------------------------------------------------------------------------
    using P = PartOfDayForm;
    const Form meal{forms::Meal{}};
    VOKRA_TRY(b.rule("morning").text("朝の?|午前中?").produce(produce::hours(4, 12, Form::part_of_day(P::Morning), true)));
    // This morning is today's, also said after it has passed.
    VOKRA_TRY(b.rule("this morning").text("今朝の?").produce(produce::hours_today(4, 12, P::Morning)));
    VOKRA_TRY(b.rule("breakfast").text("朝(?:食|ごはん|ご飯)").produce(produce::hours(6, 9, meal, true)));
    VOKRA_TRY(b.rule("early morning").text("明け方|早朝|朝早く").produce(
        produce::hours(4, 8, Form::part_of_day(P::Morning), true)));
    VOKRA_TRY(b.rule("before work").text("仕事の?前").produce(produce::hours(7, 10, Form::part_of_day(P::Morning), false)));
    VOKRA_TRY(b.rule("work").text("仕事中|勤務時間の間").produce(produce::hours(9, 19, Form::part_of_day(P::None), false)));
    VOKRA_TRY(b.rule("P.M. (second part of the day)").text("午後").produce(
        produce::hours(12, 0, Form::part_of_day(P::Afternoon), true)));
    VOKRA_TRY(b.rule("evening").text("夕方").produce(produce::hours(16, 19, Form::part_of_day(P::Evening), true)));
    // After a number 晩 and 夜 count nights ("三晩泊まった", "一晩中", "数晩"):
    // no night of any day.
    VOKRA_TRY(b.rule("night").text("夜中?|晩|晚").produce(
        [night = produce::hours(18, 3, Form::part_of_day(P::Night), true)](
            const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (number_before(sentence, before_blanks(sentence, w.byte_range.start))) {
                return std::unexpected(rule_error());
            }
            return night(w);
        }));
    VOKRA_TRY(b.rule("brunch").text("ブランチ").produce(produce::hours(10, 15, meal, true)));
    VOKRA_TRY(b.rule("lunch").text("昼食|ランチ|お昼ご飯|昼ごはん").produce(produce::hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("dinner").text("夕(?:食|ご飯|ごはん)|晩(?:御飯|ご(?:飯|はん))").produce(produce::hours(18, 23, meal, true)));
    VOKRA_TRY(b.rule("second dinner").text("夜食").produce(produce::hours(22, 2, meal, true)));
    VOKRA_TRY(b.rule("snack").text("おやつ").produce(produce::hours(15, 17, meal, false)));
    const auto is_meal = pred::form_is(FormKind::Meal);
    VOKRA_TRY(b.rule("at <meal>").time(is_meal).text("の?時間?に?|の途中に?|中に?").produce(produce::time_not_latent));
    const auto about = produce::time_precision(Precision::Approximate).not_latent();
    VOKRA_TRY(b.rule("around <meal>").time(is_meal).text("(?:ぐ|く)らいに").produce(about));
    VOKRA_TRY(b.rule("around <meal>").text("だいたい").time(is_meal).text("の時間に").produce(
        [about](const Text&, const Time& t, const Text&) { return about.of(*t); }));
    VOKRA_TRY(b.rule("tonight").text("今夜").produce(produce::hours_today(18, 0, P::Night)));
    VOKRA_TRY(b.rule("after lunch").text("(?:昼食後|ランチタイム後)に?").produce(produce::hours_today(13, 17, P::Afternoon)));
    VOKRA_TRY(b.rule("after work").text("仕事の?後に?").produce(produce::hours_today(17, 0, P::Afternoon)));
    VOKRA_TRY(b.rule("last <part-of-day>").text("昨").time().produce(
        [](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            if (before_last_at(sentence, w.byte_range.start)) return std::unexpected(rule_error());
            return produce::nth_occurrence(-1, false)(w, t);
        }));
    // "今" before "明後日" or "来月" is now, a time of its own, not read into it.
    VOKRA_TRY(b.rule("this <time>").text("今|この").time().produce(
        [](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (!counts_only_the_current(*t->constraint)) return std::unexpected(rule_error());
            return produce::this_occurrence(false)(w, t);
        }));

    // --- a part of the day joined to a day or a clock time ----------------------------------------------------------
    VOKRA_TRY(b.rule("<time> <part-of-day>").time(no_direction).text("の").time(part_of_day_but_night_or_meal).produce(
        produce::intersect_swapped));
    VOKRA_TRY(b.rule("<time> <part-of-day>").time().time(part_of_day_but_night_or_meal).produce(produce::intersect_swapped));
    const PartOfDayIs night{P::Night};
    VOKRA_TRY(b.rule("<time> night").time(no_direction).text("の").time(night).produce(NightOf{}));
    VOKRA_TRY(b.rule("<time> night").time(no_direction).time(night).produce(NightOf{}));
    // A clock time after its part of the day is on the part's day ("今朝 7 時"
    // is this morning's, "明日 の 夜 9 時" tomorrow's).
    const PartOfDayIs morning{P::Morning};
    // The morning holds midnight as its first hour ("午前 0 時 1 分").
    VOKRA_TRY(b.rule("morning <time-of-day>").time(morning).text("の").time(HourIn{0, 12}).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("morning <time-of-day>").time(morning).time(HourIn{0, 12}).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("in the daytime").text("日中に").produce(produce::hours(9, 18, Form::empty(), false)));
    const PartOfDayIs afternoon{P::Afternoon};
    const HourIn afternoon_hour{1, 7, 13, 19};
    VOKRA_TRY(b.rule("afternoon <time-of-day>").time(afternoon).time(afternoon_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("afternoon <time-of-day>").time(afternoon).text("の").time(afternoon_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("afternoon <time-of-day>").text("昼の?").time(afternoon_hour).produce(InHours{13, 19}));
    const PartOfDayIs evening{P::Evening};
    const HourIn evening_hour{7, 11, 19, 23};
    // 夕方 starts in the afternoon: 夕方5時 is 17:00.
    const HourIn dusk_hour{4, 11, 16, 23};
    VOKRA_TRY(b.rule("evening <time-of-day>").time(evening).time(dusk_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("evening <time-of-day>").time(evening).text("の").time(dusk_hour).produce(produce::part_then_clock));
    // 夜12時 is midnight, the 12 of the night.
    const HourIn small_hour{0, 4, 12, 12};
    VOKRA_TRY(b.rule("night <time-of-day>").time(night).time(small_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("night <time-of-day>").time(night).text("の").time(small_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("night <time-of-day>").time(night).time(evening_hour).produce(produce::part_then_clock));
    VOKRA_TRY(b.rule("night <time-of-day>").time(night).text("の").time(evening_hour).produce(produce::part_then_clock));
    return {};
}

}  // namespace grammar::ja
