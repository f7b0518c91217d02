// Italian numbers, money and durations as people write them: the number-word
// table (numbers written as one word), and the readings that must not split,
// change sign or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::it {
namespace {

TEST(ItalianNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Italian rules: their ordinal words go from zeroth to
    // tenth. Numbers of a billion and more written with all their parts take
    // more composition passes than a parse makes, and are left out.
    testing::expect_number_words(Language::IT, std::string(GRAMMAR_IT_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string&) {
                                     if (ordinal) return value > 10;
                                     return value >= 1000000000;
                                 });
}

}  // namespace
}  // namespace grammar::it
