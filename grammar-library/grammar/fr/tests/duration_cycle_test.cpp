// French durations and cycles as the stash holds them after a parse, at
// the reference moment Tuesday 2013-02-12 04:30 UTC.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::check_cases;
constexpr auto kDuration = DimensionKind::Duration;
constexpr auto kTime = DimensionKind::Time;

TEST(FrenchDurations, UnitsCountsFractionsAndSums) {
    check_cases(Language::FR, {
        {"3 jours", kDuration, "Duration(Period { Day: 3 }, Exact)"},
        {"0 minute", kDuration, "Duration(Period { Minute: 0 }, Exact)"},
        {"2 journées", kDuration, "Duration(Period { Day: 2 }, Exact)"},
        {"une demi-heure", kDuration, "Duration(Period { Minute: 30 }, Exact)"},
        {"une demie heure", kDuration, "Duration(Period { Minute: 30 }, Exact)"},
        {"1/2h", kDuration, "Duration(Period { Minute: 30 }, Exact)"},
        {"1/4 heure", kDuration, "Duration(Period { Minute: 15 }, Exact)"},
        {"un quart d'heure", kDuration, "Duration(Period { Minute: 15 }, Exact)"},
        {"3/4h", kDuration, "Duration(Period { Minute: 45 }, Exact)"},
        {"2 heures et demie", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
        {"2 heures et quart", kDuration, "Duration(Period { Hour: 2, Minute: 15 }, Exact)"},
        {"1 semaine et demie", kDuration, "Duration(Period { Week: 1, Day: 4 }, Exact)"},
        {"1 semaine et quart", kDuration, "Duration(Period { Week: 1, Day: 2 }, Exact)"},
        {"1 mois et quart", kDuration, "Duration(Period { Month: 1, Day: 7 }, Exact)"},
        {"un an et demi", kDuration, "Duration(Period { Year: 1, Month: 6 }, Exact)"},
        {"10 secondes et demie", kDuration, "Duration(Period { Second: 10 }, Exact)", "10 secondes"},
        {"2h30", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
        {"25 h 10", kDuration, "Duration(Period { Hour: 25, Minute: 10 }, Exact)"},
        {"une dizaine de minutes", kDuration, "Duration(Period { Minute: 10 }, Exact)"},
        {"10 de minutes", kDuration, "Duration(Period { Minute: 10 }, Exact)", "", true},
        {"1 heure et 20 minutes", kDuration, "Duration(Period { Hour: 1, Minute: 20 }, Exact)"},
        {"2 heures 10 minutes", kDuration, "Duration(Period { Hour: 2, Minute: 10 }, Exact)"},
        {"2 heures 3 heures", kDuration, "Duration(Period { Hour: 5 }, Exact)"},
        {"30 minutes 2 heures", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
        {"2 heures 30", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
        {"1 jour 2", kDuration, "Duration(Period { Day: 1, Hour: 2 }, Exact)"},
        {"3 semaines 2", kDuration, "Duration(Period { Week: 3, Day: 2 }, Exact)"},
        {"2 ans 3", kDuration, "Duration(Period { Year: 2, Month: 3 }, Exact)"},
        {"environ 3 heures", kDuration, "Duration(Period { Hour: 3 }, Approximate)"},
        {"pendant 2 heures 30", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
    });
}

// A decimal count before a unit keeps its whole part.
TEST(FrenchDurations, ADecimalCountKeepsItsIntegerPart) {
    check_cases(Language::FR, {
        {"2,5 jours", kDuration, "Duration(Period { Day: 2, Hour: 12 }, Exact)"},
        {"1,5 heure", kDuration, "Duration(Period { Hour: 1, Minute: 30 }, Exact)"},
        {"3,5 minutes", kDuration, "Duration(Period { Minute: 3, Second: 30 }, Exact)"},
        {"deux virgule cinq heures", kDuration, "Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
        {"2,5 jours", kDuration, "Duration(Period { Day: 5 }, Exact)", "5 jours", true},
        {"0,5 seconde", kDuration, "Duration(Period { Second: 0 }, Exact)", "", true},
    });
}

TEST(FrenchDurations, DurationsPlacedInTime) {
    check_cases(Language::FR, {
        {"dans 3 heures", kTime, "Time(2013-02-12 07:30:00 +00:00, Minute, Exact, latent: false)"},
        {"3 heures plus tard", kTime, "Time(2013-02-12 07:30:00 +00:00, Minute, Exact, latent: false)"},
        {"dans environ 3 heures", kTime, "Time(2013-02-12 07:30:00 +00:00, Minute, Approximate, latent: false)"},
        {"il y a 2 jours", kTime, "Time(2013-02-10 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"3 heures, plus tard", kTime, "Time(2013-02-12 07:30:00 +00:00, Minute, Exact, latent: false)", "", true},
    });
    // 999 years ago is a time; 1,000 years reach the length limit.
    EXPECT_FALSE(testing::resolved_over(Language::FR, "il y a 999 ans", kTime).empty());
    EXPECT_TRUE(testing::resolved_over(Language::FR, "il y a 1000 ans", kTime).empty());
    // "depuis", "ça fait" and "ca fait" give the same interval.
    const auto since = testing::resolved_over(Language::FR, "depuis 2 jours", kTime);
    ASSERT_FALSE(since.empty());
    EXPECT_EQ(testing::resolved_over(Language::FR, "ça fait 2 jours", kTime), since);
    EXPECT_EQ(testing::resolved_over(Language::FR, "ca fait 2 jours", kTime), since);
}

TEST(FrenchCycles, ThisLastAndNextCycle) {
    check_cases(Language::FR, {
        {"ce mois", kTime, "Time(2013-02-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"ce mois-ci", kTime, "Time(2013-02-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"cette semaine", kTime, "Time(2013-02-11 00:00:00 +00:00, Week, Exact, latent: false)"},
        {"la semaine dernière", kTime, "Time(2013-02-04 00:00:00 +00:00, Week, Exact, latent: false)"},
        {"la semaine dernière", kTime, "Time(2013-02-04 00:00:00 +00:00, Week, Exact, latent: false)",
         "semaine dernière"},
        {"l'année prochaine", kTime, "Time(2014-01-01 00:00:00 +00:00, Year, Exact, latent: false)"},
        {"le mois prochain", kTime, "Time(2013-03-01 00:00:00 +00:00, Month, Exact, latent: false)"},
        {"une semaine après", kTime, "Time(2013-02-18 00:00:00 +00:00, Week, Exact, latent: false)"},
        {"jour d'avant", kTime, "Time(2013-02-11 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"3 jours avant", kTime, "Time(2013-02-09 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"3 jours après", kTime, "Time(2013-02-15 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"5 ans plus tard", kTime, "Time(2018-01-01 00:00:00 +00:00, Year, Exact, latent: false)"},
        {"1 jour avant", kTime, "Time(2013-02-11 00:00:00 +00:00, Day, Exact, latent: false)", "", true},
        {"ce mois-là", kTime, "Time(2013-02-01 00:00:00 +00:00, Month, Exact, latent: false)", "ce mois"},
    });
}

TEST(FrenchCycles, CountedCyclesAndCyclesOfATime) {
    const auto three_last = testing::resolved_over(Language::FR, "les 3 derniers jours", kTime);
    ASSERT_EQ(three_last.size(), 1u);
    EXPECT_NE(three_last.front().find("2013-02-09 00:00:00"), std::string::npos) << three_last.front();
    EXPECT_NE(three_last.front().find("2013-02-12 00:00:00"), std::string::npos) << three_last.front();
    EXPECT_EQ(testing::resolved_over(Language::FR, "3 derniers jours", kTime), three_last);
    const auto three_next = testing::resolved_over(Language::FR, "les 3 prochains jours", kTime);
    ASSERT_EQ(three_next.size(), 1u);
    EXPECT_NE(three_next.front().find("2013-02-13 00:00:00"), std::string::npos) << three_next.front();
    EXPECT_NE(three_next.front().find("2013-02-16 00:00:00"), std::string::npos) << three_next.front();
    EXPECT_EQ(testing::resolved_over(Language::FR, "ces 2 dernières semaines", kTime),
              testing::resolved_over(Language::FR, "les 2 dernières semaines", kTime));
    EXPECT_TRUE(testing::resolved_over(Language::FR, "les 3 jours qui suivent", kTime).empty());
    EXPECT_TRUE(testing::resolved_over(Language::FR, "1 jour suivant", kTime, "1 jour suivant").empty());
    check_cases(Language::FR, {
        {"le premier jour de la semaine prochaine", kTime,
         "Time(2013-02-18 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"le jour après la semaine prochaine", kTime, "Time(2013-02-19 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"le lendemain du mois prochain", kTime, "Time(2013-03-02 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"la veille du mois prochain", kTime, "Time(2013-02-28 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"veille du mois prochain", kTime, "Time(2013-02-28 00:00:00 +00:00, Day, Exact, latent: false)"},
    });
}

}  // namespace
}  // namespace grammar::fr
