// French numbers and ordinals as the stash holds them after a parse.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::check_cases;
using testing::resolved_over;
constexpr auto kNumber = DimensionKind::Number;
constexpr auto kOrdinal = DimensionKind::Ordinal;

TEST(FrenchNumbers, WordsBelowOneHundredWithHyphensSpacesAndEt) {
    check_cases(Language::FR, {
        {"zéro", kNumber, "Integer(0)"},
        {"zero", kNumber, "Integer(0)"},
        {"une", kNumber, "Integer(1)"},
        {"seize", kNumber, "Integer(16)"},
        {"dix-sept", kNumber, "Integer(17)"},
        {"dix sept", kNumber, "Integer(17)"},
        {"dix-neuf", kNumber, "Integer(19)"},
        {"vingt et un", kNumber, "Integer(21)"},
        {"vingt-et-un", kNumber, "Integer(21)"},
        {"vingt et une", kNumber, "Integer(21)"},
        {"vingt-deux", kNumber, "Integer(22)"},
        {"vingt deux", kNumber, "Integer(22)"},
        {"cinquante-neuf", kNumber, "Integer(59)"},
        {"soixante et un", kNumber, "Integer(61)"},
        {"soixante-et-onze", kNumber, "Integer(71)"},
        {"soixante-onze", kNumber, "Integer(71)"},
        {"soixante-dix", kNumber, "Integer(70)"},
        {"soixante-dix-sept", kNumber, "Integer(77)"},
        {"quatre-vingts", kNumber, "Integer(80)"},
        {"quatre vingt", kNumber, "Integer(80)"},
        {"quatre-vingt-un", kNumber, "Integer(81)"},
        {"quatre vingt un", kNumber, "Integer(81)"},
        {"quatre-vingt-onze", kNumber, "Integer(91)"},
        {"quatre-vingt-dix-neuf", kNumber, "Integer(99)"},
        // The limits of the compositions.
        {"dix-six", kNumber, "Integer(16)", "", true},
        {"vingt-et-deux", kNumber, "Integer(22)", "", true},
        {"soixante-un", kNumber, "Integer(61)", "", true},
        {"soixante et douze", kNumber, "Integer(72)", "", true},
        {"quatre-vingt-et-un", kNumber, "Integer(81)", "", true},
        // A word inside a longer word is no number.
        {"cinquante", kNumber, "Integer(5)", "cinq", true},
    });
}

TEST(FrenchNumbers, BelgianAndSwissTensAndHalves) {
    check_cases(Language::FR, {
        {"septante", kNumber, "Integer(70)"},
        {"huitante", kNumber, "Integer(80)"},
        {"nonante", kNumber, "Integer(90)"},
        {"septante et un", kNumber, "Integer(71)"},
        {"nonante et une", kNumber, "Integer(91)"},
        {"septante deux", kNumber, "Integer(72)"},
        {"nonante neuf", kNumber, "Integer(99)"},
        {"septante un", kNumber, "Integer(71)", "", true},
        {"septante dix", kNumber, "Integer(80)", "", true},
        {"deux et demi", kNumber, "Float(2.5)"},
        {"deux et demie", kNumber, "Float(2.5)"},
        {"2 et demi", kNumber, "Float(2.5)"},
        {"quatre-vingt-dix-neuf et demi", kNumber, "Float(99.5)"},
        {"cent et demi", kNumber, "Float(100.5)", "", true},
    });
}

TEST(FrenchNumbers, ScaleWordsAndTheirCompositions) {
    check_cases(Language::FR, {
        {"cent", kNumber, "Integer(100)"},
        {"cents", kNumber, "Integer(100)"},
        {"mille", kNumber, "Integer(1000)"},
        {"milliards", kNumber, "Integer(1000000000)"},
        {"deux cents", kNumber, "Integer(200)"},
        {"quatre-vingt-dix-neuf cents", kNumber, "Integer(9900)"},
        {"deux cent mille", kNumber, "Integer(200000)"},
        {"cent vingt", kNumber, "Integer(120)"},
        {"deux cents trois", kNumber, "Integer(203)"},
        {"mille cent", kNumber, "Integer(1100)"},
        {"deux mille vingt-six", kNumber, "Integer(2026)"},
        {"mille neuf cent quatre-vingt-quatre", kNumber, "Integer(1984)"},
        {"neuf cent quatre-vingt-dix-neuf milliards", kNumber, "Integer(999000000000)"},
        {"un million deux cent mille", kNumber, "Integer(1200000)"},
        {"cent cent", kNumber, "Integer(200)", "", true},
        {"mille milliards", kNumber, "Integer(1000000000000)", "", true},
        {"deux-cents", kNumber, "Integer(200)", "", true},
    });
}

TEST(FrenchNumbers, DigitsSeparatorsAndDecimals) {
    check_cases(Language::FR, {
        {"000123", kNumber, "Integer(123)"},
        {"1.000", kNumber, "Integer(1000)"},
        {"12.345.678", kNumber, "Integer(12345678)"},
        {"3,5", kNumber, "Float(3.5)"},
        {",5", kNumber, "Float(0.5)"},
        {"1.234,5", kNumber, "Float(1234.5)"},
        {"1.234.567,25", kNumber, "Float(1234567.25)"},
        {"1.00", kNumber, "Integer(100)", "", true},
        // Digits joined by a separator to more digits are no number alone.
        {"3,50", kNumber, "Integer(50)", "50", true},
        {"3,50", kNumber, "Integer(3)", "3", true},
        {"1.000", kNumber, "Integer(0)", "000", true},
        {"1.234,5", kNumber, "Float(234.5)", "234,5", true},
        {"1.234,5", kNumber, "Integer(1234)", "1.234", true},
        {"trois virgule cinq", kNumber, "Float(3.5)"},
        {"trois point vingt-cinq", kNumber, "Float(3.25)"},
        {"trois virgule cent", kNumber, "Float(3.1)"},
        {"deux virgule zéro cinq", kNumber, "Float(2.05)"},
        {"un virgule zéro zéro sept", kNumber, "Float(1.007)"},
        {"trois virgule zero cinq", kNumber, "Float(3.05)"},
        {"trois, virgule cinq", kNumber, "Float(3.5)", "", true},
    });
}

TEST(FrenchNumbers, SignsAndSuffixes) {
    check_cases(Language::FR, {
        {"-5", kNumber, "Integer(-5)"},
        {"- 5", kNumber, "Integer(-5)"},
        {"moins 5", kNumber, "Integer(-5)"},
        {"moins 2,5", kNumber, "Float(-2.5)"},
        {"5k", kNumber, "Integer(5000)"},
        {"3m", kNumber, "Integer(3000000)"},
        {"2,5k", kNumber, "Integer(2500)"},
        {"0,0625k", kNumber, "Float(62.5)"},
        // Five thousand before a currency too: "5k euros" is 5,000 EUR.
        {"5k euros", kNumber, "Integer(5000)", "5k"},
    });
}

// A hyphen joined to the word or digit before it is no minus sign.
TEST(FrenchNumbers, AHyphenJoinedToTheWordBeforeIsNoMinus) {
    check_cases(Language::FR, {
        {"vingt-deux", kNumber, "Integer(-2)", "-deux", true},
        {"les pages 10-12", kNumber, "Integer(-12)", "-12", true},
        {"les pages 10-12", kNumber, "Integer(12)", "12"},
        {"la chambre b-12", kNumber, "Integer(-12)", "-12", true},
        {"septante-cinq", kNumber, "Integer(-5)", "-cinq", true},
        {"il fait -5 dehors", kNumber, "Integer(-5)", "-5"},
        {"entre (-5) et 3", kNumber, "Integer(-5)", "-5"},
    });
}

// A decimal before a scale word is read whole, not split at its comma.
TEST(FrenchNumbers, ADecimalBeforeAScaleWordStaysWhole) {
    check_cases(Language::FR, {
        {"2,5 millions", kNumber, "Integer(2500000)"},
        {"1,5 million", kNumber, "Integer(1500000)"},
        {"deux virgule cinq milliards", kNumber, "Integer(2500000000)"},
        {"0,5 mille", kNumber, "Integer(500)"},
        {"2,5 millions", kNumber, "Integer(5000000)", "5 millions", true},
    });
}

TEST(FrenchNumbers, GroupNounsAndDozens) {
    check_cases(Language::FR, {
        {"douzaine", kNumber, "Integer(12)"},
        {"douzaines", kNumber, "Integer(12)"},
        {"dizaine", kNumber, "Integer(10)"},
        {"centaines", kNumber, "Integer(100)"},
        {"demi-douzaine", kNumber, "Integer(6)"},
        {"demi douzaine", kNumber, "Integer(6)"},
        {"trois douzaines", kNumber, "Integer(36)"},
        {"neuf centaines", kNumber, "Integer(900)"},
        {"deux demi-douzaines", kNumber, "Integer(12)"},
        {"deux trois douzaines", kNumber, "Integer(72)"},
        {"dix douzaines", kNumber, "Integer(120)", "", true},
        {"deux douze", kNumber, "Integer(24)", "", true},
    });
}

TEST(FrenchOrdinals, WordsTensCompositionsAndLargeOrdinals) {
    check_cases(Language::FR, {
        {"zérotième", kOrdinal, "Ordinal(0)"},
        {"premier", kOrdinal, "Ordinal(1)"},
        {"première", kOrdinal, "Ordinal(1)"},
        {"second", kOrdinal, "Ordinal(2)"},
        {"deuxieme", kOrdinal, "Ordinal(2)"},
        {"quatorzième", kOrdinal, "Ordinal(14)"},
        {"dix-septième", kOrdinal, "Ordinal(17)"},
        {"dix neuvième", kOrdinal, "Ordinal(19)"},
        {"dix-sixième", kOrdinal, "Ordinal(16)", "", true},
        {"vingtième", kOrdinal, "Ordinal(20)"},
        {"quatre-vingtième", kOrdinal, "Ordinal(80)"},
        {"quatre-vingtsième", kOrdinal, "Ordinal(80)"},
        {"vingt deuxième", kOrdinal, "Ordinal(22)"},
        {"vingt-deuxième", kOrdinal, "Ordinal(22)"},
        {"soixante-dixième", kOrdinal, "Ordinal(70)"},
        {"soixante-dix-septième", kOrdinal, "Ordinal(77)"},
        {"quatre-vingt-dix-neuvième", kOrdinal, "Ordinal(99)"},
        {"trente-dixième", kOrdinal, "Ordinal(40)", "", true},
        {"vingt et unième", kOrdinal, "Ordinal(21)"},
        {"vingt-unième", kOrdinal, "Ordinal(21)"},
        {"quatre-vingt et unième", kOrdinal, "Ordinal(81)"},
        {"soixante et onzième", kOrdinal, "Ordinal(71)"},
        {"cent unième", kOrdinal, "Ordinal(101)"},
        {"cent-unième", kOrdinal, "Ordinal(101)"},
        {"mille unième", kOrdinal, "Ordinal(1001)"},
        {"cent vingt-deuxième", kOrdinal, "Ordinal(122)"},
        {"mille quatre-vingt-dix-neuvième", kOrdinal, "Ordinal(1099)"},
        {"centième", kOrdinal, "Ordinal(100)"},
        {"deux centième", kOrdinal, "Ordinal(200)"},
        {"2 centième", kOrdinal, "Ordinal(200)"},
        {"mille deuxième", kOrdinal, "Ordinal(1002)"},
        {"deux mille troisième", kOrdinal, "Ordinal(2003)"},
        {"deux mille centième", kOrdinal, "Ordinal(2100)"},
        {"trois millions deux millième", kOrdinal, "Ordinal(3002000)"},
        {"un million deux mille troisième", kOrdinal, "Ordinal(1002003)"},
        {"mille millième", kOrdinal, "Ordinal(1000000)", "", true},
    });
}

TEST(FrenchOrdinals, DigitsAndArticles) {
    check_cases(Language::FR, {
        {"1er", kOrdinal, "Ordinal(1)"},
        {"1ère", kOrdinal, "Ordinal(1)"},
        {"2ème", kOrdinal, "Ordinal(2)"},
        {"3ieme", kOrdinal, "Ordinal(3)"},
        {"4 ème", kOrdinal, "Ordinal(4)"},
        {"007ème", kOrdinal, "Ordinal(7)"},
        {"2e", kOrdinal, "Ordinal(2)", "", true},
        {"le deuxième", kOrdinal, "Ordinal(2)"},
        {"la première", kOrdinal, "Ordinal(1)"},
        {"le centième", kOrdinal, "Ordinal(100)"},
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
    EXPECT_TRUE(resolved_over(Language::FR, "99999999999999999999ème et 3", kNumber, "3").size() == 1);
}

}  // namespace
}  // namespace grammar::fr
