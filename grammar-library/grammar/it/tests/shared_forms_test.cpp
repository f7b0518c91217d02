// Italian readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::it {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(ItalianSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 milioni", N, {"1318 milioni = Integer(1318000000)"}},
        {"1318", N, {"1318 = Integer(1318)"}},
        {"48.000 milioni", N, {"48.000 milioni = Integer(48000000000)"}},
        {"3 milioni e mezzo", N, {"3 milioni e mezzo = Integer(3500000)"}},
        {"tre milioni e mezzo", N, {"tre milioni e mezzo = Integer(3500000)"}},
        {"3 milioni", N, {"3 milioni = Integer(3000000)"}},
        {"2 miliardi e mezzo", N, {"2 miliardi e mezzo = Integer(2500000000)"}},
        {"mezzo milione", N, {"mezzo milione = Integer(500000)"}},
    };
    testing::expect_exact_readings(Language::IT, cases);
}

TEST(ItalianSharedForms, AmountsWithSpacedThousands) {
    const testing::ExactReading cases[] = {
        {"300 000 GBP", M, {"300 000 GBP = AmountOfMoney(300000, Exact, \"GBP\")"}},
        {"12 500 EUR", M, {"12 500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
    };
    testing::expect_exact_readings(Language::IT, cases);
}

TEST(ItalianSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::IT, "10 {sign}", "USD");
}

}  // namespace
}  // namespace grammar::it
