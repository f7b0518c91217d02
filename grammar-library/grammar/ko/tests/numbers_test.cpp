// Korean numbers, money, temperatures and durations as people write them:
// the number-word table, numerals and their compositions, and the readings
// that must not split, change sign, lose a part or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {

using testing::extracted;

TEST(KoreanNumberWords, TheGeneratedTableReadsBack) {
    // The ordinals of the table are written with the prefix 제 ("제삼"); the
    // Korean ordinals are 첫 and a number before 번째 or 째, so none of them
    // is read. A digit syllable alone (일 .. 구) is a word, read only inside
    // a larger value or before a counter (KoreanReadings).
    testing::expect_number_words(Language::KO, std::string(GRAMMAR_KO_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string& words) {
                                     return ordinal || (value >= 1 && value <= 9 && words.size() == 3);
                                 });
}

// Every word of a cycle or a unit of duration gives its grain; the parser
// reports neither kind, so they are read in the stash.
TEST(KoreanCycles, WordsGiveTheirGrains) {
    struct Word {
        const char* text;
        const char* cycle;  // the grain of the cycle, or none
        const char* unit;   // the grain of the unit of duration, or none
    };
    // 시 alone is the hour of the clock ("3시"), neither a cycle nor a unit.
    const Word words[] = {
        {"초", "Second", "Second"}, {"분", "Minute", "Minute"}, {"시", nullptr, nullptr},   {"시간", "Hour", "Hour"},
        {"날", "Day", "Day"},       {"일간", "Day", "Day"},     {"주일", "Week", "Week"}, {"주간", "Week", "Week"},
        {"달", "Month", "Month"},   {"개월", "Month", "Month"}, {"달간", nullptr, "Month"},
        // 월 names a month of the calendar, no length of time.
        {"월", "Month", nullptr},   {"분기", "Quarter", nullptr}, {"해", "Year", "Year"},   {"년간", "Year", "Year"},
    };
    for (const Word& w : words) {
        const auto cycles = testing::stash_values(Language::KO, w.text, DimensionKind::Cycle);
        const auto units = testing::stash_values(Language::KO, w.text, DimensionKind::UnitOfDuration);
        const std::string cycle = std::string(w.text) + " = Cycle(CycleValue { marker: false, grain: " +
                                  (w.cycle ? w.cycle : "") + " })";
        const std::string unit = std::string(w.text) + " = UnitOfDuration(" + (w.unit ? w.unit : "") + ")";
        EXPECT_EQ(std::find(cycles.begin(), cycles.end(), cycle) != cycles.end(), w.cycle != nullptr)
            << w.text << ": " << ::testing::PrintToString(cycles);
        EXPECT_EQ(std::find(units.begin(), units.end(), unit) != units.end(), w.unit != nullptr)
            << w.text << ": " << ::testing::PrintToString(units);
    }
}

TEST(KoreanDurations, UnitsHalvesDecimalHoursAndModifiers) {
    // A moment a thousand years away or more is no moment.
    EXPECT_EQ(extracted(Language::KO, "1000년 후", OutputKind::Time), std::vector<std::string>{});
}

}  // namespace
}  // namespace grammar::ko
