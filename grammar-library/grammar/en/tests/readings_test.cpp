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

const std::string kDollars = ", Exact, \"$\")";

TEST(EnglishReadings, ANumberAfterAnAmountIsItsCentsOnlyWhenItCanBe) {
    expect_entities({
        {"$22.5 million", {"$22.5 million = AmountOfMoney(22500000" + kDollars}},
        {"$4.25 and 32 people", {"$4.25 = AmountOfMoney(4.25" + kDollars, "32 = Integer(32)"}},
        {"three thousand dollars two hundred times",
         {"three thousand dollars = AmountOfMoney(3000" + kDollars, "two hundred = Integer(200)"}},
        // Whole amounts and a whole 1..99 are amounts with cents.
        {"3 dollars 20", {"3 dollars 20 = AmountOfMoney(3.2" + kDollars}},
        {"3 dollars and 20", {"3 dollars and 20 = AmountOfMoney(3.2" + kDollars}},
        {"3 dollars and 20 cents", {"3 dollars and 20 cents = AmountOfMoney(3.2" + kDollars}},
        {"ten dollars twenty five", {"ten dollars twenty five = AmountOfMoney(10.25" + kDollars}},
    });
}

TEST(EnglishReadings, ADecimalOrAFractionBeforeAScaleWordCountsTheScale) {
    expect_entities({
        {"1.5 million", {"1.5 million = Integer(1500000)"}},
        {"2.5 billion dollars", {"2.5 billion dollars = AmountOfMoney(2500000000" + kDollars}},
        {"one point five million", {"one point five million = Integer(1500000)"}},
        {"3.14 million", {"3.14 million = Integer(3140000)"}},
        {"0.5 thousand", {"0.5 thousand = Integer(500)"}},
        {"half a million", {"half a million = Integer(500000)"}},
        {"half a billion", {"half a billion = Integer(500000000)"}},
        {"a million and a half", {"million and a half = Integer(1500000)"}},
        {"two billion and a half", {"two billion and a half = Integer(2500000000)"}},
        // Below the millions "and a half" stays a half.
        {"three and a half", {"three and a half = Float(3.5)"}},
        {"one trillion", {"one trillion = Integer(1000000000000)"}},
        {"4 trillion", {"4 trillion = Integer(4000000000000)"}},
        {"the trillionth", {"the trillionth = Ordinal(1000000000000)"}},
    });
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

// Wednesday 13 March 2019, 18:30 UTC.
constexpr std::string_view kEvening = "2019-03-13 18:30:00";

TEST(EnglishReadings, ATimeThatHasGoneByIsTheNextOne) {
    expect_entities(
        {
            {"remind me at 6:15", {"at 6:15 = " + instant("2019-03-14 06:15:00", "Minute")}},
            {"at 18:15", {"at 18:15 = " + instant("2019-03-14 18:15:00", "Minute")}},
            {"at 6:45", {"at 6:45 = " + instant("2019-03-13 18:45:00", "Minute")}},
            {"wednesday at 3pm", {"wednesday at 3pm = " + instant("2019-03-20 15:00:00", "Hour")}},
            {"on wednesday at 7pm", {"on wednesday at 7pm = " + instant("2019-03-13 19:00:00", "Hour")}},
            // Said of a time that is over, it stays where it was said.
            {"today at 3pm", {"today at 3pm = " + instant("2019-03-13 15:00:00", "Hour")}},
            {"yesterday at 5pm", {"yesterday at 5pm = " + instant("2019-03-12 17:00:00", "Hour")}},
            {"last wednesday at 3pm",
             {"last wednesday at 3pm = " + instant("2019-03-06 15:00:00", "Hour")}},
        },
        kEvening);
}

TEST(EnglishReadings, AClockTimeWrittenWithAColonIsOneTime) {
    expect_entities(
        {
            {"at 7:15", {"at 7:15 = " + instant("2019-03-13 19:15:00", "Minute")}},
            {"at 9:05", {"at 9:05 = " + instant("2019-03-13 21:05:00", "Minute")}},
            {"at 7:00", {"at 7:00 = " + instant("2019-03-13 19:00:00", "Minute")}},
            {"at 7:00 am", {"at 7:00 am = " + instant("2019-03-14 07:00:00", "Minute")}},
            {"at 6:00 tomorrow", {"at 6:00 tomorrow = " + instant("2019-03-14 06:00:00", "Minute")}},
            {"wake me at 19:45", {"at 19:45 = " + instant("2019-03-13 19:45:00", "Minute")}},
            // A leading zero is the 24-hour clock.
            {"at 07:30", {"at 07:30 = " + instant("2019-03-14 07:30:00", "Minute")}},
            {"set the alarm for 07:00", {"for 07:00 = " + instant("2019-03-14 07:00:00", "Minute")}},
            {"09:05", {"09:05 = " + instant("2019-03-14 09:05:00", "Minute")}},
            // Two clock times joined by a word or a dash are still a range.
            {"from 7:00 to 9:30", {"from 7:00 to 9:30 = " + between("2019-03-13 19:00:00", "2019-03-13 21:30:00")}},
            {"9:00-17:00", {"9:00-17:00 = " + between("2019-03-13 09:00:00", "2019-03-13 17:00:00")}},
        },
        kAfternoon);
}

TEST(EnglishReadings, TheNightOfADayRunsFromItsEveningIntoTheNextMorning) {
    expect_entities(
        {
            {"tomorrow night", {"tomorrow night = " + between("2019-03-14 18:00:00", "2019-03-15 05:00:00")}},
            {"friday night", {"friday night = " + between("2019-03-15 18:00:00", "2019-03-16 05:00:00")}},
            {"last night", {"last night = " + between("2019-03-12 18:00:00", "2019-03-13 05:00:00")}},
            {"this night", {"this night = " + between("2019-03-13 18:00:00", "2019-03-14 05:00:00")}},
            {"the night of march 20", {"the night of march 20 = " + between("2019-03-20 18:00:00", "2019-03-21 05:00:00")}},
            // An hour in the night is on the evening of the day, or in the
            // small hours after it.
            {"remind me tomorrow night at 9", {"tomorrow night at 9 = " + instant("2019-03-14 21:00:00", "Hour")}},
            {"tomorrow night at 2", {"tomorrow night at 2 = " + instant("2019-03-15 02:00:00", "Hour")}},
            // The neighbours: the evening keeps its hours, "tonight" ends at
            // midnight.
            {"tomorrow evening", {"tomorrow evening = " + between("2019-03-14 18:00:00", "2019-03-15 00:00:00")}},
            {"tonight", {"tonight = " + between("2019-03-13 18:00:00", "2019-03-14 00:00:00")}},
            // A count of nights is no hour of the night.
            {"book a room for 1 night",
             {"1 = Integer(1)",
              "night = Between(2019-03-13 18:00:00 +00:00, 2019-03-14 05:00:00 +00:00, Exact, latent: true)"}},
        },
        kAfternoon);
}

TEST(EnglishReadings, ARangeIsReadWhereARangeIsWrittenAndMinutesToKeepTheirHalfOfTheDay) {
    expect_entities(
        {
            {"5 to 6pm", {"5 to 6pm = " + between("2019-03-13 17:00:00", "2019-03-13 18:00:00")}},
            {"7 to 9 pm", {"7 to 9 pm = " + between("2019-03-13 19:00:00", "2019-03-13 21:00:00")}},
            {"3pm to 5", {"3pm to 5 = " + between("2019-03-13 15:00:00", "2019-03-13 17:00:00")}},
            {"9pm to 2", {"9pm to 2 = " + between("2019-03-13 21:00:00", "2019-03-14 02:00:00")}},
            {"5 to seven in the morning",
             {"5 to seven in the morning = " + between("2019-03-14 05:00:00", "2019-03-14 07:00:00")}},
            {"10 to 22 August 2012", {"10 to 22 August 2012 = " + between("2012-08-10 00:00:00", "2012-08-23 00:00:00")}},
            // No range can start at ten and end at seven in the morning.
            {"ten to seven in the morning",
             {"ten to seven in the morning = " + instant("2019-03-14 06:50:00", "Minute")}},
            {"at ten to seven in the morning",
             {"at ten to seven in the morning = " + instant("2019-03-14 06:50:00", "Minute")}},
            {"twenty past seven in the evening",
             {"twenty past seven in the evening = " + instant("2019-03-13 19:20:00", "Minute")}},
            {"quarter to 8 am", {"quarter to 8 am = " + instant("2019-03-14 07:45:00", "Minute")}},
            // Two bare numbers are minutes to the hour when the minutes are
            // counted in fives; other counts need their word.
            {"10 to 4", {"10 to 4 = " + instant("2019-03-13 15:50:00", "Minute")}},
            {"ten to six pm", {"ten to six pm = " + instant("2019-03-13 17:50:00", "Minute")}},
            {"nine minutes to five", {"nine minutes to five = " + instant("2019-03-13 16:51:00", "Minute")}},
            {"I need 3 to 4 apples", {"3 = Integer(3)", "4 = Integer(4)"}},
            // Opening and working hours are a range of two bare hours.
            {"open 9 to 5", {"9 to 5 = " + between("2019-03-13 09:00:00", "2019-03-13 17:00:00")}},
            {"we are open 10 to 4", {"10 to 4 = " + between("2019-03-13 10:00:00", "2019-03-13 16:00:00")}},
            {"I work 9 to 5", {"9 to 5 = " + between("2019-03-13 09:00:00", "2019-03-13 17:00:00")}},
        },
        kAfternoon);
}

TEST(EnglishReadings, CommonWordsAndCountsNeedATimeContextToBeATime) {
    const std::string kMonth = ", Month, Exact, latent: false)";
    expect_entities(
        {
            {"I may be late", {}},
            {"the sun is shining", {}},
            {"march on", {}},
            {"I want the next 3 books", {"3 = Integer(3)"}},
            {"the last two books", {"two = Integer(2)"}},
            {"$ 1.40 a share", {"$ 1.40 = AmountOfMoney(1.4" + kDollars}},
            {"5 a share", {"5 = Integer(5)"}},
            {"worth 6.25 BTC", {"6.25 = Float(6.25)"}},
            // With a time context the same words are times.
            {"in may", {"in may = Time(2019-05-01 00:00:00 +00:00" + kMonth}},
            {"may 5", {"may 5 = " + instant("2019-05-05 00:00:00", "Day")}},
            {"last may", {"last may = Time(2018-05-01 00:00:00 +00:00" + kMonth}},
            {"march 2020", {"march 2020 = Time(2020-03-01 00:00:00 +00:00" + kMonth}},
            {"sun 3pm", {"sun 3pm = " + instant("2019-03-17 15:00:00", "Hour")}},
            {"the sunday", {"the sunday = " + instant("2019-03-17 00:00:00", "Day")}},
            {"the next 3 days", {"the next 3 days = " + between("2019-03-14 00:00:00", "2019-03-17 00:00:00")}},
            {"at 1.40", {"at 1.40 = " + instant("2019-03-13 13:40:00", "Minute")}},
            {"on 6.25", {"on 6.25 = " + instant("2019-06-25 00:00:00", "Day")}},
            {"at 7 a.m.", {"at 7 a.m. = " + instant("2019-03-14 07:00:00", "Hour")}},
        },
        kAfternoon);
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

TEST(EnglishReadings, AtAnHourInFivesBeforeABareHourIsMinutesToIt) {
    expect_entities(
        {
            {"remind me at twenty to nine tomorrow",
             {"at twenty to nine tomorrow = " + instant("2019-03-14 08:40:00", "Minute")}},
            {"at ten to nine", {"at ten to nine = " + instant("2019-03-13 20:50:00", "Minute")}},
            {"at 20 to 9 tomorrow", {"at 20 to 9 tomorrow = " + instant("2019-03-14 08:40:00", "Minute")}},
            {"at five to ten tomorrow", {"at five to ten tomorrow = " + instant("2019-03-14 09:55:00", "Minute")}},
            // An hour that is no count in fives starts a range.
            {"at 9 to 5", {"at 9 to 5 = " + between("2019-03-13 09:00:00", "2019-03-13 17:00:00")}},
            {"from 10 to 11", {"from 10 to 11 = " + between("2019-03-13 22:00:00", "2019-03-13 23:00:00")}},
        },
        kAfternoon);
}

TEST(EnglishReadings, TwelveSaidAloneIsNoonAndMidnightIsSaidSo) {
    const std::string kMidnight = instant("2019-03-14 00:00:00", "Hour");
    expect_entities(
        {
            {"tomorrow at 12", {"tomorrow at 12 = " + instant("2019-03-14 12:00:00", "Hour")}},
            {"remind me next wednesday at 12:30",
             {"next wednesday at 12:30 = " + instant("2019-03-20 12:30:00", "Minute")}},
            {"at 12:30", {"at 12:30 = " + instant("2019-03-14 12:30:00", "Minute")}},
            {"from 12 to 3", {"from 12 to 3 = " + between("2019-03-13 12:00:00", "2019-03-13 15:00:00")}},
            {"at 12 noon", {"at 12 noon = " + instant("2019-03-14 12:00:00", "Hour")}},
            {"12 pm", {"12 pm = " + instant("2019-03-14 12:00:00", "Hour")}},
            // With the morning half or midnight, twelve is midnight.
            {"12 am", {"12 am = " + kMidnight}},
            {"at 12:30 am", {"at 12:30 am = " + instant("2019-03-14 00:30:00", "Minute")}},
            {"at 12 midnight", {"at 12 midnight = " + kMidnight}},
            {"12 in the morning", {"12 in the morning = " + kMidnight}},
            // "next" counts the weekday, the clock time is on that day.
            {"next wednesday at 11:30", {"next wednesday at 11:30 = " + instant("2019-03-20 11:30:00", "Minute")}},
        },
        kAfternoon);
}

TEST(EnglishReadings, NowIsTheWordWithoutTheSpaceBeforeIt) {
    const std::string kNow = instant("2019-03-13 13:00:00", "Second");
    expect_entities(
        {
            {"is now 6.25 BTC", {"now = " + kNow, "6.25 = Float(6.25)"}},
            {"do it now", {"now = " + kNow}},
            {"now", {"now = " + kNow}},
            {"right now", {"right now = " + kNow}},
            {"just now", {"just now = " + kNow}},
            {"3 days from now", {"3 days from now = " + instant("2019-03-16 00:00:00", "Day")}},
        },
        kAfternoon);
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

TEST(EnglishReadings, DirectionWordsKeepTheirDirection) {
    expect_entities(
        {
            {"past Wednesday", {"past Wednesday = " + instant("2019-03-06 00:00:00", "Day")}},
            {"previous Wednesday", {"previous Wednesday = " + instant("2019-03-06 00:00:00", "Day")}},
            {"last wednesday", {"last wednesday = " + instant("2019-03-06 00:00:00", "Day")}},
            // "next" passes over the one that holds now.
            {"next march", {"next march = Time(2020-03-01 00:00:00 +00:00, Month, Exact, latent: false)"}},
            {"next wednesday", {"next wednesday = " + instant("2019-03-20 00:00:00", "Day")}},
            {"next friday", {"next friday = " + instant("2019-03-15 00:00:00", "Day")}},
            {"three weeks from tomorrow", {"three weeks from tomorrow = " + instant("2019-04-04 00:00:00", "Day")}},
            // A count from a weekday counts from the coming one.
            {"two days from monday", {"two days from monday = " + instant("2019-03-20 00:00:00", "Day")}},
            {"2 days after monday", {"2 days after monday = " + instant("2019-03-20 00:00:00", "Day")}},
            {"a week from friday", {"a week from friday = " + instant("2019-03-22 00:00:00", "Day")}},
            {"two days before monday", {"two days before monday = " + instant("2019-03-16 00:00:00", "Day")}},
            {"3 days after christmas", {"3 days after christmas = " + instant("2019-12-28 00:00:00", "Day")}},
            {"3 weeks from now", {"3 weeks from now = " + instant("2019-04-03 00:00:00", "Day")}},
            {"5 minutes later", {"5 minutes later = " + instant("2019-03-13 13:05:00", "Second")}},
            // A month and a year joined by a dash are that month.
            {"Dec-2018", {"Dec-2018 = Time(2018-12-01 00:00:00 +00:00, Month, Exact, latent: false)"}},
            {"August-2012", {"August-2012 = Time(2012-08-01 00:00:00 +00:00, Month, Exact, latent: false)"}},
            // The weekday said with a date does not move it to another year.
            {"friday 5/12", {"friday 5/12 = " + instant("2019-05-12 00:00:00", "Day")}},
            {"friday may 17th", {"friday may 17th = " + instant("2019-05-17 00:00:00", "Day")}},
            {"half past 3", {"half past 3 = " + instant("2019-03-13 15:30:00", "Minute")}},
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

// Wednesday 16 December 2026, 09:30 UTC.
constexpr std::string_view kWednesday = "2026-12-16 09:30:00";

TEST(EnglishReadings, WordsThatAreAlsoTimesHoldNoTimeWithoutOne) {
    expect_entities(
        {
            {"in the second round", {"the second = Ordinal(2)"}},
            {"I'll do it in a second", {"second = Ordinal(2)"}},
            {"wait a second", {"second = Ordinal(2)"}},
            {"put on some sun cream", {"some = Integer(3)"}},
            {"add a couple of eggs to the list", {"a couple of = Integer(2)"}},
            {"I may need a second opinion", {"second = Ordinal(2)"}},
            {"the band will march through the city", {}},
            // The neighbours that are times.
            {"on the second", {"on the second = " + instant("2027-01-02 00:00:00", "Day")}},
            {"in 2 seconds", {"in 2 seconds = " + instant("2026-12-16 09:30:02", "Second")}},
            {"in a couple of days", {"in a couple of days = " + instant("2026-12-18 00:00:00", "Day")}},
            {"in 2025", {"in 2025 = Time(2025-01-01 00:00:00 +00:00, Year, Exact, latent: false)"}},
            {"on sunday", {"on sunday = " + instant("2026-12-20 00:00:00", "Day")}},
            {"in may", {"in may = Time(2027-05-01 00:00:00 +00:00, Month, Exact, latent: false)"}},
        },
        kWednesday);
}

TEST(EnglishReadings, AnHourBesideADayIsAClockTimeOnThatDay) {
    expect_entities(
        {
            {"set an alarm for 7 tomorrow", {"for 7 tomorrow = " + instant("2026-12-17 07:00:00", "Hour")}},
            {"wake me up for 6:30 on friday", {"for 6:30 on friday = " + instant("2026-12-18 06:30:00", "Minute")}},
            {"set an alarm at 7 tomorrow", {"at 7 tomorrow = " + instant("2026-12-17 07:00:00", "Hour")}},
            // Twelve said of the evening is the midnight that ends it.
            {"tonight at 12", {"tonight at 12 = " + instant("2026-12-17 00:00:00", "Hour")}},
            {"tonight at 11", {"tonight at 11 = " + instant("2026-12-16 23:00:00", "Hour")}},
            {"tomorrow at 12", {"tomorrow at 12 = " + instant("2026-12-17 12:00:00", "Hour")}},
            // Without a day after it, "for" and a number count something.
            {"a table for 3 people", {"3 = Integer(3)"}},
        },
        kWednesday);
}

TEST(EnglishReadings, UpToABareNumberIsALevel) {
    expect_entities(
        {
            {"turn the volume up to eleven", {"eleven = Integer(11)"}},
            {"crank the heat up to 5", {"5 = Integer(5)"}},
            // The neighbours that are times or durations.
            {"up to 5 pm", {"up to 5 pm = Before(2026-12-16 17:00:00 +00:00, Exact, latent: false)"}},
            {"until eleven", {"until eleven = Before(2026-12-16 11:00:00 +00:00, Exact, latent: true)"}},
            {"wait up to 10 minutes", {"10 minutes = Duration(Period { Minute: 10 }, Exact)"}},
        },
        kWednesday);
}

TEST(EnglishReadings, SpanEndsWithTheirOwnDaysKeepTheirOwnHours) {
    expect_entities(
        {
            {"from Monday 7 am to Friday 3 pm",
             {"from Monday 7 am to Friday 3 pm = " + between("2026-12-14 07:00:00", "2026-12-18 15:00:00")}},
            {"from monday at 7 to friday at 3 pm",
             {"from monday at 7 to friday at 3 pm = " + between("2026-12-14 07:00:00", "2026-12-18 15:00:00")}},
            // Within one day a 12-hour start is the one closest to the end.
            {"from 8 to 11", {"from 8 to 11 = " + between("2026-12-16 08:00:00", "2026-12-16 11:00:00")}},
            {"from 7 to 9 pm", {"from 7 to 9 pm = " + between("2026-12-16 19:00:00", "2026-12-16 21:00:00")}},
            {"from 9 to 1 am", {"from 9 to 1 am = " + between("2026-12-16 21:00:00", "2026-12-17 01:00:00")}},
        },
        kWednesday);
}

TEST(EnglishReadings, WordsThatChangeATimeLeaveItUnreportedWhereNoRuleReadsThem) {
    expect_entities(
        {
            {"remind me late tomorrow", {}},
            {"call me later today", {}},
            {"end of next week", {}},
            {"mid december", {}},
            {"at 11 at night", {}},
            // Read with the time, they hold.
            {"end of the day", {"end of the day = " + between("2026-12-16 17:00:00", "2026-12-16 21:00:00")}},
            {"5 minutes later", {"5 minutes later = " + instant("2026-12-16 09:35:00", "Second")}},
            {"early in the morning tomorrow",
             {"early in the morning tomorrow = " + between("2026-12-17 04:00:00", "2026-12-17 09:00:00")}},
            {"wake me up early tomorrow at 6", {"tomorrow at 6 = " + instant("2026-12-17 06:00:00", "Hour")}},
        },
        kWednesday);
}

TEST(EnglishReadings, ComingPassesOverTheDayThatHoldsNow) {
    // Thursday 17 December 2026.
    const std::string_view thursday = "2026-12-17 09:30:00";
    expect_entities({{"coming thursday", {"coming thursday = " + instant("2026-12-24 00:00:00", "Day")}},
                     {"next thursday", {"next thursday = " + instant("2026-12-24 00:00:00", "Day")}}},
                    thursday);
    expect_entities({{"coming thursday", {"coming thursday = " + instant("2026-12-17 00:00:00", "Day")}}}, kWednesday);
}

TEST(EnglishReadings, HalvesOfAYearAndTheWeekEndOfADay) {
    expect_entities(
        {
            {"in the second half of 2025", {"in the second half of 2025 = " + between("2025-07-01 00:00:00", "2026-01-01 00:00:00")}},
            {"the first half of next year",
             {"the first half of next year = " + between("2027-01-01 00:00:00", "2027-07-01 00:00:00")}},
            // Halloween 2027 is a Sunday, Christmas 2026 a Friday.
            {"the weekend of halloween",
             {"the weekend of halloween = " + between("2027-10-29 18:00:00", "2027-11-01 00:00:00")}},
            {"the weekend of christmas",
             {"the weekend of christmas = " + between("2026-12-25 18:00:00", "2026-12-28 00:00:00")}},
            // The neighbours.
            {"the weekend", {"the weekend = " + between("2026-12-18 18:00:00", "2026-12-21 00:00:00")}},
            {"halloween", {"halloween = " + instant("2027-10-31 00:00:00", "Day")}},
            {"the second half", {"the second = Ordinal(2)"}},
        },
        kWednesday);
}

}  // namespace
// Tuesday 12 February 2013, 16:30 UTC: this morning has passed, this
// evening has not begun.
constexpr std::string_view kLateAfternoon = "2013-02-12 16:30:00";

// A part of the day counted with next or last is that of the next or the last
// day, as "last night" is the night before today's; "this" keeps today's.
TEST(EnglishReadings, APartOfTheDayAfterNextOrLastIsThatOfTheNextOrLastDay) {
    expect_entities(
        {
            {"remind me next evening", {"next evening = " + between("2013-02-13 18:00:00", "2013-02-14 00:00:00")}},
            {"I slept badly last morning",
             {"last morning = " + between("2013-02-11 04:00:00", "2013-02-11 12:00:00")}},
            {"book it for the next night",
             {"for the next night = " + between("2013-02-13 18:00:00", "2013-02-14 05:00:00")}},
            {"last night", {"last night = " + between("2013-02-11 18:00:00", "2013-02-12 05:00:00")}},
            {"this evening", {"this evening = " + between("2013-02-12 18:00:00", "2013-02-13 00:00:00")}},
            {"next friday", {"next friday = " + instant("2013-02-15 00:00:00", "Day")}},
        },
        kLateAfternoon);
}

// Words beside a time that change it, glued by a hyphen or said as a bound
// the rules do not read, leave the time unreported; one digit after an hour
// is no minute of it, and "past" after a count is no time before now.
TEST(EnglishReadings, UnreadBoundsAndCountsBesideATimeLeaveItUnreported) {
    expect_entities(
        {
            {"the party went on till mid-evening", {}},
            {"i will finish it late-tomorrow", {}},
            {"wake me as late as 6 am", {}},
            {"be home no later than 9 pm", {}},
            {"as early as 8:15", {}},
            {"15 mins past nine in the morning", {"15 mins = Duration(Period { Minute: 15 }, Exact)"}},
            {"block 10 8 pm", {"10 = Integer(10)", "8 pm = " + instant("2013-02-12 20:00:00", "Hour")}},
            // The neighbours the rules read.
            {"ten past seven in the evening",
             {"ten past seven in the evening = " + instant("2013-02-12 19:10:00", "Minute")}},
            {"past tuesday", {"past tuesday = " + instant("2013-02-05 00:00:00", "Day")}},
            {"at 10 30", {"at 10 30 = " + instant("2013-02-12 22:30:00", "Minute")}},
            {"late-afternoon",
             {"late-afternoon = Between(2013-02-12 16:00:00 +00:00, 2013-02-12 19:00:00 +00:00, Exact, latent: true)"}},
        },
        kLateAfternoon);
}

// A year said in one word after a day goes on from the day's number; coming
// passes over the cycle that holds now; a count of the time beside it that the
// rules do not read ("following", "after the next") leaves it unreported.
TEST(EnglishReadings, CountsAndYearsBesideADayAreReadWithItOrNotAtAll) {
    expect_entities(
        {
            {"july twenty four", {"july twenty four = " + instant("2013-07-24 00:00:00", "Day")}},
            {"may 5 87", {"may 5 87 = " + instant("1987-05-05 00:00:00", "Day")}},
            {"the coming month", {"the coming month = " + instant("2013-03-01 00:00:00", "Month")}},
            {"this month", {"this month = " + instant("2013-02-01 00:00:00", "Month")}},
            {"the coming week", {"the coming week = " + instant("2013-02-18 00:00:00", "Week")}},
            {"see you following tuesday", {}},
            {"the quarter after next", {}},
            {"from 6 to 8 last evening", {}},
            {"it costs 4 crore and fifty", {}},
            // A span up to now and a day counted back are two times, and the
            // words that say how early or glue a word to a time are not read.
            {"for the past 5 weeks and 4 days ago",
             {"for the past 5 weeks = " + between("2013-01-07 00:00:00", "2013-02-11 00:00:00"),
              "4 days ago = " + instant("2013-02-08 00:00:00", "Day")}},
            {"early in the week", {}},
            {"we meet in the evening-time", {}},
            {"the last 3 days", {"the last 3 days = " + between("2013-02-09 00:00:00", "2013-02-12 00:00:00")}},
            {"early in the morning",
             {"early in the morning = Between(2013-02-13 04:00:00 +00:00, 2013-02-13 09:00:00 +00:00, Exact, latent: true)"}},
            // The neighbours the rules read.
            {"friday after next", {"friday after next = " + instant("2013-02-22 00:00:00", "Day")}},
            {"the following day", {"the following day = " + instant("2013-02-13 00:00:00", "Day")}},
            {"from 8 to 10 tomorrow morning",
             {"from 8 to 10 tomorrow morning = " + between("2013-02-13 08:00:00", "2013-02-13 10:00:00")}},
        },
        kLateAfternoon);
}

// A time of every day beside a month or a year and no day names no day of it:
// each is read alone, never the month's first day at that hour; a decade word
// the rules do not read leaves the number before it unread.
TEST(EnglishReadings, AClockTimeBesideAMonthWithoutADayIsNoDayOfIt) {
    expect_entities(
        {
            {"see you in march at 1pm",
             {"in march = " + instant("2013-03-01 00:00:00", "Month"), "at 1pm = " + instant("2013-02-13 13:00:00", "Hour")}},
            {"songs of the nineteen eighties", {}},
            {"ring me next week in afternoon",
             {"next week = " + instant("2013-02-18 00:00:00", "Week"),
              "in afternoon = " + between("2013-02-12 12:00:00", "2013-02-12 19:00:00")}},
            {"remind me tomorrow in the morning",
             {"tomorrow in the morning = " + between("2013-02-13 04:00:00", "2013-02-13 12:00:00")}},
            // The neighbours: a day of the month, and days said as hours.
            {"dentist on march 5 at 9am", {"on march 5 at 9am = " + instant("2013-03-05 09:00:00", "Hour")}},
            {"from 3 to 9 march", {"from 3 to 9 march = " + between("2013-03-03 00:00:00", "2013-03-10 00:00:00")}},
        },
        kLateAfternoon);
}

}  // namespace grammar::en
