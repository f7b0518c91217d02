// Japanese readings of the dollar signs of other countries, which keep their
// currency as in every language.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

constexpr auto M = OutputKind::AmountOfMoney;

TEST(JapaneseSharedForms, PrefixedDollarsKeepTheirCurrency) {
    const testing::ExactReading cases[] = {
        {"10C$", M, {"10C$ = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"10CAD$", M, {"10CAD$ = AmountOfMoney(10, Exact, \"CAD\")"}},
        {"10HK$", M, {"10HK$ = AmountOfMoney(10, Exact, \"HKD\")"}},
        {"10MXN$", M, {"10MXN$ = AmountOfMoney(10, Exact, \"MXN\")"}},
        {"10NZD$", M, {"10NZD$ = AmountOfMoney(10, Exact, \"NZD\")"}},
        {"10$", M, {"10$ = AmountOfMoney(10, Exact, \"$\")"}},
    };
    testing::expect_exact_readings(Language::JA, cases);
}

}  // namespace
}  // namespace grammar::ja
