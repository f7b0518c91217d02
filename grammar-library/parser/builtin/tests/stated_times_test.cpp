// Times said with something the value must not lose, in every language that
// says them that way: a weekday beside a stated date, "this week-end" when
// the week-end has just ended, a word beside a clock time that changes it.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

// A Wednesday morning, in each language's own zone.
constexpr std::string_view kWednesday = "2026-12-16 09:30:00";

struct LanguageReading {
    Language language;
    const char* zone;
    const char* sentence;
    // Everything reported for dates and times, "span = value".
    std::vector<std::string> reported;
};

void expect_times(std::span<const LanguageReading> cases, std::string_view reference = kWednesday) {
    for (const LanguageReading& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, OutputKind::Time, reference, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

std::string day(const char* span, const char* date, const char* offset) {
    return std::string(span) + " = Time(" + date + " 00:00:00 " + offset + ", Day, Exact, latent: false)";
}

// A weekday beside a stated day confirms it and never moves it to a month
// or year where the two agree: the stated date stands, with its stated year.
TEST(StatedDates, AWeekdayNeverMovesAStatedDate) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "lunes, 4 de diciembre", {day("lunes, 4 de diciembre", "2027-12-04", "+01:00")}},
        {Language::ES, "Europe/Madrid", "lunes 21 de diciembre", {day("lunes 21 de diciembre", "2026-12-21", "+01:00")}},
        {Language::KO, "Asia/Seoul", "6월 15일 이번 금요일", {day("6월 15일 이번 금요일", "2027-06-15", "+09:00")}},
        {Language::KO, "Asia/Seoul", "2016년 1월 12일 월요일", {day("2016년 1월 12일 월요일", "2016-01-12", "+09:00")}},
        {Language::KO, "Asia/Seoul", "2016년 1월 11일 월요일", {day("2016년 1월 11일 월요일", "2016-01-11", "+09:00")}},
        {Language::PT_PT, "Europe/Lisbon", "segunda-feira 12 de janeiro de 2016",
         {day("segunda-feira 12 de janeiro de 2016", "2016-01-12", "+00:00")}},
        {Language::PT_PT, "Europe/Lisbon", "segunda-feira 11 de janeiro de 2016",
         {day("segunda-feira 11 de janeiro de 2016", "2016-01-11", "+00:00")}},
        // The next 3rd, whatever its weekday; the 22nd is a Tuesday.
        {Language::FR, "Europe/Paris", "mardi 3", {day("mardi 3", "2027-01-03", "+01:00")}},
        {Language::FR, "Europe/Paris", "mardi 22", {day("mardi 22", "2026-12-22", "+01:00")}},
        {Language::FR, "Europe/Paris", "mardi 3 à 15h",
         {"mardi 3 à 15h = Time(2027-01-03 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "monday, december 4", {day("monday, december 4", "2027-12-04", "-05:00")}},
        {Language::EN, "America/New_York", "tuesday december 22", {day("tuesday december 22", "2026-12-22", "-05:00")}},
        {Language::DE, "Europe/Berlin", "Montag, 4. Dezember", {day("Montag, 4. Dezember", "2027-12-04", "+01:00")}},
        {Language::IT, "Europe/Rome", "lunedì 4 dicembre", {day("lunedì 4 dicembre", "2027-12-04", "+01:00")}},
    };
    expect_times(cases);
}

// A date the calendar lacks is no date: neither it nor a piece of it is
// reported; the same date in a year that has it stays. A month joined by
// slashes to digits the rules do not read with it is no month of the next
// year either.
TEST(StatedDates, AMissingOrHalfReadDateGivesNothing) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "February 29, 2014", {}},
        {Language::EN, "America/New_York", "February 29, 2016", {day("February 29, 2016", "2016-02-29", "-05:00")}},
        {Language::EN, "America/New_York", "February 29", {day("February 29", "2028-02-29", "-05:00")}},
        {Language::FR, "Europe/Paris", "le 29 février 2014", {}},
        {Language::FR, "Europe/Paris", "le 29 février 2016", {day("le 29 février 2016", "2016-02-29", "+01:00")}},
        {Language::ES, "Europe/Madrid", "29 de febrero de 2014", {}},
        {Language::EN, "America/New_York", "August/10/2012", {}},
        {Language::EN, "America/New_York", "on 8/10/2012", {day("on 8/10/2012", "2012-08-10", "-04:00")}},
    };
    expect_times(cases);
}

// "This week-end" said on Monday at 00:00 is the coming one: the one that
// ends then has gone by. A minute before, it is the one under way.
TEST(StatedDates, ThisWeekEndAtItsEnd) {
    struct Case {
        Language language;
        const char* zone;
        const char* sentence;
        const char* offset;
    };
    const Case cases[] = {
        {Language::EN, "America/New_York", "this weekend", "-05:00"},
        {Language::FR, "Europe/Paris", "ce week-end", "+01:00"},
        {Language::DE, "Europe/Berlin", "dieses Wochenende", "+01:00"},
        {Language::ES, "Europe/Madrid", "este fin de semana", "+01:00"},
        {Language::IT, "Europe/Rome", "questo fine settimana", "+01:00"},
    };
    const auto span = [](const Case& c, const char* from, const char* to) {
        return std::string(c.sentence) + " = Between(" + from + " 18:00:00 " + c.offset + ", " + to +
               " 00:00:00 " + c.offset + ", Exact, latent: false)";
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::extracted(c.language, c.sentence, OutputKind::Time, "2026-12-21 00:00:00", c.zone),
                  std::vector<std::string>{span(c, "2026-12-25", "2026-12-28")})
            << c.sentence;
        EXPECT_EQ(testing::extracted(c.language, c.sentence, OutputKind::Time, "2026-12-20 23:59:00", c.zone),
                  std::vector<std::string>{span(c, "2026-12-18", "2026-12-21")})
            << c.sentence;
    }
}

// A day counted from now with an hour said after it is that hour on that
// day, not the day and the next such hour apart.
TEST(StatedDays, AnHourAfterADayCountedFromNowFallsOnIt) {
    const LanguageReading cases[] = {
        {Language::EN, "Europe/London", "in two days at 8",
         {"in two days at 8 = Time(2026-12-18 08:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::EN, "Europe/London", "in 2 days at 8pm",
         {"in 2 days at 8pm = Time(2026-12-18 20:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "in zwei Tagen um 8",
         {"in zwei Tagen um 8 = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "en dos días a las 8",
         {"en dos días a las 8 = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "daqui a dois dias às 8",
         {"daqui a dois dias às 8 = Time(2026-12-18 08:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "daqui a dois dias às 8h",
         {"daqui a dois dias às 8h = Time(2026-12-18 08:00:00 -03:00, Hour, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "tra due giorni alle 8",
         {"tra due giorni alle 8 = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "dans deux jours à 8h",
         {"dans deux jours à 8h = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "dans 2 semaines à 8h",
         {"dans 2 semaines à 8h = Time(2026-12-30 08:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// The words listed as changing a time ("Morgen" after a day, "nachts",
// am/pm, "di pomeriggio") are read with the time they change; a language
// that stops reading one gives nothing there rather than the time without it
// (the engine's own test shows that fallback).
TEST(TimeChangingWords, AWordThatChangesATimeIsReadWithIt) {
    const LanguageReading cases[] = {
        {Language::DE, "Europe/Berlin", "heute Morgen um 7",
         {"heute Morgen um 7 = Time(2026-12-16 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "12 Uhr nachts",
         {"12 Uhr nachts = Time(2026-12-17 00:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "um 3 Uhr nachts",
         {"um 3 Uhr nachts = Time(2026-12-17 03:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "morgen um 7",
         {"morgen um 7 = Time(2026-12-17 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "heute um 7",
         {"heute um 7 = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "às 8 horas am",
         {"às 8 horas am = Time(2026-12-17 08:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "às 8 horas pm",
         {"às 8 horas pm = Time(2026-12-16 20:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "às 8 horas",
         {"às 8 horas = Time(2026-12-16 20:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "alle 7:00 di pomeriggio",
         {"alle 7:00 di pomeriggio = Time(2026-12-16 19:00:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "alle 3 di pomeriggio",
         {"alle 3 di pomeriggio = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "alle 7:00",
         {"alle 7:00 = Time(2026-12-16 19:00:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_times(cases);
}

std::string at(const char* span, const char* moment, const char* grain) {
    return std::string(span) + " = Time(" + moment + ", " + grain + ", Exact, latent: false)";
}

// A clock time said with a part of the day, in either order, is on the half
// of the day the part names and on the part's day, also where the hour lies
// just past the part's own hours (seven in the afternoon); the small hours of
// a night are on the day after it. An hour the part cannot hold is not read
// with it.
TEST(PartsOfTheDay, AClockTimeIsOnTheHalfAndDayOfItsPart) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "remind me this afternoon at 7",
         {at("this afternoon at 7", "2026-12-16 19:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "call mum in the afternoon at 2",
         {at("in the afternoon at 2", "2026-12-16 14:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "set an alarm for half past eight in the evening",
         {at("for half past eight in the evening", "2026-12-16 20:30:00 -05:00", "Minute")}},
        {Language::EN, "America/New_York", "friday night at 1",
         {at("friday night at 1", "2026-12-19 01:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "the taxi comes at 8 in the night",
         {at("at 8 in the night", "2026-12-16 20:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "at 2 in the night", {at("at 2 in the night", "2026-12-17 02:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "wake me tomorrow morning at 6:45",
         {at("tomorrow morning at 6:45", "2026-12-17 06:45:00 -05:00", "Minute")}},
        {Language::FR, "Europe/Paris", "rappelle-moi l'après-midi à 7",
         {at("l'après-midi à 7", "2026-12-16 19:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "réveille-moi à 8 dans la soirée",
         {at("à 8 dans la soirée", "2026-12-16 20:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "à 2h dans la nuit", {at("à 2h dans la nuit", "2026-12-17 02:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "demain soir à 8", {at("demain soir à 8", "2026-12-17 20:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "avísame por la tarde a las 7",
         {at("por la tarde a las 7", "2026-12-16 19:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "a las 9:30 de esta noche",
         {at("a las 9:30 de esta noche", "2026-12-16 21:30:00 +01:00", "Minute")}},
        // "pasado mediodía" is past noon, not a noon gone by.
        {Language::ES, "Europe/Madrid", "nos vemos pasado mediodía",
         {"pasado mediodía = Between(2026-12-16 12:00:00 +01:00, 2026-12-16 19:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "a las 7 de la tarde",
         {at("a las 7 de la tarde", "2026-12-16 19:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "nel pomeriggio alle 7",
         {at("nel pomeriggio alle 7", "2026-12-16 19:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "alle 8 di notte", {at("alle 8 di notte", "2026-12-16 20:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "alle 3 di pomeriggio",
         {at("alle 3 di pomeriggio", "2026-12-16 15:00:00 +01:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "à tarde às 7", {at("à tarde às 7", "2026-12-16 19:00:00 +00:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "à noite às 2", {at("à noite às 2", "2026-12-17 02:00:00 +00:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "às 7 da tarde", {at("às 7 da tarde", "2026-12-16 19:00:00 +00:00", "Hour")}},
        // A number after the part without "às" is no clock time.
        {Language::PT_PT, "Europe/Lisbon", "de manhã 2 ovos", {}},
    };
    expect_times(cases);
}

// The night of a named day begins that evening, not in the small hours that
// end the day before.
TEST(PartsOfTheDay, TheNightOfADayBeginsThatEvening) {
    const char* tuesday_night = "Between(2026-12-22 22:00:00 +01:00, 2026-12-23 06:00:00 +01:00, Exact, latent: false)";
    const LanguageReading cases[] = {
        {Language::FR, "Europe/Paris", "mardi nuit", {std::string("mardi nuit = ") + tuesday_night}},
        {Language::FR, "Europe/Paris", "la nuit de mardi", {std::string("la nuit de mardi = ") + tuesday_night}},
        {Language::FR, "Europe/Paris", "mardi dans la nuit", {std::string("mardi dans la nuit = ") + tuesday_night}},
        {Language::DE, "Europe/Berlin", "Dienstagnacht",
         {"Dienstagnacht = Between(2026-12-22 23:00:00 +01:00, 2026-12-23 05:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "morgen Nacht um 2",
         {"morgen Nacht um 2 = Time(2026-12-18 02:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

std::string between(const char* span, const char* from, const char* to, bool latent = false) {
    return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: " + (latent ? "true" : "false") + ")";
}

// Said in the afternoon: a part of the day joined to "this" or a day word is
// that day's, also when it has passed ("this morning", "an diesem Morgen",
// "今朝"); a bare part of the day that has passed is the next one ("in the
// morning" is tomorrow's). Spanish "mañana" is the morning only after a word
// that makes it one, tomorrow elsewhere.
TEST(PartsOfTheDay, ThisMorningIsTodaysAndABarePartThatHasPassedTheNextOne) {
    constexpr std::string_view kAfternoon = "2026-12-16 16:00:00";
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "what did I miss this morning",
         {between("this morning", "2026-12-16 04:00:00 -05:00", "2026-12-16 12:00:00 -05:00")}},
        {Language::EN, "America/New_York", "remind me in the morning",
         {between("in the morning", "2026-12-17 04:00:00 -05:00", "2026-12-17 12:00:00 -05:00")}},
        {Language::DE, "Europe/Berlin", "an diesem Morgen",
         {between("an diesem Morgen", "2026-12-16 04:00:00 +01:00", "2026-12-16 10:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "erinnere mich am Morgen",
         {between("am Morgen", "2026-12-17 04:00:00 +01:00", "2026-12-17 10:00:00 +01:00", true)}},
        {Language::JA, "Asia/Tokyo", "今朝", {between("今朝", "2026-12-16 04:00:00 +09:00", "2026-12-16 12:00:00 +09:00")}},
        {Language::JA, "Asia/Tokyo", "今朝 7 時 に", {at("今朝 7 時 に", "2026-12-16 07:00:00 +09:00", "Hour")}},
        {Language::JA, "Asia/Tokyo", "朝", {between("朝", "2026-12-17 04:00:00 +09:00", "2026-12-17 12:00:00 +09:00", true)}},
        {Language::FR, "Europe/Paris", "ce matin",
         {between("ce matin", "2026-12-16 04:00:00 +01:00", "2026-12-16 12:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "stamattina",
         {between("stamattina", "2026-12-16 04:00:00 +01:00", "2026-12-16 12:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "esta mañana",
         {between("esta mañana", "2026-12-16 04:00:00 +01:00", "2026-12-16 12:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "por la mañana",
         {between("mañana", "2026-12-17 04:00:00 +01:00", "2026-12-17 12:00:00 +01:00", true)}},
        {Language::ES, "Europe/Madrid", "mañana por la mañana",
         {between("mañana por la mañana", "2026-12-17 04:00:00 +01:00", "2026-12-17 12:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "nos vemos mañana", {day("mañana", "2026-12-17", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el día después de mañana", {day("el día después de mañana", "2026-12-18", "+01:00")}},
        // A part of the day after a weekday is that weekday's, early or late
        // in it too.
        {Language::EN, "America/New_York", "let's meet on tuesday late-afternoon",
         {between("on tuesday late-afternoon", "2026-12-22 16:00:00 -05:00", "2026-12-22 19:00:00 -05:00")}},
        {Language::EN, "America/New_York", "tuesday early afternoon",
         {between("tuesday early afternoon", "2026-12-22 12:00:00 -05:00", "2026-12-22 15:00:00 -05:00")}},
        {Language::IT, "Europe/Rome", "alle 7:00 di domenica pomeriggio",
         {at("alle 7:00 di domenica pomeriggio", "2026-12-20 19:00:00 +01:00", "Minute")}},
        {Language::IT, "Europe/Rome", "venerdì sera alle 9", {at("venerdì sera alle 9", "2026-12-18 21:00:00 +01:00", "Hour")}},
    };
    expect_times(cases, kAfternoon);
}

// The end of a day is its evening, 17:00 to 21:00, in every language that
// says it; up to the end of the day is up to its midnight.
TEST(EndOfTheDay, IsItsEveningAndUpToItIsUpToMidnight) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "remind me at the end of the day",
         {between("at the end of the day", "2026-12-16 17:00:00 -05:00", "2026-12-16 21:00:00 -05:00")}},
        {Language::EN, "America/New_York", "finish it by the end of the day",
         {between("by the end of the day", "2026-12-16 09:30:00 -05:00", "2026-12-17 00:00:00 -05:00")}},
        {Language::DE, "Europe/Berlin", "erinnere mich am Ende des Tages",
         {between("am Ende des Tages", "2026-12-16 17:00:00 +01:00", "2026-12-16 21:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "bis Ende des Tages",
         {"bis Ende des Tages = Before(2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "rappelle-moi en fin de journée",
         {between("en fin de journée", "2026-12-16 17:00:00 +01:00", "2026-12-16 21:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "fin de demain",
         {between("fin de demain", "2026-12-17 17:00:00 +01:00", "2026-12-17 21:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "recuérdamelo al final del día",
         {between("al final del día", "2026-12-16 17:00:00 +01:00", "2026-12-16 21:00:00 +01:00", true)}},
        {Language::IT, "Europe/Rome", "fine di domani",
         {between("fine di domani", "2026-12-17 17:00:00 +01:00", "2026-12-17 21:00:00 +01:00")}},
    };
    expect_times(cases);
}

// "ab" opens a time where it is said: a clock time alone is today's, also
// said at midnight; "seit" is the last one, and so is the time of "between
// <time> and now".
TEST(OpenIntervals, StartWhereTheyAreSaid) {
    const LanguageReading cases[] = {
        {Language::DE, "Europe/Berlin", "erinnere mich ab 14 Uhr",
         {"ab 14 Uhr = After(2026-12-16 14:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "ab Montag", {"ab Montag = After(2026-12-21 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "seit 14 Uhr", {"seit 14 Uhr = After(2026-12-15 14:00:00 +01:00, Exact, latent: false)"}},
        // Up to now, the time is the last one.
        {Language::EN, "America/New_York", "what happened between eight o'clock and now",
         {between("between eight o'clock and now", "2026-12-15 20:00:00 -05:00", "2026-12-16 00:00:00 -05:00")}},
    };
    expect_times(cases, "2026-12-16 00:00:00");
}

}  // namespace
}  // namespace grammar
