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
const std::vector<std::string_view> kEn = {
#include "../en/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kFr = {
#include "../fr/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kDe = {
#include "../de/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kEs = {
#include "../es/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kIt = {
#include "../it/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kPt = {
#include "../pt/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kJa = {
#include "../ja/src/data/holiday_names.inc"
};
const std::vector<std::string_view> kKo = {
#include "../ko/src/data/holiday_names.inc"
};

struct Row {
    Language language;
    const std::vector<std::string_view>* names;
    // A clock time the language reads alone.
    std::string_view clock;
};

void PrintTo(const Row& r, std::ostream* out) { *out << language_code(r.language); }

class UnreadHolidayNames : public ::testing::TestWithParam<Row> {};

TEST_P(UnreadHolidayNames, NoTimeIsReportedForAName) {
    const Row& r = GetParam();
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
    ::testing::Values(Row{Language::EN, &kEn, "at 3 pm"}, Row{Language::FR, &kFr, "à 15h30"},
                      Row{Language::DE, &kDe, "um 15:30 Uhr"}, Row{Language::ES, &kEs, "a las 15:30"},
                      Row{Language::IT, &kIt, "alle 15:30"}, Row{Language::PT_PT, &kPt, "às 15h30"},
                      Row{Language::PT_BR, &kPt, "às 15h30"}, Row{Language::JA, &kJa, "午後3時"},
                      Row{Language::KO, &kKo, "오후 3시"}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(language_code(info.param.language)); });

}  // namespace
}  // namespace grammar
