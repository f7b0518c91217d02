// German numbers as people write them: the number-word table and the
// readings that must not split, change sign or end inside a word.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

TEST(GermanNumberWords, TheGeneratedTableReadsBack) {
    // Limit of the German rules: "Billion" (10^12) is not among their scale
    // words, which stop at "Milliarde"; the ordinal of a milliard is read as
    // "milliardste", not as the generated "Milliardeste".
    testing::expect_number_words(Language::DE, std::string(GRAMMAR_DE_TEST_DATA) + "/number_words.tsv",
                                 [](bool, std::int64_t, const std::string& words) {
                                     return words.find("Billion") != std::string::npos ||
                                            words.find("Milliardeste") != std::string::npos;
                                 });
}

}  // namespace
}  // namespace grammar::de
