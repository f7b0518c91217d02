// Spanish numbers, money and durations as people write them: the number-word
// table and the readings that must not split, change sign or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

TEST(SpanishNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Spanish rules: "billón" (10^12) is not among their scale
    // words, which stop at "mil millones"; their ordinal words go from first
    // up to the thirty-ninth.
    testing::expect_number_words(Language::ES, std::string(GRAMMAR_ES_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string& words) {
                                     if (ordinal) return value > 39;
                                     return words.find("bill") != std::string::npos;
                                 });
}

}  // namespace
}  // namespace grammar::es
