#include <gtest/gtest.h>

#include <limits>
#include <span>

#include "grammar/testing/calendar_fixture.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/walk_budget.hpp"
#include "grammar/walk_memo.hpp"

namespace grammar {
namespace {

using testing::at;
using testing::first;
using testing::zone;
using Texts = std::vector<std::string>;

template <class T, class... Args>
ConstraintPtr make(Args... args) {
    return std::make_shared<const T>(args...);
}

struct WalkCase {
    const char* what;
    ConstraintPtr constraint;
    const char* zone;
    const char* reference;
    Texts forward;
    Texts backward;
};

// Each side is compared over as many intervals as the case lists; a side
// listed empty must be empty.
void check(const std::vector<WalkCase>& cases) {
    for (const auto& c : cases) {
        Moment m = at(zone(c.zone), c.reference);
        TimeContext context = testing::context_at(m);
        BiWalker w = c.constraint->to_walker(context.reference, context);
        auto count = [](const Texts& t) { return std::max<int>(1, static_cast<int>(t.size())); };
        EXPECT_EQ(first(std::move(w.forward), count(c.forward)), c.forward) << c.what << " forward";
        EXPECT_EQ(first(std::move(w.backward), count(c.backward)), c.backward)
            << c.what << " backward";
    }
}

TEST(AtomicWalkers, ClockFields) {
    check({
        {"second 30", make<SecondConstraint>(30u), "UTC", "2024-05-10 10:17:42",
         {"2024-05-10 10:18:30 +00:00 Second", "2024-05-10 10:19:30 +00:00 Second"},
         {"2024-05-10 10:17:30 +00:00 Second", "2024-05-10 10:16:30 +00:00 Second"}},
        {"3 on the 12-hour clock", make<HourConstraint>(3u, true), "UTC", "2024-05-10 10:20",
         {"2024-05-10 15:00:00 +00:00 Hour", "2024-05-11 03:00:00 +00:00 Hour"},
         {"2024-05-10 03:00:00 +00:00 Hour", "2024-05-09 15:00:00 +00:00 Hour"}},
        {"3 on the 24-hour clock", make<HourConstraint>(3u, false), "UTC", "2024-05-10 10:20",
         {"2024-05-11 03:00:00 +00:00 Hour", "2024-05-12 03:00:00 +00:00 Hour"},
         {"2024-05-10 03:00:00 +00:00 Hour"}},
        {"1 on the 12-hour clock after 14:20", make<HourConstraint>(1u, true), "UTC",
         "2024-05-10 14:20", {"2024-05-11 01:00:00 +00:00 Hour"},
         {"2024-05-10 13:00:00 +00:00 Hour"}},
        {"1 on the 12-hour clock after 12:20", make<HourConstraint>(1u, true), "UTC",
         "2024-05-10 12:20", {"2024-05-10 13:00:00 +00:00 Hour"},
         {"2024-05-10 01:00:00 +00:00 Hour"}},
        {"the origin's own hour", make<HourConstraint>(10u, false), "UTC", "2024-05-10 10:20",
         {"2024-05-10 10:00:00 +00:00 Hour"}, {"2024-05-09 10:00:00 +00:00 Hour"}},
        {"24 is midnight", make<HourConstraint>(24u, false), "UTC", "2024-12-31 22:00",
         {"2025-01-01 00:00:00 +00:00 Hour"}, {"2024-12-31 00:00:00 +00:00 Hour"}},
        // A minute of the origin's hour that has gone by comes next on the
        // following day, not a quarter of an hour ago.
        {"10:30 from 10:45", make<HourMinuteConstraint>(10u, 30u, false), "UTC",
         "2024-05-10 10:45",
         {"2024-05-11 10:30:00 +00:00 Minute", "2024-05-12 10:30:00 +00:00 Minute"},
         {"2024-05-10 10:30:00 +00:00 Minute"}},
        {"6:15 on the 12-hour clock from 18:30", make<HourMinuteConstraint>(6u, 15u, true), "UTC",
         "2024-05-10 18:30", {"2024-05-11 06:15:00 +00:00 Minute"},
         {"2024-05-10 18:15:00 +00:00 Minute"}},
        {"10:45 from 10:45:30 is the minute under way", make<HourMinuteConstraint>(10u, 45u, false),
         "UTC", "2024-05-10 10:45:30", {"2024-05-10 10:45:00 +00:00 Minute"},
         {"2024-05-09 10:45:00 +00:00 Minute"}},
        // Clock times are wall-clock times: the day summer time starts they
        // keep their hour, and a time inside the gap moves past it without
        // moving the days after.
        {"3:00 over the change to summer time", make<HourConstraint>(3u, false), "Europe/Paris",
         "2024-03-30 23:00",
         {"2024-03-31 03:00:00 +02:00 Hour", "2024-04-01 03:00:00 +02:00 Hour"},
         {"2024-03-30 03:00:00 +01:00 Hour"}},
        {"2:30 in the gap", make<HourMinuteConstraint>(2u, 30u, false), "Europe/Paris",
         "2024-03-30 23:00",
         {"2024-03-31 03:30:00 +02:00 Minute", "2024-04-01 02:30:00 +02:00 Minute"},
         {"2024-03-30 02:30:00 +01:00 Minute"}},
        {"8:00 over the change to winter time", make<HourConstraint>(8u, true), "Europe/Paris",
         "2024-10-26 21:00",
         {"2024-10-27 08:00:00 +01:00 Hour", "2024-10-27 20:00:00 +01:00 Hour"},
         {"2024-10-26 20:00:00 +02:00 Hour"}},
    });
}

TEST(AtomicWalkers, CalendarFields) {
    check({
        {"Monday said on a Monday", make<DayOfWeekConstraint>(std::uint8_t{0}), "Europe/Paris",
         "2024-04-01 14:00",
         {"2024-04-01 00:00:00 +02:00 Day", "2024-04-08 00:00:00 +02:00 Day"},
         {"2024-03-25 00:00:00 +01:00 Day", "2024-03-18 00:00:00 +01:00 Day"}},
        {"Sunday across the year end", make<DayOfWeekConstraint>(std::uint8_t{6}), "UTC",
         "2024-12-30 09:00", {"2025-01-05 00:00:00 +00:00 Day"},
         {"2024-12-29 00:00:00 +00:00 Day"}},
        {"March from 15 March", make<MonthConstraint>(3u), "Europe/Paris", "2024-03-15",
         {"2024-03-01 00:00:00 +01:00 Month", "2025-03-01 00:00:00 +01:00 Month"},
         {"2023-03-01 00:00:00 +01:00 Month"}},
        {"March from 15 April", make<MonthConstraint>(3u), "Europe/Paris", "2024-04-15",
         {"2025-03-01 00:00:00 +01:00 Month"}, {"2024-03-01 00:00:00 +01:00 Month"}},
        {"the 15th from the 20th", make<DayOfMonthConstraint>(15u), "UTC", "2024-12-20",
         {"2025-01-15 00:00:00 +00:00 Day", "2025-02-15 00:00:00 +00:00 Day"},
         {"2024-12-15 00:00:00 +00:00 Day"}},
        {"the 31st skips short months", make<DayOfMonthConstraint>(31u), "UTC", "2024-01-31 12:00",
         {"2024-01-31 00:00:00 +00:00 Day", "2024-03-31 00:00:00 +00:00 Day",
          "2024-05-31 00:00:00 +00:00 Day", "2024-07-31 00:00:00 +00:00 Day",
          "2024-08-31 00:00:00 +00:00 Day", "2024-10-31 00:00:00 +00:00 Day",
          "2024-12-31 00:00:00 +00:00 Day", "2025-01-31 00:00:00 +00:00 Day"},
         {"2023-12-31 00:00:00 +00:00 Day", "2023-10-31 00:00:00 +00:00 Day"}},
        {"the 29th in and out of leap years", make<DayOfMonthConstraint>(29u), "UTC",
         "2023-01-30",
         {"2023-03-29 00:00:00 +00:00 Day"}, {"2023-01-29 00:00:00 +00:00 Day"}},
        {"29 February walks leap years only", make<MonthDayConstraint>(2u, 29u), "Europe/Paris",
         "2025-01-01",
         {"2028-02-29 00:00:00 +01:00 Day", "2032-02-29 00:00:00 +01:00 Day"},
         {"2024-02-29 00:00:00 +01:00 Day", "2020-02-29 00:00:00 +01:00 Day"}},
        {"31 December across the year end", make<MonthDayConstraint>(12u, 31u), "UTC",
         "2025-01-01",
         {"2025-12-31 00:00:00 +00:00 Day"}, {"2024-12-31 00:00:00 +00:00 Day"}},
        {"a year after the reference year", make<YearConstraint>(2030), "UTC", "2024-06-01",
         {"2030-01-01 00:00:00 +00:00 Year"}, {}},
        {"the reference year is forward", make<YearConstraint>(2024), "UTC", "2024-06-01",
         {"2024-01-01 00:00:00 +00:00 Year"}, {}},
        {"a year before", make<YearConstraint>(2019), "UTC", "2024-06-01", {},
         {"2019-01-01 00:00:00 +00:00 Year"}},
        // A year or a date that names its year is one interval: the context's
        // bounds, which stop the walks of what recurs, do not limit it.
        {"a year long before the context's bound", make<YearConstraint>(1900), "UTC", "2024-06-01", {},
         {"1900-01-01 00:00:00 +00:00 Year"}},
        {"a year long after it", make<YearConstraint>(2400), "UTC", "2024-06-01",
         {"2400-01-01 00:00:00 +00:00 Year"}, {}},
        {"a year no date is written with", make<YearConstraint>(10000), "UTC", "2024-06-01", {}, {}},
        {"a date of a year long gone", make<YearMonthDayConstraint>(1391, 12u, 5u), "UTC", "2024-06-01", {},
         {"1391-12-05 00:00:00 +00:00 Day"}},
        {"the year 2090 is inside it", make<YearConstraint>(2090), "UTC", "2024-06-01",
         {"2090-01-01 00:00:00 +00:00 Year"}, {}},
        {"an earlier date of the same year is forward",
         make<YearMonthDayConstraint>(2024, 1u, 5u), "UTC", "2024-06-01",
         {"2024-01-05 00:00:00 +00:00 Day"}, {}},
        {"29 February 2019 does not exist", make<YearMonthDayConstraint>(2019, 2u, 29u), "UTC",
         "2024-06-01", {}, {}},
        {"29 February 2024", make<YearMonthDayConstraint>(2024, 2u, 29u), "Europe/Paris",
         "2025-06-01", {}, {"2024-02-29 00:00:00 +01:00 Day"}},
    });
}

TEST(AtomicWalkers, MonthDayWalkIsBoundedByTheContext) {
    // 29 February with an upper bound in 2030: 2028 only, and the walk ends.
    Moment m = at(TimeZone::utc(), "2025-01-01");
    TimeContext context = testing::context_at(m);
    context.max = testing::interval(at(TimeZone::utc(), "2030-01-01"), Grain::Second);
    auto w = MonthDayConstraint(2u, 29u).to_walker(context.reference, context);
    EXPECT_EQ(first(std::move(w.forward), 5), Texts{"2028-02-29 00:00:00 +00:00 Day"});
    context.min = testing::interval(at(TimeZone::utc(), "2021-01-01"), Grain::Second);
    auto back = MonthDayConstraint(2u, 29u).to_walker(context.reference, context);
    EXPECT_EQ(first(std::move(back.backward), 5), Texts{"2024-02-29 00:00:00 +00:00 Day"});
}

TEST(CycleWalkers, StartFromTheCycleThatHoldsTheOrigin) {
    check({
        {"months from 31 January", make<CycleConstraint>(Grain::Month), "UTC", "2024-01-31 18:00",
         {"2024-01-01 00:00:00 +00:00 Month", "2024-02-01 00:00:00 +00:00 Month",
          "2024-03-01 00:00:00 +00:00 Month"},
         {"2023-12-01 00:00:00 +00:00 Month", "2023-11-01 00:00:00 +00:00 Month"}},
        {"this week said on a Sunday", make<CycleConstraint>(Grain::Week), "Europe/Paris",
         "2024-03-31 20:00",
         {"2024-03-25 00:00:00 +01:00 Week", "2024-04-01 00:00:00 +02:00 Week"},
         {"2024-03-18 00:00:00 +01:00 Week"}},
        {"quarters across the year end", make<CycleConstraint>(Grain::Quarter), "UTC",
         "2024-11-15",
         {"2024-10-01 00:00:00 +00:00 Quarter", "2025-01-01 00:00:00 +00:00 Quarter"},
         {"2024-07-01 00:00:00 +00:00 Quarter"}},
        {"days over the change to summer time", make<CycleConstraint>(Grain::Day), "Europe/Paris",
         "2024-03-30 12:00",
         {"2024-03-30 00:00:00 +01:00 Day", "2024-03-31 00:00:00 +01:00 Day",
          "2024-04-01 00:00:00 +02:00 Day"},
         {"2024-03-29 00:00:00 +01:00 Day"}},
        {"hours count real hours", make<CycleConstraint>(Grain::Hour), "Europe/Paris",
         "2024-03-31 01:10",
         {"2024-03-31 01:00:00 +01:00 Hour", "2024-03-31 03:00:00 +02:00 Hour"},
         {"2024-03-31 00:00:00 +01:00 Hour"}},
        {"days where summer time starts at midnight", make<CycleConstraint>(Grain::Day),
         "America/Santiago", "2024-09-07 12:00",
         {"2024-09-07 00:00:00 -04:00 Day", "2024-09-08 01:00:00 -03:00 Day",
          "2024-09-09 00:00:00 -03:00 Day"},
         {"2024-09-06 00:00:00 -04:00 Day"}},
        {"days across a leap day", make<CycleConstraint>(Grain::Day), "UTC", "2024-02-28 08:00",
         {"2024-02-28 00:00:00 +00:00 Day", "2024-02-29 00:00:00 +00:00 Day",
          "2024-03-01 00:00:00 +00:00 Day"},
         {"2024-02-27 00:00:00 +00:00 Day"}},
    });
}

TEST(Intersection, MondaysOfMarchInOrderOnBothSides) {
    auto mondays_of_march = make<IntersectionConstraint>(make<DayOfWeekConstraint>(std::uint8_t{0}),
                                                         make<MonthConstraint>(3u));
    EXPECT_EQ(mondays_of_march->grain(), Grain::Day);
    EXPECT_EQ(mondays_of_march->period_grain(), Grain::Month);
    check({{"Mondays of March", mondays_of_march, "UTC", "2024-03-12",
            {"2024-03-04 00:00:00 +00:00 Day", "2024-03-11 00:00:00 +00:00 Day",
             "2024-03-18 00:00:00 +00:00 Day", "2024-03-25 00:00:00 +00:00 Day",
             "2025-03-03 00:00:00 +00:00 Day"},
            {"2023-03-06 00:00:00 +00:00 Day", "2023-03-13 00:00:00 +00:00 Day",
             "2023-03-20 00:00:00 +00:00 Day", "2023-03-27 00:00:00 +00:00 Day",
             "2022-03-07 00:00:00 +00:00 Day"}}});
}

TEST(Intersection, AYearNamedLongAgoHoldsItsDates) {
    // The year is the coarse side, walked once whatever the context's
    // bounds; a date without its year stays inside them.
    auto third_of_march_1925 =
        make<IntersectionConstraint>(make<MonthDayConstraint>(3u, 3u), make<YearConstraint>(1925));
    check({{"3 March 1925", third_of_march_1925, "UTC", "2024-06-01", {}, {"1925-03-03 00:00:00 +00:00 Day"}}});
    auto mondays_of_1899 =
        make<IntersectionConstraint>(make<DayOfWeekConstraint>(std::uint8_t{0}), make<YearConstraint>(1899));
    check({{"the Mondays of 1899", mondays_of_1899, "UTC", "2024-06-01", {},
            {"1899-01-02 00:00:00 +00:00 Day", "1899-01-09 00:00:00 +00:00 Day"}}});
}

TEST(Intersection, NothingToMatchEndsTheWalk) {
    auto never = make<IntersectionConstraint>(make<DayOfMonthConstraint>(31u),
                                              make<MonthConstraint>(2u));
    check({{"31 February", never, "UTC", "2024-03-12", {}, {}}});
    // An hour within a day: the day is the coarse side, and the hours are
    // those inside each day, so the day that holds the origin comes first
    // even when its hour has passed.
    auto at_nine = make<IntersectionConstraint>(make<HourConstraint>(9u, false),
                                                make<MonthDayConstraint>(12u, 24u));
    check({{"24 December at 9", at_nine, "Europe/Paris", "2024-12-24 10:00",
            {"2024-12-24 09:00:00 +01:00 Hour", "2025-12-24 09:00:00 +01:00 Hour"},
            {"2023-12-24 09:00:00 +01:00 Hour"}}});
}

// An operand counted from the origin is placed from the origin, never from
// the other operand's occurrences: two days from now at 8 is 8:00 on that
// day, whichever operand is named first, and the hour's later half too.
TEST(Intersection, AnOperandCountedFromTheOriginIsWalkedFromIt) {
    auto now = *NthFromOriginConstraint::make(0, make<CycleConstraint>(Grain::Second), false);
    auto in_two_days = make<ShiftConstraint>(now, Period(Grain::Day, 2));
    auto in_three_hours = make<ShiftConstraint>(now, Period(Grain::Hour, 3));
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    check({
        {"in two days at 8", both(in_two_days, make<HourConstraint>(8u, false)), "Europe/Paris",
         "2026-12-16 09:30", {"2026-12-18 08:00:00 +01:00 Hour"}, {}},
        {"at 8 in two days", both(make<HourConstraint>(8u, true), in_two_days), "Europe/Paris",
         "2026-12-16 09:30", {"2026-12-18 08:00:00 +01:00 Hour", "2026-12-18 20:00:00 +01:00 Hour"}, {}},
        // A shift that misses the hour meets none of it.
        {"in three hours at 8", both(in_three_hours, make<HourConstraint>(8u, false)), "Europe/Paris",
         "2026-12-16 09:30", {}, {}},
    });
    // So is an operand that holds one, or is placed from one: a day of the
    // month with "at 2 pm tomorrow" is tomorrow's 2 pm when tomorrow is
    // that day and nothing otherwise, never a later month's day with the
    // day after it.
    auto tomorrow = *NthFromOriginConstraint::make(1, make<CycleConstraint>(Grain::Day), false);
    auto at_two_tomorrow = both(make<HourConstraint>(14u, false), tomorrow);
    auto day_after_tomorrow =
        *NthAfterConstraint::make(1, tomorrow, make<CycleConstraint>(Grain::Day), false);
    check({
        {"the 17th at 2 pm tomorrow", both(make<DayOfMonthConstraint>(17u), at_two_tomorrow), "UTC",
         "2026-12-16 09:30", {"2026-12-17 14:00:00 +00:00 Hour"}, {}},
        {"the 4th at 2 pm tomorrow", both(make<DayOfMonthConstraint>(4u), at_two_tomorrow), "UTC",
         "2026-12-16 09:30", {}, {}},
        {"the 18th the day after tomorrow", both(make<DayOfMonthConstraint>(18u), day_after_tomorrow), "UTC",
         "2026-12-16 09:30", {"2026-12-18 00:00:00 +00:00 Day"}, {}},
        {"the 5th the day after tomorrow", both(make<DayOfMonthConstraint>(5u), day_after_tomorrow), "UTC",
         "2026-12-16 09:30", {}, {}},
    });
    // Two values each counted from now meet only where both fall: neither is
    // counted again from the other ("tomorrow" is never next week's Tuesday,
    // "next Monday" is the Monday of next week only when it falls there).
    const auto from_now = [](std::int64_t n, ConstraintPtr what, bool not_immediate = false) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, std::move(what), not_immediate));
    };
    auto next_week = from_now(1, make<CycleConstraint>(Grain::Week));
    auto this_week = from_now(0, make<CycleConstraint>(Grain::Week));
    auto last_week = from_now(-1, make<CycleConstraint>(Grain::Week));
    auto yesterday = from_now(-1, make<CycleConstraint>(Grain::Day));
    auto next_monday = from_now(0, make<DayOfWeekConstraint>(std::uint8_t{0}), true);
    auto next_year = from_now(1, make<CycleConstraint>(Grain::Year));
    auto next_month = from_now(1, make<CycleConstraint>(Grain::Month));
    check({
        {"tomorrow at 2 pm next week", both(at_two_tomorrow, next_week), "UTC", "2026-12-16 09:30", {}, {}},
        {"the day after tomorrow next week", both(day_after_tomorrow, next_week), "UTC", "2026-12-16 09:30", {},
         {}},
        {"tomorrow at 2 pm this week", both(at_two_tomorrow, this_week), "UTC", "2026-12-16 09:30",
         {"2026-12-17 14:00:00 +00:00 Hour"}, {}},
        {"yesterday last week", both(yesterday, last_week), "UTC", "2026-12-16 09:30", {}, {}},
        {"yesterday this week", both(yesterday, this_week), "UTC", "2026-12-16 09:30", {},
         {"2026-12-15 00:00:00 +00:00 Day"}},
        {"next monday next week", both(next_monday, next_week), "UTC", "2026-12-16 09:30",
         {"2026-12-21 00:00:00 +00:00 Day"}, {}},
        {"next month next year", both(next_month, next_year), "UTC", "2026-12-16 09:30",
         {"2027-01-01 00:00:00 +00:00 Month"}, {}},
        {"next month next year, said in june", both(next_month, next_year), "UTC", "2026-06-16 09:30", {}, {}},
    });
}

// An interval of the coarser side whose own fields the finer side has none
// of is not searched. What its fields are read from must hold every moment
// of it: across the end of a day, a week, a month and a year, and on the
// day the clocks go back, where the wall clock runs an hour twice.
TEST(Intersection, ACoarseIntervalIsPassedOverOnlyWhenItHoldsNoneOfTheFineSide) {
    const auto from_now = [](std::int64_t n, Grain g) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, make<CycleConstraint>(g), false));
    };
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto on = [&](ConstraintPtr day, ConstraintPtr clock) { return both(std::move(day), std::move(clock)); };
    const ConstraintPtr now = from_now(0, Grain::Second);
    check({
        {"this month on the 31st at 23:00", both(from_now(0, Grain::Month), on(make<DayOfMonthConstraint>(31u),
                                                                              make<HourConstraint>(23u, false))),
         "Europe/Paris", "2026-12-16 09:30", {"2026-12-31 23:00:00 +01:00 Hour"}, {}},
        {"this week on Sunday", both(from_now(0, Grain::Week), make<DayOfWeekConstraint>(std::uint8_t{6})),
         "Europe/Paris", "2026-12-16 09:30", {"2026-12-20 00:00:00 +01:00 Day"}, {}},
        {"this week, across a month end, on 3 October",
         both(from_now(0, Grain::Week), make<MonthDayConstraint>(10u, 3u)), "Europe/Paris", "2026-09-30 09:30",
         {"2026-10-03 00:00:00 +02:00 Day"}, {}},
        {"this week, across a year end, on 2 January",
         both(from_now(0, Grain::Week), make<MonthDayConstraint>(1u, 2u)), "Europe/Paris", "2026-12-30 09:30",
         {"2027-01-02 00:00:00 +01:00 Day"}, {}},
        {"this week, across a year end, on 2 March",
         both(from_now(0, Grain::Week), make<MonthDayConstraint>(3u, 2u)), "Europe/Paris", "2026-12-30 09:30", {},
         {}},
        {"today, the clocks going back, at 2:30",
         both(from_now(0, Grain::Day), make<HourMinuteConstraint>(2u, 30u, false)),
         "Europe/Paris", "2026-10-25 12:00", {"2026-10-25 02:30:00 +02:00 Minute"}, {}},
        {"this hour, the one run twice, at 2:10",
         both(from_now(0, Grain::Hour), make<HourMinuteConstraint>(2u, 10u, false)),
         "Europe/Paris", "2026-10-25 02:50", {"2026-10-25 02:10:00 +02:00 Minute"}, {}},
        {"the next hour, the second run of it, at 2:10",
         both(from_now(1, Grain::Hour), make<HourMinuteConstraint>(2u, 10u, false)),
         "Europe/Paris", "2026-10-25 02:50", {"2026-10-25 02:10:00 +01:00 Minute"}, {}},
        {"tomorrow, across midnight, at 23:59",
         both(from_now(1, Grain::Day), make<HourMinuteConstraint>(23u, 59u, false)),
         "UTC", "2026-12-16 09:30", {"2026-12-17 23:59:00 +00:00 Minute"}, {}},
        {"now at 9:30", both(now, make<HourMinuteConstraint>(9u, 30u, false)), "UTC", "2026-12-16 09:30:20",
         {"2026-12-16 09:30:20 +00:00 Second"}, {}},
        {"now at 10", both(now, make<HourConstraint>(10u, false)), "UTC", "2026-12-16 09:30:20", {}, {}},
    });
    // A time that is not now is found so at once, not by walking to where
    // it falls and finding that later than now.
    const TimeContext context = testing::context_at(at(zone("Europe/Paris"), "2026-12-16 09:30"));
    const ConstraintPtr march_3_at_4_pm =
        both(make<MonthDayConstraint>(3u, 3u),
             both(make<HourConstraint>(4u, true), make<SpanConstraint>(make<HourConstraint>(12u, false),
                                                                       make<HourConstraint>(22u, false), false)));
    WalkBudget budget(1'000);
    BiWalker w = both(march_3_at_4_pm, now)->to_walker(context.reference, context);
    EXPECT_FALSE(w.forward.next());
    EXPECT_FALSE(w.backward.next());
    EXPECT_LT(budget.steps_used(), 10u);
    // Nor is a time moved by a duration from one placed from the origin,
    // with a part of the day ("in the afternoon a month after the 21st of
    // June that is today"): searched inside each 3 March, it would be
    // placed from there instead, and sought again in every year up to the
    // bound.
    const auto today = from_now(0, Grain::Day);
    const ConstraintPtr moved = make<ShiftConstraint>(both(make<MonthDayConstraint>(6u, 21u), today),
                                                      Period(Grain::Month, 1));
    const ConstraintPtr afternoon =
        make<SpanConstraint>(make<HourConstraint>(12u, false), make<HourConstraint>(18u, false), false);
    WalkBudget moved_budget(1'000);
    BiWalker m = both(march_3_at_4_pm, both(moved, afternoon))->to_walker(context.reference, context);
    EXPECT_FALSE(m.forward.next());
    EXPECT_FALSE(m.backward.next());
    EXPECT_LT(moved_budget.steps_used(), 10u);
}

// A walk of a constraint's first intervals on each side within `steps`:
// what it found, the steps it spent and whether it was cut short.
struct Walked {
    Texts forward;
    Texts backward;
    std::uint64_t steps;
    bool exhausted;
};
Walked walk_within(const ConstraintPtr& c, const TimeContext& context, std::uint64_t steps) {
    WalkBudget budget(steps);
    BiWalker w = c->to_walker(context.reference, context);
    Walked out{first(std::move(w.forward), 3), first(std::move(w.backward), 3), 0, false};
    out.steps = budget.steps_used();
    out.exhausted = budget.exhausted();
    return out;
}

// Walks each join within every budget up to its whole walk, and again twice
// under a memo: the same steps, the same cut, and the same intervals (of a
// walk cut short too when `cut_compared`).
void expect_a_memo_changes_no_walk(std::span<const ConstraintPtr> joins, const TimeContext& context,
                                   std::uint64_t whole, std::uint64_t every, bool cut_compared) {
    for (std::uint64_t steps = 0; steps <= whole + 1; steps += 1 + steps / every) {
        std::vector<Walked> alone;
        for (const ConstraintPtr& c : joins) alone.push_back(walk_within(c, context, steps));
        const WalkMemo memo;
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < joins.size(); ++i) {
                const Walked w = walk_within(joins[i], context, steps);
                const Walked& want = alone[i];
                EXPECT_EQ(w.steps, want.steps) << i << " with " << steps << " steps, round " << round;
                EXPECT_EQ(w.exhausted, want.exhausted) << i << " with " << steps << " steps, round " << round;
                if (want.exhausted && !cut_compared) continue;
                EXPECT_EQ(w.forward, want.forward) << i << " with " << steps << " steps, round " << round;
                EXPECT_EQ(w.backward, want.backward) << i << " with " << steps << " steps, round " << round;
            }
        }
    }
}

// Times named from the origin nested in intersections meet the same inner
// times again and again. A memo walks each meeting once, yet every walk
// gives what it gave without it and spends the same steps, so a budget runs
// out at the same step, however many times the meeting was asked for.
TEST(Intersection, AMemoOfMeetingsChangesNeitherAWalkNorItsSteps) {
    const auto from_now = [](std::int64_t n, Grain g) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, make<CycleConstraint>(g), false));
    };
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const ConstraintPtr at_two_tomorrow = both(make<HourConstraint>(14u, false), from_now(1, Grain::Day));
    const ConstraintPtr inner = both(at_two_tomorrow, from_now(0, Grain::Week));
    const ConstraintPtr joins[] = {
        inner,
        both(inner, from_now(0, Grain::Month)),
        both(both(inner, from_now(0, Grain::Month)), from_now(0, Grain::Year)),
        both(inner, from_now(1, Grain::Month)),
    };
    const TimeContext context = testing::context_at(at(zone("Europe/Paris"), "2026-12-16 09:30"));
    const std::uint64_t whole = walk_within(joins[2], context, 1'000'000).steps;
    ASSERT_GT(whole, 0u);
    // A walk cut short has no value; what it found is not compared.
    expect_a_memo_changes_no_walk(joins, context, whole, std::numeric_limits<std::uint64_t>::max(), false);
    // The meeting said: tomorrow at 2 pm is this week's.
    EXPECT_EQ(walk_within(inner, context, 1'000'000).forward, (Texts{"2026-12-17 14:00:00 +01:00 Hour"}));
}

// Two times named from the origin meet where their occurrences meet: the
// first meeting after the origin comes first forward, the nearest before it
// first backward ("tomorrow" with "9 this week" is tomorrow at 9:00 before
// tomorrow at 21:00).
TEST(Intersection, TimesNamedFromTheOriginMeetInTheOrderOfTheirMeetings) {
    const auto from_now = [](std::int64_t n, Grain g) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, make<CycleConstraint>(g), false));
    };
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const ConstraintPtr nine_this_week = both(make<HourConstraint>(9u, true), from_now(0, Grain::Week));
    check({
        {"tomorrow with 9 this week", both(from_now(1, Grain::Day), nine_this_week), "Europe/Paris",
         "2026-12-16 09:30", {"2026-12-17 09:00:00 +01:00 Hour", "2026-12-17 21:00:00 +01:00 Hour"}, {}},
        {"yesterday with 9 this week", both(from_now(-1, Grain::Day), nine_this_week), "Europe/Paris",
         "2026-12-16 09:30", {}, {"2026-12-15 21:00:00 +01:00 Hour", "2026-12-15 09:00:00 +01:00 Hour"}},
    });
}

// The readings of a parse join one span with many times, and a memo finds
// what the span opens from each occurrence of its start instead of walking
// its ends again. Every walk gives what it gave without the memo and spends
// the same steps, however the budget cuts it and however often it is asked.
TEST(Span, AMemoOfWhatItOpensChangesNeitherAWalkNorItsSteps) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h, bool twelve) { return make<HourConstraint>(h, twelve); };
    // "from 2 to 4 in the afternoon": a start of the 12-hour clock, an end
    // that is itself a clock time inside a span.
    const ConstraintPtr afternoon = make<SpanConstraint>(hour(12, false), hour(22, false), false);
    const ConstraintPtr two_to_four = make<SpanConstraint>(hour(2, true), both(hour(4, true), afternoon), false);
    const ConstraintPtr june = make<MonthConstraint>(6u);
    const ConstraintPtr joins[] = {
        two_to_four,
        both(june, two_to_four),
        both(both(hour(11, true), make<DayOfMonthConstraint>(21u)), both(june, two_to_four)),
        both(make<DayOfMonthConstraint>(21u), both(june, two_to_four)),
    };
    const TimeContext context = testing::context_at(at(zone("Europe/Paris"), "2026-12-16 09:30"));
    const std::uint64_t whole = walk_within(joins[3], context, 1'000'000).steps;
    ASSERT_GT(whole, 0u);
    // Budgets further apart the more steps they allow: the walks are long.
    expect_a_memo_changes_no_walk(joins, context, whole, 16, true);
    // The span said: from 14:00 to 16:00.
    EXPECT_EQ(walk_within(two_to_four, context, 1'000'000).forward.front(),
              "2026-12-16 14:00:00 +01:00 -> 2026-12-16 16:00:00 +01:00 Hour");
}

// A walk nested in another asks for the forward side alone, which the
// combinators build without a backward side: it yields what the forward
// side of both yields and spends the same steps, cut short or not.
TEST(Combinators, TheForwardSideAloneWalksAsTheForwardSideOfBoth) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h, bool twelve) { return make<HourConstraint>(h, twelve); };
    const auto from_now = [](std::int64_t n, Grain g) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, make<CycleConstraint>(g), false));
    };
    const ConstraintPtr monday = make<DayOfWeekConstraint>(std::uint8_t{0});
    const ConstraintPtr afternoon = make<SpanConstraint>(hour(12, false), hour(0, false), false);
    const ConstraintPtr cases[] = {
        both(monday, make<MonthConstraint>(3u)),
        both(hour(4, true), afternoon),
        both(hour(14, false), from_now(1, Grain::Day)),
        make<SpanConstraint>(hour(2, true), both(hour(4, true), afternoon), false),
        make<SpanConstraint>(monday, from_now(1, Grain::Week), true),
        make<ShiftConstraint>(both(monday, hour(9, false)), Period(Grain::Day, 2)),
        make<LastOfConstraint>(make<MonthConstraint>(5u), monday),
        ConstraintPtr(*NthAfterConstraint::make(2, make<MonthConstraint>(3u), monday, false)),
        easter_constraint(),
    };
    const TimeContext context = testing::context_at(at(zone("Europe/Paris"), "2026-12-16 09:30"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (std::uint64_t steps : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{40}, std::uint64_t{100'000}}) {
            Texts want, got;
            std::uint64_t want_steps = 0, got_steps = 0;
            {
                WalkBudget budget(steps);
                want = first(cases[i]->to_walker(context.reference, context).forward, 4);
                want_steps = budget.steps_used();
            }
            {
                WalkBudget budget(steps);
                got = first(cases[i]->forward_walker(context.reference, context), 4);
                got_steps = budget.steps_used();
            }
            EXPECT_EQ(got, want) << i << " with " << steps << " steps";
            EXPECT_EQ(got_steps, want_steps) << i << " with " << steps << " steps";
        }
    }
}

// Constraints built apart walk alike when they are the same time built the
// same way; one field, one operand or the order of two operands tells them
// apart, since each changes the walk.
TEST(Combinators, WalkAlikeOnlyWhenBuiltTheSameWay) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h, bool twelve) { return make<HourConstraint>(h, twelve); };
    const auto span = [](ConstraintPtr a, ConstraintPtr b, bool inclusive) {
        return make<SpanConstraint>(a, b, inclusive);
    };
    const auto nth = [](std::int64_t n, Grain g, bool not_immediate) {
        return ConstraintPtr(*NthFromOriginConstraint::make(n, make<CycleConstraint>(g), not_immediate));
    };
    const auto june_21_at = [&](std::uint32_t h) {
        return both(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(21u)), hour(h, true));
    };
    const ConstraintPtr shared_date = june_21_at(9);
    struct Case {
        const char* what;
        ConstraintPtr a;
        ConstraintPtr b;
        bool alike;
        // As joins of the same operands in order, however nested.
        bool joined_alike;
    };
    const Case cases[] = {
        {"the same date and hour", june_21_at(4), june_21_at(4), true, true},
        {"another hour", june_21_at(4), june_21_at(5), false, false},
        {"the 12-hour clock or not", hour(4, true), hour(4, false), false, false},
        {"operands swapped", both(hour(4, true), nth(1, Grain::Day, false)),
         both(nth(1, Grain::Day, false), hour(4, true)), false, false},
        {"joined in another order",
         both(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(21u)), hour(4, true)),
         both(make<MonthConstraint>(6u), both(make<DayOfMonthConstraint>(21u), hour(4, true))), false, true},
        {"joined in another order, another hour",
         both(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(21u)), hour(4, true)),
         both(make<MonthConstraint>(6u), both(make<DayOfMonthConstraint>(21u), hour(5, true))), false, false},
        {"the same span", span(hour(2, true), hour(4, true), false), span(hour(2, true), hour(4, true), false), true,
         true},
        {"an end kept or left out", span(hour(2, true), hour(4, true), false),
         span(hour(2, true), hour(4, true), true), false, false},
        {"tomorrow and the day after", nth(1, Grain::Day, false), nth(2, Grain::Day, false), false, false},
        {"a day and a week from now", nth(1, Grain::Day, false), nth(1, Grain::Week, false), false, false},
        {"next one or this one", nth(1, Grain::Day, false), nth(1, Grain::Day, true), false, false},
        {"shifted by a day or two", make<ShiftConstraint>(hour(9, false), Period(Grain::Day, 1)),
         make<ShiftConstraint>(hour(9, false), Period(Grain::Day, 2)), false, false},
        {"March 3 and 3 March", make<MonthDayConstraint>(3u, 3u), make<MonthDayConstraint>(3u, 3u), true, true},
        {"March 3 and March 4", make<MonthDayConstraint>(3u, 3u), make<MonthDayConstraint>(3u, 4u), false, false},
        {"two translations by their own functions", easter_constraint(), easter_constraint(), false, false},
        // Joins that share one side, as the readings of one phrase do: the
        // other sides tell them apart, whatever their nesting.
        {"one side shared, the other joined in another order",
         both(shared_date, both(both(hour(4, true), make<SecondConstraint>(0u)), make<MonthConstraint>(6u))),
         both(shared_date, both(hour(4, true), both(make<SecondConstraint>(0u), make<MonthConstraint>(6u)))), false,
         true},
        {"one side shared, another hour on the other", both(shared_date, hour(4, true)),
         both(shared_date, hour(5, true)), false, false},
        {"one side shared, an operand more on the other", both(hour(4, true), shared_date),
         both(both(hour(4, true), hour(4, true)), shared_date), false, false},
        {"the shared side first in one, last in the other", both(shared_date, hour(4, true)),
         both(hour(4, true), shared_date), false, false},
        {"one side shared, the same operands as the other's", both(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(21u)), shared_date),
         both(make<MonthConstraint>(6u), both(make<DayOfMonthConstraint>(21u), shared_date)), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walks_alike(*c.a, *c.b), c.alike) << c.what;
        EXPECT_EQ(walks_alike(*c.b, *c.a), c.alike) << c.what;
        EXPECT_EQ(same_constraint(*c.a, *c.b), c.alike) << c.what;
        EXPECT_EQ(same_constraint(*c.b, *c.a), c.alike) << c.what;
        if (c.alike) {
            EXPECT_EQ(walk_hash(*c.a), walk_hash(*c.b)) << c.what;
        }
        EXPECT_EQ(joins_alike(*c.a, *c.b), c.joined_alike) << c.what;
        EXPECT_EQ(joins_alike(*c.b, *c.a), c.joined_alike) << c.what;
        if (c.joined_alike) {
            EXPECT_EQ(join_hash(*c.a), join_hash(*c.b)) << c.what;
        }
    }
}

// The same constraint is alike in every part, and so also in the times an
// n-th from the origin is counted within: "the first Thursday of June"
// counted within each June, or among the Thursdays of June from the origin.
TEST(Combinators, TheSameConstraintIsCountedWithinTheSameTime) {
    const auto thursday_of_june = [] {
        return make<IntersectionConstraint>(make<MonthConstraint>(6u), make<DayOfWeekConstraint>(std::uint8_t{3}));
    };
    const auto first = [&](bool within) {
        return ConstraintPtr(*NthFromOriginConstraint::make(
            0, thursday_of_june(), false, within ? make<MonthConstraint>(6u) : nullptr,
            within ? make<DayOfWeekConstraint>(std::uint8_t{3}) : nullptr));
    };
    EXPECT_TRUE(same_constraint(*first(true), *first(true)));
    EXPECT_TRUE(same_constraint(*first(false), *first(false)));
    EXPECT_FALSE(same_constraint(*first(true), *first(false)));
    EXPECT_FALSE(same_constraint(*first(false), *first(true)));
}

// A span from one weekday to another is told through the joins that hold
// it, and only such a span: not one of clock times, of days of the month, or
// a weekday alone.
TEST(Intersection, TellsASpanBetweenWeekdaysThroughItsJoins) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h) { return make<HourConstraint>(h, false); };
    const auto weekday = [](std::uint8_t d) { return make<DayOfWeekConstraint>(d); };
    const ConstraintPtr week_end = make<SpanConstraint>(both(weekday(4), hour(18)), both(weekday(0), hour(0)), false);
    const ConstraintPtr this_weekday = *NthFromOriginConstraint::make(0, weekday(5), false);
    struct Case {
        const char* what;
        ConstraintPtr c;
        bool holds;
    };
    const Case cases[] = {
        {"the week-end", week_end, true},
        {"the week-end at 9", both(week_end, hour(9)), true},
        {"June 21 with the week-end", both(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(21u)), week_end),
         true},
        {"from Monday to this Saturday", make<SpanConstraint>(weekday(0), this_weekday, true), true},
        {"from 9 to 11", make<SpanConstraint>(hour(9), hour(11), false), false},
        {"from the 3rd to the 5th",
         make<SpanConstraint>(make<DayOfMonthConstraint>(3u), make<DayOfMonthConstraint>(5u), true), false},
        {"from Monday to the 5th", make<SpanConstraint>(weekday(0), make<DayOfMonthConstraint>(5u), true), false},
        {"a Saturday at 9", both(weekday(5), hour(9)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(holds_span_between_weekdays(*c.c), c.holds) << c.what;
}

// Whether an intersection can hold is known from the fields of its sides,
// without a walk; a combinator of one that cannot hold cannot either.
TEST(Intersection, FieldsTellWhetherItCanHold) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h, bool twelve) { return make<HourConstraint>(h, twelve); };
    const auto span = [](ConstraintPtr a, ConstraintPtr b) { return make<SpanConstraint>(a, b, false); };
    const ConstraintPtr afternoon = span(hour(12, false), hour(0, false));
    const ConstraintPtr night = span(hour(22, false), hour(2, false));
    const ConstraintPtr saturday = make<DayOfWeekConstraint>(std::uint8_t{5});
    const ConstraintPtr friday = make<DayOfWeekConstraint>(std::uint8_t{4});
    const ConstraintPtr sunday = make<DayOfWeekConstraint>(std::uint8_t{6});
    const ConstraintPtr june = make<MonthConstraint>(6u);
    const ConstraintPtr day_cycle = make<CycleConstraint>(Grain::Day);
    const ConstraintPtr end_of_june = make<SpanConstraint>(both(june, make<DayOfMonthConstraint>(25u)),
                                                           make<LastOfConstraint>(june, day_cycle), true);
    const ConstraintPtr first_week_of_june =
        *NthAfterConstraint::make(0, june, make<CycleConstraint>(Grain::Week), true);
    const ConstraintPtr end_of_a_month = make<SpanConstraint>(
        make<DayOfMonthConstraint>(25u), make<LastOfConstraint>(make<CycleConstraint>(Grain::Month), day_cycle), true);
    struct Case {
        const char* what;
        ConstraintPtr constraint;
        bool holds;
    };
    const Case cases[] = {
        {"saturday friday", both(saturday, friday), false},
        {"saturday saturday", both(saturday, saturday), true},
        {"noon at 3", both(hour(12, false), hour(3, true)), false},
        {"9 pm at 8", both(both(hour(9, true), afternoon), hour(8, true)), false},
        {"9 pm at 9", both(both(hour(9, true), afternoon), hour(9, true)), true},
        {"12 on the 12-hour clock in the afternoon", both(hour(12, true), afternoon), true},
        {"23:30 at night", both(make<HourMinuteConstraint>(23u, 30u, false), night), true},
        {"1:00 at night", both(make<HourMinuteConstraint>(1u, 0u, false), night), true},
        {"3:00 at night", both(make<HourMinuteConstraint>(3u, 0u, false), night), false},
        {"9:15 at 9:30", both(make<HourMinuteConstraint>(9u, 15u, false), make<HourMinuteConstraint>(9u, 30u, false)),
         false},
        {"9:15 at 9", both(make<HourMinuteConstraint>(9u, 15u, false), hour(9, false)), true},
        {"29 february 2028 on tuesday", both(make<YearMonthDayConstraint>(2028, 2u, 29u), make<DayOfWeekConstraint>(std::uint8_t{1})), true},
        {"29 february 2028 on monday", both(make<YearMonthDayConstraint>(2028, 2u, 29u), make<DayOfWeekConstraint>(std::uint8_t{0})), false},
        {"june 3rd 2026 on saturday",
         both(both(make<MonthDayConstraint>(6u, 3u), make<YearConstraint>(2026)), saturday), false},
        {"2 january 2026, a friday", both(make<YearMonthDayConstraint>(2026, 1u, 2u), friday), true},
        {"2 january 2026 on saturday", both(make<YearMonthDayConstraint>(2026, 1u, 2u), saturday), false},
        {"2026 in 2027", both(make<YearConstraint>(2026), make<YearConstraint>(2027)), false},
        {"june in march", both(make<MonthConstraint>(6u), make<MonthConstraint>(3u)), false},
        {"from saturday friday to noon", span(both(saturday, friday), hour(12, false)), false},
        {"the day after saturday friday",
         make<ShiftConstraint>(both(saturday, friday), Period(Grain::Day, 1)), false},
        {"the day after saturday", make<ShiftConstraint>(saturday, Period(Grain::Day, 1)), true},
        // A span from a clock time of a given day to a clock time covers the
        // hours between them, as one from the clock time alone.
        {"the morning of sunday night", both(span(hour(6, false), hour(12, false)), span(both(sunday, hour(22, false)), hour(2, false))),
         false},
        {"23:30 on sunday night",
         both(make<HourMinuteConstraint>(23u, 30u, false), span(both(sunday, hour(22, false)), hour(2, false))), true},
        {"the afternoon from sunday to 2", both(afternoon, span(sunday, hour(2, false))), true},
        {"the afternoon from 10 on the 12-hour clock to 2",
         both(afternoon, span(hour(10, true), hour(2, false))), true},
        // An end on the 12-hour clock is the first of its two after the
        // start: from 14:00 to 4 is to 16:00, not to 4:00 the next morning.
        {"4 pm from 2 pm to 4", both(hour(16, false), span(hour(14, false), hour(4, true))), false},
        {"3 pm from 2 pm to 4", both(hour(15, false), span(hour(14, false), hour(4, true))), true},
        {"4 pm from 2 pm to 4, the end held", both(hour(16, false), make<SpanConstraint>(hour(14, false), hour(4, true), true)),
         true},
        {"3 am from 2 pm to 4", both(hour(3, false), span(hour(14, false), hour(4, true))), false},
        // A date said with a weekday and the weekday's clock time: the date's
        // own clock time must be that one.
        {"at 8 on 10 to 12 May, on Friday at 6 pm",
         make<DateOnWeekdayConstraint>(both(hour(8, true), span(make<MonthDayConstraint>(5u, 10u),
                                                              make<MonthDayConstraint>(5u, 12u))),
                                       both(friday, hour(18, false))),
         false},
        {"10 to 12 May, on Friday at 6 pm",
         make<DateOnWeekdayConstraint>(span(make<MonthDayConstraint>(5u, 10u), make<MonthDayConstraint>(5u, 12u)),
                                       both(friday, hour(18, false))),
         true},
        {"9:15 from 9 to 9:30 on the 12-hour clock",
         both(make<HourMinuteConstraint>(9u, 15u, false), span(hour(9, false), make<HourMinuteConstraint>(9u, 30u, true))),
         true},
        // A start on the 12-hour clock opens a span in either half, and the
        // one that starts again before the end opens it there.
        {"6:15 from 9 to 11 on the 12-hour clock",
         both(make<HourMinuteConstraint>(6u, 15u, true), span(hour(9, true), hour(11, true))), false},
        {"21:30 from 9 to 11 on the 12-hour clock",
         both(make<HourMinuteConstraint>(21u, 30u, false), span(hour(9, true), hour(11, true))), true},
        {"21:30 from 9 to 11:00",
         both(make<HourMinuteConstraint>(21u, 30u, false), span(hour(9, true), hour(11, false))), false},
        {"2 am from 10 to 2", both(hour(2, false), span(hour(10, true), hour(2, true))), false},
        {"1 am from 10 to 2", both(hour(1, false), span(hour(10, true), hour(2, true))), true},
        // A span that ends on its start's day has that day's date; one said
        // of a day that runs into the next has more.
        {"the 9th, on 14 August from 9 to 11",
         both(make<DayOfMonthConstraint>(9u),
              span(both(make<MonthDayConstraint>(8u, 14u), hour(9, true)), hour(11, true))),
         false},
        {"the 15th, on the 14th from 9 to 11:00",
         both(make<DayOfMonthConstraint>(15u),
              span(both(make<DayOfMonthConstraint>(14u), hour(9, true)), hour(11, false))),
         true},
        // A span from a date to one of a later month is in the months
        // between, across the new year too.
        {"9 January in summer",
         both(make<MonthDayConstraint>(1u, 9u),
              span(make<MonthDayConstraint>(6u, 21u), make<MonthDayConstraint>(9u, 23u))),
         false},
        {"9 January in winter",
         both(make<MonthDayConstraint>(1u, 9u),
              span(make<MonthDayConstraint>(12u, 21u), make<MonthDayConstraint>(3u, 20u))),
         true},
        {"9 May in winter",
         both(make<MonthDayConstraint>(5u, 9u),
              span(make<MonthDayConstraint>(12u, 21u), make<MonthDayConstraint>(3u, 20u))),
         false},
        // A day or a week counted from the start of a month is in it or
        // beside it.
        {"9 August in the first week of June", both(make<MonthDayConstraint>(8u, 9u), first_week_of_june), false},
        {"31 May in the first week of June", both(make<MonthDayConstraint>(5u, 31u), first_week_of_june), true},
        {"16 June, the 15th day of June",
         both(make<MonthDayConstraint>(6u, 16u), *NthAfterConstraint::make(14, june, day_cycle, true)), false},
        {"9 February in the third quarter of 2027",
         both(make<MonthDayConstraint>(2u, 9u),
              *NthAfterConstraint::make(2, make<YearConstraint>(2027), make<CycleConstraint>(Grain::Quarter), true)),
         false},
        {"9 August in the third quarter of 2027",
         both(make<MonthDayConstraint>(8u, 9u),
              *NthAfterConstraint::make(2, make<YearConstraint>(2027), make<CycleConstraint>(Grain::Quarter), true)),
         true},
        // The end of a month is in that month.
        {"9 May, at the end of June", both(make<MonthDayConstraint>(5u, 9u), end_of_june), false},
        {"30 June, at the end of June", both(make<MonthDayConstraint>(6u, 30u), end_of_june), true},
        {"9 May, at the end of the month in June",
         both(make<MonthDayConstraint>(5u, 9u), both(june, end_of_a_month)), false},
        {"28 June, at the end of the month in June",
         both(make<MonthDayConstraint>(6u, 28u), both(june, end_of_a_month)), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constraint->can_hold(), c.holds) << c.what;
}

// The fields a time keeps hold every moment of every occurrence it walks: a
// join refused by them would otherwise lose a time that is said.
TEST(StatedFields, EveryMomentOfAnOccurrenceHasTheTimesFields) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto hour = [](std::uint32_t h, bool twelve) { return make<HourConstraint>(h, twelve); };
    const auto span = [](ConstraintPtr a, ConstraintPtr b, bool inclusive) {
        return make<SpanConstraint>(a, b, inclusive);
    };
    const ConstraintPtr day_cycle = make<CycleConstraint>(Grain::Day);
    const ConstraintPtr last_of_june = make<LastOfConstraint>(make<MonthConstraint>(6u), day_cycle);
    const ConstraintPtr last_of_february = make<LastOfConstraint>(make<MonthConstraint>(2u), day_cycle);
    const ConstraintPtr last_of_a_month = make<LastOfConstraint>(make<CycleConstraint>(Grain::Month), day_cycle);
    const ConstraintPtr fourteenth = make<DayOfMonthConstraint>(14u);
    const ConstraintPtr times[] = {
        span(hour(9, true), hour(11, true), false),
        span(hour(9, true), hour(11, true), true),
        span(hour(9, true), hour(11, false), false),
        span(hour(10, true), hour(2, true), false),
        span(hour(7, true), hour(21, false), false),
        span(hour(22, false), hour(2, false), true),
        span(make<HourMinuteConstraint>(11u, 1u, false), hour(11, true), true),
        span(hour(9, true), both(hour(11, true), span(hour(0, false), hour(12, false), false)), false),
        span(both(fourteenth, hour(9, true)), hour(11, true), false),
        span(both(fourteenth, hour(9, true)), hour(11, false), false),
        // A start of two hours in the evening half: no start of the 12-hour
        // clock.
        span(span(hour(22, false), hour(0, false), false), hour(2, false), false),
        span(both(make<DayOfWeekConstraint>(std::uint8_t{0}), hour(7, true)), hour(21, false), false),
        span(both(make<MonthConstraint>(6u), make<DayOfMonthConstraint>(25u)), last_of_june, true),
        span(both(make<MonthConstraint>(2u), make<DayOfMonthConstraint>(25u)), last_of_february, true),
        span(make<DayOfMonthConstraint>(25u), last_of_a_month, true),
        span(make<DayOfMonthConstraint>(25u), last_of_a_month, false),
        span(make<MonthDayConstraint>(6u, 21u), make<MonthDayConstraint>(9u, 23u), false),
        span(make<MonthDayConstraint>(12u, 21u), make<MonthDayConstraint>(3u, 20u), false),
        // To a day some years lack.
        span(make<MonthDayConstraint>(11u, 25u), make<MonthDayConstraint>(2u, 29u), true),
        // Days and weeks counted from the start of a month.
        last_of_june,
        *NthAfterConstraint::make(0, make<MonthConstraint>(6u), make<CycleConstraint>(Grain::Week), true),
        *NthAfterConstraint::make(3, make<MonthConstraint>(3u), make<CycleConstraint>(Grain::Week), true),
        *NthAfterConstraint::make(-2, make<MonthConstraint>(1u), make<CycleConstraint>(Grain::Week), false),
        *NthAfterConstraint::make(14, make<MonthConstraint>(6u), day_cycle, true),
        *NthAfterConstraint::make(-1, make<MonthConstraint>(3u), day_cycle, false),
        *NthAfterConstraint::make(2, make<YearConstraint>(2027), make<CycleConstraint>(Grain::Quarter), true),
        *NthAfterConstraint::make(1, make<YearConstraint>(2028), make<CycleConstraint>(Grain::Month), true),
    };
    const Moment reference = at(zone("Europe/Paris"), "2027-02-20 08:00");
    const TimeContext context = testing::context_at(reference);
    for (std::size_t k = 0; k < std::size(times); ++k) {
        SCOPED_TRACE(k);
        const CalendarFields f = times[k]->fields();
        BiWalker w = times[k]->to_walker(context.reference, context);
        int walked = 0;
        for (; walked < 40; ++walked) {
            const std::optional<Interval> i = w.forward.next();
            if (!i) break;
            for (Moment m = i->start; m < i->end_moment(); m = *moment_add_grains(m, 30, Grain::Minute)) {
                const LocalDateTime l = m.local();
                SCOPED_TRACE(testing::show(*i));
                EXPECT_TRUE(f.year == CalendarFields::kAnyYear || f.year == l.year);
                EXPECT_TRUE((f.months >> (l.month - 1)) & 1u);
                EXPECT_TRUE((f.days >> (l.day - 1)) & 1u);
                EXPECT_TRUE((f.weekdays >> m.weekday()) & 1u);
                EXPECT_TRUE((f.hours >> l.hour) & 1u);
            }
        }
        EXPECT_GE(walked, 1);
    }
}

TEST(Translate, DerivedIntervalsLandOnTheSideWhereTheyFall) {
    // Each March moved one month on: from 1 April 10:00 the April derived
    // from this year's March (a backward generator interval) comes first.
    Period month(Grain::Month, 1);
    auto april = make<ShiftConstraint>(make<MonthConstraint>(3u), month);
    check({{"March + 1 month", april, "UTC", "2024-04-01 10:00",
            {"2024-04-01 00:00:00 +00:00 Day", "2025-04-01 00:00:00 +00:00 Day"},
            {"2023-04-01 00:00:00 +00:00 Day"}}});
}

TEST(Translate, EasterOnePerYear) {
    struct Case {
        std::int64_t year;
        MonthAndDay date;
    };
    const Case cases[] = {{2019, {4, 21}}, {2024, {3, 31}}, {2025, {4, 20}}, {2000, {4, 23}},
                          {2038, {4, 25}}, {1818, {3, 22}}, {2285, {3, 22}}, {1943, {4, 25}}};
    for (const auto& c : cases) EXPECT_EQ(easter_date(c.year), c.date) << c.year;
    check({{"Easter from mid-April", easter_constraint(), "Europe/Paris", "2024-04-15",
            {"2025-04-20 00:00:00 +02:00 Day", "2026-04-05 00:00:00 +02:00 Day"},
            {"2024-03-31 00:00:00 +01:00 Day", "2023-04-09 00:00:00 +02:00 Day"}},
           {"Easter from mid-March", easter_constraint(), "Europe/Paris", "2024-03-15",
            {"2024-03-31 00:00:00 +01:00 Day"}, {"2023-04-09 00:00:00 +02:00 Day"}}});
}

TEST(Translate, AYearlyDateSkipsTheYearsWithoutIt) {
    // A day late in even years only, as a holiday that some years lack.
    const DateOfYear even_years = [](std::int64_t year) -> std::optional<MonthAndDay> {
        if (year % 2 != 0) return std::nullopt;
        return MonthAndDay{12, 30};
    };
    check({{"30 December of even years, from its last day", yearly_date_constraint(even_years), "Asia/Tokyo",
            "2024-12-31 10:00",
            {"2026-12-30 00:00:00 +09:00 Day", "2028-12-30 00:00:00 +09:00 Day"},
            {"2024-12-30 00:00:00 +09:00 Day", "2022-12-30 00:00:00 +09:00 Day"}},
           {"30 December of even years, from an odd year", yearly_date_constraint(even_years), "Asia/Tokyo",
            "2025-06-01 10:00", {"2026-12-30 00:00:00 +09:00 Day"}, {"2024-12-30 00:00:00 +09:00 Day"}}});
}

TEST(NthFromOrigin, NextMondayOnAMonday) {
    auto monday = make<DayOfWeekConstraint>(std::uint8_t{0});
    auto next_monday = *NthFromOriginConstraint::make(0, monday, true);
    auto second_monday = *NthFromOriginConstraint::make(1, monday, false);
    auto last_monday = *NthFromOriginConstraint::make(-1, monday, true);
    auto this_monday = *NthFromOriginConstraint::make(0, monday, false);
    check({
        {"next Monday", next_monday, "Europe/Paris", "2024-04-01 14:00",
         {"2024-04-08 00:00:00 +02:00 Day"}, {}},
        {"second Monday", second_monday, "Europe/Paris", "2024-04-01 14:00",
         {"2024-04-08 00:00:00 +02:00 Day"}, {}},
        {"this Monday", this_monday, "Europe/Paris", "2024-04-01 14:00",
         {"2024-04-01 00:00:00 +02:00 Day"}, {}},
        {"last Monday", last_monday, "Europe/Paris", "2024-04-01 14:00", {},
         {"2024-03-25 00:00:00 +01:00 Day"}},
        {"next Monday said on a Tuesday", next_monday, "UTC", "2024-12-31 14:00",
         {"2025-01-06 00:00:00 +00:00 Day"}, {}},
    });
}

TEST(SpanOfN, WholeCyclesBeforeAndAfter) {
    auto day = make<CycleConstraint>(Grain::Day);
    auto week = make<CycleConstraint>(Grain::Week);
    check({
        {"last 2 days", *SpanOfNConstraint::make(-2, day, false), "UTC", "2024-03-01 10:00", {},
         {"2024-02-28 00:00:00 +00:00 -> 2024-03-01 00:00:00 +00:00 Day"}},
        {"next 3 weeks", *SpanOfNConstraint::make(3, week, true), "UTC", "2024-12-25 10:00",
         {"2024-12-30 00:00:00 +00:00 -> 2025-01-20 00:00:00 +00:00 Week"}, {}},
        {"the next 2 days from today", *SpanOfNConstraint::make(2, day, false), "UTC",
         "2024-02-28 10:00", {"2024-02-28 00:00:00 +00:00 -> 2024-03-01 00:00:00 +00:00 Day"}, {}},
    });
}

TEST(Counts, AboveTheLimitAreRuleErrors) {
    auto day = make<CycleConstraint>(Grain::Day);
    for (std::int64_t n : {kMaxTimeCount + 1, -kMaxTimeCount - 1,
                           std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
        auto a = NthFromOriginConstraint::make(n, day, false);
        auto b = SpanOfNConstraint::make(n, day, false);
        auto c = NthAfterConstraint::make(n, day, day, false);
        ASSERT_FALSE(a || b || c) << n;
        EXPECT_TRUE(a.error().is_rule_error());
        EXPECT_TRUE(b.error().is_rule_error());
        EXPECT_TRUE(c.error().is_rule_error());
    }
    // The limit itself walks and resolves.
    auto far = *NthFromOriginConstraint::make(kMaxTimeCount, day, false);
    check({{"10000 days on", far, "UTC", "2024-01-01", {"2051-05-19 00:00:00 +00:00 Day"}, {}},
           {"10000 days back", *NthFromOriginConstraint::make(-kMaxTimeCount, day, false), "UTC",
            "2024-01-01", {}, {"1996-08-15 00:00:00 +00:00 Day"}}});
}

TEST(Combinators, LastOfNthAfterAndSpan) {
    auto sunday = make<DayOfWeekConstraint>(std::uint8_t{6});
    auto march = make<MonthConstraint>(3u);
    auto february = make<MonthConstraint>(2u);
    auto day = make<CycleConstraint>(Grain::Day);
    auto christmas = make<MonthDayConstraint>(12u, 25u);
    check({
        {"last Sunday of March", make<LastOfConstraint>(march, sunday), "Europe/Paris",
         "2024-01-10", {"2024-03-31 00:00:00 +01:00 Day", "2025-03-30 00:00:00 +01:00 Day"},
         {"2023-03-26 00:00:00 +01:00 Day"}},
        {"last day of February", make<LastOfConstraint>(february, day), "UTC", "2023-06-10",
         {"2024-02-29 00:00:00 +00:00 Day"}, {"2023-02-28 00:00:00 +00:00 Day"}},
        {"the day after Christmas", *NthAfterConstraint::make(1, christmas, day, false), "UTC",
         "2024-12-26 10:00", {"2024-12-26 00:00:00 +00:00 Day"},
         {"2023-12-26 00:00:00 +00:00 Day"}},
        {"the day before Christmas", *NthAfterConstraint::make(-1, christmas, day, false), "UTC",
         "2024-12-26 10:00", {"2025-12-24 00:00:00 +00:00 Day"},
         {"2024-12-24 00:00:00 +00:00 Day"}},
        {"the first Sunday after 1 March",
         *NthAfterConstraint::make(0, make<MonthDayConstraint>(3u, 1u), sunday, true), "UTC",
         "2024-01-10", {"2024-03-03 00:00:00 +00:00 Day"}, {"2023-03-05 00:00:00 +00:00 Day"}},
        {"from 10 to 12, exclusive",
         make<SpanConstraint>(make<HourConstraint>(10u, false), make<HourConstraint>(12u, false),
                              false),
         "UTC", "2024-05-10 08:00",
         {"2024-05-10 10:00:00 +00:00 -> 2024-05-10 12:00:00 +00:00 Hour"},
         {"2024-05-09 10:00:00 +00:00 -> 2024-05-09 12:00:00 +00:00 Hour"}},
        {"from 10 to 12, inclusive",
         make<SpanConstraint>(make<HourConstraint>(10u, false), make<HourConstraint>(12u, false),
                              true),
         "UTC", "2024-05-10 08:00",
         {"2024-05-10 10:00:00 +00:00 -> 2024-05-10 13:00:00 +00:00 Hour"},
         {"2024-05-09 10:00:00 +00:00 -> 2024-05-09 13:00:00 +00:00 Hour"}},
        {"from 28 December to 2 January",
         make<SpanConstraint>(make<MonthDayConstraint>(12u, 28u), make<MonthDayConstraint>(1u, 2u),
                              true),
         "UTC", "2024-12-30 08:00",
         {"2024-12-28 00:00:00 +00:00 -> 2025-01-03 00:00:00 +00:00 Day"},
         {"2023-12-28 00:00:00 +00:00 -> 2024-01-03 00:00:00 +00:00 Day"}},
    });
}

// A 12-hour start is the occurrence closest to an end on its day ("from 7 to
// 9 pm"); ends that name their own days keep their own hours ("from Monday
// 7 to Friday 15" starts on Monday morning).
TEST(Combinators, SpanStartsOnTheTwelveHourClock) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const auto span = [](ConstraintPtr a, ConstraintPtr b) { return make<SpanConstraint>(a, b, false); };
    const ConstraintPtr seven = make<HourConstraint>(7u, true);
    const ConstraintPtr monday = make<DayOfWeekConstraint>(std::uint8_t{0});
    const ConstraintPtr friday = make<DayOfWeekConstraint>(std::uint8_t{4});
    const ConstraintPtr fifteen = make<HourConstraint>(15u, false);
    check({
        {"from 7 to 21", span(seven, make<HourConstraint>(21u, false)), "UTC", "2026-12-16 09:30",
         {"2026-12-16 19:00:00 +00:00 -> 2026-12-16 21:00:00 +00:00 Hour"},
         {"2026-12-15 19:00:00 +00:00 -> 2026-12-15 21:00:00 +00:00 Hour"}},
        {"from Monday 7 to 21", span(both(monday, seven), make<HourConstraint>(21u, false)), "UTC",
         "2026-12-16 09:30", {"2026-12-21 19:00:00 +00:00 -> 2026-12-21 21:00:00 +00:00 Hour"},
         {"2026-12-14 19:00:00 +00:00 -> 2026-12-14 21:00:00 +00:00 Hour"}},
        {"from Monday 7 to Friday 15", span(both(monday, seven), both(friday, fifteen)), "UTC", "2026-12-16 09:30",
         {"2026-12-14 07:00:00 +00:00 -> 2026-12-18 15:00:00 +00:00 Hour",
          "2026-12-21 07:00:00 +00:00 -> 2026-12-25 15:00:00 +00:00 Hour"},
         {"2026-12-07 07:00:00 +00:00 -> 2026-12-11 15:00:00 +00:00 Hour"}},
    });
    EXPECT_TRUE(names_day(*both(monday, seven)));
    EXPECT_TRUE(names_day(*make<CycleConstraint>(Grain::Week)));
    EXPECT_FALSE(names_day(*seven));
    EXPECT_FALSE(names_day(*span(seven, fifteen)));
}

// A start joined to a coarser time is walked inside it from that time's
// start: "a Monday of August" walked from the 9th gives the 2nd first, which
// is not on the 9th and so opens no span of the 9th's own.
TEST(Combinators, SpanFromAWeekdayOfAMonthToADayOfIt) {
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    const ConstraintPtr august = make<MonthConstraint>(8u);
    const ConstraintPtr monday_of_august = both(august, make<DayOfWeekConstraint>(std::uint8_t{0}));
    const ConstraintPtr thursday_of_august = both(august, make<DayOfWeekConstraint>(std::uint8_t{3}));
    check({
        {"a Monday of August to 14 August", make<SpanConstraint>(monday_of_august, both(august, make<DayOfMonthConstraint>(14u)), true),
         "UTC", "2027-03-10 09:00", {"2027-08-09 00:00:00 +00:00 -> 2027-08-15 00:00:00 +00:00 Day"},
         {"2026-08-10 00:00:00 +00:00 -> 2026-08-15 00:00:00 +00:00 Day"}},
        {"a Thursday of August to 14 August", make<SpanConstraint>(thursday_of_august, both(august, make<DayOfMonthConstraint>(14u)), true),
         "UTC", "2027-03-10 09:00", {"2027-08-12 00:00:00 +00:00 -> 2027-08-15 00:00:00 +00:00 Day"},
         {"2026-08-13 00:00:00 +00:00 -> 2026-08-15 00:00:00 +00:00 Day"}},
    });
}

// Ends counted from the origin are counted from it, not from the start of
// the span: "the next days" runs from tomorrow to the third day from now.
TEST(Combinators, SpanBetweenCyclesCountedFromTheOrigin) {
    auto day = make<CycleConstraint>(Grain::Day);
    auto nth_day = [&day](std::int64_t n) -> ConstraintPtr { return *NthFromOriginConstraint::make(n, day, false); };
    check({
        {"days 1 to 3 from now", make<SpanConstraint>(nth_day(1), nth_day(3), true), "UTC", "2024-05-10 10:20",
         {"2024-05-11 00:00:00 +00:00 -> 2024-05-14 00:00:00 +00:00 Day"}, {}},
        {"days -1 to 2 from now", make<SpanConstraint>(nth_day(-1), nth_day(2), true), "UTC", "2024-05-10 10:20",
         {"2024-05-09 00:00:00 +00:00 -> 2024-05-13 00:00:00 +00:00 Day"}, {}},
        {"days -3 to -1 from now", make<SpanConstraint>(nth_day(-3), nth_day(-1), true), "UTC",
         "2024-05-10 10:20", {}, {"2024-05-07 00:00:00 +00:00 -> 2024-05-10 00:00:00 +00:00 Day"}},
        // An end before the start closes no span.
        {"days 3 to 1 from now", make<SpanConstraint>(nth_day(3), nth_day(1), true), "UTC", "2024-05-10 10:20",
         {}, {}},
    });
}

// An end placed from the origin ("5 pm today") has its one occurrence
// whatever the start: walked from a start on another day, today would be
// that day.
TEST(Combinators, SpanToAnEndPlacedFromTheOrigin) {
    auto day = make<CycleConstraint>(Grain::Day);
    auto on = [&day](std::int64_t n, std::uint32_t hour) -> ConstraintPtr {
        return make<IntersectionConstraint>(*NthFromOriginConstraint::make(n, day, false),
                                            make<HourConstraint>(hour, false));
    };
    auto first_of_may_at_4pm =
        make<IntersectionConstraint>(make<MonthDayConstraint>(5u, 1u), make<HourConstraint>(16u, false));
    auto twelfth_at_4pm = make<IntersectionConstraint>(make<DayOfMonthConstraint>(12u),
                                                     make<HourConstraint>(16u, false));
    check({
        {"4 pm on 1 May to 5 pm today", make<SpanConstraint>(first_of_may_at_4pm, on(0, 17), false), "UTC",
         "2024-05-10 10:20", {"2024-05-01 16:00:00 +00:00 -> 2024-05-10 17:00:00 +00:00 Hour"}, {}},
        {"4 pm on 1 May to 5 pm the day after tomorrow, inclusive",
         make<SpanConstraint>(first_of_may_at_4pm, on(2, 17), true), "UTC", "2024-05-10 10:20",
         {"2024-05-01 16:00:00 +00:00 -> 2024-05-12 18:00:00 +00:00 Hour"}, {}},
        // The 12th still to come is after the end: the span starts on the
        // one before it.
        {"4 pm on the 12th to 5 pm tomorrow", make<SpanConstraint>(twelfth_at_4pm, on(1, 17), false), "UTC",
         "2024-05-10 10:20", {"2024-04-12 16:00:00 +00:00 -> 2024-05-11 17:00:00 +00:00 Hour"}, {}},
    });
}

// An interval that ends at the origin has gone by: said on Monday at 00:00,
// the week-end that has just ended is behind, the next one ahead; the same
// for a month said at the first moment after it.
TEST(Translate, AnIntervalEndingAtTheOriginIsBehindIt) {
    auto friday_evening = make<IntersectionConstraint>(make<DayOfWeekConstraint>(std::uint8_t{4}),
                                                       make<HourConstraint>(18u, false));
    auto week_end = make<SpanConstraint>(friday_evening, make<DayOfWeekConstraint>(std::uint8_t{0}), false);
    const char* next = "2026-12-25 18:00:00 +01:00 -> 2026-12-28 00:00:00 +01:00 Hour";
    const char* last = "2026-12-18 18:00:00 +01:00 -> 2026-12-21 00:00:00 +01:00 Hour";
    check({
        {"week-end on Monday 00:00", week_end, "Europe/Paris", "2026-12-21 00:00", {next}, {last}},
        {"week-end on Sunday 23:59", week_end, "Europe/Paris", "2026-12-20 23:59", {last},
         {"2026-12-11 18:00:00 +01:00 -> 2026-12-14 00:00:00 +01:00 Hour"}},
        {"this week-end on Monday 00:00", *NthFromOriginConstraint::make(0, week_end, false), "Europe/Paris",
         "2026-12-21 00:00", {next}, {}},
        {"March on 1 April 00:00", make<MonthConstraint>(3u), "UTC", "2024-04-01 00:00",
         {"2025-03-01 00:00:00 +00:00 Month"}, {"2024-03-01 00:00:00 +00:00 Month"}},
        {"March on 31 March 23:59", make<MonthConstraint>(3u), "UTC", "2024-03-31 23:59",
         {"2024-03-01 00:00:00 +00:00 Month"}, {"2023-03-01 00:00:00 +00:00 Month"}},
    });
}

TEST(Shapes, EachConstraintNamesItsOwnShapeAndNoOther) {
    const ConstraintPtr hour = make<HourConstraint>(3u, true);
    const ConstraintPtr day = make<CycleConstraint>(Grain::Day);
    const ConstraintPtr monday = make<DayOfWeekConstraint>(std::uint8_t{1});
    const ConstraintPtr date = make<MonthDayConstraint>(12u, 25u);
    const OffsetFunction same = [](const Interval& i, const TimeContext&) -> std::optional<Interval> { return i; };
    const std::pair<ConstraintPtr, ConstraintShape> cases[] = {
        {make<SecondConstraint>(5u), ConstraintShape::Second},
        {hour, ConstraintShape::Hour},
        {make<HourMinuteConstraint>(3u, 30u, true), ConstraintShape::HourMinute},
        {make<YearConstraint>(2026), ConstraintShape::Year},
        {make<MonthConstraint>(4u), ConstraintShape::Month},
        {make<DayOfMonthConstraint>(9u), ConstraintShape::DayOfMonth},
        {monday, ConstraintShape::DayOfWeek},
        {date, ConstraintShape::MonthDay},
        {make<YearMonthDayConstraint>(2026, 12u, 25u), ConstraintShape::YearMonthDay},
        {day, ConstraintShape::Cycle},
        {make<IntersectionConstraint>(monday, hour), ConstraintShape::Intersection},
        {make<SpanConstraint>(hour, make<HourConstraint>(5u, true), false), ConstraintShape::Span},
        {make<TranslateConstraint>(date, same), ConstraintShape::Translate},
        {make<LastOfConstraint>(day, monday), ConstraintShape::LastOf},
        {*NthAfterConstraint::make(1, day, monday, false), ConstraintShape::NthAfter},
        {*NthFromOriginConstraint::make(1, day, false), ConstraintShape::NthFromOrigin},
        {*SpanOfNConstraint::make(3, day, false), ConstraintShape::SpanOfN},
        {make<WeekdayOfMonthDayConstraint>(monday), ConstraintShape::WeekdayOfMonthDay},
        {make<DateOnWeekdayConstraint>(date, monday), ConstraintShape::DateOnWeekday},
        {make<ShiftConstraint>(day, Period(Grain::Hour, 2)), ConstraintShape::Shift},
    };
    for (const auto& [constraint, shape] : cases) {
        SCOPED_TRACE(static_cast<int>(shape));
        EXPECT_EQ(constraint->shape(), shape);
        // The cast follows the shape: a span is a span and no intersection.
        EXPECT_EQ(constraint_as<SpanConstraint>(constraint.get()) != nullptr, shape == ConstraintShape::Span);
        EXPECT_EQ(constraint_is<IntersectionConstraint>(*constraint), shape == ConstraintShape::Intersection);
        // What the constraint keeps of its fields is what they say.
        EXPECT_EQ(constraint->weekdays(), constraint->fields().weekdays);
        EXPECT_EQ(constraint->can_hold(), constraint->fields().can_hold());
    }
    EXPECT_EQ(constraint_as<HourConstraint>(nullptr), nullptr);
}

TEST(StatedFields, WeekdaysAndMissingDates) {
    const ConstraintPtr monday = make<DayOfWeekConstraint>(std::uint8_t{0});
    const ConstraintPtr fourth = make<DayOfMonthConstraint>(4u);
    const ConstraintPtr december = make<MonthConstraint>(12u);
    const ConstraintPtr three = make<HourConstraint>(3u, true);
    const ConstraintPtr this_monday = *NthFromOriginConstraint::make(0, monday, false);
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };

    EXPECT_TRUE(fixes_day_of_month(*both(december, fourth)));
    EXPECT_TRUE(fixes_day_of_month(*make<YearMonthDayConstraint>(2016, 1u, 12u)));
    EXPECT_FALSE(fixes_day_of_month(*both(december, monday)));

    EXPECT_EQ(without_weekdays(monday), nullptr);
    EXPECT_EQ(without_weekdays(this_monday), nullptr);
    EXPECT_EQ(without_weekdays(three), three);
    EXPECT_EQ(without_weekdays(both(monday, three)), three);
    const ConstraintPtr kept = without_weekdays(both(both(monday, three), december));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(fixes_day_of_month(*kept));
    const auto* i = dynamic_cast<const IntersectionConstraint*>(kept.get());
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->a, three);
    EXPECT_EQ(i->b, december);

    struct Case {
        const char* what;
        ConstraintPtr constraint;
        bool missing;
    };
    const Case cases[] = {
        {"29 February 2014", both(make<YearConstraint>(2014), make<MonthDayConstraint>(2u, 29u)), true},
        {"29 February 2016", both(make<YearConstraint>(2016), make<MonthDayConstraint>(2u, 29u)), false},
        {"29/02/2014", make<YearMonthDayConstraint>(2014, 2u, 29u), true},
        {"29 February", make<MonthDayConstraint>(2u, 29u), false},
        {"31 April", both(make<MonthConstraint>(4u), make<DayOfMonthConstraint>(31u)), true},
        {"30 February at 3", both(both(make<MonthConstraint>(2u), make<DayOfMonthConstraint>(30u)), three), true},
        {"31 March", both(make<MonthConstraint>(3u), make<DayOfMonthConstraint>(31u)), false},
        {"the 31st", make<DayOfMonthConstraint>(31u), false},
        {"April 2014", both(make<YearConstraint>(2014), make<MonthConstraint>(4u)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(states_missing_date(*c.constraint), c.missing) << c.what;
}

// A time counted from the origin leaves its own fields open, but each of its
// occurrences has the fields of the time it counts: joined to a time they
// exclude, it is known to meet nowhere.
TEST(StatedFields, TimesCountedFromTheOriginMeetNowhereWhereTheirFieldsExcludeIt) {
    const ConstraintPtr june_21 = make<MonthDayConstraint>(6u, 21u);
    const ConstraintPtr this_june_21 = *NthFromOriginConstraint::make(0, june_21, false);
    const ConstraintPtr friday = make<DayOfWeekConstraint>(std::uint8_t{4});
    const ConstraintPtr next_friday = *NthFromOriginConstraint::make(1, friday, false);
    const auto both = [](ConstraintPtr a, ConstraintPtr b) { return make<IntersectionConstraint>(a, b); };
    struct Case {
        const char* what;
        ConstraintPtr constraint;
        bool nowhere;
    };
    const Case cases[] = {
        {"this 21 June, 3 March", both(this_june_21, make<MonthDayConstraint>(3u, 3u)), true},
        {"3 March, this 21 June at 4", both(make<MonthDayConstraint>(3u, 3u), both(this_june_21, make<HourConstraint>(4u, false))), true},
        {"this 21 June in June", both(this_june_21, make<MonthConstraint>(6u)), false},
        {"this 21 June at 4", both(this_june_21, make<HourConstraint>(4u, false)), false},
        {"next Friday, Monday", both(next_friday, make<DayOfWeekConstraint>(std::uint8_t{0})), true},
        {"next Friday the 13th", both(next_friday, make<DayOfMonthConstraint>(13u)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fields_meet_nowhere(*c.constraint), c.nowhere) << c.what;
        // The constraint's own fields do not tell.
        EXPECT_TRUE(c.constraint->can_hold()) << c.what;
    }
}

// A span from one weekday to another covers the days between, so that a
// weekday outside them ("the weekend" and "Wednesday" said side by side) is
// known to meet it nowhere before the calendar is walked.
TEST(StatedFields, ASpanFromOneWeekdayToAnotherCoversTheDaysBetween) {
    const auto day = [](int d) { return make<DayOfWeekConstraint>(static_cast<std::uint8_t>(d)); };
    const auto at = [&](int d, std::uint32_t hour) {
        return make<IntersectionConstraint>(day(d), make<HourConstraint>(hour, false));
    };
    const auto bits = [](std::initializer_list<int> days) {
        std::uint8_t b = 0;
        for (const int d : days) b |= static_cast<std::uint8_t>(1u << d);
        return b;
    };
    struct Case {
        const char* what;
        ConstraintPtr span;
        std::uint8_t weekdays;
    };
    const Case cases[] = {
        {"Friday 18:00 to Monday 00:00", make<SpanConstraint>(at(4, 18), at(0, 0), false), bits({4, 5, 6})},
        {"Friday 18:00 to Monday 10:00", make<SpanConstraint>(at(4, 18), at(0, 10), false), bits({4, 5, 6, 0})},
        {"Monday 00:00 to Tuesday 00:00, inclusive", make<SpanConstraint>(at(0, 0), at(1, 0), true), bits({0, 1})},
        {"Tuesday to Thursday", make<SpanConstraint>(day(1), day(3), false), bits({1, 2, 3})},
        {"Saturday to Tuesday", make<SpanConstraint>(day(5), day(1), true), bits({5, 6, 0, 1})},
        // The same weekday at both ends may cover a day or a week.
        {"Monday 9:00 to Monday 17:00", make<SpanConstraint>(at(0, 9), at(0, 17), false), 0x7F},
        {"9:00 to 17:00", make<SpanConstraint>(make<HourConstraint>(9u, false), make<HourConstraint>(17u, false), false),
         0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.span->fields().weekdays, c.weekdays);
        EXPECT_EQ(c.span->weekdays(), c.weekdays);
        for (int d = 0; d < 7; ++d) {
            const bool covered = (c.weekdays >> d) & 1u;
            EXPECT_EQ(make<IntersectionConstraint>(c.span, day(d))->can_hold(), covered) << "weekday " << d;
        }
    }
}

// A span from one day of the month to a later one of the same month
// covers the days between: a day outside them ("the 21st" beside "June 14
// to 16") meets it nowhere, known without walking every June to the end of
// the calendar.
TEST(StatedFields, ASpanFromOneDayOfTheMonthToALaterOneCoversTheDaysBetween) {
    const auto day = [](std::uint32_t d) { return make<DayOfMonthConstraint>(d); };
    const auto june = [](std::uint32_t d) { return make<MonthDayConstraint>(6u, d); };
    const auto bits = [](std::uint32_t from, std::uint32_t to) {
        std::uint32_t b = 0;
        for (std::uint32_t d = from; d <= to; ++d) b |= std::uint32_t{1} << (d - 1);
        return b;
    };
    constexpr std::uint32_t kEveryDay = 0x7FFFFFFF;
    struct Case {
        const char* what;
        ConstraintPtr span;
        std::uint32_t days;
    };
    const Case cases[] = {
        {"the 14th to the 16th", make<SpanConstraint>(day(14), day(16), true), bits(14, 16)},
        {"the 14th to the 16th, the end left out", make<SpanConstraint>(day(14), day(16), false), bits(14, 15)},
        {"June 14 to June 16", make<SpanConstraint>(june(14), june(16), true), bits(14, 16)},
        {"the 14th at 10 to the 16th at 12",
         make<SpanConstraint>(make<IntersectionConstraint>(day(14), make<HourConstraint>(10u, false)),
                              make<IntersectionConstraint>(day(16), make<HourConstraint>(12u, false)), false),
         bits(14, 16)},
        // Into another month: across its end, or to a day some months lack.
        {"the 28th to the 3rd", make<SpanConstraint>(day(28), day(3), true), kEveryDay},
        {"the 27th to the 31st", make<SpanConstraint>(day(27), day(31), true), kEveryDay},
        {"June 14 to the 16th", make<SpanConstraint>(june(14), day(16), true), bits(14, 16)},
        {"the 14th to June 16", make<SpanConstraint>(day(14), june(16), true), kEveryDay},
        {"June 16 to the 14th", make<SpanConstraint>(june(16), day(14), true), kEveryDay},
        {"June 30 to July 2", make<SpanConstraint>(june(30), make<MonthDayConstraint>(7u, 2u), true), kEveryDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.span->fields().days, c.days);
        for (std::uint32_t d = 1; d <= 31; ++d) {
            const bool covered = (c.days >> (d - 1)) & 1u;
            EXPECT_EQ(make<IntersectionConstraint>(c.span, day(d))->can_hold(), covered) << "day " << d;
        }
    }
}

}  // namespace
}  // namespace grammar
