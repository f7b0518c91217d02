// Spanish readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(SpanishSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"48.000 millones", N, {"48.000 millones = Integer(48000000000)"}},
        {"48.000", N, {"48.000 = Integer(48000)"}},
        {"48 millones", N, {"48 millones = Integer(48000000)"}},
        {"48 000 millones", N, {"48 000 millones = Integer(48000000000)"}},
        {"un millón y medio", N, {"un millón y medio = Integer(1500000)"}},
        {"dos millones y medio", N, {"dos millones y medio = Integer(2500000)"}},
        {"medio millón", N, {"medio millón = Integer(500000)"}},
        {"un millón", N, {"un millón = Integer(1000000)"}},
    };
    testing::expect_exact_readings(Language::ES, cases);
}

TEST(SpanishSharedForms, AmountsWithSpacedThousands) {
    const testing::ExactReading cases[] = {
        {"13180 millones de dólares", M, {"13180 millones de dólares = AmountOfMoney(13180000000, Exact, \"$\")"}},
        {"300 000 GBP", M, {"300 000 GBP = AmountOfMoney(300000, Exact, \"GBP\")"}},
        {"12 500 EUR", M, {"12 500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
        {"12.500 EUR", M, {"12.500 EUR = AmountOfMoney(12500, Exact, \"EUR\")"}},
    };
    testing::expect_exact_readings(Language::ES, cases);
}

TEST(SpanishSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::ES, "10 {sign}");
}

}  // namespace
}  // namespace grammar::es
