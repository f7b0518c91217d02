/*
 * Checks that a period keeps a count per grain, and that arithmetic on those counts is refused
 * rather than wrapped when it leaves the signed 64-bit range. The tests build periods by
 * constructor or by repeated set calls, then add, negate or measure them. Results that can fail
 * are tested for success before their value or error is read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "grammar/period.hpp"

namespace grammar {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Period, AbsentAndZeroAreDifferent) {
    Period p;
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.finest_grain(), std::nullopt);
    // A count of zero still makes the grain present, so Day is counted and becomes the finest
    // grain until it is cleared.
    p.set(Grain::Day, 0);
    p.set(Grain::Month, 4);
    EXPECT_TRUE(p.has(Grain::Day));
    EXPECT_FALSE(p.has(Grain::Hour));
    EXPECT_EQ(p.find(Grain::Hour), std::nullopt);
    EXPECT_EQ(p.present_count(), 2);
    EXPECT_EQ(p.finest_grain(), Grain::Day);
    p.clear(Grain::Day);
    EXPECT_EQ(p.finest_grain(), Grain::Month);
    EXPECT_EQ(debug_text(p), "Period { Month: 4 }");
}

TEST(Period, ReadingAnAbsentGrainStopsTheProgram) {
    Period p(Grain::Hour, 1);
    EXPECT_DEATH((void)p.get(Grain::Minute), "absent grain Minute");
}

TEST(PeriodAdd, SumsPresentGrainsAndRefusesOverflow) {
    Period two_hours(Grain::Hour, 2);
    Period half_hour(Grain::Minute, 30);
    auto sum = period_add(two_hours, half_hour);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->get(Grain::Hour), 2);
    EXPECT_EQ(sum->get(Grain::Minute), 30);
    EXPECT_EQ(sum->present_count(), 2);

    auto twice = period_add(Period(Grain::Hour, 1), Period(Grain::Hour, 1));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->get(Grain::Hour), 2);
    EXPECT_EQ(twice->present_count(), 1);

    // Each pair lands one step outside the range, at kMax + 1 and kMin - 1, so both directions of
    // overflow are covered.
    for (auto [a, b] : {std::pair{kMax, std::int64_t{1}}, std::pair{kMin, std::int64_t{-1}}}) {
        auto bad = period_add(Period(Grain::Day, a), Period(Grain::Day, b));
        ASSERT_FALSE(bad);
        EXPECT_TRUE(bad.error().is_rule_error());
        EXPECT_EQ(bad.error().message(), "invalid rule");
    }
}

TEST(PeriodLength, NominalSecondsWithCheckedArithmetic) {
    struct Case {
        Period period;
        std::optional<std::int64_t> seconds;  // none: refused as overflow
    };
    Period mixed;
    mixed.set(Grain::Year, 1);
    mixed.set(Grain::Quarter, 1);
    mixed.set(Grain::Month, 1);
    mixed.set(Grain::Week, 1);
    mixed.set(Grain::Day, 1);
    mixed.set(Grain::Hour, 1);
    mixed.set(Grain::Minute, 1);
    mixed.set(Grain::Second, 1);
    Period wraps;  // two counts whose sum wraps past the 64-bit range
    // Rounding down keeps each product at or below kMax, so neither multiplication overflows and
    // only the addition of the two can be refused.
    wraps.set(Grain::Year, kMax / 31'104'000);
    wraps.set(Grain::Quarter, kMax / 7'776'000);
    // Lengths are nominal: a month is 30 days (2'592'000 s), a quarter 90 and a year 360, whatever
    // the calendar says. The mixed case adds up to 42'166'861.
    const Case cases[] = {
        {Period{}, 0},
        {Period(Grain::Year, 999), 999LL * 31'104'000},
        {Period(Grain::Hour, -5), -18'000},
        {mixed, 31'104'000 + 7'776'000 + 2'592'000 + 604'800 + 86'400 + 3'600 + 60 + 1},
        {Period(Grain::Year, kMax / 1000), std::nullopt},
        {Period(Grain::Week, kMin), std::nullopt},
        {wraps, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = c.period.nominal_length_seconds();
        if (c.seconds) {
            ASSERT_TRUE(got) << debug_text(c.period);
            EXPECT_EQ(*got, *c.seconds);
        } else {
            ASSERT_FALSE(got) << debug_text(c.period);
            EXPECT_TRUE(got.error().is_rule_error());
        }
    }
}

TEST(PeriodNegated, NegatesEachCountAndRefusesTheMinimum) {
    Period p;
    p.set(Grain::Day, 2);
    p.set(Grain::Second, -7);
    auto n = p.negated();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->get(Grain::Day), -2);
    EXPECT_EQ(n->get(Grain::Second), 7);
    EXPECT_EQ(n->present_count(), 2);
    // The negation of kMin would be kMax + 1, which has no 64-bit representation.
    EXPECT_FALSE(Period(Grain::Hour, kMin).negated());
}

}  // namespace
}  // namespace grammar
