// French readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(FrenchSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 millions", N, {"1318 millions = Integer(1318000000)"}},
        {"1318", N, {"1318 = Integer(1318)"}},
        {"13 millions", N, {"13 millions = Integer(13000000)"}},
        {"1 318 millions", N, {"1 318 millions = Integer(1318000000)"}},
        {"1.318 millions", N, {"1.318 millions = Integer(1318000000)"}},
        {"un million et demi", N, {"un million et demi = Integer(1500000)"}},
        {"deux millions et demi", N, {"deux millions et demi = Integer(2500000)"}},
        {"deux milliards et demi", N, {"deux milliards et demi = Integer(2500000000)"}},
        {"un million", N, {"un million = Integer(1000000)"}},
        {"deux et demi", N, {"deux et demi = Float(2.5)"}},
        {"un million deux mille", N, {"un million deux mille = Integer(1002000)"}},
    };
    testing::expect_exact_readings(Language::FR, cases);
}

TEST(FrenchSharedForms, AmountsWithSpacedThousands) {
    const testing::ExactReading cases[] = {
        {"300 000 GBP", M, {"300 000 GBP = AmountOfMoney(300000, Exact, \"GBP\")"}},
        {"12 500 EUR", M, {"12 500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
        {"300 GBP", M, {"300 GBP = AmountOfMoney(300, Exact, \"GBP\")"}},
        {"1318 millions d'euros", M, {"1318 millions d'euros = AmountOfMoney(1318000000, Exact, \"EUR\")"}},
        {"10 US$", M, {"10 US$ = AmountOfMoney(10, Exact, \"USD\")"}},
    };
    testing::expect_exact_readings(Language::FR, cases);
}

TEST(FrenchSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::FR, "10 {sign}");
}

}  // namespace
}  // namespace grammar::fr
