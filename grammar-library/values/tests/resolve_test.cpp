/*
 * Resolves values against a reference time in a named zone and compares the outcome as text. Rows
 * of Case go through check and resolve_at, which builds a context, resolves a clone and prints the
 * result, with None where no value comes out. A time takes the first interval ahead or under way
 * and falls back on one behind. The tests try that choice on weekdays, spans, intersections,
 * cycles and durations, and check that an endless walk is given up. The reference dates are picked
 * to hit edges, so moving one can change what a row exercises.
 */
#include <gtest/gtest.h>

#include "grammar/testing/calendar_fixture.hpp"
#include "grammar/resolve.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/time_values.hpp"

namespace grammar {
namespace {

using testing::at;
using testing::zone;

// The reference is read as local time in the zone, so 2024-03-30 23:00 with Europe/Paris is 23:00
// in Paris. The clone leaves the row's value untouched, as resolve_value works on a Dimension
// handed over to it.
std::string resolve_at(const Dimension& value, const char* zone_name, const char* reference) {
    TimeContext context = testing::context_at(at(zone(zone_name), reference));
    return debug_text(resolve_value(value.clone(), context));
}

DurationAmount duration(Grain g, std::int64_t n, Precision p = Precision::Exact) {
    DurationAmount d;
    d.period.set(g, n);
    d.precision = p;
    return d;
}

TimeValue with_direction(TimeValue t, Bound bound, Direction direction) {
    t.direction = BoundedDirection{bound, direction};
    return t;
}

struct Case {
    const char* what;
    Dimension value;
    const char* zone;
    const char* reference;
    const char* expected;
};

void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // The label is the only clue to which row failed, since the line reported is this one for
        // all of them.
        EXPECT_EQ(resolve_at(c.value, c.zone, c.reference), c.expected) << c.what;
    }
}

TEST(Resolve, ValuesWithoutTime) {
    // The reference plays no part in these results. A duration keeps its counts as given, so 90
    // minutes does not become 1 hour 30. The last four kinds, a money unit, a cycle, a unit of
    // duration and a relative minute, have no resolved value and print None.
    check({
        {"integer", IntegerValue{.value = 42}, "UTC", "2024-01-01", "Integer(42)"},
        {"float", FloatValue{.value = 1.5f}, "UTC", "2024-01-01", "Float(1.5)"},
        {"ordinal", OrdinalNumber{.value = 3}, "UTC", "2024-01-01", "Ordinal(3)"},
        {"percentage", Percentage{12.5f}, "UTC", "2024-01-01", "Percentage(12.5)"},
        {"money", MoneyValue{.value = 3.0f, .unit = "EUR", .precision = Precision::Approximate},
         "UTC", "2024-01-01", "AmountOfMoney(3, Approximate, \"EUR\")"},
        {"temperature", TemperatureReading{.value = -4.0f, .unit = std::nullopt, .latent = true},
         "UTC", "2024-01-01", "Temperature(-4, None, latent: true)"},
        {"duration", duration(Grain::Minute, 90, Precision::Approximate), "UTC", "2024-01-01",
         "Duration(Period { Minute: 90 }, Approximate)"},
        {"money unit", MoneyUnit{"USD"}, "UTC", "2024-01-01", "None"},
        {"cycle", CycleValue{false, Grain::Week}, "UTC", "2024-01-01", "None"},
        {"unit of duration", UnitOfDuration{Grain::Hour}, "UTC", "2024-01-01", "None"},
        {"relative minute", RelativeMinute{-15}, "UTC", "2024-01-01", "None"},
    });
}

TEST(Resolve, FirstForwardIntervalElseFirstBackward) {
    // Year 19 is read as 2019, which lies behind 2024, so the backward interval stands. 29
    // February 2019 is accepted by its constructor but falls on no day, hence None. The 31st
    // passes over the rest of April, which has 30 days. In Paris on 31 March 2024 the clocks jump
    // from 2:00 to 3:00, so at 3 carries +02:00. On the 12-hour clock 10:30 also means 22:30, the
    // one still ahead at 11:00.
    check({
        {"a future year", make_year(2030), "UTC", "2024-06-01 12:00",
         "Time(2030-01-01 00:00:00 +00:00, Year, Exact, latent: false)"},
        {"a past year: nothing forward, the backward one", make_year(19), "Europe/Paris",
         "2024-06-01 12:00", "Time(2019-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"a year long gone", make_year(1900), "UTC", "2024-06-01 12:00",
         "Time(1900-01-01 00:00:00 +00:00, Year, Exact, latent: false)"},
        {"29 February 2019", *make_year_month_day(2019, 2, 29), "UTC", "2024-06-01", "None"},
        {"29 February, next leap year", *make_month_day(2, 29), "Europe/Paris", "2024-03-01 10:00",
         "Time(2028-02-29 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"the 31st from 30 April", *make_day_of_month(31), "UTC", "2024-04-30 09:00",
         "Time(2024-05-31 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"March said in April", *make_month(3), "UTC", "2024-04-15",
         "Time(2025-03-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"at 3 said at 23:00 before summer time", *make_hour(3, false), "Europe/Paris",
         "2024-03-30 23:00", "Time(2024-03-31 03:00:00 +02:00, Hour, Exact, latent: false)"},
        {"10:30 on the 12-hour clock said at 11:00", *make_hour_minute(10, 30, true), "UTC",
         "2024-05-10 11:00", "Time(2024-05-10 22:30:00 +00:00, Minute, Exact, latent: false)"},
        {"16:04:05", *make_hour_minute_second(16, 4, 5, false), "UTC", "2024-05-10 11:00",
         "Time(2024-05-10 16:04:05 +00:00, Second, Exact, latent: false)"},
    });
}

TEST(Resolve, WeekdaysNamedOnThatWeekdayMeanTheNextWeek) {
    // Weekdays count from Monday as 0. 1 April 2024 is a Monday, and the form from
    // make_day_of_week says not_immediate: true, which makes the resolution pass over the day of
    // the reference itself.
    TimeValue monday = *make_day_of_week(0);
    TimeValue monday_immediate = monday;
    // Only the form changes; the constraint is still the one monday has. The form's flag alone
    // therefore decides between 1 April and 8 April.
    monday_immediate.form = Form::day_of_week(false);
    // The third argument of time_nth does the same for a counted time: count 0 with true skips the
    // current Monday and gives 8 April. Count -1 gives 25 March, the Monday wholly behind. 31
    // December 2025 is a Wednesday, so the next one is 7 January.
    check({
        {"Monday on a Monday", monday, "Europe/Paris", "2024-04-01 14:00",
         "Time(2024-04-08 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"Monday on a Sunday", monday, "Europe/Paris", "2024-03-31 14:00",
         "Time(2024-04-01 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"Monday, immediate, on a Monday", monday_immediate, "Europe/Paris", "2024-04-01 14:00",
         "Time(2024-04-01 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"next Monday on a Monday", *time_nth(monday, 0, true), "UTC", "2024-04-01 14:00",
         "Time(2024-04-08 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"Wednesday on 31 December", *make_day_of_week(2), "UTC", "2025-12-31 08:00",
         "Time(2026-01-07 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"last Monday on a Monday", *time_nth(monday, -1, false), "UTC", "2024-04-01 14:00",
         "Time(2024-03-25 00:00:00 +00:00, Day, Exact, latent: false)"},
    });
}

TEST(Resolve, TheNthTimeOfAnotherIsCountedInsideEachOccurrence) {
    const TimeValue wednesday = *make_day_of_week(2);
    const TimeValue last_month = *cycle_nth(Grain::Month, -1);
    const TimeValue february = *make_month(2);
    // Counts start at 0, so 1 is the second Wednesday: March 2024 has them on the 6th and 13th,
    // which gives the 13th. In the second row the first Wednesday of February 2025, the 5th, is
    // behind the reference, and the walk goes on to 4 February 2026.
    check({
        {"the second Wednesday of the month before", *time_nth_within(wednesday, 1, last_month), "UTC",
         "2024-04-20 10:00", "Time(2024-03-13 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"the first Wednesday of February, said after it", *time_nth_within(wednesday, 0, february), "UTC",
         "2025-02-20 10:00", "Time(2026-02-04 00:00:00 +00:00, Day, Exact, latent: false)"},
        // February 2025 has four Wednesdays; the count does not run on into
        // March, and the next February with five (2040) lies past the
        // twelve the walk looks at.
        {"the fifth Wednesday of February", *time_nth_within(wednesday, 4, february), "UTC", "2025-01-10", "None"},
    });
    // A count from the back is refused when the value is built, not at resolution.
    EXPECT_FALSE(time_nth_within(wednesday, -1, february));
}

TEST(Resolve, DirectionsAnchorTheOneSidedInterval) {
    TimeValue march = *make_month(3);
    TimeValue span = time_span(*make_hour(10, false), *make_hour(12, false), false);
    // An interval's end is not part of it, so for March, Start anchors on 1 March and End on 1
    // April. EndOnlyInterval takes the end only where the interval has one of its own: the span
    // from 10 to 12 gives 12:00, while a plain month falls back on its start. Without a direction
    // the span prints both ends.
    check({
        {"after, start", with_direction(march, Bound::Start, Direction::After), "UTC",
         "2024-02-10", "After(2024-03-01 00:00:00 +00:00, Exact, latent: false)"},
        {"before, end", with_direction(march, Bound::End, Direction::Before), "UTC", "2024-02-10",
         "Before(2024-04-01 00:00:00 +00:00, Exact, latent: false)"},
        {"end only of an interval, none", with_direction(march, Bound::EndOnlyInterval,
                                                         Direction::After),
         "UTC", "2024-02-10", "After(2024-03-01 00:00:00 +00:00, Exact, latent: false)"},
        {"end only of an interval, one", with_direction(span, Bound::EndOnlyInterval,
                                                        Direction::Before),
         "UTC", "2024-02-10 08:00", "Before(2024-02-10 12:00:00 +00:00, Exact, latent: false)"},
        {"a span without direction", span, "UTC", "2024-02-10 08:00",
         "Between(2024-02-10 10:00:00 +00:00, 2024-02-10 12:00:00 +00:00, Exact, latent: false)"},
    });
}

TEST(Resolve, ASpanBeginsAtTheLastStartBeforeItsEnd) {
    // 9 on the 12-hour clock is 9:00 and 21:00: "from 9 to 11 am" said at
    // 4:30 is 9:00 to 11:00, not the night from 21:00 before.
    TimeValue nine_to_eleven = time_span(*make_hour(9, true), *make_hour(11, false), false);
    // Hour 0 as an end is the midnight after the start, so the end prints on 11 February. At 20:00
    // the span is under way and still counts as the forward one.
    TimeValue evening = time_span(*make_hour(18, false), *make_hour(0, false), false);
    check({
        {"12-hour start", nine_to_eleven, "UTC", "2024-02-10 04:30",
         "Between(2024-02-10 09:00:00 +00:00, 2024-02-10 11:00:00 +00:00, Exact, latent: false)"},
        {"12-hour start, inside the span", nine_to_eleven, "UTC", "2024-02-10 10:00",
         "Between(2024-02-10 09:00:00 +00:00, 2024-02-10 11:00:00 +00:00, Exact, latent: false)"},
        {"a span over midnight", evening, "UTC", "2024-02-10 20:00",
         "Between(2024-02-10 18:00:00 +00:00, 2024-02-11 00:00:00 +00:00, Exact, latent: false)"},
    });
}

TEST(Resolve, WhenEveryTimeFoundHasGoneByTheFirstStands) {
    // 9 on the 12-hour clock of a day that has gone by: 9:00, however far
    // back the day lies, as on a day to come. Skipping the past is for
    // times that come again ("wednesday at 3pm" said on Wednesday evening).
    const TimeValue nine = *make_hour(9, true);
    // Both ends have two readings, 5 to 6 and 17 to 18. On a date already gone the first, in the
    // morning, stands.
    const TimeValue five_to_six = time_span(*make_hour(5, true), *make_hour(6, true), false);
    // The last two rows differ only in the reference. At 10:00 the 9:00 reading is behind and
    // 21:00 ahead, so 21:00 is taken. At 22:00 both are behind, and the choice is the earliest of
    // the day, not the nearest one back.
    check({
        {"22 April of this year, said in November", time_intersect(*make_year_month_day(2024, 4, 22), nine),
         "UTC", "2024-11-07 14:00", "Time(2024-04-22 09:00:00 +00:00, Hour, Exact, latent: false)"},
        {"22 April of last year", time_intersect(*make_year_month_day(2023, 4, 22), nine), "UTC",
         "2024-11-07 14:00", "Time(2023-04-22 09:00:00 +00:00, Hour, Exact, latent: false)"},
        {"22 April of next year", time_intersect(*make_year_month_day(2025, 4, 22), nine), "UTC",
         "2024-11-07 14:00", "Time(2025-04-22 09:00:00 +00:00, Hour, Exact, latent: false)"},
        {"from 5 to 6 on a past date", time_intersect(*make_year_month_day(2024, 4, 22), five_to_six), "UTC",
         "2024-11-07 14:00",
         "Between(2024-04-22 05:00:00 +00:00, 2024-04-22 06:00:00 +00:00, Exact, latent: false)"},
        {"today at 9, said at 10: the evening's is still to come", time_intersect(*cycle_nth(Grain::Day, 0), nine),
         "UTC", "2024-11-07 10:00", "Time(2024-11-07 21:00:00 +00:00, Hour, Exact, latent: false)"},
        {"today at 9, said at 22: both gone, the first", time_intersect(*cycle_nth(Grain::Day, 0), nine), "UTC",
         "2024-11-07 22:00", "Time(2024-11-07 09:00:00 +00:00, Hour, Exact, latent: false)"},
    });
}

TEST(Resolve, AWeekdayBesideASpanOfDaysMovesItToNoOtherYear) {
    // 10 to 12 May 2027 is Monday to Wednesday: the Wednesday is the 12th,
    // and there is no Friday in it, though 10 to 12 May 2028 holds one.
    const TimeValue may_10_to_12 = time_span(*make_month_day(5, 10), *make_month_day(5, 12), true);
    // The true makes 12 May part of the span. Said in December 2026, the next such span is that of
    // 2027, and both operand orders must stop there.
    check({
        {"on Wednesday", time_intersect(may_10_to_12, *make_day_of_week(2)), "UTC", "2026-12-16 09:30",
         "Time(2027-05-12 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"on Friday", time_intersect(may_10_to_12, *make_day_of_week(4)), "UTC", "2026-12-16 09:30", "None"},
        {"the weekday first", time_intersect(*make_day_of_week(4), may_10_to_12), "UTC", "2026-12-16 09:30", "None"},
    });
    // May joined to a span of its days keeps its month where a day with a
    // weekday is joined to both: "Friday the 9th at 10" with "May, the 9th
    // to the 11th" is 9 May at 10:00, a Sunday in 2027, never the 9 May
    // years on that is a Friday.
    const TimeValue friday_9th_at_10 =
        time_intersect(time_intersect(*make_day_of_week(4), *make_hour(10, false)), *make_day_of_month(9));
    // The weekday sits inside one operand and the month inside the other, so the join below is one
    // of two values that are joins themselves.
    const TimeValue may_9th_to_11th =
        time_intersect(*make_month(5), time_span(*make_day_of_month(9), *make_day_of_month(11), true));
    check({
        {"a weekday's day with a month's span of days", time_intersect(friday_9th_at_10, may_9th_to_11th), "UTC",
         "2026-12-16 09:30", "Time(2027-05-09 10:00:00 +00:00, Hour, Exact, latent: false)"},
    });
}

TEST(Resolve, TheMidnightEndingADayIsGoneByOnceItBegins) {
    // Said at midnight or just after it, the end of the day is tonight's:
    // the midnight that has just begun ended yesterday.
    const TimeValue end_of_day = *make_hour(24, false);
    // Hour 24 and hour 0 name midnights of different days: for 7 November, hour 24 is 8 November
    // 00:00 and hour 0 is 7 November 00:00. Treating 24 as 0 would resolve the first two rows to
    // the midnight that opened the day.
    check({
        {"at midnight", end_of_day, "UTC", "2024-11-07 00:00",
         "Time(2024-11-08 00:00:00 +00:00, Hour, Exact, latent: false)"},
        {"half an hour after midnight", end_of_day, "UTC", "2024-11-07 00:30",
         "Time(2024-11-08 00:00:00 +00:00, Hour, Exact, latent: false)"},
        {"in the evening", end_of_day, "UTC", "2024-11-07 23:30",
         "Time(2024-11-08 00:00:00 +00:00, Hour, Exact, latent: false)"},
        {"midnight itself, said at midnight, is now", *make_hour(0, false), "UTC", "2024-11-07 00:00",
         "Time(2024-11-07 00:00:00 +00:00, Hour, Exact, latent: false)"},
    });
}

TEST(Resolve, AnIntersectionWalksTheCoarserGrainOnEqualPeriods) {
    // "6:45 tomorrow morning": tomorrow is counted from the reference, so the
    // walk goes over tomorrow morning and finds 6:45 inside it.
    TimeValue morning = time_span(*make_hour(4, false), *make_hour(12, false), false);
    // Joining the day after the reference with 4:00 to 12:00 leaves that stretch of 11 February.
    // The reference is 4:30, so 6:45 on the 10th is ahead too and must not be taken; the 18:45
    // reading of the 12-hour clock falls outside the morning.
    TimeValue tomorrow_morning = time_intersect(*cycle_nth(Grain::Day, 1), morning);
    check({
        {"6:45 tomorrow morning", time_intersect(*make_hour_minute(6, 45, true), tomorrow_morning), "UTC",
         "2024-02-10 04:30", "Time(2024-02-11 06:45:00 +00:00, Minute, Exact, latent: false)"},
    });
}

TEST(Resolve, CyclesAndEaster) {
    // Weeks begin on Monday, so Sunday 31 March 2024 belongs to the week of 25 March, whose offset
    // is still +01:00. A span of past cycles ends where the current one begins: the last 2 days
    // are the 29th and 30th. The next 2 weeks start after the current week, on 30 December. In
    // cycle_nth_after the count starts at 0, so 2 is the third quarter. Easter 2024 falls on the
    // day the clocks change, and its midnight still has +01:00.
    check({
        {"this week on a Sunday", *cycle_nth(Grain::Week, 0), "Europe/Paris", "2024-03-31 20:00",
         "Time(2024-03-25 00:00:00 +01:00, Week, Exact, latent: false)"},
        {"next month on 31 January", *cycle_nth(Grain::Month, 1), "UTC", "2024-01-31 20:00",
         "Time(2024-02-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"yesterday on 1 March of a leap year", *cycle_nth(Grain::Day, -1), "UTC",
         "2024-03-01 08:00", "Time(2024-02-29 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"next year on 31 December", *cycle_nth(Grain::Year, 1), "Europe/Paris",
         "2024-12-31 23:30", "Time(2025-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"last quarter in January", *cycle_nth(Grain::Quarter, -1), "UTC", "2024-01-15",
         "Time(2023-10-01 00:00:00 +00:00, Quarter, Exact, latent: false)"},
        {"the last 2 days", *cycle_span_of_n(Grain::Day, -2, false), "Europe/Paris",
         "2024-03-31 10:00",
         "Between(2024-03-29 00:00:00 +01:00, 2024-03-31 00:00:00 +01:00, Exact, latent: false)"},
        {"the next 2 weeks", *cycle_span_of_n(Grain::Week, 2, true), "UTC", "2024-12-25 10:00",
         "Between(2024-12-30 00:00:00 +00:00, 2025-01-13 00:00:00 +00:00, Exact, latent: false)"},
        {"the third quarter of 2019", *cycle_nth_after(Grain::Quarter, 2, make_year(2019)), "UTC",
         "2024-01-15", "Time(2019-07-01 00:00:00 +00:00, Quarter, Exact, latent: false)"},
        {"the last day of February", cycle_last_of(Grain::Day, *make_month(2)), "UTC",
         "2024-01-15", "Time(2024-02-29 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"Easter 2019", time_intersect(easter(), make_year(2019)), "Europe/Paris", "2024-01-15",
         "Time(2019-04-21 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"Easter 2024 from January", easter(), "Europe/Paris", "2024-01-15",
         "Time(2024-03-31 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"Easter from May", easter(), "Europe/Paris", "2025-05-15",
         "Time(2026-04-05 00:00:00 +02:00, Day, Exact, latent: false)"},
        // On equal periods the operand of the coarser grain (the year) leads
        // the walk whatever the order: a translate walk of Easter alone
        // reaches only 12 years each way.
        {"2038, Easter", time_intersect(make_year(2038), easter()), "UTC", "2024-01-15",
         "Time(2038-04-25 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"Easter, 2038", time_intersect(easter(), make_year(2038)), "UTC", "2024-01-15",
         "Time(2038-04-25 00:00:00 +00:00, Day, Exact, latent: false)"},
    });
}

TEST(Resolve, DurationsAsTimes) {
    TimeValue christmas = *make_month_day(12, 25);
    // The range crosses the new year and includes its last day, so it ends at 4 January 00:00 and
    // a week after it is 11 January. A week after the single day of Christmas counts from its
    // start and gives 1 January.
    TimeValue holidays = time_span(*make_month_day(12, 20), *make_month_day(1, 3), true);
    // The grain follows the unit counted: hours give Minute, days, weeks and months give Day,
    // years give Month. Smaller parts are cut off, so 10:17:42 plus 3 hours prints 13:17:00. Hours
    // count elapsed time: 00:30 at +01:00 plus 3 hours is 04:30 at +02:00. A month on from 31
    // January is held to 29 February. 10000 hours are 416 days and 16 hours. 80 years on, in 2106,
    // nothing is found, although the duration itself is accepted.
    check({
        {"in 3 hours", *in_duration(duration(Grain::Hour, 3)), "UTC", "2024-05-10 10:17:42",
         "Time(2024-05-10 13:17:00 +00:00, Minute, Exact, latent: false)"},
        {"in 3 hours over the change to summer time", *in_duration(duration(Grain::Hour, 3)),
         "Europe/Paris", "2024-03-31 00:30:10",
         "Time(2024-03-31 04:30:00 +02:00, Minute, Exact, latent: false)"},
        {"2 days ago", *duration_ago(duration(Grain::Day, 2)), "UTC", "2024-03-01 10:17",
         "Time(2024-02-28 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"in a month, from 31 January", *in_duration(duration(Grain::Month, 1)), "UTC",
         "2024-01-31 10:00", "Time(2024-02-29 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"in 15 years", *in_duration(duration(Grain::Year, 15, Precision::Approximate)),
         "Europe/Paris", "2026-12-16 21:00",
         "Time(2041-12-01 00:00:00 +01:00, Month, Approximate, latent: false)"},
        {"in 69 years, inside the window", *in_duration(duration(Grain::Year, 69)), "UTC",
         "2026-12-16 21:00", "Time(2095-12-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"in 80 years, outside the window", *in_duration(duration(Grain::Year, 80)), "UTC",
         "2026-12-16 21:00", "None"},
        {"in 999 years, beyond the window", *in_duration(duration(Grain::Year, 999)), "UTC",
         "2026-12-16 21:00", "None"},
        {"in 10000 hours", *in_duration(duration(Grain::Hour, 10'000)), "UTC", "2024-01-01 00:00",
         "Time(2025-02-20 16:00:00 +00:00, Minute, Exact, latent: false)"},
        {"a week after Christmas", *duration_after(duration(Grain::Week, 1), christmas), "UTC",
         "2024-12-01", "Time(2025-01-01 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"a week after the holidays, from their end",
         *duration_after(duration(Grain::Week, 1), holidays), "UTC", "2024-12-01",
         "Time(2025-01-11 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"3 days before Christmas", *duration_before(duration(Grain::Day, 3), christmas), "UTC",
         "2024-12-01", "Time(2024-12-22 00:00:00 +00:00, Day, Exact, latent: false)"},
    });
}

TEST(Resolve, TakesItsOwnCopy) {
    Dimension value = *make_hour(9, false);
    TimeContext context = testing::context_at(at(TimeZone::utc(), "2024-05-10 08:00"));
    // One context serves two resolutions in a row, so state left in it by the first would show as
    // a difference in the text.
    ResolvedValue first = resolve_value(value.clone(), context);
    ResolvedValue second = resolve_value(value.clone(), context);
    EXPECT_EQ(debug_text(first), debug_text(second));
    EXPECT_EQ(first.kind(), ResolvedKind::Time);
    // The clones shared the constraint and are gone by now, while first and second are still
    // alive. A count of 1 shows that a resolved value keeps no hold on the constraint it came
    // from.
    EXPECT_EQ(value.get_if<TimeValue>()->constraint.use_count(), 1);
}

// A time no walk ever finds: each step looks at the next hour and keeps none.
class NeverFound final : public TimeConstraint {
public:
    Grain grain() const override { return Grain::Hour; }
    Grain period_grain() const override { return Grain::Day; }
    BiWalker to_walker(const Interval& origin, const TimeContext&) const override {
        // The origin is captured by value because the walkers outlive this call and go on calling
        // the lambda; a reference could dangle. The answer is nullopt where the moment i hours on
        // cannot be formed.
        auto hours = [origin](std::int64_t i) -> std::optional<Interval> {
            auto m = moment_add_grains(origin.start, i, Grain::Hour);
            if (!m) return std::nullopt;
            return Interval{*m, Grain::Hour, std::nullopt};
        };
        auto none = [](const Interval&) { return false; };
        // Both halves of the pair get the same sequence. The filter drops each interval, so
        // direction makes no difference, and the walk never meets a hit that would let it stop.
        return BiWalker{Walker::sequence(hours).filter(none), Walker::sequence(hours).filter(none)};
    }
};

TEST(Resolve, AResolutionThatWalksWithoutEndIsGivenUp) {
    // Nested constraints of a short but odd sentence can multiply their
    // walks; a resolution is bounded and gives no value rather than holding
    // the thread (this walk would take hundreds of millions of steps).
    TimeValue never;
    never.constraint = std::make_shared<const NeverFound>();
    EXPECT_EQ(resolve_at(Dimension(never), "UTC", "2024-05-10 08:00"), "None");
    // The bound is the resolution's own: the next one starts afresh.
    EXPECT_EQ(resolve_at(*make_hour(9, false), "UTC", "2024-05-10 08:00"),
              "Time(2024-05-10 09:00:00 +00:00, Hour, Exact, latent: false)");
}

}  // namespace
}  // namespace grammar
