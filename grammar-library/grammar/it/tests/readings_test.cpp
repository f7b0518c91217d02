// Readings that came back wrong before, each with its neighbours: fractions
// read in pieces, durations with halves and quarters, clock times read as
// durations, the next month counted past the coming one, and a weekday
// dropped before its hour.

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::it {
namespace {

// What is reported asked for times only, said on Wednesday 2026-12-16 at
// 09:30 in Rome, against what each sentence must report.
void expect_times_on_wednesday(std::span<const std::pair<std::string_view, std::vector<std::string>>> cases) {
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(testing::extracted(Language::IT, sentence, OutputKind::Time, "2026-12-16 09:30:00", "Europe/Rome"), wanted)
            << sentence;
    }
}

constexpr const char* kRef = "2026-12-17 10:00:00";  // a Thursday

// What the parser reports when asked for several kinds at once, earlier
// kinds first over the same words (as the entity parser asks).
std::vector<std::string> reported(std::string_view sentence, std::initializer_list<OutputKind> kinds) {
    const std::vector<OutputKind> asked(kinds);
    return testing::extracted(Language::IT, sentence, asked, kRef, "Europe/Rome");
}

// Asked for numbers and ordinals, a count before a part gives the fraction
// alone.
TEST(ItalianReadings, AFractionIsItsValueNotItsPieces) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"tre quarti", {"tre quarti = Float(0.75)"}},
        {"un quarto", {"un quarto = Float(0.25)"}},
        {"due terzi della torta", {"due terzi = Float(0.6666666666666666)"}},
        {"tre decimi", {"tre decimi = Float(0.3)"}},
        // An ordinal with no count before it stays an ordinal.
        {"il terzo piano", {"terzo = Ordinal(3)"}},
        {"la quarta volta", {"quarta = Ordinal(4)"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(reported(sentence, {OutputKind::Number, OutputKind::Ordinal}), wanted) << sentence;
    }
    // A quarter of an hour is still a duration.
    EXPECT_EQ(reported("tre quarti d'ora", {OutputKind::Number, OutputKind::Duration}),
              std::vector<std::string>{"tre quarti d'ora = Duration(Period { Minute: 45 }, Exact)"});
}

TEST(ItalianReadings, DurationsWithHalvesAndQuarters) {
    const testing::ExactReading cases[] = {
        {"un'ora e mezza", OutputKind::Duration, {"un'ora e mezza = Duration(Period { Hour: 1, Minute: 30 }, Exact)"}},
        {"un'ora e mezzo", OutputKind::Duration, {"un'ora e mezzo = Duration(Period { Hour: 1, Minute: 30 }, Exact)"}},
        {"mezz'ora", OutputKind::Duration, {"mezz'ora = Duration(Period { Minute: 30 }, Exact)"}},
        {"una mezz'ora", OutputKind::Duration, {"una mezz'ora = Duration(Period { Minute: 30 }, Exact)"}},
        {"3 ore e mezza", OutputKind::Duration, {"3 ore e mezza = Duration(Period { Hour: 3, Minute: 30 }, Exact)"}},
        {"due ore e mezza", OutputKind::Duration, {"due ore e mezza = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}},
        {"un'ora e un quarto", OutputKind::Duration,
         {"un'ora e un quarto = Duration(Period { Hour: 1, Minute: 15 }, Exact)"}},
        {"un quarto d'ora", OutputKind::Duration, {"un quarto d'ora = Duration(Period { Minute: 15 }, Exact)"}},
        {"un minuto e mezzo", OutputKind::Duration,
         {"un minuto e mezzo = Duration(Period { Minute: 1, Second: 30 }, Exact)"}},
        {"1h30", OutputKind::Duration, {"1h30 = Duration(Period { Hour: 1, Minute: 30 }, Exact)"}},
    };
    testing::expect_exact_readings(Language::IT, cases);
}

// A clock time after "alle" is a time; the same digits alone after a word of
// duration stay a duration.
TEST(ItalianReadings, AClockTimeAfterAlleIsATime) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"alle 7h30", {"alle 7h30 = Time(2026-12-17 19:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"alle 19h30", {"alle 19h30 = Time(2026-12-17 19:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"alle 7:30", {"alle 7:30 = Time(2026-12-17 19:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"domani alle 7h30", {"domani alle 7h30 = Time(2026-12-18 07:30:00 +01:00, Minute, Exact, latent: false)"}},
        // "un" before "film" is its article, not the number one.
        {"un film di 1h30", {"1h30 = Duration(Period { Hour: 1, Minute: 30 }, Exact)"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(reported(sentence, {OutputKind::Number, OutputKind::Duration, OutputKind::Time}), wanted) << sentence;
    }
}

// Said in December, "marzo prossimo" is the coming March, and a month named
// "next" in its own month is the one a year later; a weekday before an hour
// is the day of that hour.
TEST(ItalianReadings, NextMonthsAndWeekdaysWithAnHour) {
    const std::pair<const char*, const char*> cases[] = {
        {"marzo prossimo", "marzo prossimo = Time(2027-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"il prossimo marzo", "il prossimo marzo = Time(2027-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"il marzo seguente", "il marzo seguente = Time(2027-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"dicembre prossimo", "dicembre prossimo = Time(2027-12-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"marzo scorso", "marzo scorso = Time(2026-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"lunedì alle 9", "lunedì alle 9 = Time(2026-12-21 09:00:00 +01:00, Hour, Exact, latent: false)"},
        {"venerdì alle 15:30", "venerdì alle 15:30 = Time(2026-12-18 15:30:00 +01:00, Minute, Exact, latent: false)"},
        {"martedì alle 10", "martedì alle 10 = Time(2026-12-22 10:00:00 +01:00, Hour, Exact, latent: false)"},
    };
    for (const auto& [sentence, wanted] : cases) {
        const auto got = testing::extracted(Language::IT, sentence, OutputKind::Time, kRef, "Europe/Rome");
        EXPECT_EQ(got, std::vector<std::string>{wanted}) << sentence;
    }
}


// Said on Wednesday 2026-12-16 at 09:30 in Rome, each sentence reports
// exactly these times: the words around a time are read with it, and a word
// no rule reads never leaves a narrower or wider time behind.
TEST(ItalianReadings, TimesAsPeopleSayThem) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        // Words that narrow a day read with it; the day alone stays whole.
        {"alla fine di domani",
         {"alla fine di domani = Between(2026-12-17 17:00:00 +01:00, 2026-12-17 21:00:00 +01:00, Exact, latent: false)"}},
        {"domani", {"domani = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"all'inizio di lunedì",
         {"all'inizio di lunedì = Between(2026-12-21 06:00:00 +01:00, 2026-12-21 10:00:00 +01:00, Exact, latent: false)"}},
        {"a metà di domani",
         {"a metà di domani = Between(2026-12-17 11:00:00 +01:00, 2026-12-17 16:00:00 +01:00, Exact, latent: false)"}},
        {"nel tardo pomeriggio",
         {"nel tardo pomeriggio = Between(2026-12-16 17:00:00 +01:00, 2026-12-16 19:00:00 +01:00, Exact, latent: false)"}},
        {"nel pomeriggio",
         {"nel pomeriggio = Between(2026-12-16 12:00:00 +01:00, 2026-12-16 19:00:00 +01:00, Exact, latent: false)"}},
        {"presto domattina",
         {"presto domattina = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 09:00:00 +01:00, Exact, latent: false)"}},
        {"domattina presto",
         {"domattina presto = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 09:00:00 +01:00, Exact, latent: false)"}},
        {"domattina",
         {"domattina = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 12:00:00 +01:00, Exact, latent: false)"}},
        // After "sono le" a clock time is a time; "è" only before l'una, noon and
        // midnight, elsewhere it says what a thing is.
        {"Sono le sette", {"Sono le sette = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"sono le tre e mezza",
         {"sono le tre e mezza = Time(2026-12-16 15:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"sono le 8:30", {"sono le 8:30 = Time(2026-12-16 20:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"è l'una", {"è l'una = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"è mezzogiorno", {"è mezzogiorno = Time(2026-12-16 12:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"la riunione è alle 14h15", {"alle 14h15 = Time(2026-12-16 14:15:00 +01:00, Minute, Exact, latent: false)"}},
        {"la festa è l'8 marzo", {"l'8 marzo = Time(2027-03-08 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"sono quasi le 9", {"sono quasi le 9 = Time(2026-12-16 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        // An hour takes its article after the words of approximation and of
        // open ends; a plain "a" before a time is "at", "fino a" closes a span.
        {"chiama la mamma domenica verso le 11",
         {"domenica verso le 11 = Time(2026-12-20 11:00:00 +01:00, Hour, Approximate, latent: false)"}},
        {"prima delle 18", {"prima delle 18 = Before(2026-12-16 18:00:00 +01:00, Exact, latent: false)"}},
        {"dopo le 17", {"dopo le 17 = After(2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {"ricordami dopodomani a mezzogiorno",
         {"dopodomani a mezzogiorno = Time(2026-12-18 12:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"domani fino a 17:00",
         {"domani fino a 17:00 = Between(2026-12-17 00:00:00 +01:00, 2026-12-17 17:00:00 +01:00, Exact, latent: false)"}},
        // "ora di pranzo" is lunch time, not now at lunch.
        {"è ora di pranzo",
         {"ora di pranzo = Between(2026-12-16 12:00:00 +01:00, 2026-12-16 14:00:00 +01:00, Exact, latent: true)"}},
        {"è ora di cena",
         {"ora di cena = Between(2026-12-16 18:00:00 +01:00, 2026-12-16 23:00:00 +01:00, Exact, latent: false)"}},
        // The half of the day after a time, in words or am/pm: one value.
        {"alle 7:00 di pomeriggio",
         {"alle 7:00 di pomeriggio = Time(2026-12-16 19:00:00 +01:00, Minute, Exact, latent: false)"}},
        {"alle 3 di pomeriggio",
         {"alle 3 di pomeriggio = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"alle 8 di sera", {"alle 8 di sera = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"7:56:30 pm", {"7:56:30 pm = Time(2026-12-16 19:56:30 +01:00, Second, Exact, latent: false)"}},
        {"alle 7:30 pm", {"alle 7:30 pm = Time(2026-12-16 19:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"7:56:30", {"7:56:30 = Time(2026-12-17 07:56:30 +01:00, Second, Exact, latent: false)"}},
        // Two clock times with their articles are one interval, on the day after them.
        {"tra le 4 e le 5 di oggi",
         {"tra le 4 e le 5 di oggi = Between(2026-12-16 16:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {"dalle 5 alle 6 del 22 aprile",
         {"dalle 5 alle 6 del 22 aprile = Between(2027-04-22 05:00:00 +02:00, 2027-04-22 06:00:00 +02:00, Exact, latent: false)"}},
        {"dalle 9 alle 18",
         {"dalle 9 alle 18 = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 18:00:00 +01:00, Exact, latent: false)"}},
        {"tra le 15 e le 17",
         {"tra le 15 e le 17 = Between(2026-12-16 15:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        // "il" before digits makes no clock time of them; "alle" does.
        {"il 4.22", {}},
        {"il 4 marzo", {"il 4 marzo = Time(2027-03-04 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"alle 4.22", {"alle 4.22 = Time(2026-12-16 16:22:00 +01:00, Minute, Exact, latent: false)"}},
        // The weekday tells the month of a day said without one (the next
        // month whose 3rd is a Tuesday); "entro" ends at the same moment the
        // duration on.
        {"martedì 3", {"martedì 3 = Time(2027-08-03 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {"entro 3 giorni",
         {"entro 3 giorni = Between(2026-12-16 09:30:00 +01:00, 2026-12-19 09:30:00 +01:00, Exact, latent: false)"}},
        {"entro tre ore",
         {"entro tre ore = Between(2026-12-16 09:30:00 +01:00, 2026-12-16 12:30:00 +01:00, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
    // A plain "è" before a bare number is no clock word.
    for (const auto& got : testing::extracted(Language::IT, "il risultato è 3", OutputKind::Time)) {
        EXPECT_FALSE(got.starts_with("è")) << got;
    }
    // Fractions and quarters of an hour keep their own kinds.
    EXPECT_EQ(reported("aggiungi tre quarti di tazza", {OutputKind::Number}),
              std::vector<std::string>{"tre quarti = Float(0.75)"});
    EXPECT_EQ(reported("un quarto d'ora", {OutputKind::Duration}),
              std::vector<std::string>{"un quarto d'ora = Duration(Period { Minute: 15 }, Exact)"});
}

// Asked for times only, said on Wednesday 2026-12-16 at 09:30 in Rome: a
// day counted from now takes the hour said with it, and a weekday the time
// of day after it; "tardi" or "presto" beside a time no rule reads with it
// leaves nothing; a number that counts euros, degrees or people, or an
// article, is no clock time.
TEST(ItalianReadings, WhatTheWordsAroundATimeMakeOfIt) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"tra due giorni alle 8",
         {"tra due giorni alle 8 = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"svegliami fra tre giorni alle 6",
         {"fra tre giorni alle 6 = Time(2026-12-19 06:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"metti un promemoria tra una settimana alle 10",
         {"tra una settimana alle 10 = Time(2026-12-23 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"tra due giorni", {"tra due giorni = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"tra 2 ore", {"tra 2 ore = Time(2026-12-16 11:30:00 +01:00, Minute, Exact, latent: false)"}},
        // A weekday before a time of day is that weekday's, never today's;
        // before a date the date stands.
        {"aggiungi una riunione giovedì dalle 14 alle 15:30",
         {"giovedì dalle 14 alle 15:30 = Between(2026-12-17 14:00:00 +01:00, 2026-12-17 15:30:00 +01:00, Exact, latent: false)"}},
        {"giovedì tra le 4 e le 5",
         {"giovedì tra le 4 e le 5 = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 05:00:00 +01:00, Exact, latent: false)"}},
        {"giovedì alle 10", {"giovedì alle 10 = Time(2026-12-17 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"lunedì 21", {"lunedì 21 = Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"lunedì 21 dicembre alle 9",
         {"lunedì 21 dicembre alle 9 = Time(2026-12-21 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        // Late or early beside a day, read by no rule: no whole day.
        {"domani tardi", {}},
        {"più tardi oggi", {}},
        {"domani presto", {}},
        {"presto domani", {}},
        // Read with the morning they narrow, they stay.
        {"presto domattina",
         {"presto domattina = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 09:00:00 +01:00, Exact, latent: false)"}},
        {"domattina presto",
         {"domattina presto = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 09:00:00 +01:00, Exact, latent: false)"}},
        {"nel tardo pomeriggio",
         {"nel tardo pomeriggio = Between(2026-12-16 17:00:00 +01:00, 2026-12-16 19:00:00 +01:00, Exact, latent: false)"}},
        {"domani", {"domani = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // A number that counts something is no hour, after "sono le" or not.
        {"sono le 8 persone", {}},
        {"chi sono le 8 persone invitate", {}},
        {"sono le 8 euro", {}},
        {"costa 8 euro", {}},
        {"sono 8 gradi", {}},
        {"domani ci sono 3 gradi", {"domani = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"saremo 8 persone sabato", {"sabato = Time(2026-12-19 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"prenota un tavolo per 4 persone alle 20",
         {"alle 20 = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"sono le 8", {"sono le 8 = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        // An article before a word is no one o'clock.
        {"metti una sveglia", {}},
        {"è l'una", {"è l'una = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
    EXPECT_EQ(reported("costa 8 euro", {OutputKind::AmountOfMoney, OutputKind::Time}),
              std::vector<std::string>{R"(8 euro = AmountOfMoney(8, Exact, "EUR"))"});
}

// Asked for times only, said on Wednesday 2026-12-16 at 09:30 in Rome: a
// word that says which night, day or week is meant, a stretch up to now, a
// fraction after a clock time, or a feast the rules do not read, leaves
// nothing where no rule reads it with the time beside it; the night of a
// day begins that evening.
TEST(ItalianReadings, WhichNightOrDayTheWordsBesideATimeMean) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"torno la prossima notte", {}},
        {"stanotte", {"stanotte = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {"il fine settimana dopo il prossimo", {}},
        {"il prossimo weekend", {"weekend = Between(2026-12-18 18:00:00 +01:00, 2026-12-21 00:00:00 +01:00, Exact, latent: false)"}},
        {"negli ultimi 2 mesi e 3 giorni fa", {}},
        {"3 giorni fa", {"3 giorni fa = Time(2026-12-13 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"alle 9 e tre quarti", {}},
        {"alle 9 e un quarto", {"alle 9 e un quarto = Time(2026-12-16 21:15:00 +01:00, Minute, Exact, latent: false)"}},
        {"ci vediamo la domenica di pasqua", {}},
        {"la domenica", {"la domenica = Time(2026-12-20 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"domani notte",
         {"domani notte = Between(2026-12-17 22:00:00 +01:00, 2026-12-18 06:00:00 +01:00, Exact, latent: false)"}},
        {"venerdì notte",
         {"venerdì notte = Between(2026-12-18 22:00:00 +01:00, 2026-12-19 06:00:00 +01:00, Exact, latent: false)"}},
        {"domani sera",
         {"domani sera = Between(2026-12-17 18:00:00 +01:00, 2026-12-18 00:00:00 +01:00, Exact, latent: false)"}},
        {"a metà pomeriggio",
         {"a metà pomeriggio = Between(2026-12-16 14:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
}

// Said on Wednesday 2026-12-16 at 09:30 in Rome: two clock times joined by
// "e" are no one time (the minutes say "le 8 e 20"), four digits after a
// day and its month are its year, and a bare number after a weekday that
// ends a span is no year of it.
TEST(ItalianReadings, HoursMinutesAndYearsAreNotTakenForEachOther) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"alle 8 e 20 di sera", {"alle 8 e 20 di sera = Time(2026-12-16 20:20:00 +01:00, Minute, Exact, latent: false)"}},
        {"il 5 maggio 2025, alle 8 e 20 di sera",
         {"il 5 maggio 2025, alle 8 e 20 di sera = Time(2025-05-05 20:20:00 +02:00, Minute, Exact, latent: false)"}},
        {"stasera, alle 8", {"stasera, alle 8 = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"domani, alle 9", {"domani, alle 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"il 5 maggio 2025", {"il 5 maggio 2025 = Time(2025-05-05 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {"il 5 maggio alle 15",
         {"il 5 maggio alle 15 = Time(2027-05-05 15:00:00 +02:00, Hour, Exact, latent: false)"}},
        {"da venerdì 18 fino a martedì 22",
         {"da venerdì 18 fino a martedì 22 = Between(2026-12-18 00:00:00 +01:00, 2026-12-23 00:00:00 +01:00, Exact, latent: false)"}},
        {"dal 3 al 5 marzo 2027",
         {"dal 3 al 5 marzo 2027 = Between(2027-03-03 00:00:00 +01:00, 2027-03-06 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
}

// A count written as one word with a part after it: the part counts the
// whole word or nothing is reported; the smaller part of a glued number is
// no fraction read from inside it.
TEST(ItalianReadings, APartAfterANumberWordCountsAllOfIt) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"duemilatrecentocinque quinti", {}},
        {"tre milioni duemilacento quinti", {}},
        {"duemilatrecentocinque", {"duemilatrecentocinque = Integer(2305)"}},
        {"due milioni trecentomila", {"due milioni trecentomila = Integer(2300000)"}},
        {"tre quinti", {"tre quinti = Float(0.6)"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(reported(sentence, {OutputKind::Number, OutputKind::Ordinal}), wanted) << sentence;
    }
}

}  // namespace
}  // namespace grammar::it
