// Times said with something the value must not lose, in every language that
// says them that way: a weekday beside a stated date, "this week-end" when
// the week-end has just ended, a word beside a clock time that changes it,
// a stated year, an ordinal before a weekday; and times read with what
// anchors them: two bare numbers beside a month are days of it, a clock time
// said with a day the rules do not read is no time of today, a range ends
// after it starts, minutes said before an hour count back from it, an offset
// is counted from its anchor, a span is read whole or not at all.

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

std::string between(const char* span, const char* from, const char* to, bool latent = false) {
    return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: " + (latent ? "true" : "false") + ")";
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
        {Language::EN, "America/New_York", "monday, december 4", {day("monday, december 4", "2027-12-04", "-05:00")}},
        {Language::EN, "America/New_York", "tuesday december 22", {day("tuesday december 22", "2026-12-22", "-05:00")}},
        {Language::DE, "Europe/Berlin", "Montag, 4. Dezember", {day("Montag, 4. Dezember", "2027-12-04", "+01:00")}},
        {Language::IT, "Europe/Rome", "lunedì 4 dicembre", {day("lunedì 4 dicembre", "2027-12-04", "+01:00")}},
    };
    expect_times(cases);
}

// A weekday beside a day of the month said without its month tells the
// month: this month's day when it falls on that weekday, even gone by (the
// weekday says which one is meant), else the next month where the two agree.
// Said on Wednesday 16 December 2026: the 15th and the 22nd are Tuesdays,
// the 3rd and the 13th are not (the next Tuesday the 3rd and Friday the
// 13th are in August 2027). A number a clock time or a range of hours goes
// on from is no day.
TEST(StatedDates, AWeekdayTellsTheMonthOfADayNumber) {
    const LanguageReading cases[] = {
        {Language::FR, "Europe/Paris", "mardi 22", {day("mardi 22", "2026-12-22", "+01:00")}},
        {Language::FR, "Europe/Paris", "mardi 15", {day("mardi 15", "2026-12-15", "+01:00")}},
        {Language::FR, "Europe/Paris", "mardi 3", {day("mardi 3", "2027-08-03", "+02:00")}},
        {Language::FR, "Europe/Paris", "mardi 3 à 15h",
         {"mardi 3 à 15h = Time(2027-08-03 15:00:00 +02:00, Hour, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "friday the 13th", {day("friday the 13th", "2027-08-13", "-04:00")}},
        {Language::EN, "America/New_York", "tuesday the 15th", {day("tuesday the 15th", "2026-12-15", "-05:00")}},
        {Language::EN, "America/New_York", "on friday 18", {day("on friday 18", "2026-12-18", "-05:00")}},
        {Language::EN, "America/New_York", "friday 13 at 4pm",
         {"friday 13 at 4pm = Time(2027-08-13 16:00:00 -04:00, Hour, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "monday 8 to 9am",
         {"monday 8 to 9am = Between(2026-12-21 08:00:00 -05:00, 2026-12-21 09:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "friday 5 pm",
         {"friday 5 pm = Time(2026-12-18 17:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "el martes 22", {day("el martes 22", "2026-12-22", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el martes 15", {day("el martes 15", "2026-12-15", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el viernes 13", {day("el viernes 13", "2027-08-13", "+02:00")}},
        {Language::ES, "Europe/Madrid", "el martes el día 15", {day("el martes el día 15", "2026-12-15", "+01:00")}},
        {Language::IT, "Europe/Rome", "venerdì 18", {day("venerdì 18", "2026-12-18", "+01:00")}},
        {Language::IT, "Europe/Rome", "venerdì 13", {day("venerdì 13", "2027-08-13", "+02:00")}},
        {Language::PT_PT, "Europe/Lisbon", "sexta 13", {day("sexta 13", "2027-08-13", "+01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "sexta-feira 18", {day("sexta-feira 18", "2026-12-18", "-03:00")}},
        {Language::PT_PT, "Europe/Lisbon", "terça-feira dia 15", {day("terça-feira dia 15", "2026-12-15", "+00:00")}},
        {Language::JA, "Asia/Tokyo", "15 日 火曜日 に", {day("15 日 火曜日 に", "2026-12-15", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "13 日 金曜日 に", {day("13 日 金曜日 に", "2027-08-13", "+09:00")}},
    };
    expect_times(cases);
}

// A weekday of the week after or before this one, the next one and the last
// one are read whole, never as the bare weekday, and the week after next is
// not next week: said on Wednesday 16 December 2026, next week runs from the
// 21st to the 27th, last week from the 7th to the 13th. "next" before a date
// that has gone by this year is next year's.
TEST(StatedDates, AWeekdayOfTheNextOrLastWeekIsReadWhole) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "monday of next week", {day("monday of next week", "2026-12-21", "-05:00")}},
        {Language::EN, "America/New_York", "sunday of last week", {day("sunday of last week", "2026-12-13", "-05:00")}},
        {Language::EN, "America/New_York", "next december 10", {day("next december 10", "2027-12-10", "-05:00")}},
        {Language::EN, "America/New_York", "next december 20", {day("next december 20", "2026-12-20", "-05:00")}},
        {Language::FR, "Europe/Paris", "dimanche de la semaine dernière",
         {day("dimanche de la semaine dernière", "2026-12-13", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el lunes de la semana que viene",
         {day("el lunes de la semana que viene", "2026-12-21", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el último domingo", {day("el último domingo", "2026-12-13", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el último domingo de enero",
         {day("el último domingo de enero", "2027-01-31", "+01:00")}},
        {Language::IT, "Europe/Rome", "domenica della settimana scorsa",
         {day("domenica della settimana scorsa", "2026-12-13", "+01:00")}},
        {Language::DE, "Europe/Berlin", "Montag nächster Woche", {day("Montag nächster Woche", "2026-12-21", "+01:00")}},
        {Language::DE, "Europe/Berlin", "übernächste Woche",
         {"übernächste Woche = Time(2026-12-28 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "la settimana dopo la prossima",
         {"la settimana dopo la prossima = Time(2026-12-28 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "la settimana prossima",
         {"la settimana prossima = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "domingo da próxima semana",
         {day("domingo da próxima semana", "2026-12-27", "+00:00")}},
        {Language::PT_PT, "Europe/Lisbon", "próximo domingo", {day("próximo domingo", "2026-12-20", "+00:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "domingo que vem", {day("domingo que vem", "2026-12-20", "-03:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "sexta da semana passada",
         {day("sexta da semana passada", "2026-12-11", "-03:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "domingo", {day("domingo", "2026-12-20", "-03:00")}},
        {Language::JA, "Asia/Tokyo", "来週 の 月曜日", {day("来週 の 月曜日", "2026-12-21", "+09:00")}},
        {Language::KO, "Asia/Seoul", "지난주 일요일", {day("지난주 일요일", "2026-12-13", "+09:00")}},
    };
    expect_times(cases);
}

// A holiday or named day the rules do not read is not read through a word
// inside its name: "cyber monday" is no Monday, "noche vieja" not tonight.
// The words alone, and the names the rules do read, keep their values.
TEST(StatedDates, AnUnreadHolidayGivesNoDayFromAWordInsideIt) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "remind me on cyber monday", {}},
        {Language::EN, "America/New_York", "Cyber Monday at 9am", {}},
        {Language::EN, "America/New_York", "on monday", {day("on monday", "2026-12-21", "-05:00")}},
        {Language::EN, "America/New_York", "chinese new year", {}},
        {Language::EN, "America/New_York", "new year's eve", {day("new year's eve", "2026-12-31", "-05:00")}},
        // A name the rules read keeps its last word: where they do not read
        // it with the clock time, no Monday at that hour is read out of it.
        {Language::EN, "America/New_York", "on easter monday", {day("on easter monday", "2027-03-29", "-04:00")}},
        {Language::EN, "America/New_York", "easter monday at 10 am", {}},
        {Language::EN, "America/New_York", "monday at 10 am",
         {"monday at 10 am = Time(2026-12-21 10:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "le réveillon de noël", {}},
        {Language::FR, "Europe/Paris", "noël", {day("noël", "2026-12-25", "+01:00")}},
        {Language::FR, "Europe/Paris", "lundi de pâques", {}},
        {Language::FR, "Europe/Paris", "le lundi de pâques", {day("le lundi de pâques", "2027-03-29", "+02:00")}},
        {Language::ES, "Europe/Madrid", "en noche vieja", {}},
        {Language::ES, "Europe/Madrid", "nochevieja", {day("nochevieja", "2026-12-31", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el viernes santo", {}},
        {Language::ES, "Europe/Madrid", "el viernes", {day("el viernes", "2026-12-18", "+01:00")}},
        {Language::IT, "Europe/Rome", "la vigilia di capodanno", {}},
        {Language::IT, "Europe/Rome", "la vigilia di sabato", {day("la vigilia di sabato", "2026-12-18", "+01:00")}},
        // Written with a typographic apostrophe too; Whit Monday is no Monday
        // of the coming week either.
        {Language::IT, "Europe/Rome", "chiuso il lunedì dell’angelo", {}},
        {Language::IT, "Europe/Rome", "aperto il lunedì di pentecoste", {}},
        {Language::IT, "Europe/Rome", "aperto il lunedì", {day("il lunedì", "2026-12-21", "+01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "na sexta-feira santa", {}},
        {Language::PT_BR, "America/Sao_Paulo", "sexta-feira", {day("sexta-feira", "2026-12-18", "-03:00")}},
        {Language::DE, "Europe/Berlin", "am Schwarzen Freitag", {}},
        {Language::DE, "Europe/Berlin", "am Freitag", {day("am Freitag", "2026-12-18", "+01:00")}},
        // Nor is a day said of one this month's day.
        {Language::JA, "Asia/Tokyo", "お盆 の 15 日 に 帰る", {}},
        {Language::JA, "Asia/Tokyo", "来月 の 15 日 に 帰る", {day("来月 の 15 日 に", "2027-01-15", "+09:00")}},
    };
    expect_times(cases);
}

// A greeting or a request that holds no date reports no time, though it
// holds a word for a part of the day or a unit of time; a time said after a
// greeting keeps its value.
TEST(StatedDates, AGreetingOrARequestWithoutADateGivesNoTime) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "good night", {}},
        {Language::EN, "America/New_York", "good morning alexa", {}},
        {Language::EN, "America/New_York", "have a nice weekend", {}},
        {Language::EN, "America/New_York", "good morning, wake me up at 7 tomorrow",
         {"at 7 tomorrow = Time(2026-12-17 07:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "bonne nuit", {}},
        {Language::FR, "Europe/Paris", "bon après-midi", {}},
        {Language::FR, "Europe/Paris", "attends une seconde", {}},
        {Language::ES, "Europe/Madrid", "feliz noche", {}},
        {Language::ES, "Europe/Madrid", "buen fin de semana", {}},
        {Language::ES, "Europe/Madrid", "espera un segundo", {}},
        {Language::IT, "Europe/Rome", "buona sera", {}},
        {Language::IT, "Europe/Rome", "buon pomeriggio", {}},
        {Language::IT, "Europe/Rome", "stasera", {"stasera = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "bom fim de semana", {}},
        {Language::DE, "Europe/Berlin", "gute Nacht", {}},
        {Language::DE, "Europe/Berlin", "guten Abend", {}},
        {Language::DE, "Europe/Berlin", "Guten Morgen, wie wird das Wetter heute",
         {"heute = Time(2026-12-16 00:00:00 +01:00, Day, Exact, latent: false)"}},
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
        // A time zone the rules do not read: the hour is not this zone's.
        {Language::EN, "America/New_York", "call me at 3pm EST", {}},
        {Language::EN, "America/New_York", "the launch is at 9 utc", {}},
        {Language::EN, "America/New_York", "call me at 3pm",
         {"at 3pm = Time(2026-12-16 15:00:00 -05:00, Hour, Exact, latent: false)"}},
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
        // A bound the rules do not read ("no later than") leaves no time.
        {Language::ES, "Europe/Madrid", "llega no más tarde de las 6", {}},
        {Language::ES, "Europe/Madrid", "a más tardar a las 9", {}},
        // "los últimos", "las próximas" make a span of the durations after
        // them; left out of a time beside them, they leave no time.
        {Language::ES, "Europe/Madrid", "las últimas 2 semanas y 3 días antes de ayer", {}},
        {Language::ES, "Europe/Madrid", "revisa los gastos de los últimos días de agosto", {}},
        {Language::ES, "Europe/Madrid", "bloquea las próximas 3 horas",
         {"las próximas 3 horas = Between(2026-12-16 10:00:00 +01:00, 2026-12-16 13:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "llega a las 6",
         {"a las 6 = Time(2026-12-16 18:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A time after a word that opens a range, read without it, is one
        // end of the range: not the moment meant. Ranges read whole stay.
        {Language::IT, "Europe/Rome", "chiuso dalle 2 di notte fino a mezzogiorno", {}},
        {Language::IT, "Europe/Rome", "aperto dalle 7 di mattina fino a sera",
         {"a sera = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "dalle 9 alle 11",
         {"dalle 9 alle 11 = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "tra le 7 e le 9",
         {"tra le 7 e le 9 = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_times(cases);
}

std::string week(const char* span, const char* monday, const char* offset) {
    return std::string(span) + " = Time(" + monday + " 00:00:00 " + offset + ", Week, Exact, latent: false)";
}

// A number is a year only where a year form says so: four digits, a year
// word or counter, or a day and a month with it. After a month alone, a
// weekday, or a word that makes times ("am", "in", から), it is no year.
TEST(StatedYears, ABareNumberIsAYearOnlyBesideADayAndItsMonth) {
    const LanguageReading cases[] = {
        // Glued to the month, the number is its day, unread: not even an
        // hour is guessed from it.
        {Language::EN, "America/New_York", "Jan-1", {}},
        {Language::EN, "America/New_York", "Oct-2", {}},
        // What is left is a bare number taken for an hour, latent.
        {Language::EN, "America/New_York", "call me in four",
         {"four = Time(2026-12-16 16:00:00 -05:00, Hour, Exact, latent: true)"}},
        {Language::DE, "Europe/Berlin", "am 3", {"3 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::JA, "Asia/Tokyo", "23 から", {}},
        // Nor a digit glued to the numeral of a quarter: "3사분기" is no
        // quarter of a year 3.
        {Language::KO, "Asia/Seoul", "올해 3사분기에",
         {"올해 = Time(2026-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::KO, "Asia/Seoul", "올해 3분기에",
         {"올해 3분기에 = Time(2026-07-01 00:00:00 +09:00, Quarter, Exact, latent: false)"}},
        // Neighbours that keep their year: two digits after a day and month,
        // and four digits with a word that says they are a year.
        {Language::EN, "America/New_York", "15/04/87", {day("15/04/87", "1987-04-15", "-04:00")}},
        {Language::EN, "America/New_York", "April 15 87", {day("April 15 87", "1987-04-15", "-04:00")}},
        {Language::EN, "America/New_York", "June '87",
         {"June '87 = Time(1987-06-01 00:00:00 -04:00, Month, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "in 2019",
         {"in 2019 = Time(2019-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::KO, "Asia/Seoul", "2019년 9월 10일", {day("2019년 9월 10일", "2019-09-10", "+09:00")}},
    };
    expect_times(cases);
}

// A day whose digits go on after a dash, or after a slash with a month's
// name, was read in part: "il 4-27" is no 4th, "il 5/ott" no 5th. Read
// whole, a span of days or two dates stay.
TEST(StatedDates, ADayReadOutOfLongerDigitsIsNotReported) {
    const LanguageReading cases[] = {
        {Language::IT, "Europe/Rome", "torno il 4-27", {}},
        {Language::ES, "Europe/Madrid", "vuelvo el 4-27", {}},
        {Language::IT, "Europe/Rome", "torno il 5/ott", {}},
        {Language::IT, "Europe/Rome", "il 4", {day("il 4", "2027-01-04", "+01:00")}},
        {Language::IT, "Europe/Rome", "dal 3-5 marzo",
         {"dal 3-5 marzo = Between(2027-03-03 00:00:00 +01:00, 2027-03-06 00:00:00 +01:00, Exact, latent: false)"}},
        // Two dates joined by a dash, which no rule reads as one span, are
        // not given as two days apart.
        {Language::IT, "Europe/Rome", "3/2-5/3", {}},
    };
    expect_times(cases);
}

// A year said with a date is read with it, or the date is not reported:
// written after it and not read ("2 de outubro de 92", "August 99", "the
// last week of 2016"), before it with its counter ("1391 年"), outside the
// years a parse resolves ("1901년"), or joined by dots or dashes to a piece
// the rules did read ("2015.5.13", "Sep-23-2020").
TEST(StatedYears, AStatedYearIsNeverDropped) {
    const LanguageReading cases[] = {
        {Language::PT_BR, "America/Sao_Paulo", "marca o dentista para 12 de janeiro, 2016",
         {day("12 de janeiro, 2016", "2016-01-12", "-02:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "2 de outubro de 92", {}},
        {Language::PT_PT, "Europe/Lisbon", "em 2015.5.13", {}},
        {Language::ES, "Europe/Madrid", "las fotos de agosto de 99", {}},
        // A year after a range of months holds both ends.
        {Language::ES, "Europe/Madrid", "las ventas de marzo a mayo de 2024",
         {"de marzo a mayo de 2024 = Between(2024-03-01 00:00:00 +01:00, 2024-06-01 00:00:00 +02:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "vacaciones de julio a agosto",
         {"de julio a agosto = Between(2027-07-01 00:00:00 +02:00, 2027-09-01 00:00:00 +02:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "en el año 247", {}},
        {Language::ES, "Europe/Madrid", "música de los años 90", {}},
        {Language::EN, "America/New_York", "the photos from August 99", {}},
        // Nor a piece of it that a dash joins to the rest.
        {Language::EN, "America/New_York", "Sep-23-2020", {}},
        {Language::EN, "America/New_York", "born on 15 April of 87", {}},
        {Language::IT, "Europe/Rome", "fuori il 2015.3", {}},
        {Language::FR, "Europe/Paris", "en juillet 98", {}},
        {Language::DE, "Europe/Berlin", "die Bilder vom August 99", {}},
        {Language::KO, "Asia/Seoul", "1901년 9월 10일에", {}},
        {Language::KO, "Asia/Seoul", "9월 10일, 1901에", {}},
        {Language::JA, "Asia/Tokyo", "二〇〇九 年 十月 十二 日", {}},
        // Nor is the weekday said with it a day of its own.
        {Language::JA, "Asia/Tokyo", "二〇〇九 年 十月 十二 日 、 月曜日", {}},
        {Language::JA, "Asia/Tokyo", "2009 年 10 月 12 日 、 月曜日", {day("2009 年 10 月 12 日", "2009-10-12", "+09:00")}},
        // Also where the date opens an interval.
        {Language::JA, "Asia/Tokyo", "二〇一一 年 三月 五 日 から", {}},
        {Language::JA, "Asia/Tokyo", "2027 年 3 月 5 日 から",
         {"2027 年 3 月 5 日 から = After(2027-03-05 00:00:00 +09:00, Exact, latent: false)"}},
        // Neighbours: the year read with the date, and numbers after a date
        // that are no year of it.
        {Language::PT_BR, "America/Sao_Paulo", "12 de janeiro de 2016",
         {day("12 de janeiro de 2016", "2016-01-12", "-02:00")}},
        {Language::EN, "America/New_York", "on 11/20, 11/22",
         {day("on 11/20", "2027-11-20", "-05:00"), day("11/22", "2027-11-22", "-05:00")}},
        {Language::ES, "Europe/Madrid", "el 5 de mayo, 10 personas",
         {day("el 5 de mayo", "2027-05-05", "+02:00"),
          "10 = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::JA, "Asia/Tokyo", "来年 の 9月",
         {"来年 の 9月 = Time(2027-09-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        {Language::KO, "Asia/Seoul", "작년 9월에",
         {"작년 9월에 = Time(2025-09-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// An ordinal or a count before a weekday is read with it ("the second
// Monday of May") or nothing is: the next such weekday is not what was said.
// A week is counted inside the time it is of, never inside a clock time.
TEST(StatedCounts, AnOrdinalBeforeAWeekdayIsReadWithItOrNothing) {
    const LanguageReading cases[] = {
        // What is left is the ordinal alone taken for a day of the month,
        // latent.
        {Language::EN, "America/New_York", "first Sunday",
         {"first = Time(2027-01-01 00:00:00 -05:00, Day, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "the third Wednesday",
         {"the third = Time(2027-01-03 00:00:00 -05:00, Day, Exact, latent: true)"}},
        {Language::IT, "Europe/Rome", "il terzo martedì", {}},
        {Language::JA, "Asia/Tokyo", "第 三 火曜日", {}},
        // Nor with the part of the day said after it, nor a clock time
        // after the half of the day it took.
        {Language::JA, "Asia/Tokyo", "第 三 火曜日 の 夜", {}},
        {Language::JA, "Asia/Tokyo", "第 三 火曜日 の 午後 1 時 から 午後 3 時 に", {}},
        {Language::KO, "Asia/Seoul", "7월의 첫 번째 금요일에",
         {"7월 = Time(2027-07-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        {Language::KO, "Asia/Seoul", "7월의 첫째 금요일에", {day("7월의 첫째 금요일에", "2027-07-02", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "火曜日 の 夜",
         {between("火曜日 の 夜", "2026-12-22 18:00:00 +09:00", "2026-12-23 03:00:00 +09:00")}},
        {Language::EN, "America/New_York", "the second Monday of May",
         {day("the second Monday of May", "2027-05-10", "-04:00")}},
        {Language::EN, "America/New_York", "on Sunday", {day("on Sunday", "2026-12-20", "-05:00")}},
        {Language::IT, "Europe/Rome", "martedì", {day("martedì", "2026-12-22", "+01:00")}},
        {Language::JA, "Asia/Tokyo", "火曜日", {day("火曜日", "2026-12-22", "+09:00")}},
        {Language::IT, "Europe/Rome", "prima settimana del 2019",
         {week("prima settimana del 2019", "2019-01-07", "+01:00")}},
        {Language::ES, "Europe/Madrid", "la segunda semana de marzo",
         {week("la segunda semana de marzo", "2027-03-08", "+01:00")}},
        // A weekday that is also an ordinal, after another ordinal, is no
        // day of the month.
        {Language::PT_BR, "America/Sao_Paulo", "marca a reunião na primeira sexta de julho", {}},
        {Language::PT_BR, "America/Sao_Paulo", "o feriado é no primeiro de maio", {day("primeiro de maio", "2027-05-01", "-03:00")}},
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
        // Midnight is the first hour of the morning.
        {Language::JA, "Asia/Tokyo", "午前0時30分に起こして", {at("午前0時30分に", "2026-12-17 00:30:00 +09:00", "Minute")}},
        // A clock time in digits the rules do not read changes the part
        // of the day before it: the part alone is not what was said.
        {Language::JA, "Asia/Tokyo", "夜 19 : 30 に 起こして", {}},
        {Language::JA, "Asia/Tokyo", "次 の 日曜日 の 午後 7 : 00 に", {}},
        {Language::EN, "America/New_York", "tonight 19:30", {at("tonight 19:30", "2026-12-16 19:30:00 -05:00", "Minute")}},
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
        // Said after the clock time and its day, the part is the clock's.
        {Language::PT_BR, "America/Sao_Paulo", "me acorda às 7 no sábado de manhã",
         {at("às 7 no sábado de manhã", "2026-12-19 07:00:00 -03:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "liga-me às 8 na sexta à noite",
         {at("às 8 na sexta à noite", "2026-12-18 20:00:00 +00:00", "Hour")}},
        // An hour and fewer than ten minutes in words are a clock time when
        // the half of the day follows, and two numbers otherwise.
        {Language::PT_BR, "America/Sao_Paulo", "me acorda às seis e cinco da manhã",
         {at("às seis e cinco da manhã", "2026-12-17 06:05:00 -03:00", "Minute")}},
        {Language::PT_BR, "America/Sao_Paulo", "volto onze e cinco pm",
         {at("onze e cinco pm", "2026-12-16 23:05:00 -03:00", "Minute")}},
        {Language::PT_BR, "America/Sao_Paulo", "comprei sete e cinco", {}},
        {Language::ES, "Europe/Madrid", "despiértame a las 6 del sábado por la mañana",
         {at("a las 6 del sábado por la mañana", "2026-12-19 06:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "llámame a las 8:30 el viernes por la noche",
         {at("a las 8:30 el viernes por la noche", "2026-12-18 20:30:00 +01:00", "Minute")}},
        {Language::ES, "Europe/Madrid", "las 4 de la tarde del jueves",
         {at("las 4 de la tarde del jueves", "2026-12-17 16:00:00 +01:00", "Hour")}},
    };
    expect_times(cases);
}

// A part of the day and a clock time said side by side are one moment: where
// the rules do not read them together, neither alone is what was said (the
// part without its hour, or the hour on the other half of the day), and
// nothing is reported. Read together, or each beside another full time,
// they stand.
TEST(PartsOfTheDay, APartAndAClockTimeReadApartGiveNothing) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "wake me tonight at 4am", {}},
        {Language::EN, "America/New_York", "ring me at 9:00 on next friday afternoon", {}},
        {Language::EN, "America/New_York", "wake me tomorrow morning at 6:45",
         {at("tomorrow morning at 6:45", "2026-12-17 06:45:00 -05:00", "Minute")}},
        {Language::EN, "America/New_York", "tonight at 11", {at("tonight at 11", "2026-12-16 23:00:00 -05:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "ich arbeite morgens von 6 bis neun", {}},
        {Language::DE, "Europe/Berlin", "von 6 bis neun",
         {between("von 6 bis neun", "2026-12-16 18:00:00 +01:00", "2026-12-16 21:00:00 +01:00")}},
        // Twelve of the evening is read with it: the midnight that ends it.
        {Language::DE, "Europe/Berlin", "weck mich um 12 Uhr abends",
         {at("um 12 Uhr abends", "2026-12-17 00:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "um 11 Uhr abends", {at("um 11 Uhr abends", "2026-12-16 23:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "le train part huit heures et quart après-midi", {}},
        {Language::FR, "Europe/Paris", "l'après-midi à 7", {at("l'après-midi à 7", "2026-12-16 19:00:00 +01:00", "Hour")}},
        // A day left out for a part the rules did not read with it names no
        // day for the clock time beside it either.
        {Language::FR, "Europe/Paris", "je rentre 21:00 sur vendredi prochain d'après-midi", {}},
        {Language::FR, "Europe/Paris", "à 21:00 samedi prochain",
         {at("à 21:00 samedi prochain", "2026-12-19 21:00:00 +01:00", "Minute")}},
        // A meal names hours of the day as a part does.
        {Language::IT, "Europe/Rome", "torno all'ora di pranzo alle 11", {}},
        {Language::IT, "Europe/Rome", "torno alle 11 ora di pranzo", {}},
        // Noon, or an hour with its half of the day, is the moment beside
        // a meal.
        {Language::KO, "Asia/Seoul", "내일 정오에 점심",
         {at("내일 정오에", "2026-12-17 12:00:00 +09:00", "Hour"),
          between("점심", "2026-12-16 12:00:00 +09:00", "2026-12-16 14:00:00 +09:00", true)}},
        {Language::IT, "Europe/Rome", "ci vediamo a pranzo domani",
         {between("a pranzo domani", "2026-12-17 12:00:00 +01:00", "2026-12-17 14:00:00 +01:00")}},
        {Language::JA, "Asia/Tokyo", "夜 の 6 時 15 分 に 起こして", {}},
        {Language::JA, "Asia/Tokyo", "明日 の 夜 9 時", {at("明日 の 夜 9 時", "2026-12-17 21:00:00 +09:00", "Hour")}},
        {Language::KO, "Asia/Seoul", "밤의 6시에 깨워줘", {}},
        {Language::KO, "Asia/Seoul", "내일 아침 7시", {at("내일 아침 7시", "2026-12-17 07:00:00 +09:00", "Hour")}},
        // Two full times side by side are two moments.
        {Language::ES, "Europe/Madrid", "el viernes a mediodía las 5 de la tarde del sábado",
         {at("el viernes a mediodía", "2026-12-18 12:00:00 +01:00", "Hour"),
          at("las 5 de la tarde del sábado", "2026-12-19 17:00:00 +01:00", "Hour")}},
    };
    expect_times(cases);
}

// Minutes said after a clock time that already has its part of the day keep
// that part: said on a Wednesday at 09:30, "4 in the morning and 10" is
// 04:10 tomorrow, never 16:10 today. Minutes said before the part, and an
// hour said bare, read as they always did; a "pm" after such minutes is no
// half of that clock time, which has one.
TEST(PartsOfTheDay, MinutesAfterAClockTimeAndItsPartKeepThePart) {
    const LanguageReading cases[] = {
        {Language::PT_PT, "Europe/Lisbon", "acorda-me às 4 da manhã e 10",
         {at("às 4 da manhã e 10", "2026-12-17 04:10:00 +00:00", "Minute")}},
        {Language::PT_BR, "America/Sao_Paulo", "me liga às 2 da madrugada e 20",
         {at("às 2 da madrugada e 20", "2026-12-17 02:20:00 -03:00", "Minute")}},
        {Language::DE, "Europe/Berlin", "weck mich um 4 Uhr morgens und 10",
         {at("um 4 Uhr morgens und 10", "2026-12-17 04:10:00 +01:00", "Minute")}},
        {Language::FR, "Europe/Paris", "réveille-moi à 4 du matin et 10",
         {at("à 4 du matin et 10", "2026-12-17 04:10:00 +01:00", "Minute")}},
        {Language::FR, "Europe/Paris", "à 4h du matin et quart", {at("à 4h du matin et quart", "2026-12-17 04:15:00 +01:00", "Minute")}},
        {Language::ES, "Europe/Madrid", "despiértame a las 4 de la mañana y 10",
         {at("a las 4 de la mañana y 10", "2026-12-17 04:10:00 +01:00", "Minute")}},
        {Language::IT, "Europe/Rome", "svegliami alle 4 del mattino e 10",
         {at("alle 4 del mattino e 10", "2026-12-17 04:10:00 +01:00", "Minute")}},
        // Half and quarter words after the part keep it too.
        {Language::IT, "Europe/Rome", "alle 4 del mattino e mezza",
         {at("alle 4 del mattino e mezza", "2026-12-17 04:30:00 +01:00", "Minute")}},
        {Language::FR, "Europe/Paris", "à 4 heures du matin et demie",
         {at("à 4 heures du matin et demie", "2026-12-17 04:30:00 +01:00", "Minute")}},
        {Language::ES, "Europe/Madrid", "a las 4 de la mañana y media",
         {at("a las 4 de la mañana y media", "2026-12-17 04:30:00 +01:00", "Minute")}},
        {Language::PT_PT, "Europe/Lisbon", "às 4 da manhã e meia",
         {at("às 4 da manhã e meia", "2026-12-17 04:30:00 +00:00", "Minute")}},
        // An hour its part cannot hold takes no minutes either.
        {Language::IT, "Europe/Rome", "alle 3 di sera e mezza", {}},
        // Minutes before the hour count back inside its half of the day.
        {Language::IT, "Europe/Rome", "alle 8 di sera meno un quarto",
         {at("alle 8 di sera meno un quarto", "2026-12-16 19:45:00 +01:00", "Minute")}},
        {Language::ES, "Europe/Madrid", "a las 9 de la mañana menos cuarto",
         {at("a las 9 de la mañana menos cuarto", "2026-12-17 08:45:00 +01:00", "Minute")}},
        // A written half of the day after the minutes is another time.
        {Language::FR, "Europe/Paris", "à 5 du matin et 10pm",
         {at("à 5 du matin", "2026-12-17 05:00:00 +01:00", "Hour"), at("10pm", "2026-12-16 22:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "alle 5 del mattino e 10pm",
         {at("alle 5 del mattino", "2026-12-17 05:00:00 +01:00", "Hour"), at("10pm", "2026-12-16 22:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "um 4 Uhr morgens und 10pm",
         {at("um 4 Uhr morgens", "2026-12-17 04:00:00 +01:00", "Hour"), at("10pm", "2026-12-16 22:00:00 +01:00", "Hour")}},
        // Neighbours: the part after the minutes, and a bare hour.
        {Language::PT_PT, "Europe/Lisbon", "às 4 e 10 da manhã", {at("às 4 e 10 da manhã", "2026-12-17 04:10:00 +00:00", "Minute")}},
        {Language::PT_PT, "Europe/Lisbon", "às 4 e 10", {at("às 4 e 10", "2026-12-16 16:10:00 +00:00", "Minute")}},
        {Language::ES, "Europe/Madrid", "a las 4 y 10 de la mañana",
         {at("a las 4 y 10 de la mañana", "2026-12-17 04:10:00 +01:00", "Minute")}},
        {Language::FR, "Europe/Paris", "quatre heures et quart du matin",
         {at("quatre heures et quart du matin", "2026-12-17 04:15:00 +01:00", "Minute")}},
        {Language::DE, "Europe/Berlin", "halb 5 morgens", {at("halb 5 morgens", "2026-12-17 04:30:00 +01:00", "Minute")}},
        {Language::DE, "Europe/Berlin", "um 7 Uhr abends und 5", {at("um 7 Uhr abends und 5", "2026-12-16 19:05:00 +01:00", "Minute")}},
        {Language::EN, "America/New_York", "4:10 in the morning",
         {at("4:10 in the morning", "2026-12-17 04:10:00 -05:00", "Minute")}},
    };
    expect_times(cases);
}

// A duration counted from now beside a unit counted from now that the rules
// did not join to it is counted from that unit or inside it, never from
// now: "20 minutes later this week" is no twenty minutes from now, and
// "in 3 days next week" no Saturday. The offset is not reported, the unit
// is where it was read; beside the day that holds it ("today in 2 hours")
// the offset stands. Joined, the two are read as said.
TEST(AnchoredTimes, AnOffsetFromNowBesideAnUnjoinedUnitIsNotReported) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "ring me 20 minutes later this week", {}},
        {Language::ES, "Europe/Madrid", "avísame 20 minutos más tarde esta semana", {}},
        {Language::IT, "Europe/Rome", "chiamami 20 minuti più tardi questa settimana", {}},
        {Language::FR, "Europe/Paris", "rappelle-moi 20 minutes plus tard cette semaine", {}},
        {Language::EN, "America/New_York", "in 3 days next week", {week("next week", "2026-12-21", "-05:00")}},
        {Language::EN, "America/New_York", "tomorrow in 2 hours", {day("tomorrow", "2026-12-17", "-05:00")}},
        {Language::ES, "Europe/Madrid", "en dos horas la próxima semana",
         {week("la próxima semana", "2026-12-21", "+01:00")}},
        {Language::DE, "Europe/Berlin", "in zwei Stunden nächste Woche",
         {week("nächste Woche", "2026-12-21", "+01:00")}},
        {Language::FR, "Europe/Paris", "dans 3 jours la semaine prochaine",
         {week("la semaine prochaine", "2026-12-21", "+01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "daqui a 2 horas amanhã", {day("amanhã", "2026-12-17", "-03:00")}},
        {Language::JA, "Asia/Tokyo", "来週 3 時間 後 に 電話", {week("来週", "2026-12-21", "+09:00")}},
        {Language::KO, "Asia/Seoul", "다음 주 3시간 후에 전화해", {week("다음 주", "2026-12-21", "+09:00")}},
        // Nor is the offset's count of hours a clock time of the unit ("3
        // heures" is also three o'clock): "dans" says it counts.
        {Language::FR, "Europe/Paris", "préviens-moi dans 3 heures la semaine prochaine",
         {week("la semaine prochaine", "2026-12-21", "+01:00")}},
        {Language::IT, "Europe/Rome", "ricordamelo tra tre ore domani", {day("domani", "2026-12-17", "+01:00")}},
        {Language::FR, "Europe/Paris", "à 3 heures la semaine prochaine",
         {at("à 3 heures la semaine prochaine", "2026-12-21 03:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "alle tre domani", {at("alle tre domani", "2026-12-17 03:00:00 +01:00", "Hour")}},
        // An offset from another anchor that starts with the duration counts
        // it from that anchor.
        {Language::ES, "Europe/Madrid", "avísame dentro de dos días a partir del lunes",
         {day("dos días a partir del lunes", "2026-12-23", "+01:00")}},
        // Neighbours: the day holding the offset, the offset alone, joined.
        {Language::EN, "America/New_York", "today in 2 hours",
         {day("today", "2026-12-16", "-05:00"), at("in 2 hours", "2026-12-16 11:30:00 -05:00", "Minute")}},
        {Language::EN, "America/New_York", "in 3 days", {day("in 3 days", "2026-12-19", "-05:00")}},
        {Language::EN, "America/New_York", "a week from today", {day("a week from today", "2026-12-23", "-05:00")}},
        {Language::EN, "America/New_York", "in 2 days at 3pm", {at("in 2 days at 3pm", "2026-12-18 15:00:00 -05:00", "Hour")}},
        {Language::FR, "Europe/Paris", "demain à 15h", {at("demain à 15h", "2026-12-17 15:00:00 +01:00", "Hour")}},
    };
    expect_times(cases);
}

// "The last week of <year>" is that year's last week or nothing, never the
// previous week said inside the year: on 16 December 2026 the previous week
// (from the 7th) is in 2026 too. The rules that read "last <unit> of" give
// the week from the 28th; a unit counted from now joined to a year gives
// nothing, and so does the unit left beside the year it was said of, or
// beside the word of a longer unit ("el último mes del año"). The current
// unit is inside the year or not, as said.
TEST(AnchoredTimes, TheLastUnitOfAYearIsNeverThePreviousOne) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "la última semana de 2026", {}},
        {Language::DE, "Europe/Berlin", "die letzte Woche von 2026", {}},
        {Language::DE, "Europe/Berlin", "der letzte Tag von 2026", {}},
        {Language::PT_BR, "America/Sao_Paulo", "a última semana de 2026", {}},
        {Language::EN, "America/New_York", "the last week of 2026", {week("the last week of 2026", "2026-12-28", "-05:00")}},
        {Language::IT, "Europe/Rome", "l'ultima settimana del 2026",
         {week("l'ultima settimana del 2026", "2026-12-28", "+01:00")}},
        {Language::FR, "Europe/Paris", "la dernière semaine de 2026",
         {week("la dernière semaine de 2026", "2026-12-28", "+01:00")}},
        {Language::DE, "Europe/Berlin", "letzte Woche im Dezember",
         {week("letzte Woche im Dezember", "2026-12-28", "+01:00")}},
        // Said of a unit by its word, which no rule joined: no previous unit.
        {Language::ES, "Europe/Madrid", "el último mes del año", {}},
        {Language::FR, "Europe/Paris", "la semaine dernière du mois", {}},
        {Language::IT, "Europe/Rome", "il mese scorso dell'anno", {}},
        {Language::ES, "Europe/Madrid", "el último día de la semana", {}},
        {Language::EN, "America/New_York", "last week of the month",
         {week("last week of the month", "2026-12-28", "-05:00")}},
        // Neighbours: the previous week or month alone, today in its year.
        {Language::ES, "Europe/Madrid", "la última semana", {week("la última semana", "2026-12-07", "+01:00")}},
        {Language::IT, "Europe/Rome", "il mese scorso",
         {"il mese scorso = Time(2026-11-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "die letzte Woche", {week("die letzte Woche", "2026-12-07", "+01:00")}},
        {Language::ES, "Europe/Madrid", "hoy 2026", {day("hoy 2026", "2026-12-16", "+01:00")}},
    };
    expect_times(cases);
}

// A word of a bound ("before") that the rules do not read with the time
// after it leaves no time: "prima del 20 dicembre" is no 20 December, nor
// "antes de sexta às 9" Friday at 9. Where the rules read the bound it is
// the open interval; "prima" before a noun stays the ordinal's ("la prima
// settimana di gennaio").
TEST(AnchoredTimes, AnUnreadBoundLeavesNoPoint) {
    const LanguageReading cases[] = {
        {Language::IT, "Europe/Rome", "parto prima del 20 dicembre", {}},
        {Language::IT, "Europe/Rome", "passa un po' prima di venerdì alle 9", {}},
        {Language::PT_BR, "America/Sao_Paulo", "antes de sexta às 9", {}},
        {Language::PT_BR, "America/Sao_Paulo", "depois do dia 20", {}},
        {Language::EN, "America/New_York", "prior to friday at 9", {}},
        {Language::EN, "America/New_York", "ahead of friday", {}},
        {Language::IT, "Europe/Rome", "prima delle 5",
         {"prima delle 5 = Before(2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "before friday at 9",
         {"before friday at 9 = Before(2026-12-18 09:00:00 -05:00, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "la prima settimana di gennaio",
         {week("la prima settimana di gennaio", "2027-01-04", "+01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "depois de amanhã", {day("depois de amanhã", "2026-12-18", "-03:00")}},
    };
    expect_times(cases);
}

// A bare number right after a weekday is its day, not the start of a range
// of hours ending at the clock time after it: "viernes 18 a las 4" is
// Friday the 18th at 4, never Friday 18:00 to 4:00; and a bare number that
// "de" and a month follow is that month's day, no hour of the day before
// it, nor of a time finer than a day that ends with it ("lunedì alle 4
// gennaio"). Two bare hours remain a range.
TEST(AnchoredTimes, ADayNumberIsNoHourOfARange) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "vuelvo el viernes 18 a las 4",
         {at("el viernes 18 a las 4", "2026-12-18 04:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "viernes 25 a las 16", {at("viernes 25 a las 16", "2026-12-25 16:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "del próximo lunes a 3 de enero",
         {between("del próximo lunes a 3 de enero", "2026-12-21 00:00:00 +01:00", "2027-01-04 00:00:00 +01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "volto sexta 18 às 4",
         {at("sexta 18 às 4", "2026-12-18 04:00:00 -03:00", "Hour")}},
        {Language::IT, "Europe/Rome", "torno venerdì 18 alle 4", {at("venerdì 18 alle 4", "2026-12-18 04:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "vendredi 18 à 4h", {at("vendredi 18 à 4h", "2026-12-18 04:00:00 +01:00", "Hour")}},
        {Language::EN, "America/New_York", "friday 18 at 4", {at("friday 18 at 4", "2026-12-18 04:00:00 -05:00", "Hour")}},
        // Nor is the day's number of a date the hour of a time before it.
        {Language::IT, "Europe/Rome", "lunedì alle 4 gennaio", {day("4 gennaio", "2027-01-04", "+01:00")}},
        {Language::ES, "Europe/Madrid", "estoy fuera lunes a 4 de enero", {day("4 de enero", "2027-01-04", "+01:00")}},
        {Language::FR, "Europe/Paris", "à 4 janvier", {day("4 janvier", "2027-01-04", "+01:00")}},
        {Language::ES, "Europe/Madrid", "bloquea 17 a 18",
         {between("17 a 18", "2026-12-16 17:00:00 +01:00", "2026-12-16 18:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "lunedì alle 4", {at("lunedì alle 4", "2026-12-21 04:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "el lunes a las 4", {at("el lunes a las 4", "2026-12-21 04:00:00 +01:00", "Hour")}},
    };
    expect_times(cases);
}

// After an article a word that is also a day word or a bound is the noun or
// the ordinal it then is: "über den Morgen" is no tomorrow, "la prima
// domenica" no "before Sunday". And a determiner the rules do not read with
// a month changes its year: the month alone is not reported.
TEST(StatedDates, AnArticleOrADeterminerIsReadWithTheWordAfterIt) {
    const LanguageReading cases[] = {
        {Language::DE, "Europe/Berlin", "wir lernen über den Morgen", {}},
        {Language::DE, "Europe/Berlin", "sie kommt wieder morgen", {day("morgen", "2026-12-17", "+01:00")}},
        {Language::DE, "Europe/Berlin", "jeden Morgen um 7",
         {at("Morgen um 7", "2026-12-17 07:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "ci vediamo la prima domenica", {}},
        {Language::IT, "Europe/Rome", "la prima domenica di marzo", {day("la prima domenica di marzo", "2027-03-07", "+01:00")}},
        {Language::PT_PT, "Europe/Lisbon", "estarei fora este março", {}},
        {Language::PT_BR, "America/Sao_Paulo", "neste setembro vou viajar", {}},
        // "the last September" is a September gone, not the next one.
        {Language::ES, "Europe/Madrid", "estuve fuera el último sept", {}},
        {Language::ES, "Europe/Madrid", "el ultimo marzo llovió", {}},
        {Language::IT, "Europe/Rome", "l'ultimo settembre ero via", {}},
        {Language::PT_BR, "America/Sao_Paulo", "viajei no último setembro", {}},
        {Language::PT_PT, "Europe/Lisbon", "estive fora em setembro passado", {}},
        {Language::ES, "Europe/Madrid", "el pasado septiembre",
         {"el pasado septiembre = Time(2026-09-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "el último día de marzo", {day("el último día de marzo", "2027-03-31", "+02:00")}},
        {Language::IT, "Europe/Rome", "lo scorso settembre",
         {"lo scorso settembre = Time(2026-09-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "em março",
         {"março = Time(2027-03-01 00:00:00 +00:00, Month, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A day's number written as an ordinal ("1ro", "3rd"), with a short word
// before its month, is the month's day: where the rules do not read it, the
// month alone is not what was said, nor a clock time said with that date.
TEST(StatedDates, AMonthAfterAnUnreadOrdinalDayGivesNothing) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "vuelvo el 3ro de enero", {}},
        {Language::ES, "Europe/Madrid", "a las 8 de la tarde, 2do de Abr", {}},
        {Language::ES, "Europe/Madrid", "estaré fuera de 4 a 6 el 3ro de abril", {}},
        // A day read alone before such a date is its day, not this month's.
        {Language::ES, "Europe/Madrid", "nos vemos el 14 do marzo", {}},
        {Language::ES, "Europe/Madrid", "el 3 de enero", {day("el 3 de enero", "2027-01-03", "+01:00")}},
        {Language::ES, "Europe/Madrid", "a las 9, 2 de Feb",
         {at("a las 9, 2 de Feb", "2027-02-02 09:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "en febrero",
         {"en febrero = Time(2027-02-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "the 5th of May", {day("the 5th of May", "2027-05-05", "-04:00")}},
        {Language::PT_PT, "Europe/Lisbon", "1º de maio", {day("1º de maio", "2027-05-01", "+01:00")}},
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
        {Language::EN, "America/New_York", "call me on tuesday late-afternoon",
         {between("on tuesday late-afternoon", "2026-12-22 16:00:00 -05:00", "2026-12-22 19:00:00 -05:00")}},
        {Language::EN, "America/New_York", "tuesday early afternoon",
         {between("tuesday early afternoon", "2026-12-22 12:00:00 -05:00", "2026-12-22 15:00:00 -05:00")}},
        {Language::IT, "Europe/Rome", "alle 7:00 di domenica pomeriggio",
         {at("alle 7:00 di domenica pomeriggio", "2026-12-20 19:00:00 +01:00", "Minute")}},
        {Language::IT, "Europe/Rome", "venerdì sera alle 9", {at("venerdì sera alle 9", "2026-12-18 21:00:00 +01:00", "Hour")}},
    };
    expect_times(cases, kAfternoon);
}

// A part of the day said after a date is that date's: the word that names it
// is read whole, never as "after" a meal ("nachmittags" is no "nach" before
// "mittags"), a count of days before it is no offset from lunch, and a verb's
// particle after it is no hour.
TEST(PartsOfTheDay, APartOfTheDayAfterADateIsOnThatDate) {
    const LanguageReading cases[] = {
        {Language::DE, "Europe/Berlin", "am 22. April nachmittags",
         {between("am 22. April nachmittags", "2027-04-22 13:00:00 +02:00", "2027-04-22 19:00:00 +02:00")}},
        {Language::DE, "Europe/Berlin", "am 22. April um 5 Uhr nachmittags",
         {at("am 22. April um 5 Uhr nachmittags", "2027-04-22 17:00:00 +02:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "3 Tage nachmittags",
         {"3 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: true)",
          between("nachmittags", "2026-12-16 13:00:00 +01:00", "2026-12-16 19:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "3 Tage nach Weihnachten", {day("3 Tage nach Weihnachten", "2026-12-28", "+01:00")}},
        // The particle of a verb that ends the sentence is no hour of the
        // time before it.
        {Language::DE, "Europe/Berlin", "trag es am 22. April nachmittags ein",
         {between("am 22. April nachmittags", "2027-04-22 13:00:00 +02:00", "2027-04-22 19:00:00 +02:00")}},
        {Language::DE, "Europe/Berlin", "komm um ein Uhr", {at("um ein Uhr", "2026-12-16 13:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "le 22 avril à 5 heures de l'après-midi",
         {at("le 22 avril à 5 heures de l'après-midi", "2027-04-22 17:00:00 +02:00", "Hour")}},
        {Language::IT, "Europe/Rome", "il 22 aprile alle 5 del pomeriggio",
         {at("il 22 aprile alle 5 del pomeriggio", "2027-04-22 17:00:00 +02:00", "Hour")}},
    };
    expect_times(cases);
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
        // After a day or a month is after its end; before or after a time
        // the rules do not read with the word is no such time.
        {Language::ES, "Europe/Madrid", "después del lunes",
         {"después del lunes = After(2026-12-22 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "lo dejamos para después de febrero",
         {"después de febrero = After(2027-03-01 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "después de las 8", {"después de las 8 = After(2026-12-16 08:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "tiene que estar antes del viernes", {}},
        {Language::ES, "Europe/Madrid", "me mudo después del año 2031", {}},
        // Up to now, the time is the last one.
        {Language::EN, "America/New_York", "what happened between eight o'clock and now",
         {between("between eight o'clock and now", "2026-12-15 20:00:00 -05:00", "2026-12-16 00:00:00 -05:00")}},
    };
    expect_times(cases, "2026-12-16 00:00:00");
}

// A day of the month said without its month, joined to the month by a dash,
// a slash or a linking word the rules did not read ("the 17 of 11"): the
// month is there, so the day of the next month is not what was said. The
// same day read whole with its month, or alone, stays.
TEST(StatedDates, ADayJoinedToAnUnreadMonthGivesNothing) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "vuelvo el 3-27", {}},
        {Language::ES, "Europe/Madrid", "la factura del 14 del 10", {}},
        {Language::ES, "Europe/Madrid", "reserva mesa para el 21 del 3 en el centro", {}},
        {Language::ES, "Europe/Madrid", "vuelvo el 2/mar", {}},
        {Language::ES, "Europe/Madrid", "vuelvo el 27", {day("el 27", "2026-12-27", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el 3-5 de mayo",
         {between("el 3-5 de mayo", "2027-05-03 00:00:00 +02:00", "2027-05-06 00:00:00 +02:00")}},
        {Language::ES, "Europe/Madrid", "despiértame a las 7 del 15",
         {"a las 7 del 15 = Time(2027-01-15 07:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A month said with a day's number after it that the rules do not read is
// not the whole month; a month's abbreviation is read with its day, or,
// where it is also a name ("jan"), the day beside it is not reported.
TEST(StatedDates, AMonthWithAnUnreadDayGivesNothing) {
    const LanguageReading cases[] = {
        {Language::FR, "Europe/Paris", "réserve pour avril 22",
         {"22 = Time(2026-12-16 22:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::FR, "Europe/Paris", "Janv 5", {"5 = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::DE, "Europe/Berlin", "Termin April 22", {"22 = Time(2026-12-16 22:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::IT, "Europe/Rome", "appuntamento aprile 22",
         {"22 = Time(2026-12-16 22:00:00 +01:00, Hour, Exact, latent: true)"}},
        // Nor before it; the number is left a guess of an hour (latent).
        {Language::IT, "Europe/Rome", "vediamoci 16. nov. 2027 alle 10:38",
         {"16 = Time(2026-12-16 16:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::IT, "Europe/Rome", "torno lunedì, gen ventidue",
         {"ventidue = Time(2026-12-16 22:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::FR, "Europe/Paris", "le 3 jan", {}},
        {Language::FR, "Europe/Paris", "le 12 févr.", {day("le 12 févr.", "2027-02-12", "+01:00")}},
        {Language::FR, "Europe/Paris", "le 3 juil", {}},
        {Language::FR, "Europe/Paris", "le 3 juil.", {day("le 3 juil.", "2027-07-03", "+02:00")}},
        {Language::FR, "Europe/Paris", "le 3 janv.", {day("le 3 janv.", "2027-01-03", "+01:00")}},
        {Language::FR, "Europe/Paris", "le 12 févr. à 9 heures",
         {"le 12 févr. à 9 heures = Time(2027-02-12 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "avril 2027",
         {"avril 2027 = Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "im April 2027",
         {"im April 2027 = Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "April 22", {day("April 22", "2027-04-22", "-04:00")}},
        // A clock time beside such a date is that date's, not today's.
        {Language::EN, "America/New_York", "16. Nov. 2027 10:38",
         {"16 = Time(2026-12-16 16:00:00 -05:00, Hour, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "at 10:38 on Nov. 16",
         {"at 10:38 on Nov. 16 = Time(2027-11-16 10:38:00 -05:00, Minute, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A clock time after a number and the word that joins a range ("5 à 6") is
// one end of a range the rules did not read: not reported as the moment
// meant; the range said whole, or a clock time after a day, still reads.
TEST(AnchoredTimes, AClockTimeEndingAnUnreadRangeIsNotReported) {
    const LanguageReading cases[] = {
        // The number before is left a guess of an hour (latent).
        {Language::FR, "Europe/Paris", "je serai là 5 à 6 le 22/4/2027",
         {"5 = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::FR, "Europe/Paris", "absent 9 à 11 heures",
         {"9 = Time(2026-12-16 09:00:00 +01:00, Hour, Exact, latent: true)"}},
        {Language::FR, "Europe/Paris", "absent de 9 à 11 heures",
         {"de 9 à 11 heures = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "le 5 à 9 heures",
         {"le 5 à 9 heures = Time(2027-01-05 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "j'arrive à 6 heures",
         {"à 6 heures = Time(2026-12-16 18:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A clock time in digits before the word that joins a range and the digits
// of its other end ("8:15 a 10 horas"), that the rules did not read as a
// range, is no moment said, and neither is the other end: a clock time or a
// count of hours. The range read whole, or the clock time alone, stands.
TEST(AnchoredTimes, NeitherEndOfAnUnreadRangeIsReported) {
    struct Case {
        Language language;
        const char* zone;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {Language::FR, "Europe/Paris", "je pars 9:30 au 11 heures",
         {"9:30 au 11 heures = Between(2026-12-16 09:30:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "je sors 6 au huit dans la soirée", {"6 = Integer(6)"}},
        {Language::ES, "Europe/Madrid", "saldré 8:15 a 10 horas", {}},
        {Language::IT, "Europe/Rome", "sono fuori 7:30 fino alle 9 ore", {}},
        {Language::PT_BR, "America/Sao_Paulo", "fico fora 7:30 até 9 horas", {}},
        {Language::FR, "Europe/Paris", "de 9:30 à 11 heures",
         {between("de 9:30 à 11 heures", "2026-12-16 09:30:00 +01:00", "2026-12-16 11:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "de 8:15 a 10:00",
         {between("de 8:15 a 10:00", "2026-12-16 08:15:00 +01:00", "2026-12-16 10:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "rappelle-moi à 9:30",
         {"à 9:30 = Time(2026-12-16 09:30:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "attends 3 minutes", {"3 minutes = Duration(Period { Minute: 3 }, Exact)"}},
    };
    for (const Case& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kAllOutputKinds, kWednesday, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

// A short name of a month or a weekday whose letters are also a word ("dez"
// is ten, "set" a set, "mar" the sea, "Jan" a name) names it only beside a
// day or a year: alone it gives no time, and a day beside an abbreviated
// month is never read as a day of another month.
TEST(StatedDates, AShortNameIsAMonthOrWeekdayOnlyBesideAnotherTime) {
    const LanguageReading cases[] = {
        {Language::PT_PT, "Europe/Lisbon", "lembra-me a 3 de fev. às 9h",
         {"3 de fev. às 9h = Time(2027-02-03 09:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "marca a consulta para o dia 5 de ago",
         {day("o dia 5 de ago", "2027-08-05", "-03:00")}},
        {Language::PT_PT, "Europe/Lisbon", "a reunião de 12 jan", {day("12 jan", "2027-01-12", "+00:00")}},
        {Language::PT_PT, "Europe/Lisbon", "o jantar é a 20 de dez. às 8 da noite",
         {"20 de dez. às 8 da noite = Time(2026-12-20 20:00:00 +00:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "ganhou o primeiro set", {}},
        {Language::PT_PT, "Europe/Lisbon", "acertou três de dez", {}},
        {Language::PT_PT, "Europe/Lisbon", "liga ao Jan", {}},
        {Language::PT_BR, "America/Sao_Paulo", "vamos ao mar no sábado", {day("sábado", "2026-12-19", "-03:00")}},
        {Language::PT_PT, "Europe/Lisbon", "a reunião de 12 janeiro", {day("12 janeiro", "2027-01-12", "+00:00")}},
        {Language::ES, "Europe/Madrid", "el mar está en calma", {}},
        {Language::ES, "Europe/Madrid", "vamos al mar el sábado", {day("el sábado", "2026-12-19", "+01:00")}},
        {Language::ES, "Europe/Madrid", "llega el 3 de mar", {day("el 3 de mar", "2027-03-03", "+01:00")}},
        {Language::ES, "Europe/Madrid", "la cita es el 7 de mar a las 11",
         {"el 7 de mar a las 11 = Time(2027-03-07 11:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "llega el mar 22 de diciembre", {day("el mar 22 de diciembre", "2026-12-22", "+01:00")}},
    };
    expect_times(cases);
}

// Two units counted from now are two times: "amanhã hoje" is no day, and a
// unit inside another ("hoy esta semana") is the smaller alone, never the
// smaller counted from the start of the larger. A clock time or a part of
// the day with a day word stays one time.
TEST(StatedDays, TwoUnitsCountedFromNowAreTwoTimes) {
    const LanguageReading cases[] = {
        {Language::PT_BR, "America/Sao_Paulo", "amanhã hoje não dá",
         {day("amanhã", "2026-12-17", "-03:00"), day("hoje", "2026-12-16", "-03:00")}},
        {Language::ES, "Europe/Madrid", "mañana, hoy no puedo",
         {day("mañana", "2026-12-17", "+01:00"), day("hoy", "2026-12-16", "+01:00")}},
        {Language::EN, "America/New_York", "not tomorrow today",
         {day("tomorrow", "2026-12-17", "-05:00"), day("today", "2026-12-16", "-05:00")}},
        {Language::ES, "Europe/Madrid", "hoy esta semana",
         {day("hoy", "2026-12-16", "+01:00"), "esta semana = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "hoje agora",
         {day("hoje", "2026-12-16", "+00:00"), "agora = Time(2026-12-16 09:30:00 +00:00, Second, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "mañana a las 8",
         {"mañana a las 8 = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "amanhã às 9h",
         {"amanhã às 9h = Time(2026-12-17 09:00:00 +00:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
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
        {Language::EN, "America/New_York", "remind me at the 5th at 4 am",
         {"the 5th = Time(2027-01-05 00:00:00 -05:00, Day, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "remind me on the 5th at 4 am",
         {"on the 5th at 4 am = Time(2027-01-05 04:00:00 -05:00, Hour, Exact, latent: false)"}},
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

// A clock time (or a part of the day) read apart from the day said a word or
// two before it is that day's, not today's: where it would fall on another
// day than its neighbour it is not reported, and the day stays. Beside today
// it stands.
TEST(AnchoredTimes, AClockTimeReadApartFromItsDayIsNotToday) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "call mum friday in london at 3pm",
         {day("friday", "2026-12-18", "-05:00")}},
        {Language::EN, "America/New_York", "call mum today in london at 3pm",
         {day("today", "2026-12-16", "-05:00"),
          "at 3pm = Time(2026-12-16 15:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "book a table for saturday at 8pm",
         {"for saturday at 8pm = Time(2026-12-19 20:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "tengo cita el viernes en Madrid a las 5 de la tarde",
         {day("el viernes", "2026-12-18", "+01:00")}},
        {Language::ES, "Europe/Madrid", "hoy en Madrid a las 5 de la tarde",
         {day("hoy", "2026-12-16", "+01:00"),
          "a las 5 de la tarde = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "sabato in ufficio alle 10", {day("sabato", "2026-12-19", "+01:00")}},
        // So is a part of the day, even one the rules hold for a guess.
        {Language::FR, "Europe/Paris", "on se voit fin de la soirée mardi", {day("mardi", "2026-12-22", "+01:00")}},
        {Language::IT, "Europe/Rome", "oggi in ufficio alle 10",
         {day("oggi", "2026-12-16", "+01:00"),
          "alle 10 = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "samedi au bureau à 10h", {day("samedi", "2026-12-19", "+01:00")}},
        {Language::FR, "Europe/Paris", "aujourd'hui au bureau à 10h",
         {day("aujourd'hui", "2026-12-16", "+01:00"),
          "à 10h = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "am Samstag im Büro um 10 Uhr", {day("am Samstag", "2026-12-19", "+01:00")}},
        {Language::DE, "Europe/Berlin", "heute im Büro um 10 Uhr",
         {day("heute", "2026-12-16", "+01:00"),
          "um 10 Uhr = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "no sábado no escritório às 10",
         {day("sábado", "2026-12-19", "-03:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "hoje no escritório às 10",
         {day("hoje", "2026-12-16", "-03:00"),
          "às 10 = Time(2026-12-16 10:00:00 -03:00, Hour, Exact, latent: false)"}},
        // The day said right after "no" or "na" is the clock time's own.
        {Language::PT_BR, "America/Sao_Paulo", "me acorda às 7 no sábado",
         {"às 7 no sábado = Time(2026-12-19 07:00:00 -03:00, Hour, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "a reunião é das 9 às 11 na segunda-feira",
         {between("das 9 às 11 na segunda-feira", "2026-12-21 09:00:00 +00:00", "2026-12-21 11:00:00 +00:00")}},
        {Language::PT_PT, "Europe/Lisbon", "marca o corte de cabelo às 8 no dia 15",
         {"às 8 no dia 15 = Time(2027-01-15 08:00:00 +00:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// An offset counted by two durations joined by a comma ("2 years, 3 months
// ago") is counted by their sum: where the rules read one of them with the
// anchor, neither the offset nor the other duration is reported. One
// duration, or a comma before a weekday it falls on, leaves the offset as
// it is; a weekday it does not fall on says another day, and neither is
// what was meant.
TEST(AnchoredTimes, AnOffsetCountedByDurationsInAListIsReadWholeOrNotAtAll) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "I sold the car 2 years, 3 months ago", {}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago",
         {"3 months ago = Time(2026-09-16 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago, on a monday", {}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago, on a wednesday",
         {"3 months ago, on a wednesday = Time(2026-09-16 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "ho venduto la macchina 2 anni, 3 mesi fa", {}},
        {Language::IT, "Europe/Rome", "ho venduto la macchina 3 mesi fa",
         {"3 mesi fa = Time(2026-09-16 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "vendi o carro 2 anos, 3 meses atrás", {}},
        {Language::ES, "Europe/Madrid", "vendí el coche hace 2 años, 3 meses", {}},
        {Language::FR, "Europe/Paris", "j'ai vendu la voiture il y a 2 ans, 3 mois", {}},
        {Language::DE, "Europe/Berlin", "ich habe das Auto vor 2 Jahren, 3 Monaten verkauft", {}},
        {Language::DE, "Europe/Berlin", "vor 3 Monaten, am Montag", {}},
        {Language::DE, "Europe/Berlin", "vor 3 Monaten, am Mittwoch",
         {"vor 3 Monaten, am Mittwoch = Time(2026-09-16 00:00:00 +02:00, Day, Exact, latent: false)"}},
        // A duration said with a word after a time is no part of an offset.
        {Language::FR, "Europe/Paris", "une salle le lundi 28 décembre à 10h, pour 2h",
         {"le lundi 28 décembre à 10h = Time(2026-12-28 10:00:00 +01:00, Hour, Exact, latent: false)",
          "pour 2h = Duration(Period { Hour: 2 }, Exact)"}},
        {Language::JA, "Asia/Tokyo", "2年、3か月前に車を売った", {}},
    };
    // Asked for times and durations both, as an assistant asks: the
    // durations are the neighbours that must go with the offset.
    const OutputKind kinds[] = {OutputKind::Time, OutputKind::Duration};
    for (const LanguageReading& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kinds, kWednesday, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

// A range of clock times ends after it starts: an end without its half of
// the day is the next one after the start ("from 11:15 am to 11" ends at
// 23:00, "from 10:30 pm to 7" the next morning); two bare hours whose end
// comes first on the clock run through noon, neither moved alone ("11 to 4"
// is 11:00 to 16:00). Two dates joined by から ... まで の 間 are the span
// between them, never the one moment where both hold.
TEST(AnchoredTimes, ARangeEndsAfterItStarts) {
    const LanguageReading cases[] = {
        // "até as", unaccented, ends a range as "às" does; a range under way
        // is today's, its start said with its part of the day.
        {Language::PT_BR, "America/Sao_Paulo", "a loja abre das 9 até as 18h",
         {between("das 9 até as 18h", "2026-12-16 09:00:00 -03:00", "2026-12-16 18:00:00 -03:00")}},
        {Language::PT_PT, "Europe/Lisbon", "estive fora das 3 da manhã até às 5 da tarde",
         {between("das 3 da manhã até às 5 da tarde", "2026-12-16 03:00:00 +00:00", "2026-12-16 17:00:00 +00:00")}},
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
        // Also on a day said with them, never from that day's midnight.
        {Language::ES, "Europe/Madrid", "el jueves de las 10 a las 4",
         {between("el jueves de las 10 a las 4", "2026-12-17 10:00:00 +01:00", "2026-12-17 16:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "mañana de 10:30 a 3",
         {between("mañana de 10:30 a 3", "2026-12-17 10:30:00 +01:00", "2026-12-17 15:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "heute von 10 bis 2",
         {between("heute von 10 bis 2", "2026-12-16 10:00:00 +01:00", "2026-12-16 14:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "dalle 11 alle 3",
         {between("dalle 11 alle 3", "2026-12-16 11:00:00 +01:00", "2026-12-16 15:00:00 +01:00")}},
        {Language::JA, "Asia/Tokyo", "11時から4時まで",
         {between("11時から4時まで", "2026-12-16 11:00:00 +09:00", "2026-12-16 16:00:00 +09:00")}},
        // An end said with its half of the day keeps it beside a start on
        // the 24-hour clock.
        {Language::JA, "Asia/Tokyo", "14時から午後5時まで",
         {between("14時から午後5時まで", "2026-12-16 14:00:00 +09:00", "2026-12-16 17:00:00 +09:00")}},
        {Language::JA, "Asia/Tokyo", "14時から午前5時まで",
         {between("14時から午前5時まで", "2026-12-16 14:00:00 +09:00", "2026-12-17 05:00:00 +09:00")}},
        {Language::EN, "America/New_York", "from 14:00 to 5 pm",
         {between("from 14:00 to 5 pm", "2026-12-16 14:00:00 -05:00", "2026-12-16 17:00:00 -05:00")}},
        // "Between" one clock time and another is the same span.
        {Language::JA, "Asia/Tokyo", "午前10時から11時半の間に",
         {between("午前10時から11時半の間に", "2026-12-16 10:00:00 +09:00", "2026-12-16 11:30:00 +09:00")}},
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
        {Language::ES, "Europe/Madrid", "faltan 5 minutos para las nueve",
         {"faltan 5 minutos para las nueve = Time(2026-12-16 20:55:00 +01:00, Minute, Exact, latent: false)"}},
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
        {Language::ES, "Europe/Madrid", "recuérdamelo 3 días a partir de hoy",
         {"3 días a partir de hoy = Time(2026-12-19 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "2 semanas a partir de mañana",
         {"2 semanas a partir de mañana = Time(2026-12-31 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "abierto a partir de hoy",
         {"a partir de hoy = After(2026-12-16 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "2 semanas antes de hoje",
         {"2 semanas antes de hoje = Time(2026-12-02 00:00:00 -03:00, Day, Exact, latent: false)"}},
        // From a weekday, the count starts at its coming occurrence.
        {Language::ES, "Europe/Madrid", "avísame tres días después del lunes",
         {"tres días después del lunes = Time(2026-12-24 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "tres días antes del viernes",
         {"tres días antes del viernes = Time(2026-12-15 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "3 dias depois de segunda",
         {"3 dias depois de segunda = Time(2026-12-24 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "昨日の2日前",
         {"昨日の2日前 = Time(2026-12-13 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "金曜日の3日後に",
         {"金曜日の3日後に = Time(2026-12-21 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // A count from now the rules do not read leaves no "from now on".
        {Language::JA, "Asia/Tokyo", "今後 5 営業 日 の 間 に", {}},
        {Language::JA, "Asia/Tokyo", "今 から 出かける", {"今 から = After(2026-12-16 09:30:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "今 から 3 週間 後",
         {"今 から 3 週間 後 = Time(2027-01-06 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // The same durations alone stay counted from now.
        {Language::ES, "Europe/Madrid", "hace 2 semanas",
         {"hace 2 semanas = Time(2026-12-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "2日前",
         {"2日前 = Time(2026-12-14 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// A time counted from now says its own day: a year or a month before it
// does not narrow it ("2027年1月7日で" is that date, not seven days on into
// January), and an open interval is followed by its end or another time,
// never by a coarser time it would narrow. A cycle counted from now said of
// another such time moves it by as many cycles ("去年の今月の10日").
TEST(AnchoredTimes, ATimeCountedFromNowIsNotNarrowedByAStatedOne) {
    const LanguageReading cases[] = {
        {Language::JA, "Asia/Tokyo", "2027年1月7日で締め切り",
         {day("2027年1月7日", "2027-01-07", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "7日で終わる",
         {"7日で = Time(2026-12-23 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "2026年3月10日から 2027年3月",
         {"2026年3月10日から = After(2026-03-10 00:00:00 +09:00, Exact, latent: false)",
          "2027年3月 = Time(2027-03-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "去年の今月の10日", {day("去年の今月の10日", "2025-12-10", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "来年の今日", {day("来年の今日", "2027-12-16", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "去年の今月",
         {"去年の今月 = Time(2025-12-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        // Neighbours: a cycle before a time it narrows.
        {Language::JA, "Asia/Tokyo", "今月の10日", {day("今月の10日", "2026-12-10", "+09:00")}},
        {Language::JA, "Asia/Tokyo", "来年の3月",
         {"来年の3月 = Time(2027-03-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        {Language::JA, "Asia/Tokyo", "今年の8月から",
         {"今年の8月から = After(2026-08-01 00:00:00 +09:00, Exact, latent: false)"}},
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

// A weekday read apart from a date or an offset beside it is not reported:
// the date says which day was meant ("friday the twenty"). An offset or a
// day's number that falls on another weekday is not what was meant either
// ("monday three weeks from now": three weeks from now is a Wednesday). A
// weekday beside a date in digits the rules do not read is no weekday of
// the coming week. Read together, or on the weekday they name, they stand.
TEST(StatedDates, AWeekdayReadApartFromItsDateIsNotReported) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "call mom monday three weeks from now", {}},
        {Language::EN, "America/New_York", "three weeks from today on wednesday",
         {day("three weeks from today on wednesday", "2027-01-06", "-05:00")}},
        {Language::EN, "America/New_York", "two weeks from now", {day("two weeks from now", "2026-12-30", "-05:00")}},
        {Language::EN, "America/New_York", "friday the twenty", {}},
        {Language::EN, "America/New_York", "friday the 18th", {day("friday the 18th", "2026-12-18", "-05:00")}},
        {Language::EN, "America/New_York", "call me on friday 7-6", {}},
        {Language::EN, "America/New_York", "call me on friday", {day("on friday", "2026-12-18", "-05:00")}},
        {Language::FR, "Europe/Paris", "lundi dans trois semaines", {}},
        {Language::DE, "Europe/Berlin", "Montag in drei Wochen", {}},
        {Language::ES, "Europe/Madrid", "el lunes dentro de tres semanas", {}},
        {Language::IT, "Europe/Rome", "lunedì tra tre settimane", {}},
    };
    expect_times(cases);
}

// A weekday beside a day the rules computed from another time (an offset
// from a date, the day after a holiday) says nothing of which year or month
// is meant: the day is the one it names alone, kept when it falls on the
// weekday; when it does not, neither is what was meant, and no year where
// the two agree is looked for. Said on Wednesday 16 December 2026: three
// weeks after 15 January is Friday 5 February 2027, two days after
// Christmas Sunday 27 December. A stated date with its month, and a day
// number without one, keep their own rules.
TEST(StatedDates, AWeekdayMovesNoComputedDayToAnotherYear) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "remind me sunday 3 weeks after the 15th of january", {}},
        {Language::EN, "America/New_York", "remind me friday 3 weeks after the 15th of january",
         {day("friday 3 weeks after the 15th of january", "2027-02-05", "-05:00")}},
        {Language::EN, "America/New_York", "monday the day after christmas", {}},
        {Language::EN, "America/New_York", "saturday the day after christmas",
         {day("saturday the day after christmas", "2026-12-26", "-05:00")}},
        {Language::DE, "Europe/Berlin", "Sonntag drei Wochen nach dem 15. Januar", {}},
        {Language::DE, "Europe/Berlin", "Freitag drei Wochen nach dem 15. Januar",
         {day("Freitag drei Wochen nach dem 15. Januar", "2027-02-05", "+01:00")}},
        {Language::DE, "Europe/Berlin", "Montag, zwei Tage nach Weihnachten", {}},
        {Language::DE, "Europe/Berlin", "Sonntag, zwei Tage nach Weihnachten",
         {day("Sonntag, zwei Tage nach Weihnachten", "2026-12-27", "+01:00")}},
        {Language::ES, "Europe/Madrid", "el domingo tres semanas después del 15 de enero", {}},
        {Language::ES, "Europe/Madrid", "el viernes tres semanas después del 15 de enero",
         {day("el viernes tres semanas después del 15 de enero", "2027-02-05", "+01:00")}},
        {Language::IT, "Europe/Rome", "domenica tre settimane dopo il 15 gennaio", {}},
        {Language::IT, "Europe/Rome", "venerdì tre settimane dopo il 15 gennaio",
         {day("venerdì tre settimane dopo il 15 gennaio", "2027-02-05", "+01:00")}},
        {Language::PT_PT, "Europe/Lisbon", "domingo três semanas depois de 15 de janeiro", {}},
        {Language::PT_PT, "Europe/Lisbon", "sexta-feira três semanas depois de 15 de janeiro",
         {day("sexta-feira três semanas depois de 15 de janeiro", "2027-02-05", "+00:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "domingo três semanas depois de 15 de janeiro", {}},
        {Language::FR, "Europe/Paris", "lundi deux jours après noël", {}},
        {Language::FR, "Europe/Paris", "dimanche deux jours après noël",
         {day("dimanche deux jours après noël", "2026-12-27", "+01:00")}},
        {Language::FR, "Europe/Paris", "vendredi trois semaines après le 15 janvier",
         {day("vendredi trois semaines après le 15 janvier", "2027-02-05", "+01:00")}},
        {Language::JA, "Asia/Tokyo", "1月15日の3週間後の日曜日", {}},
        {Language::KO, "Asia/Seoul", "1월 15일 3주 후 일요일", {}},
        // The neighbours: the offset alone, a stated date, a day's number.
        {Language::EN, "America/New_York", "3 weeks after the 15th of january",
         {day("3 weeks after the 15th of january", "2027-02-05", "-05:00")}},
        {Language::EN, "America/New_York", "monday, december 4", {day("monday, december 4", "2027-12-04", "-05:00")}},
        {Language::EN, "America/New_York", "friday the 13th", {day("friday the 13th", "2027-08-13", "-04:00")}},
        {Language::DE, "Europe/Berlin", "Montag, 4. Dezember", {day("Montag, 4. Dezember", "2027-12-04", "+01:00")}},
        {Language::FR, "Europe/Paris", "mardi 3", {day("mardi 3", "2027-08-03", "+02:00")}},
    };
    expect_times(cases);
}

// The last week of a time is the last one most of whose days are in it, as
// the first is counted from the time's start: the last week of 2020 is the
// one from Monday 28 December, that of July 2017 the one from the 24th (the
// week from Monday the 31st is August's). Days and weekdays are the last
// ones inside.
TEST(StatedDates, TheLastWeekOfATimeHoldsMostOfItsDaysInIt) {
    const auto week = [](const char* span, const char* date, const char* offset) {
        return std::string(span) + " = Time(" + date + " 00:00:00 " + offset + ", Week, Exact, latent: false)";
    };
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "the last week of 2020", {week("the last week of 2020", "2020-12-28", "-05:00")}},
        {Language::EN, "America/New_York", "the last week of july 2017",
         {week("the last week of july 2017", "2017-07-24", "-04:00")}},
        {Language::EN, "America/New_York", "the last week of july 2027",
         {week("the last week of july 2027", "2027-07-26", "-04:00")}},
        {Language::EN, "America/New_York", "the last day of june", {day("the last day of june", "2027-06-30", "-04:00")}},
        {Language::FR, "Europe/Paris", "la dernière semaine de 2020",
         {week("la dernière semaine de 2020", "2020-12-28", "+01:00")}},
        {Language::IT, "Europe/Rome", "l'ultima settimana del 2020",
         {week("l'ultima settimana del 2020", "2020-12-28", "+01:00")}},
    };
    expect_times(cases);
}

// A run of cycles or a cycle counted from a time it cannot be counted from
// is not reported as if counted from now: "the last 2 weeks of next year"
// ends with that year, "next month after 3pm" is next month and, apart,
// from 15:00. Counted from now they stand.
TEST(AnchoredTimes, ARunOrACycleIsCountedOnlyFromWhatItCanBeCountedFrom) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "the last 2 weeks of next year",
         {"2 = Time(2026-12-16 14:00:00 -05:00, Hour, Exact, latent: true)",
          "next year = Time(2027-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "the last 3 days",
         {"the last 3 days = Between(2026-12-13 00:00:00 -05:00, 2026-12-16 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "next month after 3pm",
         {"next month = Time(2027-01-01 00:00:00 -05:00, Month, Exact, latent: false)",
          "after 3pm = After(2026-12-16 15:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "the day after tomorrow",
         {day("the day after tomorrow", "2026-12-18", "-05:00")}},
        // Counted from tomorrow, not from now; one week after a day, and
        // weeks only with their count.
        {Language::EN, "America/New_York", "the next 2 weeks after tomorrow",
         {day("the next 2 weeks after tomorrow", "2026-12-31", "-05:00")}},
        {Language::EN, "America/New_York", "the week after christmas",
         {"the week after christmas = Time(2026-12-28 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "after the 15th day of june",
         {"after the 15th day of june = After(2027-06-16 00:00:00 -04:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "the 15th day of june at 3pm",
         {"the 15th day of june at 3pm = Time(2027-06-15 15:00:00 -04:00, Hour, Exact, latent: false)"}},
        // An open interval is no kind of day to count.
        {Language::EN, "America/New_York", "ninth till seventeenth of april",
         {"ninth = Time(2027-01-09 00:00:00 -05:00, Day, Exact, latent: true)",
          "till seventeenth of april = Before(2027-04-17 00:00:00 -04:00, Exact, latent: false)"}},
        // Weekdays counted are not read: no "now" of them.
        {Language::EN, "America/New_York", "two fridays from now", {}},
    };
    expect_times(cases);
}

// A year said in words is a year where a year form says so ("the year",
// a month or a day and its month with it), or nothing: no clock time, no day
// of the month, and no date of the next year with the stated one dropped.
TEST(StatedYears, AYearSaidInWordsIsReadWhereAYearFormSaysSo) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "the year nineteen eighty four",
         {"the year nineteen eighty four = Time(1984-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "in the year twenty twenty six",
         {"in the year twenty twenty six = Time(2026-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "born in june nineteen ninety nine",
         {"in june nineteen ninety nine = Time(1999-06-01 00:00:00 -04:00, Month, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "may 5 nineteen ninety", {day("may 5 nineteen ninety", "1990-05-05", "-04:00")}},
        // Guesses of bare hours are reported as guesses.
        {Language::EN, "America/New_York", "june of nineteen ninety nine",
         {"nine = Time(2026-12-16 09:00:00 -05:00, Hour, Exact, latent: true)",
          "nineteen = Time(2026-12-16 19:00:00 -05:00, Hour, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "on september 10, nineteen oh one",
         {"nineteen = Time(2026-12-16 19:00:00 -05:00, Hour, Exact, latent: true)",
          "one = Time(2026-12-16 13:00:00 -05:00, Hour, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "in nineteen eighty four",
         {"four = Time(2026-12-16 16:00:00 -05:00, Hour, Exact, latent: true)",
          "nineteen = Time(2026-12-16 19:00:00 -05:00, Hour, Exact, latent: true)"}},
        {Language::EN, "America/New_York", "at nineteen thirty",
         {"at nineteen thirty = Time(2026-12-16 19:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "july twenty four", {day("july twenty four", "2027-07-24", "-04:00")}},
    };
    expect_times(cases);
}

// A part of the day after "next" is the next day's also with hours said in
// it: "next evening from 7 to 9" said in the morning is tomorrow's.
TEST(PartsOfTheDay, TheNextPartOfTheDayKeepsItsDayWithHoursInIt) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "next evening from 7 to 9",
         {"next evening from 7 to 9 = Between(2026-12-17 19:00:00 -05:00, 2026-12-17 21:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "next evening at 8",
         {"next evening at 8 = Time(2026-12-17 20:00:00 -05:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases);
}

// Spans said from one time to another, in every language that opens them
// with a word and joins their ends with another ("from .. to", "de .. a",
// "entre .. y"): a span is read whole or not at all. Neither end is reported
// alone, nor both apart on days of their own, and days said without their
// month are no days of this month when a word joins them to one the rules
// did not read. Said on a Wednesday afternoon, where a part of the day said
// for the morning is tomorrow's.
constexpr std::string_view kLateAfternoon = "2026-12-16 16:12:00";

// A time after a span's opener and before its joiner, where the word after
// the joiner is none the rules read ("de martes a mie" with a short name
// they do not know): the first end alone is not what was said. A span read
// whole stands, and so does a joiner read as the time's own word ("desde el
// lunes a las 9").
TEST(Spans, AnEndWhoseOtherEndIsUnreadIsNotReported) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "pon la reunión de martes a mie", {}},
        {Language::ES, "Europe/Madrid", "estaré de vacaciones desde el lunes hasta quién sabe", {}},
        {Language::FR, "Europe/Paris", "je suis en congé du lundi au merc", {}},
        {Language::DE, "Europe/Berlin", "ich bin von Montag bis irgendwann weg", {}},
        {Language::IT, "Europe/Rome", "sono in ferie dal lunedì al merc", {}},
        {Language::PT_PT, "Europe/Lisbon", "estou fora de segunda a qua", {}},
        {Language::EN, "America/New_York", "block my calendar from monday to wedn", {}},
        {Language::EN, "America/New_York", "i am away between monday and whenever", {}},
        // Neighbours that must not change.
        {Language::ES, "Europe/Madrid", "del lunes al viernes",
         {between("del lunes al viernes", "2026-12-14 00:00:00 +01:00", "2026-12-19 00:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "desde el lunes a las 9",
         {"desde el lunes a las 9 = After(2026-12-21 09:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "Europe/Madrid", "la cita de mañana a las 9",
         {"mañana a las 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "du lundi au vendredi",
         {between("du lundi au vendredi", "2026-12-14 00:00:00 +01:00", "2026-12-19 00:00:00 +01:00")}},
        {Language::DE, "Europe/Berlin", "von Montag bis Freitag",
         {between("von Montag bis Freitag", "2026-12-14 00:00:00 +01:00", "2026-12-19 00:00:00 +01:00")}},
        {Language::EN, "America/New_York", "from monday to friday",
         {between("from monday to friday", "2026-12-14 00:00:00 -05:00", "2026-12-19 00:00:00 -05:00")}},
        {Language::EN, "America/New_York", "the report from monday", {day("monday", "2026-12-21", "-05:00")}},
    };
    expect_times(cases);
}

// Two times joined by a span's words, both read but not as one span: each
// alone would be reported on a day of its own (a morning hour said in the
// afternoon is tomorrow's, an afternoon one today's). The span where the
// rules build it (tomorrow's, both ends being over today), else nothing.
TEST(Spans, TwoEndsAreNeverReportedApart) {
    const LanguageReading cases[] = {
        // A clock time with its half of the day is a span's end.
        {Language::FR, "Europe/Paris", "je travaille de 5 du matin au 2pm",
         {between("de 5 du matin au 2pm", "2026-12-17 05:00:00 +01:00", "2026-12-17 14:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "entre 6 du matin et 11h",
         {between("entre 6 du matin et 11h", "2026-12-17 06:00:00 +01:00", "2026-12-17 11:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "de 9 du soir à 23h",
         {between("de 9 du soir à 23h", "2026-12-16 21:00:00 +01:00", "2026-12-16 23:00:00 +01:00")}},
        // No rule reads these spans: neither end is reported.
        {Language::PT_PT, "Europe/Lisbon", "estou ocupado entre as 5 da madrugada e as 2pm", {}},
        {Language::ES, "Europe/Madrid", "cambia la cita de hoy a mañana", {}},
        {Language::EN, "America/New_York", "move it from tomorrow evening until monday morning", {}},
        // Neighbours that must not change.
        {Language::FR, "Europe/Paris", "de 5h du matin à 14h",
         {between("de 5h du matin à 14h", "2026-12-17 05:00:00 +01:00", "2026-12-17 14:00:00 +01:00")}},
        {Language::EN, "America/New_York", "from 5 in the morning to 2pm",
         {between("from 5 in the morning to 2pm", "2026-12-17 05:00:00 -05:00", "2026-12-17 14:00:00 -05:00")}},
        {Language::DE, "Europe/Berlin", "von 5 Uhr früh bis 14 Uhr",
         {between("von 5 Uhr früh bis 14 Uhr", "2026-12-17 05:00:00 +01:00", "2026-12-17 14:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "réveille-moi à 5 du matin",
         {"à 5 du matin = Time(2026-12-17 05:00:00 +01:00, Hour, Exact, latent: false)"}},
        // "au" before a bare number is a day's: no span of hours.
        {Language::FR, "Europe/Paris", "de 5 au 6 de 1 jan", {}},
    };
    expect_times(cases, kLateAfternoon);
}

// Days of a span said without their month, then a word that joins them to a
// month the rules did not read: days of that month, not of this one; and a
// span of hours before the word and digits, hours of a date the rules did
// not read. A span with its month or date read stands, and a single day
// before a word that is no month keeps its day.
TEST(Spans, DaysBeforeAnUnreadMonthAreNotReported) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "estaré fuera entre el 4 y el 9 de Agt", {}},
        {Language::ES, "Europe/Madrid", "reserva del 4 al 9 de setiem", {}},
        {Language::PT_BR, "America/Sao_Paulo", "vou viajar entre o dia 4 e o dia 9 de setem", {}},
        {Language::IT, "Europe/Rome", "sarò via tra il 4 e il 9 di setm", {}},
        // Hours of a date in digits the rules do not read are not today's.
        {Language::ES, "Europe/Madrid", "estaré fuera de las 5 a las 6 de 12/28/2026", {}},
        {Language::ES, "Europe/Madrid", "de las 5 a las 6 de la tarde",
         {between("de las 5 a las 6 de la tarde", "2026-12-16 17:00:00 +01:00", "2026-12-16 18:00:00 +01:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "das 5 às 6 de 28/12/2026",
         {between("das 5 às 6 de 28/12/2026", "2026-12-28 05:00:00 -03:00", "2026-12-28 06:00:00 -03:00")}},
        // Neighbours that must not change.
        {Language::ES, "Europe/Madrid", "entre el 4 y el 9 de mayo",
         {between("entre el 4 y el 9 de mayo", "2027-05-04 00:00:00 +02:00", "2027-05-10 00:00:00 +02:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "me lembra no dia 20 de pagar a conta",
         {day("no dia 20", "2026-12-20", "-03:00")}},
    };
    expect_times(cases);
}

// A span from a day with its part of the day to another day with its own:
// each part goes with its day, or nothing is reported. Neither the first
// part with the second day, nor the second part alone on another day.
TEST(Spans, EachEndKeepsItsPartOfTheDay) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "cerrado de hoy por la noche hasta mañana por la tarde", {}},
        {Language::PT_PT, "Europe/Lisbon", "aberto desde hoje à tarde até amanhã de manhã", {}},
        {Language::PT_BR, "America/Sao_Paulo", "amanhã de manhã", {}},
        {Language::FR, "Europe/Paris", "ouvert de cet après-midi à demain matin",
         {between("de cet après-midi à demain matin", "2026-12-16 12:00:00 +01:00", "2026-12-17 12:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "aperto da oggi pomeriggio fino a domani mattina",
         {between("da oggi pomeriggio fino a domani mattina", "2026-12-16 12:00:00 +01:00",
                  "2026-12-17 12:00:00 +01:00")}},
        {Language::EN, "America/New_York", "open from this afternoon to tomorrow morning",
         {between("this afternoon to tomorrow morning", "2026-12-16 12:00:00 -05:00", "2026-12-17 12:00:00 -05:00")}},
        // Neighbours that must not change.
        {Language::ES, "Europe/Madrid", "hoy hasta las 5",
         {"hoy hasta las 5 = Before(2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_PT, "Europe/Lisbon", "amanhã à tarde às 3",
         {"amanhã à tarde às 3 = Time(2026-12-17 15:00:00 +00:00, Hour, Exact, latent: false)"}},
    };
    expect_times(cases, kLateAfternoon);
}

}  // namespace
}  // namespace grammar
