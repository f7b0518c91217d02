// French durations and cycles as the stash holds them after a parse, at
// the reference moment Tuesday 2013-02-12 04:30 UTC.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

constexpr auto kTime = DimensionKind::Time;

TEST(FrenchDurations, DurationsPlacedInTime) {
    // 999 years ago is a time; 1,000 years reach the length limit.
    EXPECT_FALSE(testing::resolved_over(Language::FR, "il y a 999 ans", kTime).empty());
    EXPECT_TRUE(testing::resolved_over(Language::FR, "il y a 1000 ans", kTime).empty());
    // "depuis", "ça fait" and "ca fait" give the same interval.
    const auto since = testing::resolved_over(Language::FR, "depuis 2 jours", kTime);
    ASSERT_FALSE(since.empty());
    EXPECT_EQ(testing::resolved_over(Language::FR, "ça fait 2 jours", kTime), since);
    EXPECT_EQ(testing::resolved_over(Language::FR, "ca fait 2 jours", kTime), since);
}

TEST(FrenchCycles, CountedCyclesAndCyclesOfATime) {
    const auto three_last = testing::resolved_over(Language::FR, "les 3 derniers jours", kTime);
    ASSERT_EQ(three_last.size(), 1u);
    EXPECT_NE(three_last.front().find("2013-02-09 00:00:00"), std::string::npos) << three_last.front();
    EXPECT_NE(three_last.front().find("2013-02-12 00:00:00"), std::string::npos) << three_last.front();
    EXPECT_EQ(testing::resolved_over(Language::FR, "3 derniers jours", kTime), three_last);
    const auto three_next = testing::resolved_over(Language::FR, "les 3 prochains jours", kTime);
    ASSERT_EQ(three_next.size(), 1u);
    EXPECT_NE(three_next.front().find("2013-02-13 00:00:00"), std::string::npos) << three_next.front();
    EXPECT_NE(three_next.front().find("2013-02-16 00:00:00"), std::string::npos) << three_next.front();
    EXPECT_EQ(testing::resolved_over(Language::FR, "ces 2 dernières semaines", kTime),
              testing::resolved_over(Language::FR, "les 2 dernières semaines", kTime));
    EXPECT_TRUE(testing::resolved_over(Language::FR, "les 3 jours qui suivent", kTime).empty());
    EXPECT_TRUE(testing::resolved_over(Language::FR, "1 jour suivant", kTime, "1 jour suivant").empty());
}

}  // namespace
}  // namespace grammar::fr
