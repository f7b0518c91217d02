// French amounts of money, temperatures and percentages as the stash holds
// them after a parse.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::check_cases;
// Second column of the rows. Values are compared within one kind, so "20" can carry a latent
// temperature without a plain number reading over the same text satisfying the row.
constexpr auto kMoney = DimensionKind::AmountOfMoney;
constexpr auto kTemperature = DimensionKind::Temperature;
constexpr auto kPercentage = DimensionKind::Percentage;

// A row ending in true passes when that exact text is missing over the span, so it also passes if
// the span carries some other value. "3 francs" thus rules out CHF and leaves open what else may
// be read there.
TEST(FrenchMoney, CurrencyWordsCodesAndSigns) {
    // A unit may not stop inside a word: "3 krw" gives KRW, and its "3 kr" must not give KR.
    // Longer units do not remove shorter ones, however: "3 dollars canadiens" holds CAD over the
    // whole text and "$" over "3 dollars". The sign "¥" stays a unit apart from the JPY of "yens",
    // and "balles" counts money with no unit at all.
    check_cases(Language::FR, {
        {"3 €", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 eur", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 euro", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 bitcoins", kMoney, R"(AmountOfMoney(3, Exact, "฿"))"},
        {"3 ฿", kMoney, R"(AmountOfMoney(3, Exact, "฿"))"},
        {"3 renmimbi", kMoney, R"(AmountOfMoney(3, Exact, "CNY"))"},
        {"3 yens", kMoney, R"(AmountOfMoney(3, Exact, "JPY"))"},
        {"3 ¥", kMoney, R"(AmountOfMoney(3, Exact, "¥"))"},
        {"3 krw", kMoney, R"(AmountOfMoney(3, Exact, "KRW"))"},
        {"3 krw", kMoney, R"(AmountOfMoney(3, Exact, "KR"))", "3 kr", true},
        // "cor[ée]ns?" knows no "coréens": the plain "wons" names the unit.
        {"3 wons sud-coréens", kMoney, R"(AmountOfMoney(3, Exact, "KRW"))", "3 wons"},
        {"3 wons sud-corén", kMoney, R"(AmountOfMoney(3, Exact, "KRW"))"},
        {"3 dollars canadiens", kMoney, R"(AmountOfMoney(3, Exact, "CAD"))"},
        {"3 dollars canadiens", kMoney, R"(AmountOfMoney(3, Exact, "$"))", "3 dollars"},
        {"3 couronnes danoises", kMoney, R"(AmountOfMoney(3, Exact, "DKK"))"},
        {"3 livres sterling", kMoney, R"(AmountOfMoney(3, Exact, "GBP"))"},
        {"3 francs suisses", kMoney, R"(AmountOfMoney(3, Exact, "CHF"))"},
        {"3 francs", kMoney, R"(AmountOfMoney(3, Exact, "CHF"))", "", true},
        {"3 pennies", kMoney, R"(AmountOfMoney(3, Exact, "cent"))"},
        {"3 balles", kMoney, "AmountOfMoney(3, Exact, None)"},
    });
}

// Named centimes are added as hundredths with no upper bound of 99: 3 euros 150 centimes is 3 +
// 150/100 = 4.5. A comma between the two parts prevents the sum.
TEST(FrenchMoney, AmountsCentsAndPrecision) {
    // "dizaine" and "douzaine" make an amount approximate by themselves, as in 2 x 12 = 24.
    // "environ" leaves that as it is, while "exactement" turns it to Exact. Precision is part of
    // the compared text, so a change there fails the row even when the number is right.
    check_cases(Language::FR, {
        {"3 euros 50 centimes", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros et 50 centimes", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 50", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 150 centimes", kMoney, R"(AmountOfMoney(4.5, Exact, "EUR"))"},
        {"3 balles 50", kMoney, "AmountOfMoney(3.5, Exact, None)"},
        {"3 euros, 50 centimes", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))", "", true},
        {"environ 3 euros 50 centimes", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))", "environ 3 euros 50 centimes"},
        {"trois millions de dollars", kMoney, R"(AmountOfMoney(3000000, Exact, "$"))"},
        {"une dizaine d'euros", kMoney, R"(AmountOfMoney(10, Approximate, "EUR"))"},
        {"deux douzaines de dollars", kMoney, R"(AmountOfMoney(24, Approximate, "$"))"},
        {"une dizaine d’euros", kMoney, R"(AmountOfMoney(10, Approximate, "EUR"))", "", true},
        {"environ une dizaine d'euros", kMoney, R"(AmountOfMoney(10, Approximate, "EUR"))"},
        {"exactement une dizaine d'euros", kMoney, R"(AmountOfMoney(10, Exact, "EUR"))"},
        {"près de 3 euros", kMoney, R"(AmountOfMoney(3, Approximate, "EUR"))"},
        {"3 euros pile", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 euros tout rond", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"pile 3 euros", kMoney, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"12,50 €", kMoney, R"(AmountOfMoney(12.5, Exact, "EUR"))"},
    });
}

// Only a whole amount followed by a whole number from 1 to 99, itself not
// followed by a scale word, reads as an amount with cents.
TEST(FrenchMoney, ANumberAfterAnAmountIsCentsOnlyWhenItCanBe) {
    // The refused values are what the sum would give if the limits were dropped: 3.50 + 2/100 =
    // 3.52, 3 + 150/100 = 4.5 and 3 + 2.5/100 = 3.025. In "3 euros 50 millions" the 50 belongs to
    // the scale word, so even the shorter "3 euros 50" must not become 3.5. Naming the unit, as in
    // "50 cents", joins as before.
    check_cases(Language::FR, {
        {"3,50 euros 2 fois", kMoney, R"(AmountOfMoney(3.52, Exact, "EUR"))", "3,50 euros 2", true},
        {"3 euros 150", kMoney, R"(AmountOfMoney(4.5, Exact, "EUR"))", "", true},
        {"3 euros 50 millions", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))", "3 euros 50", true},
        {"3 euros 50 cents", kMoney, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 2,5", kMoney, R"(AmountOfMoney(3.025, Exact, "EUR"))", "", true},
        {"50 centimes 3", kMoney, R"(AmountOfMoney(0.53, Exact, "cent"))", "", true},
    });
}

// The scale multiplies the whole decimal, 2.5 x 1,000,000 = 2500000, and not just the digits after
// the comma.
TEST(FrenchMoney, ADecimalBeforeAScaleWordKeepsItsWholeAmount) {
    check_cases(Language::FR, {
        {"2,5 millions d'euros", kMoney, R"(AmountOfMoney(2500000, Exact, "EUR"))"},
        {"1,5 milliard de dollars", kMoney, R"(AmountOfMoney(1500000000, Exact, "$"))"},
    });
}

// A bare number is only a latent temperature with no unit. Either a unit or "en dessous de zéro"
// makes it non-latent, and the latter also negates it: 5 becomes -5, still with unit None when no
// degree word is present.
TEST(FrenchTemperatures, UnitsBelowZeroAndLatentNumbers) {
    // "20 c" is celsius, but the same letters inside "20 cm" are not, and "kelvins" does not fall
    // back to "kelvin".
    check_cases(Language::FR, {
        {"20", kTemperature, "Temperature(20, None, latent: true)"},
        {"20°", kTemperature, R"(Temperature(20, "degree", latent: false))"},
        {"20 degrés celsius", kTemperature, R"(Temperature(20, "degree", latent: false))", "20 degrés"},
        {"20 degrés celsius", kTemperature, R"(Temperature(20, "celsius", latent: false))"},
        {"20 c", kTemperature, R"(Temperature(20, "celsius", latent: false))"},
        {"20 cm", kTemperature, R"(Temperature(20, "celsius", latent: false))", "20 c", true},
        {"70 fahrenheit", kTemperature, R"(Temperature(70, "fahrenheit", latent: false))"},
        {"300 kelvin", kTemperature, R"(Temperature(300, "kelvin", latent: false))"},
        {"300 kelvins", kTemperature, R"(Temperature(300, "kelvin", latent: false))", "300 kelvin", true},
        {"5 degrés en dessous de zéro", kTemperature, R"(Temperature(-5, "degree", latent: false))"},
        {"5 en dessous de zero", kTemperature, "Temperature(-5, None, latent: false)"},
        {"5 en dessous de 0", kTemperature, "Temperature(-5, None, latent: false)"},
        {"moins cinq degrés", kTemperature, R"(Temperature(-5, "degree", latent: false))"},
    });
}

// The value stays on the scale of a hundred, 50 and not 0.5, and keeps the number's sign and
// decimals.
TEST(FrenchPercentages, SignsAndWords) {
    // A doubled sign blocks the shorter "50 %" too, and a word between number and sign prevents
    // the reading.
    check_cases(Language::FR, {
        {"50 %", kPercentage, "Percentage(50)"},
        {"50%", kPercentage, "Percentage(50)"},
        {"2,5 pour cent", kPercentage, "Percentage(2.5)"},
        {"20 pourcents", kPercentage, "Percentage(20)"},
        {"20 pour-cent", kPercentage, "Percentage(20)"},
        {"20 p.c.", kPercentage, "Percentage(20)"},
        {"20 p. cent", kPercentage, "Percentage(20)"},
        {"moins 3 %", kPercentage, "Percentage(-3)"},
        {"50 %%", kPercentage, "Percentage(50)", "50 %", true},
        {"50 de %", kPercentage, "Percentage(50)", "", true},
    });
}

}  // namespace
}  // namespace grammar::fr
