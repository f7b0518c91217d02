// Readings of French numbers that came back wrong in sentences written by
// others, each beside its neighbours that must keep their reading.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {

using testing::ReadingCase;

// Asked for every kind, the sentence reports exactly these readings.
TEST(FrenchReadings, EveryKindAtOnceReportsNoPieces) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"un demi", {"un demi = Float(0.5)"}},
        {"trois quarts", {"trois quarts = Float(0.75)"}},
        {"un cinquième", {"un cinquième = Float(0.2)"}},
        {"5k euros", {R"(5k euros = AmountOfMoney(5000, Exact, "EUR"))"}},
        {"50 cents", {R"(50 cents = AmountOfMoney(50, Exact, "cent"))"}},
        {"négatif quatre", {"négatif quatre = Integer(-4)"}},
        {"3/4 du gâteau", {"3/4 = Float(0.75)"}},
        // With "le" before them, or more digits, digits over digits are a date.
        {"le 3/4", {"le 3/4 = Time(2013-04-03 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"25/12", {"25/12 = Time(2013-12-25 00:00:00 +00:00, Day, Exact, latent: false)"}},
        // "sek" is no currency word: the number before it is only a number.
        {"ça dure 123,45 sek", {"123,45 = Float(123.45)"}},
        {"1000 couronnes suédoises", {R"(1000 couronnes suédoises = AmountOfMoney(1000, Exact, "SEK"))"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(testing::extracted(Language::FR, sentence, kAllOutputKinds), wanted) << sentence;
    }
}

// A fraction is its value, never its count and its denominator apart.
TEST(FrenchReadings, FractionsAreTheirValue) {
    const ReadingCase cases[] = {
        {"un demi", OutputKind::Number, {"un demi = Float(0.5)"}, {"un"}},
        {"ajoute un demi litre de lait", OutputKind::Number, {"un demi = Float(0.5)"}, {"un"}},
        {"trois quarts", OutputKind::Number, {"trois quarts = Float(0.75)"}, {"trois"}},
        {"les trois quarts du gâteau", OutputKind::Number, {"trois quarts = Float(0.75)"}, {"trois"}},
        {"un tiers", OutputKind::Number, {"un tiers = Float(0.3333333333333333)"}, {"un"}},
        {"deux tiers", OutputKind::Number, {"deux tiers = Float(0.6666666666666666)"}, {"deux"}},
        {"un cinquième", OutputKind::Number, {"un cinquième = Float(0.2)"}, {"un"}},
        {"un dixième", OutputKind::Number, {"un dixième = Float(0.1)"}, {"un"}},
        {"ajoute 1/2 litre de lait", OutputKind::Number, {"1/2 = Float(0.5)"}, {"1", "2"}},
        // A digit over one not larger is no fraction.
        {"4/3", OutputKind::Number, {}, {"4/3 = Float(1.3333333333333333)", "4/3 = Float(1)"}},
        {"3/3", OutputKind::Number, {}, {"3/3 = Float(1)"}},
        // Neighbours: an ordinal alone, clock minutes and durations said
        // with the same words.
        {"le cinquième", OutputKind::Ordinal, {"le cinquième = Ordinal(5)"}, {}},
        {"un quart d'heure", OutputKind::Duration, {"un quart d'heure = Duration(Period { Minute: 15 }, Exact)"}, {}},
        {"trois quarts d'heure", OutputKind::Duration, {"trois quarts d'heure = Duration(Period { Minute: 45 }, Exact)"}, {}},
        {"trois heures et quart", OutputKind::Number, {}, {"trois heures et quart", "quart"}},
    };
    testing::expect_readings(Language::FR, cases);
}

// "5k" before a currency is five thousand of it, not five kelvin; "cents"
// after a number that cannot multiply a hundred are cents.
TEST(FrenchReadings, SuffixedThousandsAndCents) {
    const ReadingCase cases[] = {
        {"5k euros", OutputKind::AmountOfMoney, {R"(5k euros = AmountOfMoney(5000, Exact, "EUR"))"}, {}},
        {"un budget de 5k", OutputKind::Number, {"5k = Integer(5000)"}, {}},
        {"5kg de farine", OutputKind::Number, {}, {"5kg = Integer(5000)"}},
        {"il fait 300 kelvin", OutputKind::Temperature, {R"(300 kelvin = Temperature(300, "kelvin", latent: false))"}, {}},
        {"50 cents", OutputKind::AmountOfMoney, {R"(50 cents = AmountOfMoney(50, Exact, "cent"))"}, {}},
        {"50 cents", OutputKind::Number, {}, {"50 cents = Integer(5000)"}},
        {"deux cents", OutputKind::Number, {"deux cents = Integer(200)"}, {}},
        {"neuf cents euros", OutputKind::AmountOfMoney, {R"(neuf cents euros = AmountOfMoney(900, Exact, "EUR"))"}, {}},
        {"dix-neuf cents", OutputKind::Number, {"dix-neuf cents = Integer(1900)"}, {}},
    };
    testing::expect_readings(Language::FR, cases);
}

// Right after a number, "seconde" is the unit, not the ordinal; a decimal
// count of seconds is no duration, the number stays.
TEST(FrenchReadings, SecondsAfterANumberAreNoOrdinal) {
    const ReadingCase cases[] = {
        {"3,5 seconde", OutputKind::Ordinal, {}, {"seconde"}},
        {"attends 3,5 secondes", OutputKind::Number, {"3,5 = Float(3.5)"}, {}},
        {"attends 3 secondes", OutputKind::Duration, {"3 secondes = Duration(Period { Second: 3 }, Exact)"}, {}},
        {"la seconde fois", OutputKind::Ordinal, {"la seconde = Ordinal(2)"}, {}},
        {"le deuxième étage", OutputKind::Ordinal, {"le deuxième = Ordinal(2)"}, {}},
    };
    testing::expect_readings(Language::FR, cases);
}

// A spoken minus word keeps the sign of the number after it.
TEST(FrenchReadings, MinusWordsKeepTheSign) {
    const ReadingCase cases[] = {
        {"négatif quatre", OutputKind::Number, {"négatif quatre = Integer(-4)"}, {"quatre"}},
        {"negatif quatre", OutputKind::Number, {"negatif quatre = Integer(-4)"}, {"quatre"}},
        {"moins quatre", OutputKind::Number, {"moins quatre = Integer(-4)"}, {"quatre"}},
        {"il fait négatif quatre degrés", OutputKind::Temperature,
         {R"(négatif quatre degrés = Temperature(-4, "degree", latent: false))"}, {}},
        // A hyphen between two numbers is no sign.
        {"10-12", OutputKind::Number, {}, {"-12 = Integer(-12)"}},
    };
    testing::expect_readings(Language::FR, cases);
}


// A count before a singular ordinal is part of the ordinal's own number;
// parts counted from two are plural, and "sur" puts a part over its whole.
TEST(FrenchReadings, OrdinalsStayOrdinalsBesideFractions) {
    const ReadingCase cases[] = {
        {"cent vingt-cinquième", OutputKind::Ordinal, {"cent vingt-cinquième = Ordinal(125)"}, {}},
        {"cent vingt-cinquième", OutputKind::Number, {}, {"cent vingt-cinquième = Float(4)"}},
        {"deux centième", OutputKind::Ordinal, {"deux centième = Ordinal(200)"}, {}},
        {"deux centième", OutputKind::Number, {}, {"deux centième = Float(0.02)"}},
        {"trois cent vingt seconde", OutputKind::Number, {}, {"trois cent vingt seconde"}},
        {"vingt-cinquième", OutputKind::Ordinal, {"vingt-cinquième = Ordinal(25)"}, {}},
        {"deux cinquièmes", OutputKind::Number, {"deux cinquièmes = Float(0.4)"}, {"deux"}},
        {"un vingtième", OutputKind::Number, {"un vingtième = Float(0.05)"}, {"un"}},
        {"un sur trois", OutputKind::Number, {"un sur trois = Float(0.3333333333333333)"}, {"un", "trois"}},
        {"huit sur dix", OutputKind::Number, {"huit sur dix = Float(0.8)"}, {"huit", "dix"}},
        // More than the whole is no part of it.
        {"dix sur trois", OutputKind::Number, {}, {"dix sur trois"}},
        {"deux tiers", OutputKind::Number, {"deux tiers = Float(0.6666666666666666)"}, {"deux"}},
        {"un quart d'heure", OutputKind::Duration, {"un quart d'heure = Duration(Period { Minute: 15 }, Exact)"}, {}},
    };
    testing::expect_readings(Language::FR, cases);
}

}  // namespace
}  // namespace grammar::fr
