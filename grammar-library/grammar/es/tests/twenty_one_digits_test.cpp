// "veintiún", the form of twenty-one before a masculine noun, and digits that
// belong to a longer number.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

using testing::output_kinds::D;
using testing::output_kinds::M;
using testing::output_kinds::N;

TEST(SpanishTwentyOne, TheShortFormBeforeANounIsTwentyOne) {
    const testing::ExactReading cases[] = {
        {"veintiún", N, {"veintiún = Integer(21)"}},
        {"veintiun", N, {"veintiun = Integer(21)"}},
        {"veintiún euros", M, {R"(veintiún euros = AmountOfMoney(21, Exact, "EUR"))"}},
        {"espera veintiún minutos", D, {"veintiún minutos = Duration(Period { Minute: 21 }, Exact)"}},
        {"veintiún mil personas", N, {"veintiún mil = Integer(21000)"}},
        {"ciento veintiún euros", M, {R"(ciento veintiún euros = AmountOfMoney(121, Exact, "EUR"))"}},
        {"doscientos un euros", M, {R"(doscientos un euros = AmountOfMoney(201, Exact, "EUR"))"}},
        {"treinta y un", N, {"treinta y un = Integer(31)"}},
    };
    testing::expect_exact_readings(Language::ES, cases);
}

// Digits joined by "." or "," to more digits are part of that number, not a
// number of their own.
TEST(SpanishDigits, DigitsJoinedToALongerNumberAreNoNumberAlone) {
    const testing::ExactReading cases[] = {
        {"1,5", N, {"1,5 = Float(1.5)"}},
        {"1.500", N, {"1.500 = Integer(1500)"}},
        {"1.234,5", N, {"1.234,5 = Float(1234.5)"}},
        {"3,50 euros 2 veces", M, {R"(3,50 euros = AmountOfMoney(3.5, Exact, "EUR"))"}},
        {"12.5", N, {}},
        {"10 y 5", N, {"10 = Integer(10)", "5 = Integer(5)"}},
    };
    testing::expect_exact_readings(Language::ES, cases);
}

}  // namespace
}  // namespace grammar::es
