// Numbers written with their thousands in groups of three after a space
// ("1 000 euros"), as French writes them, the no-break spaces included.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {

using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(FrenchGroupedThousands, AreReadAsTheWholeNumber) {
    const testing::ExactReading cases[] = {
        {"1 000 euros", M, {R"(1 000 euros = AmountOfMoney(1000, Exact, "EUR"))"}},
        {"10 000", N, {"10 000 = Integer(10000)"}},
        {"1 000 000 d'habitants", N, {"1 000 000 = Integer(1000000)"}},
        {"1\u00a0000 €", M, {"1\u00a0000 € = AmountOfMoney(1000, Exact, \"EUR\")"}},
        {"250\u202f000 euros", M, {"250\u202f000 euros = AmountOfMoney(250000, Exact, \"EUR\")"}},
        {"1 000,50 €", M, {R"(1 000,50 € = AmountOfMoney(1000.5, Exact, "EUR"))"}},
        {"le 3 000 fois", N, {"3 000 = Integer(3000)"}},
        {"entre 1 et 2 000", N, {"1 = Integer(1)", "2 000 = Integer(2000)"}},
        {"1.000 euros", M, {R"(1.000 euros = AmountOfMoney(1000, Exact, "EUR"))"}},
    };
    testing::expect_exact_readings(Language::FR, cases);
}

// Only groups of exactly three digits after a first group of one to three
// join; one kind of separator per number.
TEST(FrenchGroupedThousands, OtherDigitsAfterASpaceStayNumbersOfTheirOwn) {
    const testing::ReadingCase cases[] = {
        {"12 34 56", N, {"12 = Integer(12)", "34 = Integer(34)", "56 = Integer(56)"}, {"12 34", "34 56"}},
        {"1 2000", N, {"1 = Integer(1)", "2000 = Integer(2000)"}, {"1 2000", "1 200"}},
        {"1 0000", N, {"1 = Integer(1)"}, {"1 0000", "1 000"}},
        {"1234 567", N, {"1234 = Integer(1234)", "567 = Integer(567)"}, {"1234 567", "234 567"}},
        {"1.000 000", N, {"1.000 = Integer(1000)"}, {"1.000 000"}},
    };
    testing::expect_readings(Language::FR, cases);
}

}  // namespace
}  // namespace grammar::fr
