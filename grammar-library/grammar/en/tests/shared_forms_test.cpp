// English readings of forms every language shares: digits and halves with a
// scale word, and the dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(EnglishSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 million", N, {"1318 million = Integer(1318000000)"}},
        {"48,000 million", N, {"48,000 million = Integer(48000000000)"}},
        {"13 million", N, {"13 million = Integer(13000000)"}},
        {"half a million", N, {"half a million = Integer(500000)"}},
        {"a million and a half", N, {"million and a half = Integer(1500000)"}},
    };
    testing::expect_exact_readings(Language::EN, cases);
}

TEST(EnglishSharedForms, AustralianAndUsDollarSigns) {
    const testing::ExactReading cases[] = {
        {"A$10", M, {"A$10 = AmountOfMoney(10, Exact, \"AUD\")"}},
        {"US$10", M, {"US$10 = AmountOfMoney(10, Exact, \"USD\")"}},
    };
    testing::expect_exact_readings(Language::EN, cases);
}

TEST(EnglishSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::EN, "{sign}10");
}

}  // namespace
}  // namespace grammar::en
