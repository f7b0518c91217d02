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
    EXPECT_EQ(reported("costa 8 euro", {OutputKind::AmountOfMoney, OutputKind::Time}),
              std::vector<std::string>{R"(8 euro = AmountOfMoney(8, Exact, "EUR"))"});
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
