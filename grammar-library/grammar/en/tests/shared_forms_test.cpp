// English readings of forms every language shares: digits and halves with a
// scale word, and the dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {

constexpr auto N = OutputKind::Number;
constexpr auto M = OutputKind::AmountOfMoney;

TEST(EnglishSharedForms, DigitsAndHalvesCountAScaleWord) {
    const testing::ExactReading cases[] = {
        {"1318 million", N, {"1318 million = Integer(1318000000)"}},
        {"48,000 million", N, {"48,000 million = Integer(48000000000)"}},
        {"13 million", N, {"13 million = Integer(13000000)"}},
        {"half a million", N, {"half a million = Integer(500000)"}},
        {"a million and a half", N, {"a million and a half = Integer(1500000)"}},
    };
    testing::expect_exact_readings(Language::EN, cases);
}

TEST(EnglishSharedForms, PrefixedDollarsKeepTheirCurrency) {
    const testing::ExactReading cases[] = {
        {"C$10", M, {"C$10 = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"CAD$10", M, {"CAD$10 = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"HK$10", M, {"HK$10 = AmountOfMoney(10, Exact, \"HKD\")"}},
        {"MXN$10", M, {"MXN$10 = AmountOfMoney(10, Exact, \"MXN\")"}},
        {"NZD$10", M, {"NZD$10 = AmountOfMoney(10, Exact, \"NZD\")"}},
        {"$10", M, {"$10 = AmountOfMoney(10, Exact, \"$\")"}},
        {"A$10", M, {"A$10 = AmountOfMoney(10, Exact, \"AUD\")"}},
        {"US$10", M, {"US$10 = AmountOfMoney(10, Exact, \"USD\")"}},
    };
    testing::expect_exact_readings(Language::EN, cases);
}

}  // namespace
}  // namespace grammar::en
