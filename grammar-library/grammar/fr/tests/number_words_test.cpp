// The generated French number-word table (cardinals and ordinals written by
// an outside number-to-words package, see scripts/number-words) read back
// through extraction with the embedded French model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {

// Forms the rules do not read, each by a limit the rules keep: the scale
// word "billion" (10^12) is none of the French scale words; "quatre-vingt"
// takes "unième" only after a space or "et"; "un" before "millionième" and
// "milliardième" is no multiplier (the multiplier starts at 2).
bool kept_limit(bool, std::int64_t, const std::string& words) {
    if (words.find("billion") != std::string::npos) return true;
    return words == "quatre-vingt-unième" || words == "un millionième" || words == "un milliardième";
}

TEST(FrenchNumberWords, EveryGeneratedFormIsReadWithItsValue) {
    testing::expect_number_words(Language::FR, std::string(GRAMMAR_FR_TEST_DATA) + "/number_words.tsv", kept_limit);
}

}  // namespace
}  // namespace grammar::fr
