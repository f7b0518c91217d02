// What the Japanese rules report for the shapes where a wrong reading is
// easy: numerals that must not compose, sums of durations, durations turned
// into times and their limit, approximate and exact markers.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

// A duration of 1,000 years of 360 days or more is never turned into a time.
TEST(JapaneseDurations, BecomeTimesOnlyBelowAThousandYears) {
    const auto times_over_whole = [](const std::string& sentence) {
        const auto values = testing::stash_values(Language::JA, sentence, DimensionKind::Time);
        return std::count_if(values.begin(), values.end(),
                             [&](const std::string& v) { return v.starts_with(sentence + " = "); });
    };
    EXPECT_EQ(times_over_whole("今から999年"), 1);
    EXPECT_EQ(times_over_whole("999年後"), 1);
    EXPECT_EQ(times_over_whole("今から1000年"), 0);
    EXPECT_EQ(times_over_whole("1000年後"), 0);
    EXPECT_EQ(times_over_whole("12000ヶ月後"), 0);
    EXPECT_EQ(times_over_whole("360000日前"), 0);
}

}  // namespace
}  // namespace grammar::ja
