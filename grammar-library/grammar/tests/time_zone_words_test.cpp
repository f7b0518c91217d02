// The time-zone words each language compiles in (<lang>/src/data/
// time_zone_words.inc, written by scripts/time-zones from the locales' zone
// names): a clock time that the language reads alone is not reported beside
// any of them, since no rule reads a zone and the time meant is then not the
// time here.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

constexpr std::string_view kEn[] = {
#include "../en/src/data/time_zone_words.inc"
};
constexpr std::string_view kFr[] = {
#include "../fr/src/data/time_zone_words.inc"
};
constexpr std::string_view kDe[] = {
#include "../de/src/data/time_zone_words.inc"
};
constexpr std::string_view kEs[] = {
#include "../es/src/data/time_zone_words.inc"
};
constexpr std::string_view kIt[] = {
#include "../it/src/data/time_zone_words.inc"
};
constexpr std::string_view kPt[] = {
#include "../pt/src/data/time_zone_words.inc"
};
constexpr std::string_view kJa[] = {
#include "../ja/src/data/time_zone_words.inc"
};
constexpr std::string_view kKo[] = {
#include "../ko/src/data/time_zone_words.inc"
};

struct Row {
    Language language;
    // A clock time the language's rules read alone.
    std::string_view time;
    std::span<const std::string_view> zones;
};

void PrintTo(const Row& r, std::ostream* out) { *out << language_code(r.language); }

class TimeZoneWords : public ::testing::TestWithParam<Row> {};

TEST_P(TimeZoneWords, AClockTimeBesideAZoneIsNotReported) {
    const Row& r = GetParam();
    ASSERT_FALSE(r.zones.empty());
    ASSERT_FALSE(testing::extracted(r.language, r.time, OutputKind::Time).empty())
        << "'" << r.time << "' is no longer read alone";
    for (const std::string_view zone : r.zones) {
        const std::string sentence = std::string(r.time) + " " + std::string(zone);
        EXPECT_EQ(testing::extracted(r.language, sentence, OutputKind::Time), std::vector<std::string>{})
            << "'" << sentence << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TimeZoneWords,
    ::testing::Values(Row{Language::EN, "at 3 pm", kEn}, Row{Language::FR, "à 15h30", kFr},
                      Row{Language::DE, "um 15:30 Uhr", kDe}, Row{Language::ES, "a las 15:30", kEs},
                      Row{Language::IT, "alle 15:30", kIt}, Row{Language::PT_PT, "às 15h30", kPt},
                      Row{Language::PT_BR, "às 15h30", kPt}, Row{Language::JA, "午後3時", kJa},
                      Row{Language::KO, "오후 3시", kKo}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(language_code(info.param.language)); });

}  // namespace
}  // namespace grammar
