// German readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(GermanSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 millionen", N, {"1318 millionen = Integer(1318000000)"}},
        {"48.000 millionen", N, {"48.000 millionen = Integer(48000000000)"}},
        {"dreieinhalb millionen", N, {"dreieinhalb millionen = Integer(3500000)"}},
        {"dreieinhalb", N, {"dreieinhalb = Float(3.5)"}},
        {"drei millionen", N, {"drei millionen = Integer(3000000)"}},
        {"eine million", N, {"eine million = Integer(1000000)"}},
    };
    testing::expect_exact_readings(Language::DE, cases);
}

TEST(GermanSharedForms, AmountsWithSpacedThousands) {
    const testing::ExactReading cases[] = {
        {"300 000 GBP", M, {"300 000 GBP = AmountOfMoney(300000, Exact, \"GBP\")"}},
        {"12 500 EUR", M, {"12 500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
        {"12.500 EUR", M, {"12.500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
    };
    testing::expect_exact_readings(Language::DE, cases);
}

TEST(GermanSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::DE, "10 {sign}");
}

}  // namespace
}  // namespace grammar::de
