// Korean readings of the dollar signs of other countries, which keep their
// currency as in every language.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {

constexpr auto M = OutputKind::AmountOfMoney;

TEST(KoreanSharedForms, PrefixedDollarsKeepTheirCurrency) {
    const testing::ExactReading cases[] = {
        {"C$10", M, {"C$10 = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"CAD$10", M, {"CAD$10 = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"HK$10", M, {"HK$10 = AmountOfMoney(10, Exact, \"HKD\")"}},
        {"MXN$10", M, {"MXN$10 = AmountOfMoney(10, Exact, \"MXN\")"}},
        {"NZD$10", M, {"NZD$10 = AmountOfMoney(10, Exact, \"NZD\")"}},
        {"$10", M, {"$10 = AmountOfMoney(10, Exact, \"$\")"}},
    };
    testing::expect_exact_readings(Language::KO, cases);
}

}  // namespace
}  // namespace grammar::ko
