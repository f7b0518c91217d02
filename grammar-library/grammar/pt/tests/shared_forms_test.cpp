// Portuguese readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::pt {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(PortugueseSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 milhões", N, {"1318 milhões = Integer(1318000000)"}},
        {"48.000 milhões", N, {"48.000 milhões = Integer(48000000000)"}},
        {"48 000 milhões", N, {"48 000 milhões = Integer(48000000000)"}},
        {"um milhão e meio", N, {"um milhão e meio = Integer(1500000)"}},
        {"meio milhão", N, {"meio milhão = Integer(500000)"}},
    };
    testing::expect_exact_readings(Language::PT_PT, cases);
}

TEST(PortugueseSharedForms, AmountsWithSpacedThousands) {
    const testing::ExactReading cases[] = {
        {"300 000 GBP", M, {"300 000 GBP = AmountOfMoney(300000, Exact, \"GBP\")"}},
        {"300 000 euros", M, {"300 000 euros = AmountOfMoney(300000, Exact, \"EUR\")"}},
        {"300.000 euros", M, {"300.000 euros = AmountOfMoney(300000, Exact, \"EUR\")"}},
    };
    testing::expect_exact_readings(Language::PT_BR, cases);
}

TEST(PortugueseSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::PT_BR, "10 {sign}");
}

}  // namespace
}  // namespace grammar::pt
