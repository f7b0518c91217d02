// Korean readings that came back wrong in sentences written by others:
// values with the particle, copula or counter written on their word, digits
// counting unit words, and 시 read as a length of time.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {


TEST(KoreanReadings, AYearInSyllablesFromAThousandIsAYear) {
    // Asked for times and durations at once, as extraction asks.
    const OutputKind kinds[] = {OutputKind::Duration, OutputKind::Time};
    const auto read = [&](const char* s) {
        return testing::extracted(Language::KO, s, kinds, "2026-12-16 09:30:00", "Asia/Seoul");
    };
    EXPECT_EQ(read("이천이십사 년"),
              std::vector<std::string>{"이천이십사 년 = Time(2024-01-01 00:00:00 +09:00, Year, Exact, latent: false)"});
    EXPECT_EQ(read("천구백팔십 년"),
              std::vector<std::string>{"천구백팔십 년 = Time(1980-01-01 00:00:00 +09:00, Year, Exact, latent: false)"});
    EXPECT_EQ(read("삼 년 동안"), std::vector<std::string>{"삼 년 동안 = Duration(Period { Year: 3 }, Exact)"});
}

// A Sino-Korean digit syllable glued to a native ten is the particle of the
// word more often than a unit ("열이 나요": a fever); the native units
// ("열둘") and a larger value or a counter still read the number.
TEST(KoreanReadings, ANativeTenWithADigitSyllableIsNoNumberAlone) {
    const auto read = [](const char* s) {
        return testing::extracted(Language::KO, s, kAllOutputKinds, "2026-12-16 09:30:00", "Asia/Seoul");
    };
    EXPECT_EQ(read("열이 나요"), std::vector<std::string>{});
    EXPECT_EQ(read("스물이 왔어"), std::vector<std::string>{"스물 = Integer(20)"});
    EXPECT_EQ(read("열둘"), std::vector<std::string>{"열둘 = Integer(12)"});
    EXPECT_EQ(read("십이"), std::vector<std::string>{"십이 = Integer(12)"});
}

// A number and 일 right after a month are its day, no count of days: said
// in March, "4월 27일 이후" is after 27 April, never after the day 27 days on
// that April also holds.
TEST(KoreanReadings, ADayAfterAMonthIsNoCountOfDays) {
    const auto read = [](const char* s) {
        return testing::extracted(Language::KO, s, kAllOutputKinds, "2027-03-10 09:00:00", "Asia/Seoul");
    };
    EXPECT_EQ(read("4월 27일 이후 연락해"),
              std::vector<std::string>{"4월 27일 이후 = After(2027-04-27 00:00:00 +09:00, Exact, latent: false)"});
    EXPECT_EQ(read("3개월 2일 후에 와"),
              std::vector<std::string>{"3개월 2일 후에 = Time(2027-06-12 00:00:00 +09:00, Day, Exact, latent: false)"});
}

}  // namespace
}  // namespace grammar::ko
