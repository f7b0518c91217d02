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

constexpr std::string_view kEnZones[] = {
#include "../en/src/data/time_zone_words.inc"
};
constexpr std::string_view kFrZones[] = {
#include "../fr/src/data/time_zone_words.inc"
};
constexpr std::string_view kDeZones[] = {
#include "../de/src/data/time_zone_words.inc"
};
constexpr std::string_view kEsZones[] = {
#include "../es/src/data/time_zone_words.inc"
};
constexpr std::string_view kItZones[] = {
#include "../it/src/data/time_zone_words.inc"
};
constexpr std::string_view kPtZones[] = {
#include "../pt/src/data/time_zone_words.inc"
};
constexpr std::string_view kJaZones[] = {
#include "../ja/src/data/time_zone_words.inc"
};
constexpr std::string_view kKoZones[] = {
#include "../ko/src/data/time_zone_words.inc"
};

struct ZoneRow {
    Language language;
    // A clock time the language's rules read alone.
    std::string_view time;
    std::span<const std::string_view> zones;
};

void PrintTo(const ZoneRow& r, std::ostream* out) { *out << language_code(r.language); }

class TimeZoneWords : public ::testing::TestWithParam<ZoneRow> {};

TEST_P(TimeZoneWords, AClockTimeBesideAZoneIsNotReported) {
    const ZoneRow& r = GetParam();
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
    ::testing::Values(ZoneRow{Language::EN, "at 3 pm", kEnZones}, ZoneRow{Language::FR, "à 15h30", kFrZones},
                      ZoneRow{Language::DE, "um 15:30 Uhr", kDeZones}, ZoneRow{Language::ES, "a las 15:30", kEsZones},
                      ZoneRow{Language::IT, "alle 15:30", kItZones}, ZoneRow{Language::PT_PT, "às 15h30", kPtZones},
                      ZoneRow{Language::PT_BR, "às 15h30", kPtZones}, ZoneRow{Language::JA, "午後3時", kJaZones},
                      ZoneRow{Language::KO, "오후 3시", kKoZones}),
    [](const ::testing::TestParamInfo<ZoneRow>& info) { return std::string(language_code(info.param.language)); });

}  // namespace
}  // namespace grammar
