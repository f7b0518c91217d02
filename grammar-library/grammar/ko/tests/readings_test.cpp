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

}  // namespace
}  // namespace grammar::ko
