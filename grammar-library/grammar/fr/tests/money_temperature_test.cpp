// French amounts of money, temperatures and percentages as the stash holds
// them after a parse.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::check_cases;
constexpr auto M = DimensionKind::AmountOfMoney;
constexpr auto T = DimensionKind::Temperature;
constexpr auto P = DimensionKind::Percentage;

TEST(FrenchMoney, CurrencyWordsCodesAndSigns) {
    check_cases(Language::FR, {
        {"3 €", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 eur", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 euro", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 bitcoins", M, R"(AmountOfMoney(3, Exact, "฿"))"},
        {"3 ฿", M, R"(AmountOfMoney(3, Exact, "฿"))"},
        {"3 renmimbi", M, R"(AmountOfMoney(3, Exact, "CNY"))"},
        {"3 yens", M, R"(AmountOfMoney(3, Exact, "JPY"))"},
        {"3 ¥", M, R"(AmountOfMoney(3, Exact, "¥"))"},
        {"3 krw", M, R"(AmountOfMoney(3, Exact, "KRW"))"},
        {"3 krw", M, R"(AmountOfMoney(3, Exact, "KR"))", "3 kr", true},
        // "cor[ée]ns?" knows no "coréens": the plain "wons" names the unit.
        {"3 wons sud-coréens", M, R"(AmountOfMoney(3, Exact, "KRW"))", "3 wons"},
        {"3 wons sud-corén", M, R"(AmountOfMoney(3, Exact, "KRW"))"},
        {"3 dollars canadiens", M, R"(AmountOfMoney(3, Exact, "CAD"))"},
        {"3 dollars canadiens", M, R"(AmountOfMoney(3, Exact, "$"))", "3 dollars"},
        {"3 couronnes danoises", M, R"(AmountOfMoney(3, Exact, "DKK"))"},
        {"3 livres sterling", M, R"(AmountOfMoney(3, Exact, "GBP"))"},
        {"3 francs suisses", M, R"(AmountOfMoney(3, Exact, "CHF"))"},
        {"3 francs", M, R"(AmountOfMoney(3, Exact, "CHF"))", "", true},
        {"3 pennies", M, R"(AmountOfMoney(3, Exact, "cent"))"},
        {"3 balles", M, "AmountOfMoney(3, Exact, None)"},
    });
}

TEST(FrenchMoney, AmountsCentsAndPrecision) {
    check_cases(Language::FR, {
        {"3 euros 50 centimes", M, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros et 50 centimes", M, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 50", M, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 150 centimes", M, R"(AmountOfMoney(4.5, Exact, "EUR"))"},
        {"3 balles 50", M, "AmountOfMoney(3.5, Exact, None)"},
        {"3 euros, 50 centimes", M, R"(AmountOfMoney(3.5, Exact, "EUR"))", "", true},
        {"environ 3 euros 50 centimes", M, R"(AmountOfMoney(3.5, Exact, "EUR"))", "environ 3 euros 50 centimes"},
        {"trois millions de dollars", M, R"(AmountOfMoney(3000000, Exact, "$"))"},
        {"une dizaine d'euros", M, R"(AmountOfMoney(10, Approximate, "EUR"))"},
        {"deux douzaines de dollars", M, R"(AmountOfMoney(24, Approximate, "$"))"},
        {"une dizaine d’euros", M, R"(AmountOfMoney(10, Approximate, "EUR"))", "", true},
        {"environ une dizaine d'euros", M, R"(AmountOfMoney(10, Approximate, "EUR"))"},
        {"exactement une dizaine d'euros", M, R"(AmountOfMoney(10, Exact, "EUR"))"},
        {"près de 3 euros", M, R"(AmountOfMoney(3, Approximate, "EUR"))"},
        {"3 euros pile", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"3 euros tout rond", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"pile 3 euros", M, R"(AmountOfMoney(3, Exact, "EUR"))"},
        {"12,50 €", M, R"(AmountOfMoney(12.5, Exact, "EUR"))"},
    });
}

// Only a whole amount followed by a whole number from 1 to 99, itself not
// followed by a scale word, reads as an amount with cents.
TEST(FrenchMoney, ANumberAfterAnAmountIsCentsOnlyWhenItCanBe) {
    check_cases(Language::FR, {
        {"3,50 euros 2 fois", M, R"(AmountOfMoney(3.52, Exact, "EUR"))", "3,50 euros 2", true},
        {"3 euros 150", M, R"(AmountOfMoney(4.5, Exact, "EUR"))", "", true},
        {"3 euros 50 millions", M, R"(AmountOfMoney(3.5, Exact, "EUR"))", "3 euros 50", true},
        {"3 euros 50 cents", M, R"(AmountOfMoney(3.5, Exact, "EUR"))"},
        {"3 euros 2,5", M, R"(AmountOfMoney(3.025, Exact, "EUR"))", "", true},
        {"50 centimes 3", M, R"(AmountOfMoney(0.53, Exact, "cent"))", "", true},
    });
}

TEST(FrenchMoney, ADecimalBeforeAScaleWordKeepsItsWholeAmount) {
    check_cases(Language::FR, {
        {"2,5 millions d'euros", M, R"(AmountOfMoney(2500000, Exact, "EUR"))"},
        {"1,5 milliard de dollars", M, R"(AmountOfMoney(1500000000, Exact, "$"))"},
    });
}

TEST(FrenchTemperatures, UnitsBelowZeroAndLatentNumbers) {
    check_cases(Language::FR, {
        {"20", T, "Temperature(20, None, latent: true)"},
        {"20°", T, R"(Temperature(20, "degree", latent: false))"},
        {"20 degrés celsius", T, R"(Temperature(20, "degree", latent: false))", "20 degrés"},
        {"20 degrés celsius", T, R"(Temperature(20, "celsius", latent: false))"},
        {"20 c", T, R"(Temperature(20, "celsius", latent: false))"},
        {"20 cm", T, R"(Temperature(20, "celsius", latent: false))", "20 c", true},
        {"70 fahrenheit", T, R"(Temperature(70, "fahrenheit", latent: false))"},
        {"300 kelvin", T, R"(Temperature(300, "kelvin", latent: false))"},
        {"300 kelvins", T, R"(Temperature(300, "kelvin", latent: false))", "300 kelvin", true},
        {"5 degrés en dessous de zéro", T, R"(Temperature(-5, "degree", latent: false))"},
        {"5 en dessous de zero", T, "Temperature(-5, None, latent: false)"},
        {"5 en dessous de 0", T, "Temperature(-5, None, latent: false)"},
        {"moins cinq degrés", T, R"(Temperature(-5, "degree", latent: false))"},
    });
}

TEST(FrenchPercentages, SignsAndWords) {
    check_cases(Language::FR, {
        {"50 %", P, "Percentage(50)"},
        {"50%", P, "Percentage(50)"},
        {"2,5 pour cent", P, "Percentage(2.5)"},
        {"20 pourcents", P, "Percentage(20)"},
        {"20 pour-cent", P, "Percentage(20)"},
        {"20 p.c.", P, "Percentage(20)"},
        {"20 p. cent", P, "Percentage(20)"},
        {"moins 3 %", P, "Percentage(-3)"},
        {"50 %%", P, "Percentage(50)", "50 %", true},
        {"50 de %", P, "Percentage(50)", "", true},
    });
}

}  // namespace
}  // namespace grammar::fr
