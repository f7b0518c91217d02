// English dates and times: intersections, named days and months, holidays,
// relative days, this/next/last, n-th and last of a time, years, days of the
// month, latent hours, clock times, relative minutes, date formats, parts of
// the day and meals, seasons, approximate and exact times, intervals and
// open bounds. The registration order fixes the symbol numbers the ranking
// model refers to.

#include <cstdint>
#include <limits>

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"
#include "words.hpp"

namespace grammar::en {

namespace {

using Int = FilterMatch<IntegerValue>;
using Num = FilterMatch<NumberPayload>;
using Ord = FilterMatch<OrdinalNumber>;
using Cyc = FilterMatch<CycleValue>;
using Dur = FilterMatch<DurationAmount>;
using Rel = FilterMatch<RelativeMinute>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

constexpr std::uint8_t kMonday = 0;
constexpr std::uint8_t kTuesday = 1;
constexpr std::uint8_t kThursday = 3;
constexpr std::uint8_t kFriday = 4;
constexpr std::uint8_t kSunday = 6;

// --- predicates --------------------------------------------------------------------

bool is_not_latent(const TimeValue& t) { return !t.latent; }
bool form_is_month(const TimeValue& t) { return t.form.is<forms::Month>(); }
bool form_is_day_of_week(const TimeValue& t) { return t.form.is<forms::DayOfWeek>(); }
bool form_is_meal(const TimeValue& t) { return t.form.is<forms::Meal>(); }
bool form_is_year(const TimeValue& t) { return t.form.is<forms::Year>(); }
bool form_is_month_day(const TimeValue& t) { return t.form.is<forms::MonthDay>(); }
bool form_is_time_of_day(const TimeValue& t) { return t.form.is<forms::TimeOfDay>(); }
bool form_is_hour(const TimeValue& t) {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    return tod != nullptr && tod->value.kind == TimeOfDayForm::Kind::Hour;
}
bool is_time_of_day_not_latent(const TimeValue& t) { return form_is_time_of_day(t) && !t.latent; }
bool is_not_time_of_day_not_latent(const TimeValue& t) { return !form_is_time_of_day(t) && !t.latent; }
bool form_is_not_year_or_month(const TimeValue& t) { return !form_is_year(t) && !form_is_month(t); }
bool form_is_part_of_day_or_meal(const TimeValue& t) { return t.form.is<forms::PartOfDay>() || form_is_meal(t); }
bool is_latent_meal(const TimeValue& t) { return form_is_meal(t) && t.latent; }

// x - offset, in single precision, a whole hour from 1 to 23.
bool number_is_hour_and(const NumberPayload& n, double offset) {
    const double x = number_as_float(n) - offset;
    if (!(x >= 1.0 && x <= 23.0)) return false;
    const auto whole = static_cast<std::uint32_t>(x);
    return static_cast<double>(whole) == x;
}
bool number_is_hour_and_half(const NumberPayload& n) { return number_is_hour_and(n, 0.5); }
bool number_is_hour_and_quarter(const NumberPayload& n) { return number_is_hour_and(n, 0.25); }

// --- value helpers -------------------------------------------------------------------

TimeValue latent(TimeValue t) {
    t.latent = true;
    t.report_mode = ReportMode::Latent;
    return t;
}
TimeValue not_latent(TimeValue t) {
    t.latent = false;
    t.report_mode = ReportMode::Normal;
    return t;
}
TimeValue with_form(TimeValue t, Form form) {
    t.form = std::move(form);
    return t;
}
TimeValue with_precision(TimeValue t, Precision p) {
    t.precision = p;
    return t;
}

GrammarResult<TimeValue> weekday(std::uint8_t d) { return make_day_of_week(d); }
GrammarResult<TimeValue> now() { return cycle_nth(Grain::Second, 0); }
GrammarResult<TimeValue> today() { return cycle_nth(Grain::Day, 0); }

// The n-th (from 0) weekday of a month in every year: "the fourth Thursday
// of November".
GrammarResult<TimeValue> nth_weekday_of_month(std::uint8_t day, std::int64_t n, std::uint32_t month) {
    VOKRA_TRY_ASSIGN(const TimeValue first, make_month_day(month, 1));
    VOKRA_TRY_ASSIGN(auto value, weekday(day));
    return time_nth_after(value, n, first);
}

// The hours from `start` up to `end` of the current day, as a part of day.
GrammarResult<TimeValue> hours_today(std::uint32_t start, std::uint32_t end, PartOfDayForm part) {
    VOKRA_TRY_ASSIGN(auto value, make_hour(start, false));
    VOKRA_TRY_ASSIGN(auto value2, make_hour(end, false));
    const TimeValue span = time_span(value, value2, false);
    VOKRA_TRY_ASSIGN(auto value3, today());
    return with_form(time_intersect(value3, span), Form::part_of_day(part));
}

// The hours from `start` up to `end` of every day.
GrammarResult<TimeValue> hour_span(std::uint32_t start, std::uint32_t end, Form form, bool mark_latent) {
    VOKRA_TRY_ASSIGN(auto value, make_hour(start, false));
    VOKRA_TRY_ASSIGN(auto value2, make_hour(end, false));
    TimeValue v = with_form(
        time_span(value, value2, false), std::move(form));
    return mark_latent ? latent(std::move(v)) : v;
}

// A long week-end: 18:00 three days before a holiday Monday up to 00:00 of
// the day after it.
GrammarResult<TimeValue> week_end_around(const TimeValue& monday) {
    VOKRA_TRY_ASSIGN(auto value, cycle_nth_after(Grain::Day, -3, monday));
    VOKRA_TRY_ASSIGN(auto value2, make_hour(18, false));
    const TimeValue start =
        time_intersect(value, value2);
    VOKRA_TRY_ASSIGN(auto value3, cycle_nth_after(Grain::Day, 1, monday));
    VOKRA_TRY_ASSIGN(auto value4, make_hour(0, false));
    const TimeValue end =
        time_intersect(value3, value4);
    return time_span(start, end, false);
}

GrammarResult<TimeValue> labor_day() { return nth_weekday_of_month(kMonday, 0, 9); }
GrammarResult<TimeValue> memorial_day() {
    VOKRA_TRY_ASSIGN(auto value, weekday(kMonday));
    VOKRA_TRY_ASSIGN(auto value2, make_month(5));
    return last_of(value, value2);
}
GrammarResult<TimeValue> thanksgiving() { return nth_weekday_of_month(kThursday, 3, 11); }


// The morning (00:00 to 12:00) or afternoon (12:00 to 00:00) half of a day.
GrammarResult<TimeValue> half_of_day(bool morning) {
    VOKRA_TRY_ASSIGN(const TimeValue noon, make_hour(12, false));
    VOKRA_TRY_ASSIGN(const TimeValue midnight, make_hour(0, false));
    return morning ? time_span(midnight, noon, false) : time_span(noon, midnight, false);
}
// A time of day limited to one half of the day, keeping its form.
GrammarResult<TimeValue> in_half(const TimeValue& t, bool morning) {
    VOKRA_TRY_ASSIGN(auto value, half_of_day(morning));
    return with_form(time_intersect(t, value), t.form);
}

GrammarResult<Dimension> named_month_day(const TimeValue& month, std::int64_t day) {
    VOKRA_TRY_ASSIGN(const std::uint32_t m, form_month(month));
    const auto d = static_cast<std::uint32_t>(day);
    VOKRA_TRY_ASSIGN(const TimeValue dom, make_day_of_month(d));
    return Dimension(with_form(time_intersect(month, dom), Form::month_day(MonthDayForm{m, d})));
}

GrammarResult<Dimension> hour_and_minutes(const TimeValue& hour, std::int32_t minutes) {
    VOKRA_TRY_ASSIGN(const TimeOfDayForm tod, form_time_of_day(hour));
    VOKRA_TRY_ASSIGN(auto value, hour_relative_minutes(tod.full_hour, minutes, true));
    return Dimension(with_precision(value, hour.precision));
}

Dimension with_direction(TimeValue t, Bound bound, Direction direction) {
    t.direction = BoundedDirection{bound, direction};
    return Dimension(std::move(t));
}

// Productions shared by many rules.
GrammarResult<Dimension> second_time_value(const Text&, const Time& t) { return Dimension(not_latent(*t)); }
GrammarResult<Dimension> first_time_value(const Time& t, const Text&) { return Dimension(not_latent(*t)); }
GrammarResult<Dimension> intersection(const Time& a, const Time& b) { return Dimension(time_intersect(*a, *b)); }
GrammarResult<Dimension> intersection_swapped(const Time& a, const Time& b) {
    return Dimension(time_intersect(*b, *a));
}
GrammarResult<Dimension> intersection_by_word(const Time& a, const Text&, const Time& b) {
    return Dimension(time_intersect(*a, *b));
}
GrammarResult<Dimension> copied(const Time& t, const Text&) { return Dimension(*t); }

auto span_of(bool inclusive) {
    return [inclusive](const Time& a, const Text&, const Time& b) -> GrammarResult<Dimension> {
        return Dimension(time_span(*a, *b, inclusive));
    };
}
auto prefixed_span_of(bool inclusive) {
    return [inclusive](const Text&, const Time& a, const Text&, const Time& b) -> GrammarResult<Dimension> {
        return Dimension(time_span(*a, *b, inclusive));
    };
}

auto constant(GrammarResult<TimeValue> (*make)()) {
    return [make](const Text&) { return as_time_value(make()); };
}

auto month_day_of(std::uint32_t month, std::uint32_t day) {
    return [month, day](const Text&) { return as_time_value(make_month_day(month, day)); };
}

auto around_easter(std::int64_t days) {
    return [days](const Text&) -> GrammarResult<Dimension> {
        TimeValue v = easter();
        if (days != 0) {
            VOKRA_TRY_ASSIGN(v, cycle_nth_after(Grain::Day, days, easter()));
        }
        return Dimension(with_form(std::move(v), Form{forms::Celebration{}}));
    };
}

}  // namespace

GrammarResult<void> build_rules_en_datetime(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    VOKRA_TRY(b.rule("intersect <time>").time(is_not_latent).time(is_not_latent).produce(intersection));
    VOKRA_TRY(b.rule(R"(intersect by "of", "from", "'s")")
                    .time(is_not_latent)
                    .text("of|from|for|'s")
                    .time(is_not_latent)
                    .produce(intersection_by_word));
    VOKRA_TRY(b.rule(R"(intersect by ",")").time(is_not_latent).text(",").time(is_not_latent).produce(
        intersection_by_word));
    VOKRA_TRY(b.rule("on|in <date>").text("[oi]n").time().produce(second_time_value));
    VOKRA_TRY(b.rule("during <date>").text("during").time().produce(second_time_value));
    VOKRA_TRY(b.rule("within <date>").text("within").time().produce(second_time_value));
    VOKRA_TRY(b.rule("for <date>").text("(?:for|at|on)").time(is_not_latent).produce(second_time_value));
    VOKRA_TRY(b.rule("for <meal>").text("for").time(form_is_meal).produce(second_time_value));
    VOKRA_TRY(b.rule("on a <named-day>").text("on a").time(form_is_day_of_week).produce(second_time_value));
    VOKRA_TRY(b.rule("in <named-month>").text("in").time(form_is_month).produce(second_time_value));

    // --- named days and months ------------------------------------------------------------------
    constexpr std::string_view kDays[] = {
        R"(monday|mon\.?)",  R"(tuesday|tues?\.?)", R"(wed?nesday|wed\.?)", R"(thursday|thu(?:rs?)?\.?)",
        R"(friday|fri\.?)", R"(saturday|sat\.?)",  R"(sunday|sun\.?)",
    };
    for (std::uint8_t d = 0; d < 7; ++d) {
        VOKRA_TRY(b.rule("named-day").text(kDays[d]).produce([d](const Text&) { return as_time_value(weekday(d)); }));
    }
    constexpr std::string_view kMonths[] = {
        R"(january|jan\.?)", R"(february|feb\.?)", R"(march|mar\.?)",       R"(april|apr\.?)",
        "may",               R"(june|jun\.?)",     R"(july|jul\.?)",        R"(august|aug\.?)",
        R"(september|sept?\.?)", R"(october|oct\.?)", R"(november|nov\.?)", R"(december|dec\.?)",
    };
    for (std::uint32_t m = 1; m <= 12; ++m) {
        VOKRA_TRY(
            b.rule("named-month").text(kMonths[m - 1]).produce([m](const Text&) { return as_time_value(make_month(m)); }));
    }

    // --- Advent and the fixed-date holidays -------------------------------------------------------
    VOKRA_TRY(b.rule("nth sunday of advent").ordinal().text("sunday of advent").produce(
        [](const Ord& o, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue christmas, make_month_day(12, 25));
            std::int64_t n = 0;
            if (__builtin_sub_overflow(o->value, 5, &n)) return std::unexpected(rule_error());
            VOKRA_TRY_ASSIGN(auto value, weekday(kSunday));
            return as_time_value(time_nth_after(value, n, christmas));
        }));
    VOKRA_TRY(b.rule("christmas").text("(?:xmas|christmas)(?: day)?").produce(month_day_of(12, 25)));
    VOKRA_TRY(b.rule("christmas eve").text("(?:xmas|christmas)(?: day)?(?:'s)? eve").produce(month_day_of(12, 24)));
    VOKRA_TRY(b.rule("new year's eve").text("new year'?s? eve").produce(month_day_of(12, 31)));
    VOKRA_TRY(b.rule("new year's day").text("new year'?s?(?: day)?").produce(month_day_of(1, 1)));
    VOKRA_TRY(b.rule("valentine's day").text("valentine'?s?(?: day)?").produce(month_day_of(2, 14)));

    // --- other holidays ----------------------------------------------------------------------------
    VOKRA_TRY(b.rule("MLK Day")
                    .text("(?:MLK|Martin Luther King,?)(?: Jr.?| Junior)? day")
                    .produce([](const Text&) { return as_time_value(nth_weekday_of_month(kMonday, 2, 1)); }));
    VOKRA_TRY(b.rule("Palm sunday").text("(?:palm|passion) sunday").produce(around_easter(-7)));
    VOKRA_TRY(b.rule("Holy Thursday").text("(?:holy|maundy) thursday").produce(around_easter(-3)));
    VOKRA_TRY(b.rule("Holy Friday").text("good friday").produce(around_easter(-2)));
    VOKRA_TRY(b.rule("Holy Saturday").text("(?:holy|black) saturday|easter vigil").produce(around_easter(-1)));
    VOKRA_TRY(b.rule("Easter").text("easter sunday").produce(around_easter(0)));
    VOKRA_TRY(b.rule("Easter Monday").text("easter monday").produce(around_easter(1)));
    VOKRA_TRY(b.rule("Ascension")
                    .text("(?:(?:the )?feast of (?:the )?)?ascension(?: holiday| thursday| day)?")
                    .produce(around_easter(39)));
    VOKRA_TRY(b.rule("Pentecost").text("(?:(?:the )?(?:feast|day) of )?pentecost").produce(around_easter(49)));
    VOKRA_TRY(b.rule("memorial day").text("memorial day").produce(constant(memorial_day)));
    VOKRA_TRY(b.rule("memorial day weekend").text(R"(memorial day week(?:\s|-)?end)").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, memorial_day());
            return as_time_value(week_end_around(value));
        }));
    VOKRA_TRY(b.rule("US independence day").text("(independence|national) day").produce(month_day_of(7, 4)));
    VOKRA_TRY(b.rule("labor day").text("labor day").produce(constant(labor_day)));
    VOKRA_TRY(b.rule("flag day").text("flag day").produce(month_day_of(6, 14)));
    VOKRA_TRY(b.rule("patriot day").text("patriot day").produce(month_day_of(9, 11)));
    VOKRA_TRY(b.rule("women's equality day").text("wom[ea]n'?s equality day").produce(month_day_of(8, 26)));
    VOKRA_TRY(b.rule("labor day weekend").text(R"(labor day week(?:\s|-)?end)").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, labor_day());
            return as_time_value(week_end_around(value));
        }));
    VOKRA_TRY(b.rule("Father's Day").text("father'?s?'? day").produce(
        [](const Text&) { return as_time_value(nth_weekday_of_month(kSunday, 2, 6)); }));
    VOKRA_TRY(b.rule("Mother's Day").text("mother'?s? day").produce(
        [](const Text&) { return as_time_value(nth_weekday_of_month(kSunday, 1, 5)); }));
    VOKRA_TRY(b.rule("halloween day").text("hall?owe?en(?: day)?").produce(month_day_of(10, 31)));
    VOKRA_TRY(b.rule("thanksgiving day").text("thanks?giving(?: day)?").produce(constant(thanksgiving)));
    VOKRA_TRY(b.rule("black friday").text("black frid?day").produce([](const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto value, thanksgiving());
        VOKRA_TRY_ASSIGN(auto value2, cycle_nth_after(Grain::Day, 1, value));
        return Dimension(with_form(value2,
                                   Form::empty()));
    }));

    // --- now and the days around it ------------------------------------------------------------------
    VOKRA_TRY(b.rule("absorption of , after named day").time(form_is_day_of_week).text(",").produce(copied));
    VOKRA_TRY(b.rule("now")
                    .text("(?:just|right)? ?now|immediately|at this very moment|at the present time")
                    .produce(constant(now)));
    VOKRA_TRY(b.rule("today").text("todays?|(?:at this time)").produce(constant(today)));
    VOKRA_TRY(b.rule("tomorrow").text("(?:tmrw?|tomm?or?rows?)").produce(
        [](const Text&) { return as_time_value(cycle_nth(Grain::Day, 1)); }));
    VOKRA_TRY(b.rule("yesterday").text("yesterdays?").produce(
        [](const Text&) { return as_time_value(cycle_nth(Grain::Day, -1)); }));

    // --- ends of periods ---------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("end of week").text("(?:the )?end of (?:the )?week").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, weekday(kThursday));
            VOKRA_TRY_ASSIGN(auto value2, weekday(kSunday));
            return Dimension(time_span(value, value2, false));
        }));
    VOKRA_TRY(b.rule("by the end of week").text("by (?:the )?end of (?:the )?week").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, now());
            VOKRA_TRY_ASSIGN(auto value2, weekday(kSunday));
            return Dimension(time_span(value, value2, true));
        }));
    VOKRA_TRY(b.rule("EOM|End of month").text("(?:the )?(?:eom|end of (?:the )?month)").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue next_month, cycle_nth(Grain::Month, 1));
            VOKRA_TRY_ASSIGN(const TimeValue start, cycle_nth_after(Grain::Day, -10, next_month));
            return Dimension(latent(with_form(time_span(start, next_month, false), Form{forms::PartOfMonth{}})));
        }));
    VOKRA_TRY(b.rule("by the end of month").text("by (?:the )?(?:eom|end of (?:the )?month)").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, now());
            VOKRA_TRY_ASSIGN(auto value2, cycle_nth(Grain::Month, 0));
            return Dimension(time_span(value, value2, true));
        }));
    const auto month_of_this_year = [](std::uint32_t m) -> GrammarResult<TimeValue> {
        VOKRA_TRY_ASSIGN(auto value, cycle_nth(Grain::Year, 0));
        VOKRA_TRY_ASSIGN(auto value2, make_month(m));
        return time_intersect(value, value2);
    };
    VOKRA_TRY(b.rule("EOY|End of year").text("(?:the )?(?:eoy|end of (?:the )?year)").produce(
        [month_of_this_year](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, month_of_this_year(10));
            VOKRA_TRY_ASSIGN(auto value2, month_of_this_year(12));
            return Dimension(time_span(value, value2, true));
        }));
    VOKRA_TRY(b.rule("by the end of year").text("by (?:the )?(?:eoy|end of (?:the )?year)").produce(
        [month_of_this_year](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, now());
            VOKRA_TRY_ASSIGN(auto value2, month_of_this_year(12));
            return Dimension(time_span(value, value2, true));
        }));

    // --- this, next, last ----------------------------------------------------------------------------------
    const auto nth_from_now = [](std::int64_t n, bool not_immediate) {
        return [n, not_immediate](const Text&, const Time& t) { return as_time_value(time_nth(*t, n, not_immediate)); };
    };
    VOKRA_TRY(b.rule("this|next <day-of-week>").text("this|(?:the )?next").time(form_is_day_of_week).produce(
        nth_from_now(0, true)));
    VOKRA_TRY(b.rule("this <time>").text("the|this|current|coming").time().produce(nth_from_now(0, false)));
    VOKRA_TRY(b.rule("next <time>").text("(?:the |this )?next").time().produce(nth_from_now(0, false)));
    VOKRA_TRY(b.rule("last <time>").text("(?:this past|(?:the |this )?last)").time().produce(nth_from_now(-1, false)));

    // --- n-th and last of a time ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<time> after next").time().text("after next").produce(
        [](const Time& t, const Text&) { return as_time_value(time_nth(*t, 1, true)); }));
    VOKRA_TRY(b.rule("<time> before last").time().text("before last").produce(
        [](const Time& t, const Text&) { return as_time_value(time_nth(*t, -2, false)); }));
    VOKRA_TRY(b.rule("last <day-of-week> of <time>")
                    .text("(?:the )?last")
                    .time(form_is_day_of_week)
                    .text("of")
                    .time()
                    .produce([](const Text&, const Time& d, const Text&, const Time& base) -> GrammarResult<Dimension> {
                        return Dimension(last_of(*d, *base));
                    }));
    VOKRA_TRY(b.rule("last <cycle> of <time>")
                    .text("(?:the )?last")
                    .cycle()
                    .text("of|in")
                    .time()
                    .produce([](const Text&, const Cyc& c, const Text&, const Time& base) -> GrammarResult<Dimension> {
                        return Dimension(cycle_last_of(c->grain, *base));
                    }));
    const auto minus_one = [](std::int64_t v) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) - 1); };
    const auto nth_of = [minus_one](const Ord& o, const Time& t, const Text&, const Time& base) {
        return as_time_value(time_nth(time_intersect(*base, *t), minus_one(o->value), false));
    };
    VOKRA_TRY(b.rule("nth <time> of <time>").ordinal().time().text("of|in").time().produce(nth_of));
    VOKRA_TRY(b.rule("nth <time> of <time>")
                    .text("the")
                    .ordinal()
                    .time()
                    .text("of|in")
                    .time()
                    .produce([nth_of](const Text&, const Ord& o, const Time& t, const Text& w, const Time& base) {
                        return nth_of(o, t, w, base);
                    }));
    const auto nth_after = [minus_one](const Ord& o, const Time& t, const Text&, const Time& base) {
        return as_time_value(time_nth_after(*t, minus_one(o->value), *base));
    };
    VOKRA_TRY(b.rule("nth <time> after <time>").ordinal().time().text("after").time().produce(nth_after));
    VOKRA_TRY(b.rule("nth <time> after <time>")
                    .text("the")
                    .ordinal()
                    .time()
                    .text("after")
                    .time()
                    .produce([nth_after](const Text&, const Ord& o, const Time& t, const Text& w, const Time& base) {
                        return nth_after(o, t, w, base);
                    }));

    // --- years ---------------------------------------------------------------------------------------------------
    const auto year_of = [](std::int64_t y, bool is_latent) -> GrammarResult<Dimension> {
        const TimeValue v = make_year(static_cast<std::int32_t>(y));
        return Dimension(is_latent ? latent(v) : v);
    };
    const auto four_digits = pred::integer_between(1000, 2100);
    const auto century = pred::integer_between(19, 21);
    const auto two_digits = pred::integer_between(10, 99);
    VOKRA_TRY(b.rule("the year integer").text("(?:the )?year").integer(four_digits).produce(
        [year_of](const Text&, const Int& n) { return year_of(n->value, false); }));
    VOKRA_TRY(b.rule("the year composed").text("(?:the )?year").integer(century).integer(two_digits).produce(
        [year_of](const Text&, const Int& a, const Int& c) { return year_of(a->value * 100 + c->value, true); }));
    VOKRA_TRY(b.rule("year").integer(four_digits).produce([year_of](const Int& n) { return year_of(n->value, false); }));
    const auto latent_year = [year_of](const Int& n) { return year_of(n->value, true); };
    VOKRA_TRY(b.rule("year short").integer(pred::integer_between(1, 99)).produce(latent_year));
    VOKRA_TRY(b.rule("year composed").integer(century).integer(two_digits).produce(
        [year_of](const Int& a, const Int& c) { return year_of(a->value * 100 + c->value, true); }));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 999)).produce(latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 2200)).produce(latent_year));

    // --- days of the month -----------------------------------------------------------------------------------------
    const auto day_of_month = pred::integer_between(1, 31);
    const auto latent_day = [](std::int64_t d) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto value, make_day_of_month(static_cast<std::uint32_t>(d)));
        return Dimension(latent(value));
    };
    VOKRA_TRY(b.rule("the <day-of-month> (ordinal)").text("the").ordinal(day_of_month).produce(
        [latent_day](const Text&, const Ord& o) { return latent_day(o->value); }));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal)").ordinal(day_of_month).produce(
        [latent_day](const Ord& o) { return latent_day(o->value); }));
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal)").text("the").integer(day_of_month).produce(
        [latent_day](const Text&, const Int& n) { return latent_day(n->value); }));
    VOKRA_TRY(b.rule("<named-day> <day-of-month> (ordinal)")
                    .time(form_is_day_of_week)
                    .ordinal(day_of_month)
                    .produce([](const Time& d, const Ord& o) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, make_day_of_month(static_cast<std::uint32_t>(o->value)));
                        return Dimension(
                            time_intersect(*d, value));
                    }));
    VOKRA_TRY(b.rule("<named-day> <month-day>").time(form_is_day_of_week).time(form_is_month_day).produce(
        intersection_swapped));
    VOKRA_TRY(b.rule("<month-day> <year>").time(form_is_month_day).time(form_is_year).produce(intersection_swapped));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (ordinal)").time(form_is_month).ordinal(day_of_month).produce(
        [](const Time& m, const Ord& d) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (non ordinal)").time(form_is_month).integer(day_of_month).produce(
        [](const Time& m, const Int& d) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<named-month> the <day-of-month> (non ordinal)")
                    .time(form_is_month)
                    .text("the")
                    .integer(day_of_month)
                    .produce([](const Time& m, const Text&, const Int& d) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal) of <named-month>")
                    .ordinal(day_of_month)
                    .text("of|in")
                    .time(form_is_month)
                    .produce([](const Ord& d, const Text&, const Time& m) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) of <named-month>")
                    .integer(day_of_month)
                    .text("of|in")
                    .time(form_is_month)
                    .produce([](const Int& d, const Text&, const Time& m) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) <named-month>").integer(day_of_month).time(form_is_month).produce(
        [](const Int& d, const Time& m) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <named-month>").ordinal(day_of_month).time(form_is_month).produce(
        [](const Ord& d, const Time& m) { return named_month_day(*m, d->value); }));
    VOKRA_TRY(b.rule("the ides of <named-month>").text("the ides? of").time(form_is_month).produce(
        [](const Text&, const Time& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::uint32_t month, form_month(*m));
            const std::uint32_t day = month == 3 || month == 5 || month == 7 || month == 10 ? 15 : 13;
            VOKRA_TRY_ASSIGN(auto value, make_day_of_month(day));
            return Dimension(time_intersect(*m, value));
        }));

    // --- latent hours and o'clock ---------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("time-of-day (latent) (1 to 23)").integer(pred::integer_between(1, 23)).produce(
        [](const Int& n) -> GrammarResult<Dimension> {
            const auto h = static_cast<std::uint32_t>(n->value);
            VOKRA_TRY_ASSIGN(auto value, make_hour(h, h < 13));
            return Dimension(latent(value));
        }));
    VOKRA_TRY(b.rule("time-of-day (latent) (0)").integer(pred::integer_between(0, 0)).produce(
        [](const Int&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, make_hour(0, false));
            return Dimension(latent(value));
        }));
    const auto latent_hour_and = [](std::uint32_t minute) {
        return [minute](const Num& n) -> GrammarResult<Dimension> {
            const auto h = static_cast<std::uint32_t>(number_as_float(*n));
            VOKRA_TRY_ASSIGN(auto value, make_hour_minute(h, minute, h < 13));
            return Dimension(latent(value));
        };
    };
    VOKRA_TRY(b.rule("time-of-day (latent) (half)").number(number_is_hour_and_half).produce(latent_hour_and(30)));
    VOKRA_TRY(b.rule("time-of-day (latent) (quarter)").number(number_is_hour_and_quarter).produce(latent_hour_and(15)));
    VOKRA_TRY(b.rule("at <time-of-day>").text("at|@").time(form_is_time_of_day).produce(second_time_value));
    VOKRA_TRY(b.rule("<time-of-day> o'clock").time(form_is_time_of_day).text("o.?clock").produce(first_time_value));
    VOKRA_TRY(b.rule("at <time-of-day> hours").text("at").time(form_is_time_of_day).text("hours").produce(
        [](const Text&, const Time& t, const Text&) -> GrammarResult<Dimension> { return Dimension(not_latent(*t)); }));

    // --- clock times ---------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("hh:mm").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d))").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, read_uint32(m.text(1)));
            VOKRA_TRY_ASSIGN(auto value2, read_uint32(m.text(2)));
            return as_time_value(make_hour_minute(value, value2, true));
        }));
    VOKRA_TRY(b.rule("hh:mm:ss").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, read_uint32(m.text(1)));
            VOKRA_TRY_ASSIGN(auto value2, read_uint32(m.text(2)));
            VOKRA_TRY_ASSIGN(auto value3, read_uint32(m.text(3)));
            return as_time_value(make_hour_minute_second(value, value2,
                                                   value3, true));
        }));
    VOKRA_TRY(b.rule("hhmm (military) am|pm")
                    .text(R"(((?:1[012]|0?\d))([0-5]\d))")
                    .text(R"(([ap])\.?m?\.?)")
                    .produce([](const Text& hm, const Text& half) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, read_uint32(hm.text(1)));
                        VOKRA_TRY_ASSIGN(auto value2, read_uint32(hm.text(2)));
                        VOKRA_TRY_ASSIGN(const TimeValue t, make_hour_minute(value,
                                                                        value2, true));
                        VOKRA_TRY_ASSIGN(auto word, half.text(1));
                        return as_time_value(in_half(t, word == "a"));
                    }));
    VOKRA_TRY(b.rule("<time-of-day> am|pm")
                    .time(form_is_time_of_day)
                    .text(R"((?:in the )?([ap])(?:\s|\.)?m?\.?)")
                    .produce([](const Time& t, const Text& half) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, half.text(1));
                        return as_time_value(in_half(*t, word == "a"));
                    }));
    VOKRA_TRY(b.rule("<time-of-day> in the morning|afternoon")
                    .time(form_is_time_of_day)
                    .text("in the (morning|afternoon|evening)")
                    .produce([](const Time& t, const Text& half) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, half.text(1));
                        return as_time_value(in_half(*t, word == "morning"));
                    }));
    VOKRA_TRY(b.rule("noon").text("noon|midday").produce([](const Text&) { return as_time_value(make_hour(12, false)); }));
    VOKRA_TRY(b.rule("midnight|EOD|end of day")
                    .text("midni(?:ght|te)|(?:the )?(?:eod|end of (?:the )?day)")
                    .produce([](const Text&) { return as_time_value(make_hour(0, false)); }));

    // --- relative minutes ---------------------------------------------------------------------------------------------
    const auto minutes = [](std::int32_t m) {
        return [m](const Text&) -> GrammarResult<Dimension> { return Dimension(RelativeMinute{m}); };
    };
    const auto minute_count = pred::integer_between(1, 59);
    VOKRA_TRY(b.rule("quarter (relative minutes)").text("(?:a|one)? ?quarter").produce(minutes(15)));
    VOKRA_TRY(b.rule("half (relative minutes)").text("half").produce(minutes(30)));
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(minute_count).produce(
        [](const Int& n) -> GrammarResult<Dimension> { return Dimension(RelativeMinute{static_cast<std::int32_t>(n->value)}); }));
    VOKRA_TRY(b.rule("number <minutes> (as relative minutes)").integer(minute_count).text("minutes?").produce(
        [](const Int& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(RelativeMinute{static_cast<std::int32_t>(n->value)});
        }));
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)").time(form_is_hour).relative_minute().produce(
        [](const Time& h, const Rel& m) { return hour_and_minutes(*h, m->minutes); }));

    // --- hours with relative minutes --------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("at <hour-of-day> hours <integer> minutes")
                    .text("at")
                    .time(form_is_hour)
                    .text("hours?(?: and)?")
                    .relative_minute()
                    .text("minutes?")
                    .produce([](const Text&, const Time& h, const Text&, const Rel& m, const Text&) {
                        return hour_and_minutes(*h, m->minutes);
                    }));
    VOKRA_TRY(b.rule("relative minutes to|till|before <integer> (hour-of-day)")
                    .relative_minute()
                    .text("to|till|before|of")
                    .time(form_is_hour)
                    .produce([](const Rel& m, const Text&, const Time& h) { return hour_and_minutes(*h, -m->minutes); }));
    VOKRA_TRY(b.rule("relative minutes after|past <integer> (hour-of-day)")
                    .relative_minute()
                    .text("after|past")
                    .time(form_is_hour)
                    .produce([](const Rel& m, const Text&, const Time& h) { return hour_and_minutes(*h, m->minutes); }));
    VOKRA_TRY(b.rule("half <integer> (UK style hour-of-day)").text("half").time(form_is_hour).produce(
        [](const Text&, const Time& h) { return hour_and_minutes(*h, 30); }));

    // --- dates in digits ---------------------------------------------------------------------------------------------------
    // Groups: year, month, day in the order each form writes them. A month or
    // day that ends the expression tries 10..12 before one digit: the other
    // order would stop inside "05/10" and the match would be dropped at the
    // boundary check.
    const auto full_date = [](int year, int month, int day) {
        return [year, month, day](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::int32_t y, read_int32(m.text(year)));
            VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(month)));
            VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(day)));
            return as_time_value(make_year_month_day(y, mo, d));
        };
    };
    const auto month_day_date = [](int month, int day) {
        return [month, day](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(month)));
            VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(day)));
            return as_time_value(make_month_day(mo, d));
        };
    };
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                    .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                    .produce(full_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy - Non ambiguous cases - Non US standard")
                    .text(R"((1[3-9]|2\d|3[01])[-/\.](0?[1-9]|1[0-2])[-/\.](\d{2,4}))")
                    .produce(full_date(3, 2, 1)));
    VOKRA_TRY(b.rule("mm/dd/yy or mm/dd/yyyy - Non ambiguous cases - US standard")
                    .text(R"((0?[1-9]|1[0-2])[-/\.](1[3-9]|2\d|3[01])[-/\.](\d{2,4}))")
                    .produce(full_date(3, 1, 2)));
    VOKRA_TRY(b.rule("mm/dd/yy or mm/dd/yyyy - Ambiguous cases - interpret as US standard")
                    .text(R"((0?[1-9]|1[0-2])[-/\.](0?[1-9]|1[0-2])[-/\.](\d{2,4}))")
                    .produce(full_date(3, 1, 2)));
    VOKRA_TRY(b.rule("dd/mm - Non ambiguous cases - Non US standard")
                    .text(R"((1[3-9]|2\d|3[01])[/\.](1[0-2]|0?[1-9]))")
                    .produce(month_day_date(2, 1)));
    VOKRA_TRY(b.rule("mm/dd - Non ambiguous cases - US standard")
                    .text(R"((0?[1-9]|1[0-2])[/\.](3[01]|2\d|1[3-9]))")
                    .produce(month_day_date(1, 2)));
    VOKRA_TRY(b.rule("mm/dd - Ambiguous cases - interpret as US standard")
                    .text(R"((0?[1-9]|1[0-2])[/\.](1[0-2]|0?[1-9]))")
                    .produce(month_day_date(1, 2)));

    // --- parts of the day and meals ------------------------------------------------------------------------------------------
    const auto hours = [](std::uint32_t start, std::uint32_t end, Form form, bool mark_latent) {
        return [=](const Text&) { return as_time_value(hour_span(start, end, form, mark_latent)); };
    };
    const auto hours_of_today = [](std::uint32_t start, std::uint32_t end, PartOfDayForm part) {
        return [=](const Text&) { return as_time_value(hours_today(start, end, part)); };
    };
    const Form meal{forms::Meal{}};
    VOKRA_TRY(b.rule("morning").text("morning").produce(hours(4, 12, Form::part_of_day(PartOfDayForm::Morning), true)));
    VOKRA_TRY(b.rule("breakfast").text("breakfast").produce(hours(5, 10, meal, true)));
    VOKRA_TRY(b.rule("early morning").text("early (?:(?:in|hours of) the )?morning").produce(
        hours(4, 9, Form::part_of_day(PartOfDayForm::Morning), true)));
    VOKRA_TRY(b.rule("before work").text("before work").produce(hours_of_today(7, 10, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("work").text("during work(?: time)?").produce(hours_of_today(9, 19, PartOfDayForm::None)));
    VOKRA_TRY(b.rule("afternoon").text("after ?noo?n").produce(
        hours(12, 19, Form::part_of_day(PartOfDayForm::Afternoon), true)));
    VOKRA_TRY(b.rule("evening").text("evening").produce(hours(18, 0, Form::part_of_day(PartOfDayForm::Evening), true)));
    VOKRA_TRY(b.rule("night").text("night").produce(hours(0, 5, Form::part_of_day(PartOfDayForm::Evening), true)));
    VOKRA_TRY(b.rule("brunch").text("brunch").produce(hours(10, 15, meal, true)));
    VOKRA_TRY(b.rule("lunch").text("lunch").produce(hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("dinner").text("dinner|supper").produce(hours(18, 23, meal, true)));
    VOKRA_TRY(b.rule("tea").text("(?:at )?tea time").produce(hours(15, 17, meal, false)));
    VOKRA_TRY(b.rule("at <meal>").text("at|for|during").time(form_is_meal).produce(second_time_value));
    VOKRA_TRY(b.rule("around <meal>").text("(?:about|around|approximately)").time(form_is_meal).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            return Dimension(with_precision(not_latent(*t), Precision::Approximate));
        }));
    VOKRA_TRY(b.rule("<meal><time>").time(is_latent_meal).text("time").produce(first_time_value));
    VOKRA_TRY(b.rule("the <part-of-day>").text("the").time(form_is_part_of_day_or_meal).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> { return Dimension(latent(*t)); }));
    VOKRA_TRY(b.rule("in|during the <part-of-day>")
                    .text("(?:in|during)(?: the)?")
                    .time(form_is_part_of_day_or_meal)
                    .produce(second_time_value));
    VOKRA_TRY(b.rule("this <part-of-day>").text("this").time(form_is_part_of_day_or_meal).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, today());
            return Dimension(with_form(time_intersect(value, *t), t->form));
        }));
    VOKRA_TRY(b.rule("tonight").text("toni(?:ght|gth|te)").produce(hours_of_today(18, 0, PartOfDayForm::Evening)));
    VOKRA_TRY(b.rule("after lunch").text(R"(after(?:-|\s)?lunch)").produce(
        hours_of_today(13, 17, PartOfDayForm::Afternoon)));
    VOKRA_TRY(b.rule("after work").text(R"(after(?:-|\s)?work)").produce(
        hours_of_today(13, 17, PartOfDayForm::Afternoon)));
    VOKRA_TRY(b.rule("<time> <part-of-day>")
                    .time(form_is_not_year_or_month)
                    .time(form_is_part_of_day_or_meal)
                    .produce(intersection));
    VOKRA_TRY(b.rule("<part-of-day> <time>")
                    .time(form_is_part_of_day_or_meal)
                    .time(form_is_not_year_or_month)
                    .produce(intersection_swapped));
    VOKRA_TRY(b.rule("<part-of-day> of <time>")
                    .time(form_is_part_of_day_or_meal)
                    .text("of")
                    .time(form_is_not_year_or_month)
                    .produce([](const Time& part, const Text&, const Time& t) -> GrammarResult<Dimension> {
                        return Dimension(time_intersect(*t, *part));
                    }));

    // --- week-end and seasons --------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text(R"((?:the )?(?:week(?:\s|-)?end|wkend))").produce(
        [](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, weekday(kFriday));
            VOKRA_TRY_ASSIGN(auto value2, make_hour(18, false));
            const TimeValue friday = time_intersect(value, value2);
            VOKRA_TRY_ASSIGN(auto value3, weekday(kMonday));
            VOKRA_TRY_ASSIGN(auto value4, make_hour(0, false));
            const TimeValue monday = time_intersect(value3, value4);
            return Dimension(time_span(friday, monday, false));
        }));
    const auto season = [](std::uint32_t m1, std::uint32_t d1, std::uint32_t m2, std::uint32_t d2) {
        return [=](const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, make_month_day(m1, d1));
            VOKRA_TRY_ASSIGN(auto value2, make_month_day(m2, d2));
            return Dimension(time_span(value, value2, false));
        };
    };
    VOKRA_TRY(b.rule("season").text("(?:the )?summer").produce(season(6, 21, 9, 23)));
    VOKRA_TRY(b.rule("season").text("(?:the )?(?:fall|autumn)").produce(season(9, 23, 12, 21)));
    VOKRA_TRY(b.rule("season").text("(?:the )?winter").produce(season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("season").text("(?:the )?spring").produce(season(3, 20, 6, 21)));

    // --- approximate and exact times of day ------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<hour>ish")
                    .text("(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)ish")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(const std::int64_t h, lookup_number_word(kZeroToNineteen, word));
                        if (h < 1 || h > 12) return std::unexpected(rule_error());
                        VOKRA_TRY_ASSIGN(auto value, make_hour(static_cast<std::uint32_t>(h), true));
                        return Dimension(with_precision(value,
                                                        Precision::Approximate));
                    }));
    const auto marked_after = [](Precision p) {
        return [p](const Time& t, const Text&) -> GrammarResult<Dimension> {
            return Dimension(with_precision(not_latent(*t), p));
        };
    };
    const auto marked_before = [](Precision p) {
        return [p](const Text&, const Time& t) -> GrammarResult<Dimension> {
            return Dimension(with_precision(not_latent(*t), p));
        };
    };
    VOKRA_TRY(b.rule("<time-of-day> approximately")
                    .time(form_is_time_of_day)
                    .text("(?:-?ish|approximately)")
                    .produce(marked_after(Precision::Approximate)));
    VOKRA_TRY(b.rule("about <time-of-day>")
                    .text("(?:about|around|approximately)")
                    .time(form_is_time_of_day)
                    .produce(marked_before(Precision::Approximate)));
    VOKRA_TRY(b.rule("<time-of-day> sharp")
                    .time(form_is_time_of_day)
                    .text("(?:sharp|exactly|precisely)")
                    .produce(marked_after(Precision::Exact)));
    VOKRA_TRY(b.rule("exactly <time-of-day>")
                    .text("(?:exactly|precisely)")
                    .time(form_is_time_of_day)
                    .produce(marked_before(Precision::Exact)));

    // --- intervals ---------------------------------------------------------------------------------------------------------------
    const std::string_view kTo = R"(\-|to|th?ru|through|(?:un)?til(?:l)?)";
    VOKRA_TRY(b.rule("<month> dd-dd (interval)")
                    .time(form_is_month)
                    .text(R"((3[01]|[12]\d|0?[1-9]))")
                    .text(kTo)
                    .text(R"((3[01]|[12]\d|0?[1-9]))")
                    .produce([](const Time& m, const Text& from, const Text&, const Text& to) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, read_uint32(from.text(1)));
                        VOKRA_TRY_ASSIGN(auto value2, make_day_of_month(value));
                        const TimeValue start = time_intersect(*m, value2);
                        VOKRA_TRY_ASSIGN(auto value3, read_uint32(to.text(1)));
                        VOKRA_TRY_ASSIGN(auto value4, make_day_of_month(value3));
                        const TimeValue end = time_intersect(*m, value4);
                        return Dimension(time_span(start, end, true));
                    }));
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                    .time(is_not_time_of_day_not_latent)
                    .text(kTo)
                    .time(is_not_time_of_day_not_latent)
                    .produce(span_of(true)));
    VOKRA_TRY(b.rule("from <datetime> - <datetime> (interval)")
                    .text("from")
                    .time(is_not_time_of_day_not_latent)
                    .text(R"((?:on )?(?:\-|to|th?ru|through|(?:un)?til(?:l)?))")
                    .time(is_not_time_of_day_not_latent)
                    .produce(prefixed_span_of(false)));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                    .text("between")
                    .time(is_not_time_of_day_not_latent)
                    .text("and")
                    .time(is_not_time_of_day_not_latent)
                    .produce(prefixed_span_of(true)));
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                    .time(is_time_of_day_not_latent)
                    .text(R"(\-|:|to|th?ru|through|(?:un)?til(?:l)?)")
                    .time(form_is_time_of_day)
                    .produce(span_of(false)));
    VOKRA_TRY(b.rule("from <time-of-day> - <time-of-day> (interval)")
                    .text("(?:later than|from)")
                    .time(form_is_time_of_day)
                    .text(R"((?:(?:but )?before)|\-|to|th?ru|through|(?:un)?til(?:l)?)")
                    .time(form_is_time_of_day)
                    .produce(prefixed_span_of(false)));
    VOKRA_TRY(b.rule("between <time-of-day> and <time-of-day> (interval)")
                    .text("between")
                    .time(form_is_time_of_day)
                    .text("and")
                    .time(form_is_time_of_day)
                    .produce(prefixed_span_of(false)));
    VOKRA_TRY(b.rule("<datetime> before <time-of-day> (interval)")
                    .time(is_not_time_of_day_not_latent)
                    .text("until|before|not after")
                    .time(form_is_time_of_day)
                    .produce(span_of(false)));

    // --- bounds and approximate times ------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("within <duration>").text("within").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue end, in_duration(*d));
            VOKRA_TRY_ASSIGN(auto value, now());
            return Dimension(time_span(value, end, false));
        }));
    VOKRA_TRY(b.rule("by <time>").text("by").time(is_not_latent).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, now());
            return Dimension(time_span(value, *t, false));
        }));
    VOKRA_TRY(b.rule("by the end of <time>").text("by (?:the )?end of").time().produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, now());
            return Dimension(time_span(value, *t, true));
        }));
    const auto open = [](Bound bound, Direction direction) {
        return [=](const Text&, const Time& t) -> GrammarResult<Dimension> { return with_direction(*t, bound, direction); };
    };
    VOKRA_TRY(b.rule("until <time>")
                    .text("(?:anytime |sometimes? )?(?:(?:un)?til(?:l)?|through|up to)")
                    .time()
                    .produce(open(Bound::EndOnlyInterval, Direction::Before)));
    VOKRA_TRY(b.rule("before <time>")
                    .text("(?:anytime |sometimes? )?before")
                    .time()
                    .produce(open(Bound::Start, Direction::Before)));
    VOKRA_TRY(b.rule("after <time-of-day>")
                    .text("(?:anytime |sometimes? )?after")
                    .time()
                    .produce(open(Bound::EndOnlyInterval, Direction::After)));
    VOKRA_TRY(b.rule("since <time-of-day>").text("since").time().produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, time_nth(*t, -1, false));
            TimeValue v = not_latent(value);
            return with_direction(std::move(v), Bound::Start, Direction::After);
        }));
    VOKRA_TRY(b.rule("about <duration>").text("(?:about|around|approximately)").time(is_not_latent).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            return Dimension(with_precision(*t, Precision::Approximate));
        }));
    VOKRA_TRY(b.rule("exactly <duration>").text("exactly|precisely").time(is_not_latent).produce(
        [](const Text&, const Time& t) -> GrammarResult<Dimension> {
            return Dimension(with_precision(*t, Precision::Exact));
        }));
    return {};
}

}  // namespace grammar::en
