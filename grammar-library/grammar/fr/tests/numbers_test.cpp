// French numbers and ordinals as the stash holds them after a parse.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::check_cases;
using testing::resolved_over;
constexpr auto N = DimensionKind::Number;
constexpr auto O = DimensionKind::Ordinal;

TEST(FrenchNumbers, WordsBelowOneHundredWithHyphensSpacesAndEt) {
    check_cases(Language::FR, {
        {"zéro", N, "Integer(0)"},
        {"zero", N, "Integer(0)"},
        {"une", N, "Integer(1)"},
        {"seize", N, "Integer(16)"},
        {"dix-sept", N, "Integer(17)"},
        {"dix sept", N, "Integer(17)"},
        {"dix-neuf", N, "Integer(19)"},
        {"vingt et un", N, "Integer(21)"},
        {"vingt-et-un", N, "Integer(21)"},
        {"vingt et une", N, "Integer(21)"},
        {"vingt-deux", N, "Integer(22)"},
        {"vingt deux", N, "Integer(22)"},
        {"cinquante-neuf", N, "Integer(59)"},
        {"soixante et un", N, "Integer(61)"},
        {"soixante-et-onze", N, "Integer(71)"},
        {"soixante-onze", N, "Integer(71)"},
        {"soixante-dix", N, "Integer(70)"},
        {"soixante-dix-sept", N, "Integer(77)"},
        {"quatre-vingts", N, "Integer(80)"},
        {"quatre vingt", N, "Integer(80)"},
        {"quatre-vingt-un", N, "Integer(81)"},
        {"quatre vingt un", N, "Integer(81)"},
        {"quatre-vingt-onze", N, "Integer(91)"},
        {"quatre-vingt-dix-neuf", N, "Integer(99)"},
        // The limits of the compositions.
        {"dix-six", N, "Integer(16)", "", true},
        {"vingt-et-deux", N, "Integer(22)", "", true},
        {"soixante-un", N, "Integer(61)", "", true},
        {"soixante et douze", N, "Integer(72)", "", true},
        {"quatre-vingt-et-un", N, "Integer(81)", "", true},
        // A word inside a longer word is no number.
        {"cinquante", N, "Integer(5)", "cinq", true},
    });
}

TEST(FrenchNumbers, BelgianAndSwissTensAndHalves) {
    check_cases(Language::FR, {
        {"septante", N, "Integer(70)"},
        {"huitante", N, "Integer(80)"},
        {"nonante", N, "Integer(90)"},
        {"septante et un", N, "Integer(71)"},
        {"nonante et une", N, "Integer(91)"},
        {"septante deux", N, "Integer(72)"},
        {"nonante neuf", N, "Integer(99)"},
        {"septante un", N, "Integer(71)", "", true},
        {"septante dix", N, "Integer(80)", "", true},
        {"deux et demi", N, "Float(2.5)"},
        {"deux et demie", N, "Float(2.5)"},
        {"2 et demi", N, "Float(2.5)"},
        {"quatre-vingt-dix-neuf et demi", N, "Float(99.5)"},
        {"cent et demi", N, "Float(100.5)", "", true},
    });
}

TEST(FrenchNumbers, ScaleWordsAndTheirCompositions) {
    check_cases(Language::FR, {
        {"cent", N, "Integer(100)"},
        {"cents", N, "Integer(100)"},
        {"mille", N, "Integer(1000)"},
        {"milliards", N, "Integer(1000000000)"},
        {"deux cents", N, "Integer(200)"},
        {"quatre-vingt-dix-neuf cents", N, "Integer(9900)"},
        {"deux cent mille", N, "Integer(200000)"},
        {"cent vingt", N, "Integer(120)"},
        {"deux cents trois", N, "Integer(203)"},
        {"mille cent", N, "Integer(1100)"},
        {"deux mille vingt-six", N, "Integer(2026)"},
        {"mille neuf cent quatre-vingt-quatre", N, "Integer(1984)"},
        {"neuf cent quatre-vingt-dix-neuf milliards", N, "Integer(999000000000)"},
        {"un million deux cent mille", N, "Integer(1200000)"},
        {"cent cent", N, "Integer(200)", "", true},
        {"mille milliards", N, "Integer(1000000000000)", "", true},
        {"deux-cents", N, "Integer(200)", "", true},
    });
}

TEST(FrenchNumbers, DigitsSeparatorsAndDecimals) {
    check_cases(Language::FR, {
        {"000123", N, "Integer(123)"},
        {"1.000", N, "Integer(1000)"},
        {"12.345.678", N, "Integer(12345678)"},
        {"3,5", N, "Float(3.5)"},
        {",5", N, "Float(0.5)"},
        {"1.234,5", N, "Float(1234.5)"},
        {"1.234.567,25", N, "Float(1234567.25)"},
        {"1.00", N, "Integer(100)", "", true},
        // Digits joined by a separator to more digits are no number alone.
        {"3,50", N, "Integer(50)", "50", true},
        {"3,50", N, "Integer(3)", "3", true},
        {"1.000", N, "Integer(0)", "000", true},
        {"1.234,5", N, "Float(234.5)", "234,5", true},
        {"1.234,5", N, "Integer(1234)", "1.234", true},
        {"trois virgule cinq", N, "Float(3.5)"},
        {"trois point vingt-cinq", N, "Float(3.25)"},
        {"trois virgule cent", N, "Float(3.1)"},
        {"deux virgule zéro cinq", N, "Float(2.05)"},
        {"un virgule zéro zéro sept", N, "Float(1.007)"},
        {"trois virgule zero cinq", N, "Float(3.05)"},
        {"trois, virgule cinq", N, "Float(3.5)", "", true},
    });
}

TEST(FrenchNumbers, SignsAndSuffixes) {
    check_cases(Language::FR, {
        {"-5", N, "Integer(-5)"},
        {"- 5", N, "Integer(-5)"},
        {"moins 5", N, "Integer(-5)"},
        {"moins 2,5", N, "Float(-2.5)"},
        {"5k", N, "Integer(5000)"},
        {"3m", N, "Integer(3000000)"},
        {"2,5k", N, "Integer(2500)"},
        {"0,0625k", N, "Float(62.5)"},
        // Five thousand before a currency too: "5k euros" is 5,000 EUR.
        {"5k euros", N, "Integer(5000)", "5k"},
    });
}

// A hyphen joined to the word or digit before it is no minus sign.
TEST(FrenchNumbers, AHyphenJoinedToTheWordBeforeIsNoMinus) {
    check_cases(Language::FR, {
        {"vingt-deux", N, "Integer(-2)", "-deux", true},
        {"les pages 10-12", N, "Integer(-12)", "-12", true},
        {"les pages 10-12", N, "Integer(12)", "12"},
        {"la chambre b-12", N, "Integer(-12)", "-12", true},
        {"septante-cinq", N, "Integer(-5)", "-cinq", true},
        {"il fait -5 dehors", N, "Integer(-5)", "-5"},
        {"entre (-5) et 3", N, "Integer(-5)", "-5"},
    });
}

// A decimal before a scale word is read whole, not split at its comma.
TEST(FrenchNumbers, ADecimalBeforeAScaleWordStaysWhole) {
    check_cases(Language::FR, {
        {"2,5 millions", N, "Integer(2500000)"},
        {"1,5 million", N, "Integer(1500000)"},
        {"deux virgule cinq milliards", N, "Integer(2500000000)"},
        {"0,5 mille", N, "Integer(500)"},
        {"2,5 millions", N, "Integer(5000000)", "5 millions", true},
    });
}

TEST(FrenchNumbers, GroupNounsAndDozens) {
    check_cases(Language::FR, {
        {"douzaine", N, "Integer(12)"},
        {"douzaines", N, "Integer(12)"},
        {"dizaine", N, "Integer(10)"},
        {"centaines", N, "Integer(100)"},
        {"demi-douzaine", N, "Integer(6)"},
        {"demi douzaine", N, "Integer(6)"},
        {"trois douzaines", N, "Integer(36)"},
        {"neuf centaines", N, "Integer(900)"},
        {"deux demi-douzaines", N, "Integer(12)"},
        {"deux trois douzaines", N, "Integer(72)"},
        {"dix douzaines", N, "Integer(120)", "", true},
        {"deux douze", N, "Integer(24)", "", true},
    });
}

TEST(FrenchOrdinals, WordsTensCompositionsAndLargeOrdinals) {
    check_cases(Language::FR, {
        {"zérotième", O, "Ordinal(0)"},
        {"premier", O, "Ordinal(1)"},
        {"première", O, "Ordinal(1)"},
        {"second", O, "Ordinal(2)"},
        {"deuxieme", O, "Ordinal(2)"},
        {"quatorzième", O, "Ordinal(14)"},
        {"dix-septième", O, "Ordinal(17)"},
        {"dix neuvième", O, "Ordinal(19)"},
        {"dix-sixième", O, "Ordinal(16)", "", true},
        {"vingtième", O, "Ordinal(20)"},
        {"quatre-vingtième", O, "Ordinal(80)"},
        {"quatre-vingtsième", O, "Ordinal(80)"},
        {"vingt deuxième", O, "Ordinal(22)"},
        {"vingt-deuxième", O, "Ordinal(22)"},
        {"soixante-dixième", O, "Ordinal(70)"},
        {"soixante-dix-septième", O, "Ordinal(77)"},
        {"quatre-vingt-dix-neuvième", O, "Ordinal(99)"},
        {"trente-dixième", O, "Ordinal(40)", "", true},
        {"vingt et unième", O, "Ordinal(21)"},
        {"vingt-unième", O, "Ordinal(21)"},
        {"quatre-vingt et unième", O, "Ordinal(81)"},
        {"soixante et onzième", O, "Ordinal(71)"},
        {"cent unième", O, "Ordinal(101)"},
        {"cent-unième", O, "Ordinal(101)"},
        {"mille unième", O, "Ordinal(1001)"},
        {"cent vingt-deuxième", O, "Ordinal(122)"},
        {"mille quatre-vingt-dix-neuvième", O, "Ordinal(1099)"},
        {"centième", O, "Ordinal(100)"},
        {"deux centième", O, "Ordinal(200)"},
        {"2 centième", O, "Ordinal(200)"},
        {"mille deuxième", O, "Ordinal(1002)"},
        {"deux mille troisième", O, "Ordinal(2003)"},
        {"deux mille centième", O, "Ordinal(2100)"},
        {"trois millions deux millième", O, "Ordinal(3002000)"},
        {"un million deux mille troisième", O, "Ordinal(1002003)"},
        {"mille millième", O, "Ordinal(1000000)", "", true},
    });
}

TEST(FrenchOrdinals, DigitsAndArticles) {
    check_cases(Language::FR, {
        {"1er", O, "Ordinal(1)"},
        {"1ère", O, "Ordinal(1)"},
        {"2ème", O, "Ordinal(2)"},
        {"3ieme", O, "Ordinal(3)"},
        {"4 ème", O, "Ordinal(4)"},
        {"007ème", O, "Ordinal(7)"},
        {"2e", O, "Ordinal(2)", "", true},
        {"le deuxième", O, "Ordinal(2)"},
        {"la première", O, "Ordinal(1)"},
        {"le centième", O, "Ordinal(100)"},
    });
    // The article marks the ordinal and drops its scale.
    const SentenceParse p = testing::parse(Language::FR, "le centième");
    bool seen = false;
    for (const auto& v : p.stash.values()) {
        const auto* o = v.value.get_if<OrdinalNumber>();
        if (o == nullptr || p.original_text(*v.root_node) != "le centième") continue;
        seen = true;
        EXPECT_TRUE(o->prefixed);
        EXPECT_FALSE(o->grain.has_value());
    }
    EXPECT_TRUE(seen);
}

TEST(FrenchNumbers, AnUnreadableDigitOrdinalEndsTheParseCleanly) {
    // Twenty digits do not fit in 64 bits: the combination is dropped, the
    // rest of the sentence is still read.
    EXPECT_TRUE(resolved_over(Language::FR, "99999999999999999999ème et 3", N, "3").size() == 1);
}

}  // namespace
}  // namespace grammar::fr
