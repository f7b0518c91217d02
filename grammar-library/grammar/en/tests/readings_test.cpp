// What English extraction reports for numbers, money, durations, dates and
// times as people write them: every entity of a sentence, as "span = value",
// with the embedded English model and every kind asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {

// Tuesday 12 February 2013, 04:30 UTC, unless a test says another moment.
constexpr std::string_view kReference = "2013-02-12 04:30:00";

struct EntitiesCase {
    const char* sentence;
    std::vector<std::string> entities;
};

// Every entity of each sentence, in any order.
void expect_entities(const std::vector<EntitiesCase>& cases, std::string_view reference = kReference) {
    for (const auto& c : cases) {
        auto got = testing::extracted(Language::EN, c.sentence, kAllOutputKinds, reference);
        auto wanted = c.entities;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << "'" << c.sentence << "'";
    }
}

TEST(EnglishReadings, ADecimalCountOfAUnitKeepsItsWholePart) {
    const auto duration = [](std::string period) { return "Duration(Period { " + period + " }, Exact)"; };
    expect_entities({
        {"2.5 days", {"2.5 days = " + duration("Day: 2, Hour: 12")}},
        {"3.5 minutes", {"3.5 minutes = " + duration("Minute: 3, Second: 30")}},
        {"1.5 years", {"1.5 years = " + duration("Year: 1, Month: 6")}},
        {"2.1 days", {"2.1 days = " + duration("Day: 2, Hour: 2, Minute: 24")}},
        {"0.5 weeks", {"0.5 weeks = " + duration("Day: 3, Hour: 12")}},
        {"2.5 hours", {"2.5 hours = " + duration("Minute: 150")}},
        {"an hour and a half", {"an hour and a half = " + duration("Hour: 1, Minute: 30")}},
        {"one hour and a half", {"one hour and a half = " + duration("Hour: 1, Minute: 30")}},
        {"a day and a half", {"a day and a half = " + duration("Day: 1, Hour: 12")}},
    });
}

// --- dates and times ---------------------------------------------------------------------

// Wednesday 13 March 2019, 13:00 UTC.
constexpr std::string_view kAfternoon = "2019-03-13 13:00:00";

// Resolved times in UTC, as "YYYY-MM-DD HH:MM:SS".
std::string instant(const std::string& when, const std::string& grain) {
    return "Time(" + when + " +00:00, " + grain + ", Exact, latent: false)";
}
std::string between(const std::string& from, const std::string& to) {
    return "Between(" + from + " +00:00, " + to + " +00:00, Exact, latent: false)";
}

TEST(EnglishReadings, TwoBareHoursThatCrossTheClockRunThroughNoonWheneverTheyAreSaid) {
    // Wednesday 13 March 2019, 19:00 UTC: the evening, when 9 would
    // otherwise be 21:00.
    const std::string_view evening = "2019-03-13 19:00:00";
    const std::string kNineToFive = between("2019-03-14 09:00:00", "2019-03-14 17:00:00");
    const std::string kSaturday = between("2019-03-16 09:00:00", "2019-03-16 17:00:00");
    expect_entities(
        {
            {"from 9 to 5", {"from 9 to 5 = " + kNineToFive}},
            {"open 9 to 5", {"9 to 5 = " + kNineToFive}},
            {"between 9 and 5", {"between 9 and 5 = " + kNineToFive}},
            {"from 9 to 5 on saturday", {"from 9 to 5 on saturday = " + kSaturday}},
            {"on saturday from 9 to 5", {"on saturday from 9 to 5 = " + kSaturday}},
            {"from 10 to 2 tomorrow",
             {"from 10 to 2 tomorrow = " + between("2019-03-14 10:00:00", "2019-03-14 14:00:00")}},
            // The neighbours: hours in one half, and a half said.
            {"from 9 to 11", {"from 9 to 11 = " + between("2019-03-13 21:00:00", "2019-03-13 23:00:00")}},
            {"9pm to 2", {"9pm to 2 = " + between("2019-03-13 21:00:00", "2019-03-14 02:00:00")}},
            {"from 9am to 5pm on saturday", {"from 9am to 5pm on saturday = " + kSaturday}},
        },
        evening);
}

TEST(EnglishReadings, AClosedRangeOfDaysMonthsOrYearsHoldsItsLastOne) {
    const auto after = [](const std::string& from) { return "After(" + from + " +00:00, Exact, latent: false)"; };
    expect_entities(
        {
            {"from monday to wednesday",
             {"from monday to wednesday = " + between("2019-03-11 00:00:00", "2019-03-14 00:00:00")}},
            {"from january to march",
             {"from january to march = " + between("2019-01-01 00:00:00", "2019-04-01 00:00:00")}},
            {"from 2019 to 2020", {"from 2019 to 2020 = " + between("2019-01-01 00:00:00", "2021-01-01 00:00:00")}},
            {"between 2019 and 2020",
             {"between 2019 and 2020 = " + between("2019-01-01 00:00:00", "2021-01-01 00:00:00")}},
            // A day of the month said alone ends a range in the start's month.
            {"from april the ninth till the seventeenth",
             {"from april the ninth till the seventeenth = " + between("2019-04-09 00:00:00", "2019-04-18 00:00:00")}},
            // Hours keep an open end.
            {"from 9 to 11", {"from 9 to 11 = " + between("2019-03-13 21:00:00", "2019-03-13 23:00:00")}},
            // After a day, month or year is after its end; after an hour is
            // from that hour.
            {"after this year", {"after this year = " + after("2020-01-01 00:00:00")}},
            {"after march", {"after march = " + after("2019-04-01 00:00:00")}},
            {"after tomorrow", {"after tomorrow = " + after("2019-03-15 00:00:00")}},
            {"after 5pm", {"after 5pm = " + after("2019-03-13 17:00:00")}},
        },
        kAfternoon);
}

TEST(EnglishReadings, HalfAUnitIsADuration) {
    const auto duration = [](std::string period) { return "Duration(Period { " + period + " }, Exact)"; };
    expect_entities({
        {"half hour", {"half hour = " + duration("Minute: 30")}},
        {"half an hour", {"half an hour = " + duration("Minute: 30")}},
        {"½ hour", {"½ hour = " + duration("Minute: 30")}},
        {"half a year", {"half a year = " + duration("Month: 6")}},
        {"half a day", {"half a day = " + duration("Hour: 12")}},
    });
}

TEST(EnglishReadings, ComingPassesOverTheDayThatHoldsNow) {
    // Thursday 17 December 2026.
    const std::string_view thursday = "2026-12-17 09:30:00";
    expect_entities({{"coming thursday", {"coming thursday = " + instant("2026-12-24 00:00:00", "Day")}},
                     {"next thursday", {"next thursday = " + instant("2026-12-24 00:00:00", "Day")}}},
                    thursday);
}

}  // namespace
}  // namespace grammar::en
