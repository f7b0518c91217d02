// The holiday names each language compiles in as names its rules do not read
// (<lang>/src/data/holiday_names.inc, written by scripts/holidays/names.mjs
// from the holiday calendars): each holds a time the rules read alone ("easter
// tuesday" holds a Tuesday), and neither that time nor any other is reported
// for the name, alone or with a clock time after it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

// Vectors, as a language's calendar may give no name at all.
const std::vector<std::string_view> kEnNames = {
#include "../en/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kFrNames = {
#include "../fr/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kDeNames = {
#include "../de/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kEsNames = {
#include "../es/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kItNames = {
#include "../it/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kPtNames = {
#include "../pt/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kJaNames = {
#include "../ja/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kKoNames = {
#include "../ko/src/data/holiday_names.inc"
};

struct NameRow {
    Language language;
    const std::vector<std::string_view>* names;
    // A clock time the language reads alone.
    std::string_view clock;
};

void PrintTo(const NameRow& r, std::ostream* out) { *out << language_code(r.language); }

class UnreadHolidayNames : public ::testing::TestWithParam<NameRow> {};

TEST_P(UnreadHolidayNames, NoTimeIsReportedForAName) {
    const NameRow& r = GetParam();
    for (const std::string_view name : *r.names) {
        EXPECT_EQ(testing::extracted(r.language, name, OutputKind::Time), std::vector<std::string>{})
            << "'" << name << "'";
        const std::string with_clock = std::string(name) + " " + std::string(r.clock);
        // The clock time beside the name may or may not be read, but nothing
        // that reaches into the name.
        for (const std::string& found : testing::extracted(r.language, with_clock, OutputKind::Time)) {
            EXPECT_TRUE(found.starts_with(std::string(r.clock) + " = ")) << "'" << with_clock << "' gives " << found;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnreadHolidayNames,
    ::testing::Values(NameRow{Language::EN, &kEnNames, "at 3 pm"}, NameRow{Language::FR, &kFrNames, "à 15h30"},
                      NameRow{Language::DE, &kDeNames, "um 15:30 Uhr"}, NameRow{Language::ES, &kEsNames, "a las 15:30"},
                      NameRow{Language::IT, &kItNames, "alle 15:30"}, NameRow{Language::PT_PT, &kPtNames, "às 15h30"},
                      NameRow{Language::PT_BR, &kPtNames, "às 15h30"}, NameRow{Language::JA, &kJaNames, "午後3時"},
                      NameRow{Language::KO, &kKoNames, "오후 3시"}),
    [](const ::testing::TestParamInfo<NameRow>& info) { return std::string(language_code(info.param.language)); });

}  // namespace
}  // namespace grammar
