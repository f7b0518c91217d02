/*
 * Checks time zones, moments, arithmetic by grain, rounding, intervals and the time context,
 * mostly with tables of wall-clock texts. The fixture's zone() and at() turn a row into a Moment,
 * and the expected text carries the UTC offset, so a row fails on a wrong offset as well as on a
 * wrong wall-clock time. Many rows sit next to a summer-time change, a month end or a limit of the
 * supported years, where wall-clock and elapsed time part or a result stops existing. Only the
 * environment test touches process-wide state, which it restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "grammar/testing/calendar_fixture.hpp"
#include "grammar/moment.hpp"

namespace grammar {
namespace {

using testing::at;
using testing::zone;

// Each row goes from wall clock to instant and back to text, so the offset is both chosen and
// printed. The Sydney rows have summer time in January, and the 1890 row shows that seconds of an
// offset are printed only when there are some.
TEST(TimeZone, OffsetsComeFromTheDatabaseAndFollowTheRuleAfterItsLastTransition) {
    struct Case {
        const char* zone;
        const char* local;
        const char* text;
    };
    const Case cases[] = {
        {"UTC", "2024-07-01 12:00:00", "2024-07-01 12:00:00 +00:00"},
        {"Europe/Paris", "2024-01-15 12:00:00", "2024-01-15 12:00:00 +01:00"},
        {"Europe/Paris", "2024-07-01 12:00:00", "2024-07-01 12:00:00 +02:00"},
        // Past the last listed transition summer time goes on every year.
        {"Europe/Paris", "2041-07-01 12:00:00", "2041-07-01 12:00:00 +02:00"},
        {"Europe/Paris", "2041-12-01 12:00:00", "2041-12-01 12:00:00 +01:00"},
        {"Europe/Paris", "2095-08-15 09:30:00", "2095-08-15 09:30:00 +02:00"},
        {"America/New_York", "2060-07-04 08:00:00", "2060-07-04 08:00:00 -04:00"},
        {"America/New_York", "2060-01-04 08:00:00", "2060-01-04 08:00:00 -05:00"},
        {"Australia/Sydney", "2070-01-10 08:00:00", "2070-01-10 08:00:00 +11:00"},
        {"Australia/Sydney", "2070-07-10 08:00:00", "2070-07-10 08:00:00 +10:00"},
        {"Asia/Kolkata", "2024-05-01 10:00:00", "2024-05-01 10:00:00 +05:30"},
        // Local mean time before standard time: an offset with seconds.
        {"Europe/Paris", "1890-06-01 12:00:00", "1890-06-01 12:00:00 +00:09:21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(zone(c.zone), c.local).text(), c.text) << c.zone << " " << c.local;
    }
}

TEST(TimeZone, SummerTimeChangesOnTheRightDaysAfterTheLastListedTransition) {
    TimeZone paris = zone("Europe/Paris");
    // Last Sunday of March 2050 is 27 March; of October, 30 October.
    EXPECT_EQ(at(paris, "2050-03-27 01:59:59").utc_offset(), 3600);
    // One second of elapsed time after 01:59:59, as the clock skips the hour from 02:00 to 03:00.
    EXPECT_EQ(at(paris, "2050-03-27 03:00:00").utc_offset(), 7200);
    // The October checks stand on either side of the hour from 02:00 to 03:00, which happens twice
    // and would not show a single offset.
    EXPECT_EQ(at(paris, "2050-10-30 01:59:59").utc_offset(), 7200);
    EXPECT_EQ(at(paris, "2050-10-30 03:00:00").utc_offset(), 3600);
}

TEST(TimeZone, UnknownNamesAreErrors) {
    auto z = TimeZone::locate("Mars/Olympus_Mons");
    // An assertion that stops the test, since the error is read next and exists only on failure.
    ASSERT_FALSE(z);
    EXPECT_EQ(z.error().message(), "Unknown time zone: Mars/Olympus_Mons");
    EXPECT_EQ(TimeZone::locate("Europe/Paris")->name(), "Europe/Paris");
}

// Restores TZ when the test ends.
class ScopedTz {
public:
    // Sets TZ for the life of the object, or removes it when value is null. The environment
    // belongs to the whole process, so nothing else should read TZ on another thread meanwhile.
    explicit ScopedTz(const char* value) {
        // Copied into a string because the setenv call below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        if (value) {
            ::setenv("TZ", value, 1);
        } else {
            ::unsetenv("TZ");
        }
    }
    ~ScopedTz() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }

private:
    // Empty when TZ was not set at all, which the destructor must tell apart from a TZ set to an
    // empty text.
    std::optional<std::string> saved_;
};

// Covers the forms TZ may take: a plain name, one after a colon, a path into the zoneinfo
// directory, and a POSIX rule. The first three report the bare zone name, while a rule is its own
// name.
TEST(TimeZone, FromTheEnvironment) {
    struct Case {
        const char* tz;
        const char* name;
        std::int32_t summer_offset;  // on 1 July 2050 at noon UTC
    };
    // In a POSIX rule the sign counts west of UTC, so CET-1 is one hour east, 3600 seconds; CEST
    // gives no offset and is one hour more, 7200.
    const Case cases[] = {
        {"Europe/Paris", "Europe/Paris", 7200},
        {":Europe/Paris", "Europe/Paris", 7200},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York", -4 * 3600},
        {"UTC", "UTC", 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3", 7200},
    };
    const std::int64_t july_2050 = 2540289600;  // 2050-07-01 12:00:00 UTC
    for (const auto& c : cases) {
        // Made anew for each row and destroyed at its end, also when the assertion below leaves
        // the test early.
        ScopedTz tz(c.tz);
        auto zone = TimeZone::from_environment();
        ASSERT_TRUE(zone) << c.tz << ": " << zone.error().display();
        EXPECT_EQ(zone->name(), c.name);
        EXPECT_EQ(zone->offset_at(july_2050), c.summer_offset) << c.tz;
    }
    {
        ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
        auto rule = *TimeZone::from_environment();
        // A zone built from a rule treats the skipped hour as a named one does: 02:30 does not
        // exist that day and becomes 03:30.
        EXPECT_EQ(Moment::from_local({2024, 3, 31, 2, 30, 0, 0}, rule)->text(),
                  "2024-03-31 03:30:00 +02:00");
    }
    {
        ScopedTz tz("Nowhere/Land");
        // A name that cannot be found is an error and does not fall back to UTC.
        EXPECT_FALSE(TimeZone::from_environment());
    }
    // Without TZ the zone depends on the machine, so the test asks only that one is found.
    ScopedTz unset(nullptr);
    EXPECT_TRUE(TimeZone::from_environment());
}

TEST(Moment, GapsMoveForwardAndDoubledTimesTakeTheEarlierInstant) {
    TimeZone paris = zone("Europe/Paris");
    // 02:30 does not exist on 31 March 2024: read with the winter offset it is 03:30.
    EXPECT_EQ(at(paris, "2024-03-31 02:30:00").text(), "2024-03-31 03:30:00 +02:00");
    // 02:30 happens twice on 27 October 2024: the first, in summer time.
    Moment doubled = at(paris, "2024-10-27 02:30:00");
    EXPECT_EQ(doubled.text(), "2024-10-27 02:30:00 +02:00");
    // The second 02:30, in winter time, would be 3600 seconds later, at 01:30 UTC.
    EXPECT_EQ(doubled.unix_seconds(), 1729989000);  // 00:30 UTC
}

// A fraction is printed with three, six or nine digits, the fewest that lose nothing: 120'000'000
// ns gives .120 and 1 ns gives .000000001. At second -1 the date must round down to the day before
// the epoch, and year 1 is padded to four digits.
TEST(Moment, TextForms) {
    TimeZone utc = TimeZone::utc();
    struct Case {
        std::int64_t seconds;
        std::uint32_t nanos;
        const char* zone;
        const char* text;
    };
    const Case cases[] = {
        {1552669200, 0, "Europe/Paris", "2019-03-15 18:00:00 +01:00"},
        {0, 0, "UTC", "1970-01-01 00:00:00 +00:00"},
        {0, 120'000'000, "UTC", "1970-01-01 00:00:00.120 +00:00"},
        {0, 120'500'000, "UTC", "1970-01-01 00:00:00.120500 +00:00"},
        {0, 120'500'001, "UTC", "1970-01-01 00:00:00.120500001 +00:00"},
        {0, 1, "UTC", "1970-01-01 00:00:00.000000001 +00:00"},
        {-1, 0, "UTC", "1969-12-31 23:59:59 +00:00"},
        {1720000000, 0, "America/New_York", "2024-07-03 05:46:40 -04:00"},
        {-62135596800, 0, "UTC", "0001-01-01 00:00:00 +00:00"},
    };
    for (const auto& c : cases) {
        auto m = Moment::from_instant(c.seconds, c.nanos, zone(c.zone));
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->text(), c.text);
    }
    (void)utc;
}

TEST(Moment, RangeAndFieldChecks) {
    TimeZone utc = TimeZone::utc();
    // One second before the earliest moment in the table of text forms; with the next check this
    // bounds the years to 1 through 9999.
    EXPECT_FALSE(Moment::from_instant(-62135596801, 0, utc));  // year 0
    EXPECT_FALSE(Moment::from_instant(253402300800, 0, utc));  // year 10000
    EXPECT_FALSE(Moment::from_instant(std::numeric_limits<std::int64_t>::max(), 0, utc));
    // Nanoseconds stop at 999'999'999; a full second is refused, not carried over.
    EXPECT_FALSE(Moment::from_instant(0, 1'000'000'000, utc));
    // Fields that do not form a date are refused too: 2023 has no 29 February, and hour 24 is not
    // read as the next midnight. Only times in a summer-time gap are moved.
    EXPECT_FALSE(Moment::from_local({2023, 2, 29, 0, 0, 0, 0}, utc));
    EXPECT_FALSE(Moment::from_local({2024, 13, 1, 0, 0, 0, 0}, utc));
    EXPECT_FALSE(Moment::from_local({2024, 1, 1, 24, 0, 0, 0}, utc));
    EXPECT_TRUE(Moment::from_local({2024, 2, 29, 23, 59, 59, 999'999'999}, utc));
}

TEST(Moment, ComparesByInstantAlone) {
    Moment paris = at(zone("Europe/Paris"), "2024-01-01 01:00:00");
    Moment utc = at(TimeZone::utc(), "2024-01-01 00:00:00");
    // 01:00 at +01:00 is midnight UTC, so the two are equal although zone and text differ.
    // Equality therefore does not show that two moments print alike.
    EXPECT_EQ(paris, utc);
    EXPECT_NE(paris.text(), utc.text());
    EXPECT_LT(utc, at(TimeZone::utc(), "2024-01-01 00:00:01"));
}

// A day the target month lacks becomes its last day: 31 January plus one month is 28 February in
// 2019 and 29 February in 2020. Quarters and years clamp in the same way, and counts carry over
// year ends in both directions: January 2019 minus 13 months is December 2017.
TEST(MomentArithmetic, MonthsClampTheDayOfMonth) {
    struct Case {
        const char* zone;
        const char* from;
        std::int64_t n;
        Grain grain;
        const char* to;
    };
    const Case cases[] = {
        {"UTC", "2019-01-31 10:00:00", 1, Grain::Month, "2019-02-28 10:00:00 +00:00"},
        {"UTC", "2020-01-31 10:00:00", 1, Grain::Month, "2020-02-29 10:00:00 +00:00"},
        {"UTC", "2019-03-31 10:00:00", -1, Grain::Month, "2019-02-28 10:00:00 +00:00"},
        {"Europe/Paris", "2024-03-31 10:00:00", -1, Grain::Month, "2024-02-29 10:00:00 +01:00"},
        {"UTC", "2019-12-31 00:00:00", 2, Grain::Month, "2020-02-29 00:00:00 +00:00"},
        {"UTC", "2019-01-15 00:00:00", -13, Grain::Month, "2017-12-15 00:00:00 +00:00"},
        {"UTC", "2019-11-30 00:00:00", 3, Grain::Month, "2020-02-29 00:00:00 +00:00"},
        {"UTC", "2020-02-29 00:00:00", 1, Grain::Year, "2021-02-28 00:00:00 +00:00"},
        {"UTC", "2020-02-29 00:00:00", 4, Grain::Year, "2024-02-29 00:00:00 +00:00"},
        {"UTC", "2019-08-31 00:00:00", 1, Grain::Quarter, "2019-11-30 00:00:00 +00:00"},
        {"UTC", "2019-05-31 00:00:00", -1, Grain::Quarter, "2019-02-28 00:00:00 +00:00"},
        // The wall-clock time survives the change to summer time.
        {"Europe/Paris", "2024-02-29 12:00:00", 1, Grain::Month, "2024-03-29 12:00:00 +01:00"},
        {"Europe/Paris", "2024-03-15 12:00:00", 1, Grain::Month, "2024-04-15 12:00:00 +02:00"},
    };
    for (const auto& c : cases) {
        auto got = moment_add_grains(at(zone(c.zone), c.from), c.n, c.grain);
        ASSERT_TRUE(got) << c.from;
        EXPECT_EQ(got->text(), c.to) << c.from << " + " << c.n << " " << grain_name(c.grain);
    }
}

// Noon on 30 March plus one day is noon on 31 March, only 23 hours later. Two hours after 01:30 on
// 27 October is 02:30 in winter time, because the hour from 02:00 has already passed once. A day
// step that lands on a skipped time moves forward, as 02:30 does to 03:30.
TEST(MomentArithmetic, DaysFollowTheWallClockAndHoursTheInstant) {
    struct Case {
        const char* from;
        std::int64_t n;
        Grain grain;
        const char* to;
    };
    const Case cases[] = {
        {"2024-03-30 00:00:00", 1, Grain::Day, "2024-03-31 00:00:00 +01:00"},
        {"2024-03-30 12:00:00", 1, Grain::Day, "2024-03-31 12:00:00 +02:00"},
        {"2024-03-31 12:00:00", -1, Grain::Day, "2024-03-30 12:00:00 +01:00"},
        {"2024-10-26 09:15:00", 1, Grain::Week, "2024-11-02 09:15:00 +01:00"},
        {"2024-03-30 02:30:00", 1, Grain::Day, "2024-03-31 03:30:00 +02:00"},
        {"2024-12-31 23:00:00", 1, Grain::Day, "2025-01-01 23:00:00 +01:00"},
        {"2024-02-28 08:00:00", 1, Grain::Day, "2024-02-29 08:00:00 +01:00"},
        // Hours count elapsed time: 01:30 + 1 hour is 03:30 summer time.
        {"2024-03-31 01:30:00", 1, Grain::Hour, "2024-03-31 03:30:00 +02:00"},
        {"2024-10-27 01:30:00", 2, Grain::Hour, "2024-10-27 02:30:00 +01:00"},
        {"2024-03-31 01:59:00", 1, Grain::Minute, "2024-03-31 03:00:00 +02:00"},
        {"2024-12-31 23:59:59", 1, Grain::Second, "2025-01-01 00:00:00 +01:00"},
    };
    TimeZone paris = zone("Europe/Paris");
    for (const auto& c : cases) {
        auto got = moment_add_grains(at(paris, c.from), c.n, c.grain);
        ASSERT_TRUE(got) << c.from;
        EXPECT_EQ(got->text(), c.to) << c.from << " + " << c.n << " " << grain_name(c.grain);
    }
}

TEST(MomentArithmetic, LeavingTheSupportedYearsOrOverflowingGivesNothing) {
    Moment m = at(TimeZone::utc(), "2024-06-01 00:00:00");
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // With counts this large, scaling by a grain's length or adding to the date can overflow 64
    // bits, so each grain has to detect that and give nothing.
    for (Grain g : kAllGrains) {
        EXPECT_FALSE(moment_add_grains(m, kMax, g)) << grain_name(g);
        EXPECT_FALSE(moment_add_grains(m, kMin, g)) << grain_name(g);
    }
    // From 2024, 8000 years lead to 10024 and -2024 to year 0, both outside the range; 7975 reach
    // 9999, the last year allowed.
    EXPECT_FALSE(moment_add_grains(m, 8000, Grain::Year));
    EXPECT_FALSE(moment_add_grains(m, -2024, Grain::Year));
    EXPECT_TRUE(moment_add_grains(m, 7975, Grain::Year));
    // The low 32 bits of this count are all zero, so cut to 32 bits it would pass as a shift of no
    // months.
    EXPECT_FALSE(moment_add_months(m, std::int64_t{1} << 40));
}

// Quarters start in January, April, July and October, and weeks on Monday, even across a new year:
// Wednesday 1 January 2020 goes back to 30 December 2019. The offset is that of the rounded
// moment, so a Paris date in April rounded to the year shows +01:00.
TEST(RoundToGrain, EachGrainInBothZones) {
    struct Case {
        const char* zone;
        const char* from;
        Grain grain;
        const char* to;
    };
    const Case cases[] = {
        {"UTC", "2019-08-15 13:47:21", Grain::Year, "2019-01-01 00:00:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Quarter, "2019-07-01 00:00:00 +00:00"},
        {"UTC", "2019-03-31 23:59:59", Grain::Quarter, "2019-01-01 00:00:00 +00:00"},
        {"UTC", "2019-12-01 00:00:00", Grain::Quarter, "2019-10-01 00:00:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Month, "2019-08-01 00:00:00 +00:00"},
        {"UTC", "2019-08-14 13:47:21", Grain::Week, "2019-08-12 00:00:00 +00:00"},  // Wed
        {"UTC", "2019-08-12 13:47:21", Grain::Week, "2019-08-12 00:00:00 +00:00"},  // Mon
        {"UTC", "2019-08-18 23:59:59", Grain::Week, "2019-08-12 00:00:00 +00:00"},  // Sun
        {"UTC", "2020-01-01 10:00:00", Grain::Week, "2019-12-30 00:00:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Day, "2019-08-15 00:00:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Hour, "2019-08-15 13:00:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Minute, "2019-08-15 13:47:00 +00:00"},
        {"UTC", "2019-08-15 13:47:21", Grain::Second, "2019-08-15 13:47:21 +00:00"},
        {"Europe/Paris", "2024-08-15 13:47:21", Grain::Quarter, "2024-07-01 00:00:00 +02:00"},
        {"Europe/Paris", "2024-03-31 13:47:21", Grain::Day, "2024-03-31 00:00:00 +01:00"},
        {"Europe/Paris", "2024-04-02 13:47:21", Grain::Week, "2024-04-01 00:00:00 +02:00"},
        {"Europe/Paris", "2024-04-02 13:47:21", Grain::Month, "2024-04-01 00:00:00 +02:00"},
        {"Europe/Paris", "2024-04-02 13:47:21", Grain::Year, "2024-01-01 00:00:00 +01:00"},
        {"Europe/Paris", "2024-03-31 03:47:21", Grain::Hour, "2024-03-31 03:00:00 +02:00"},
        // Where summer time starts at midnight, the day starts at 01:00.
        {"America/Santiago", "2024-09-08 12:00:00", Grain::Day, "2024-09-08 01:00:00 -03:00"},
        {"America/Santiago", "2024-09-10 12:00:00", Grain::Week, "2024-09-09 00:00:00 -03:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_to_grain(at(zone(c.zone), c.from), c.grain).text(), c.to)
            << c.from << " " << grain_name(c.grain);
    }
    // Seconds keep their nanoseconds; other grains drop them.
    auto m = *Moment::from_instant(1'000'000'000, 123'456'789, TimeZone::utc());
    EXPECT_EQ(round_to_grain(m, Grain::Second).nanosecond(), 123'456'789u);
    EXPECT_EQ(round_to_grain(m, Grain::Minute).nanosecond(), 0u);
}

TEST(RoundToGrain, InsideTheDoubledHourStaysInTheSameOccurrence) {
    TimeZone paris = zone("Europe/Paris");
    // The second 02:40 of 27 October 2024 (winter time) rounds to the second 02:00.
    Moment second_pass = *moment_add_grains(at(paris, "2024-10-27 02:40:00"), 1, Grain::Hour);
    ASSERT_EQ(second_pass.text(), "2024-10-27 02:40:00 +01:00");
    // Looking up 02:00 by wall clock would give the first one, at +02:00 and an hour too early.
    EXPECT_EQ(round_to_grain(second_pass, Grain::Hour).text(), "2024-10-27 02:00:00 +01:00");
    // The start of the day lies before the change, so the offset goes back to summer time.
    EXPECT_EQ(round_to_grain(second_pass, Grain::Day).text(), "2024-10-27 00:00:00 +02:00");
}

TEST(Intervals, IntersectionAndEnd) {
    TimeZone utc = TimeZone::utc();
    // Builds an interval with an explicit end; the ones from testing::interval have none and last
    // one grain.
    auto span = [&](const char* a, const char* b, Grain g) {
        return Interval{at(utc, a), g, at(utc, b)};
    };
    // [10:00, 12:00) and [11:00, 13:00): [11:00, 12:00) with the finer grain.
    auto got = interval_intersection(span("2024-01-01 10:00", "2024-01-01 12:00", Grain::Hour),
                                     span("2024-01-01 11:00", "2024-01-01 13:00", Grain::Minute));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, span("2024-01-01 11:00", "2024-01-01 12:00", Grain::Minute));
    // An hour inside its day is the hour unchanged, whichever comes first.
    Interval hour = testing::interval(at(utc, "2024-01-01 11:00"), Grain::Hour);
    Interval day = testing::interval(at(utc, "2024-01-01 00:00"), Grain::Day);
    // An empty result compares unequal to an interval, so these checks also prove that there is an
    // intersection.
    EXPECT_EQ(interval_intersection(day, hour), hour);
    EXPECT_EQ(interval_intersection(hour, day), hour);
    // Same start, the longer one is cut: the shorter is the result.
    EXPECT_EQ(interval_intersection(day, testing::interval(day.start, Grain::Hour)),
              testing::interval(day.start, Grain::Hour));
    // Touching intervals do not intersect.
    EXPECT_FALSE(interval_intersection(day, testing::interval(at(utc, "2024-01-02 00:00"),
                                                              Grain::Day)));
    EXPECT_EQ(interval_end(day).text(), "2024-01-02 00:00:00 +00:00");
    // This day lasts 23 hours, so its end has to follow the wall clock; adding 24 hours would give
    // 01:00.
    EXPECT_EQ(interval_end(testing::interval(at(zone("Europe/Paris"), "2024-03-31 00:00"),
                                             Grain::Day))
                  .text(),
              "2024-04-01 00:00:00 +02:00");
}

TEST(Intervals, PlusPeriodAddsCoarsestFirstAndRefinesTheGrain) {
    TimeZone utc = TimeZone::utc();
    Period p;
    p.set(Grain::Month, 1);
    p.set(Grain::Day, 1);
    // 31 January + 1 month = 29 February, + 1 day = 1 March.
    auto got = interval_plus_period(testing::interval(at(utc, "2024-01-31 00:00"), Grain::Month), p);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->start.text(), "2024-03-01 00:00:00 +00:00");
    // The interval had the grain Month, but the period contains days, so the result takes the
    // finer grain.
    EXPECT_EQ(got->grain, Grain::Day);
    Interval closed{at(utc, "2024-01-01 00:00"), Grain::Hour, at(utc, "2024-01-01 05:00")};
    auto shifted = interval_plus_period(closed, Period(Grain::Hour, 2));
    // Checks the result before its end, as both are dereferenced below.
    ASSERT_TRUE(shifted && shifted->end);
    // An explicit end moves with the start: 05:00 plus two hours is 07:00.
    EXPECT_EQ(shifted->end->text(), "2024-01-01 07:00:00 +00:00");
    // 2024 plus 9000 years is past 9999, so the whole shift gives nothing.
    EXPECT_FALSE(interval_plus_period(closed, Period(Grain::Year, 9000)));
}

TEST(TimeContext, SeventyYearsEachWayWithoutAnEpochLimit) {
    TimeZone paris = zone("Europe/Paris");
    auto c = TimeContext::around(at(paris, "2026-12-16 21:00:00"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->reference.grain, Grain::Second);
    // The bounds are starts of years, not the reference date shifted: 2026 - 70 = 1956 and 2026 +
    // 70 = 2096, both on 1 January at midnight in the reference's zone.
    EXPECT_EQ(c->min.start.text(), "1956-01-01 00:00:00 +01:00");
    EXPECT_EQ(c->max.start.text(), "2096-01-01 00:00:00 +01:00");
    auto later = TimeContext::around(at(paris, "2100-06-01 12:00:00"));
    ASSERT_TRUE(later);
    // The lower bound moves with the reference, 2100 - 70 = 2030.
    EXPECT_EQ(later->min.start.text(), "2030-01-01 00:00:00 +01:00");
}

}  // namespace
}  // namespace grammar
