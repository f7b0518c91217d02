// Portuguese readings of forms every language shares: digits and halves with a
// scale word, thousands apart by a space before a currency code, and the
// dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::pt {
namespace {

using testing::output_kinds::M;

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
