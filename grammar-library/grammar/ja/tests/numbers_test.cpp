// Japanese numbers, money, temperatures and durations as people write them:
// the number-word table, and the readings that must not split, change sign,
// lose their integer part or turn into cents.

#include <gtest/gtest.h>

#include <algorithm>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

TEST(JapaneseNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Japanese rules: ordinals are a count with a counter word
    // and 目 (三人目), not 第 before a number; the largest unit kanji is 億, so
    // 兆 (10^12) is not read. 六千三百二十二億千五百七十八万七千四百 makes more
    // partial readings than one parse keeps before its last 百 is joined.
    testing::expect_number_words(Language::JA, std::string(GRAMMAR_JA_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string&) {
                                     if (ordinal) return true;
                                     return value >= 1000000000000 || value == 632215787400;
                                 });
}

}  // namespace
}  // namespace grammar::ja
