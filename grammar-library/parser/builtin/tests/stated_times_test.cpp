// Times said with something the value must not lose, in every language that
// says them that way: a weekday beside a stated date, "this week-end" when
// the week-end has just ended, a word beside a clock time that changes it;
// and times read with what anchors them: two bare numbers beside a month
// are days of it, a clock time said with a day the rules do not read is no
// time of today, a range ends after it starts, minutes said before an hour
// count back from it, an offset is counted from its anchor.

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

std::string between(const char* span, const char* from, const char* to) {
    return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: false)";
}

// A bare number left alone, as the hour it may be (latent).
std::string latent_hour(const char* span, const char* offset) {
    return std::string(span) + " = Time(2026-12-16 15:00:00 " + offset + ", Hour, Exact, latent: true)";
}

// "from 4 to 22 January" is the 4th to the 22nd of January, never 04:00 to
// 22:00 of its first day; a range said with clock words, or beside a day,
// stays a range of hours.
TEST(AnchoredTimes, TwoBareNumbersBesideAMonthAreDays) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "off from 4 to 22 january",
         {between("from 4 to 22 january", "2027-01-04 00:00:00 -05:00", "2027-01-23 00:00:00 -05:00")}},
        {Language::EN, "America/New_York", "book the cabin between 19 and 20 next month",
         {between("between 19 and 20 next month", "2027-01-19 00:00:00 -05:00", "2027-01-21 00:00:00 -05:00")}},
        {Language::FR, "Europe/Paris", "en congé de 3 à 9 le mois prochain",
         {between("de 3 à 9 le mois prochain", "2027-01-03 00:00:00 +01:00", "2027-01-10 00:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "en congé entre 3 et 9 janvier",
         {between("entre 3 et 9 janvier", "2027-01-03 00:00:00 +01:00", "2027-01-10 00:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "Urlaub vom 3 bis 9 nächsten Monat",
         {between("vom 3 bis 9 nächsten Monat", "2027-01-03 00:00:00 +01:00", "2027-01-10 00:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "de vacaciones de 3 a 9 de enero",
         {between("de 3 a 9 de enero", "2027-01-03 00:00:00 +01:00", "2027-01-10 00:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "in ferie dal 3 al 9 il prossimo mese",
         {between("dal 3 al 9 il prossimo mese", "2027-01-03 00:00:00 +01:00", "2027-01-10 00:00:00 +01:00")}},
        // Hours stay hours beside a day, or said with a clock word.
        {Language::EN, "America/New_York", "from 9 to 5 on friday",
         {between("from 9 to 5 on friday", "2026-12-18 09:00:00 -05:00", "2026-12-18 17:00:00 -05:00")}},
        {Language::FR, "Europe/Paris", "de 9 à 17 heures vendredi",
         {between("de 9 à 17 heures vendredi", "2026-12-18 09:00:00 +01:00", "2026-12-18 17:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "de 3 a 9 de la tarde",
         {between("de 3 a 9 de la tarde", "2026-12-16 15:00:00 +01:00", "2026-12-16 21:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "dalle 9 alle 17 di venerdì",
         {between("dalle 9 alle 17 di venerdì", "2026-12-18 09:00:00 +01:00", "2026-12-18 17:00:00 +01:00")}},
    };
    expect_times(cases);
}

// A clock time said with the number of a day the rules do not read is no
// time of today (the bare number may still be an hour of its own); the same
// clock time said alone, with a day they read, or before a number that is
// no day, stays.
TEST(AnchoredTimes, AClockTimeWithAnUnreadDayIsNotToday) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "remind me at 8pm on 15", {latent_hour("15", "-05:00")}},
        {Language::EN, "America/New_York", "remind me on 15 at 7:30", {latent_hour("15", "-05:00")}},
        {Language::EN, "America/New_York", "the meeting is 12/21/2026, 8:00pm",
         {"12/21/2026, 8:00pm = Time(2026-12-21 20:00:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "wake me at 7:30 on the 15th",
         {"at 7:30 on the 15th = Time(2027-01-15 07:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "wake me at 7:30",
         {"at 7:30 = Time(2026-12-16 19:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "at 8:00 2.5 hours of cleaning",
         {"at 8:00 = Time(2026-12-16 20:00:00 -05:00, Minute, Exact, latent: false)",
          "2.5 = Time(2026-12-16 14:30:00 -05:00, Minute, Exact, latent: true)"}},
        {Language::FR, "Europe/Paris", "rappelle-moi à 20h sur la 15", {latent_hour("15", "+01:00")}},
        {Language::FR, "Europe/Paris", "à 20h le 15",
         {"à 20h le 15 = Time(2027-01-15 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "sveglia alle sette del 15", {latent_hour("15", "+01:00")}},
        {Language::IT, "Europe/Rome", "sveglia alle sette",
         {"alle sette = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "la cita es el 12/21/2026, 8:00pm", {}},
        {Language::ES, "Europe/Madrid", "despiértame a las 7 del 15",
         {"a las 7 del 15 = Time(2027-01-15 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "me acorde às 7 do dia 15", {}},
        {Language::PT_BR, "America/Sao_Paulo", "me acorde às 7",
         {"às 7 = Time(2026-12-16 19:00:00 -03:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "weck mich um 7 Uhr am 15.",
         {"um 7 Uhr am 15. = Time(2027-01-15 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A day of the month before a clock time is its day.
        {Language::JA, "Asia/Tokyo", "20日の8時20分に",
         {"20日の8時20分に = Time(2026-12-20 08:20:00 +09:00, Minute, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "日曜日、夜の午後8時に",
         {"日曜日、夜の午後8時に = Time(2026-12-20 20:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A range of clock times ends after it starts: an end without its half of
// the day is the next one after the start ("from 11:15 am to 11" ends at
// 23:00, "from 10:30 pm to 7" the next morning); two bare hours whose end
// comes first on the clock run through noon, neither moved alone ("11 to 4"
// is 11:00 to 16:00). Two dates joined by から ... まで の 間 are the span
// between them, never the one moment where both hold.
TEST(AnchoredTimes, ARangeEndsAfterItStarts) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "from 11:15 am to 11",
         {between("from 11:15 am to 11", "2026-12-16 11:15:00 -05:00", "2026-12-16 23:00:00 -05:00")}},
        {Language::EN, "America/New_York", "from 10:30pm to 7",
         {between("from 10:30pm to 7", "2026-12-16 22:30:00 -05:00", "2026-12-17 07:00:00 -05:00")}},
        {Language::EN, "America/New_York", "from 9 to 5",
         {between("from 9 to 5", "2026-12-16 09:00:00 -05:00", "2026-12-16 17:00:00 -05:00")}},
        {Language::EN, "America/New_York", "from 10:30 to 3",
         {between("from 10:30 to 3", "2026-12-16 10:30:00 -05:00", "2026-12-16 15:00:00 -05:00")}},
        {Language::EN, "America/New_York", "from 8 to 10 pm",
         {between("from 8 to 10 pm", "2026-12-16 20:00:00 -05:00", "2026-12-16 22:00:00 -05:00")}},
        {Language::ES, "Europe/Madrid", "de 10:30 pm a 7",
         {between("de 10:30 pm a 7", "2026-12-16 22:30:00 +01:00", "2026-12-17 07:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "heute von 10 bis 2",
         {between("heute von 10 bis 2", "2026-12-16 10:00:00 +01:00", "2026-12-16 14:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "dalle 11 alle 3",
         {between("dalle 11 alle 3", "2026-12-16 11:00:00 +01:00", "2026-12-16 15:00:00 +01:00")}},
        {Language::JA, "Asia/Tokyo", "11時から4時まで",
         {between("11時から4時まで", "2026-12-16 11:00:00 +09:00", "2026-12-16 16:00:00 +09:00")}},
        {Language::JA, "Asia/Tokyo", "2024年から2026年までの間",
         {between("2024年から2026年までの間", "2024-01-01 00:00:00 +09:00", "2027-01-01 00:00:00 +09:00")}},
        {Language::JA, "Asia/Tokyo", "3月2日から3月9日までの間",
         {between("3月2日から3月9日までの間", "2027-03-02 00:00:00 +09:00", "2027-03-10 00:00:00 +09:00")}},
        // An end that is over before the start's next occurrence ends the
        // span from the start before it.
        {Language::JA, "Asia/Tokyo", "11月から2026年2月まで",
         {between("11月から2026年2月まで", "2025-11-01 00:00:00 +09:00", "2026-03-01 00:00:00 +09:00")}},
    };
    expect_times(cases);
}

// Minutes said before the hour they count to are taken from it ("mancano
// 10 minuti alle cinque" is 4:50); a duration before another word stays a
// duration, and seconds said after an hour are its seconds, not minutes
// ("8時31秒" is 8:00:31).
TEST(AnchoredTimes, MinutesBeforeAnHourAndSecondsAfterIt) {
    const LanguageReading cases[] = {
        {Language::IT, "Europe/Rome", "mancano 10 minuti alle cinque",
         {"mancano 10 minuti alle cinque = Time(2026-12-16 16:50:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "timer di 10 minuti alle cinque",
         {"10 = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: true)",
          "alle cinque = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "faltan 3 minutos para las ocho",
         {"faltan 3 minutos para las ocho = Time(2026-12-16 19:57:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "me acorde quinze para as sete",
         {"quinze para as sete = Time(2026-12-16 18:45:00 -03:00, Minute, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "8時31秒に",
         {"8時31秒に = Time(2026-12-16 20:00:31 +09:00, Second, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "8時31分に",
         {"8時31分に = Time(2026-12-16 20:31:00 +09:00, Minute, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A duration before or after a time is counted from that time, never from
// now, and read with it: "2 semanas antes de hoy" is two weeks ago, "dos
// días antes de ayer" three days ago.
TEST(AnchoredTimes, AnOffsetIsCountedFromItsAnchor) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "recuérdamelo 2 semanas antes de hoy",
         {"2 semanas antes de hoy = Time(2026-12-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "dos días antes de ayer",
         {"dos días antes de ayer = Time(2026-12-13 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "3 días después de navidad",
         {"3 días después de navidad = Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "2 semanas antes de hoje",
         {"2 semanas antes de hoje = Time(2026-12-02 00:00:00 -03:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "昨日の2日前",
         {"昨日の2日前 = Time(2026-12-13 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "金曜日の3日後に",
         {"金曜日の3日後に = Time(2026-12-21 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // The same durations alone stay counted from now.
        {Language::ES, "Europe/Madrid", "hace 2 semanas",
         {"hace 2 semanas = Time(2026-12-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "2日前",
         {"2日前 = Time(2026-12-14 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A day word beside a clock time is read with it, never dropped for the
// reference day: "anoche a las 11" is 23:00 of yesterday, a bare "mañana"
// after a clock time is tomorrow (the morning takes its article: "de la
// mañana"), "lendemain 8:00" is tomorrow's.
TEST(AnchoredTimes, ADayWordBesideAClockTimeNamesItsDay) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "llegué anoche a las 11",
         {"anoche a las 11 = Time(2026-12-15 23:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "despiértame a las 5 mañana",
         {"a las 5 mañana = Time(2026-12-17 05:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "despiértame a las 5 de la mañana",
         {"a las 5 de la mañana = Time(2026-12-17 05:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "lendemain 8:00",
         {"lendemain 8:00 = Time(2026-12-17 08:00:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A number after "the week" names a week by its number, which the rules do
// not read: no current week is reported for it; the week said alone stays.
TEST(AnchoredTimes, AWeekNamedByItsNumberIsNotTheCurrentOne) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "show my sales in the week 31", {}},
        {Language::EN, "America/New_York", "show my sales in the week",
         {"in the week = Time(2026-12-14 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "muestra las ventas en la semana 27", {}},
        {Language::ES, "Europe/Madrid", "muestra las ventas en la semana",
         {"en la semana = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
    };
    expect_times(cases);
}

}  // namespace
}  // namespace grammar
