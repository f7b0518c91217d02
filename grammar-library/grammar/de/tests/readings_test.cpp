// German amounts, numbers, percentages and temperatures as people write
// them: readings that held-out sentences found wrong, each with its
// neighbours, through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

TEST(GermanReadings, AnAmountTakesTheCentsAfterIt) {
    const testing::ReadingCase cases[] = {
        {"zwei euro fünfzig", OutputKind::AmountOfMoney, {"zwei euro fünfzig = AmountOfMoney(2.5, Exact, \"EUR\")"},
         {"euro fünfzig"}},
        {"15 dollar 50", OutputKind::AmountOfMoney, {"15 dollar 50 = AmountOfMoney(15.5, Exact, \"$\")"}, {"dollar 50"}},
        {"15 dollar und 15", OutputKind::AmountOfMoney, {"15 dollar und 15 = AmountOfMoney(15.15, Exact, \"$\")"},
         {"15 dollar"}},
        {"zwei euro und fünfzig cent", OutputKind::AmountOfMoney,
         {"zwei euro und fünfzig cent = AmountOfMoney(2.5, Exact, \"EUR\")"}, {"fünfzig cent"}},
        {"zwei euro fünfzig cent", OutputKind::AmountOfMoney,
         {"zwei euro fünfzig cent = AmountOfMoney(2.5, Exact, \"EUR\")"}, {}},
        // No cents: a scale word after the number, an amount with cents
        // already, a number above 99.
        {"3 euro 20 millionen", OutputKind::AmountOfMoney, {}, {"3 euro 20 = AmountOfMoney(3.2, Exact, \"EUR\")"}},
        {"3,50 euro 2", OutputKind::AmountOfMoney, {"3,50 euro = AmountOfMoney(3.5, Exact, \"EUR\")"},
         {"3,50 euro 2"}},
        {"10 euro 150", OutputKind::AmountOfMoney, {}, {"10 euro 150"}},
    };
    testing::expect_readings(Language::DE, cases);
}

TEST(GermanReadings, AbbreviatedScalesAndJoinedCurrencies) {
    const testing::ReadingCase cases[] = {
        {"2,5 mio usd", OutputKind::AmountOfMoney, {"2,5 mio usd = AmountOfMoney(2500000, Exact, \"USD\")"}, {}},
        {"3 mrd. euro", OutputKind::AmountOfMoney, {"3 mrd. euro = AmountOfMoney(3000000000, Exact, \"EUR\")"}, {}},
        {"4 mio einwohner", OutputKind::Number, {"4 mio = Integer(4000000)"}, {"4 = Integer(4)"}},
        {"siebenhundert-euro", OutputKind::AmountOfMoney, {"siebenhundert-euro = AmountOfMoney(700, Exact, \"EUR\")"},
         {}},
        {"700-euro", OutputKind::AmountOfMoney, {"700-euro = AmountOfMoney(700, Exact, \"EUR\")"}, {}},
        // "sek" is seconds: no amount of Swedish money, a duration where
        // the seconds are whole.
        {"das dauert 123,45 sek", OutputKind::AmountOfMoney, {}, {"123,45 sek"}},
        {"das dauert 123 sek", OutputKind::Duration, {"123 sek = Duration(Period { Second: 123 }, Exact)"}, {}},
        {"100 schwedische kronen", OutputKind::AmountOfMoney,
         {"100 schwedische kronen = AmountOfMoney(100, Exact, \"SEK\")"}, {}},
    };
    testing::expect_readings(Language::DE, cases);
}

TEST(GermanReadings, HalvesFractionsAndLongNumbers) {
    const testing::ReadingCase cases[] = {
        {"anderthalb", OutputKind::Number, {"anderthalb = Float(1.5)"}, {}},
        {"eineinhalb liter", OutputKind::Number, {"eineinhalb = Float(1.5)"}, {"ein = Integer(1)"}},
        {"dreieinhalb", OutputKind::Number, {"dreieinhalb = Float(3.5)"}, {"drei = Integer(3)"}},
        {"ein halbes dutzend eier", OutputKind::Number, {"ein halbes dutzend = Integer(6)"},
         {"dutzend = Integer(12)", "ein = Integer(1)"}},
        {"ein dutzend eier", OutputKind::Number, {"ein dutzend = Integer(12)"}, {"ein = Integer(1)"}},
        {"zwei dutzend eier", OutputKind::Number, {"zwei dutzend = Integer(24)"}, {"zwei = Integer(2)"}},
        {"1/2", OutputKind::Number, {"1/2 = Float(0.5)"}, {"1 = Integer(1)", "2 = Integer(2)"}},
        {"3/4 liter", OutputKind::Number, {"3/4 = Float(0.75)"}, {}},
        // Only a proper fraction of one digit over one or two.
        {"5/3", OutputKind::Number, {}, {"5/3"}},
        {"eine million dreihundertneunundneunzigtausendfünfhundertneun", OutputKind::Number,
         {"eine million dreihundertneunundneunzigtausendfünfhundertneun = Integer(1399509)"}, {"eine million"}},
    };
    testing::expect_readings(Language::DE, cases);
}

TEST(GermanReadings, PercentagePointsAndTemperaturesEndWithTheirUnit) {
    const testing::ReadingCase cases[] = {
        {"15 prozentpunkte", OutputKind::Percentage, {"15 prozentpunkte = Percentage(15)"}, {}},
        {"um 2 prozentpunkten", OutputKind::Percentage, {"2 prozentpunkten = Percentage(2)"}, {}},
        {"15 prozent", OutputKind::Percentage, {"15 prozent = Percentage(15)"}, {}},
        {"es hat 18 °c.", OutputKind::Temperature, {"18 °c = Temperature(18, \"celsius\", latent: false)"}, {"18 °c."}},
        {"es hat 18 grad celsius.", OutputKind::Temperature, {"18 grad celsius = Temperature(18, \"celsius\", latent: false)"},
         {"18 grad celsius."}},
    };
    testing::expect_readings(Language::DE, cases);
}

TEST(GermanReadings, APrepositionBeforeANumberMakesAClockTimeNotAYear) {
    const testing::ReadingCase cases[] = {
        {"montag um 8", OutputKind::Time, {"montag um 8 = Time(2013-02-18 08:00:00 +00:00, Hour, Exact, latent: false)"},
         {"montag um 8 = Time(2008-01-07 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"in drei tagen um 8 uhr", OutputKind::Time, {},
         {"in drei tagen um 8 = Time(2008-01-04 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"um zehn nach sechs", OutputKind::Time,
         {"um zehn nach sechs = Time(2013-02-12 06:10:00 +00:00, Minute, Exact, latent: false)"},
         {"um zehn nach sechs = After(2010-01-01 06:00:00 +00:00, Exact, latent: false)"}},
        {"im jahr 2008", OutputKind::Time, {"im jahr 2008 = Time(2008-01-01 00:00:00 +00:00, Year, Exact, latent: false)"},
         {}},
    };
    testing::expect_readings(Language::DE, cases);
}

}  // namespace
}  // namespace grammar::de
