// Dates the rules read only in pieces, in every language: a day's number
// glued to a month's or a weekday's name by brackets, a slash, a dash or a
// dot, and a day's number with a month's name after a clock time that the
// rules do not read together. The date was said: a weekday, a month or a
// clock time read beside it or out of it is not today's nor the next one,
// and nothing is reported rather than a day a week off or the clock time of
// today. Where the rules read the whole date, it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

// A Wednesday morning, in each language's own zone.
constexpr std::string_view kMorningOfWednesday = "2026-12-16 09:30:00";

struct SaidTimes {
    Language language;
    const char* zone;
    const char* sentence;
    // Every time reported, "span = value".
    std::vector<std::string> reported;
};

void expect_said(std::span<const SaidTimes> cases) {
    for (const SaidTimes& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, OutputKind::Time, kMorningOfWednesday, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

std::string said_at(const char* span, const char* moment, const char* grain) {
    return std::string(span) + " = Time(" + moment + ", " + grain + ", Exact, latent: false)";
}

// A bare number guessed as an hour of the reference day, as a time alone is
// asked for.
std::string guessed_hour(const char* span, const char* clock) {
    return std::string(span) + " = Time(2026-12-16 " + clock + ", Hour, Exact, latent: true)";
}

TEST(DatesInPieces, AWeekdayOrAClockTimeGluedToAnUnreadDateIsThatDates) {
    const SaidTimes cases[] = {
        {Language::EN, "America/New_York", "we fly out Dec/18(Fri) at noon", {}},
        {Language::EN, "America/New_York", "lunch Fri.18.Dec at noon", {}},
        {Language::EN, "America/New_York", "see you this friday (dec-18)", {}},
        {Language::EN, "America/New_York", "the flight leaves Dec/18(Fri)-10:30 am", {}},
        // Neighbours: the date read whole, a weekday beside a date read,
        // digits glued to a word that names no day.
        {Language::EN, "America/New_York", "we fly out Fri, Dec 18 at noon",
         {said_at("Fri, Dec 18 at noon", "2026-12-18 12:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "see you this friday",
         {said_at("this friday", "2026-12-18 00:00:00 -05:00", "Day")}},
        {Language::EN, "America/New_York", "the covid-19 test is on friday at noon",
         {said_at("on friday at noon", "2026-12-18 12:00:00 -05:00", "Hour"), guessed_hour("19", "19:00:00 -05:00")}},
        {Language::FR, "Europe/Paris", "on part déc/18(ven) à midi", {}},
        {Language::FR, "Europe/Paris", "rendez-vous ce vendredi (déc-18)", {}},
        {Language::FR, "Europe/Paris", "on part vendredi 18 décembre à midi",
         {said_at("vendredi 18 décembre à midi", "2026-12-18 12:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "wir fliegen Dez/18(Fr) um 12 Uhr", {}},
        {Language::DE, "Europe/Berlin", "wir sehen uns diesen Freitag (Dez-18)", {}},
        {Language::DE, "Europe/Berlin", "wir sehen uns diesen Freitag",
         {said_at("diesen Freitag", "2026-12-18 00:00:00 +01:00", "Day")}},
        {Language::ES, "Europe/Madrid", "salimos dic/18(vie) a mediodía", {}},
        {Language::ES, "Europe/Madrid", "nos vemos este viernes (dic-18)", {}},
        {Language::ES, "Europe/Madrid", "salimos el viernes 18 de diciembre a mediodía",
         {said_at("el viernes 18 de diciembre a mediodía", "2026-12-18 12:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "partiamo dic/18(ven) a mezzogiorno", {}},
        {Language::IT, "Europe/Rome", "ci vediamo questo venerdì (dic-18)", {}},
        {Language::IT, "Europe/Rome", "ci vediamo questo venerdì",
         {said_at("questo venerdì", "2026-12-18 00:00:00 +01:00", "Day")}},
        {Language::PT_PT, "Europe/Lisbon", "partimos dez/18(sex) ao meio-dia", {}},
        {Language::PT_BR, "America/Sao_Paulo", "partimos dez/18(sex) ao meio-dia", {}},
        {Language::PT_PT, "Europe/Lisbon", "vemo-nos nesta sexta",
         {said_at("nesta sexta", "2026-12-18 00:00:00 +00:00", "Day")}},
    };
    expect_said(cases);
}

TEST(DatesInPieces, AClockTimeBeforeAnUnreadDateIsNotToday) {
    const SaidTimes cases[] = {
        {Language::EN, "America/New_York", "remind me at 9pm, 18 Xyz", {}},
        {Language::EN, "America/New_York", "remind me at 9pm, the 18th of Xyz", {}},
        // Neighbours: the date read with the clock time, and a count of
        // something after it.
        {Language::EN, "America/New_York", "remind me at 9pm, 18 December",
         {said_at("at 9pm, 18 December", "2026-12-18 21:00:00 -05:00", "Hour")}},
        {Language::EN, "America/New_York", "remind me at 9pm, 18 people",
         {said_at("at 9pm", "2026-12-16 21:00:00 -05:00", "Hour"), guessed_hour("18", "18:00:00 -05:00")}},
        // Read with the day alone, the month left out: no piece of it.
        {Language::EN, "America/New_York", "remind me at 9pm, on the 18th of Xyz", {}},
        // A name with its capital, no linking word or dot: the day stands.
        {Language::EN, "America/New_York", "on the 18th Bob comes",
         {said_at("on the 18th", "2026-12-18 00:00:00 -05:00", "Day")}},
        {Language::ES, "Europe/Madrid", "vuelvo a las 9 de la noche, el dieciocho de Xyz", {}},
        {Language::PT_PT, "Europe/Lisbon", "volto às 21 horas, no dia 18 de Xyz", {}},
        // Now is no clock time of a day.
        {Language::EN, "America/New_York", "call me right now, 18 Xyz",
         {said_at("right now", "2026-12-16 09:30:00 -05:00", "Second"), guessed_hour("18", "18:00:00 -05:00")}},
        {Language::FR, "Europe/Paris", "je rentre à 21h, 18 Xyz", {}},
        // A day named with the clock time says no date either.
        {Language::FR, "Europe/Paris", "je rentre ce soir à 21h, 18 Xyz", {}},
        {Language::FR, "Europe/Paris", "je rentre ce soir à 21h",
         {said_at("ce soir à 21h", "2026-12-16 21:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "je rentre à 21h, 18 décembre",
         {said_at("à 21h, 18 décembre", "2026-12-18 21:00:00 +01:00", "Hour")}},
        {Language::FR, "Europe/Paris", "je rentre à 21h, 3 personnes",
         {said_at("à 21h", "2026-12-16 21:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "ich komme um 21 Uhr, 18. Xyz", {}},
        {Language::DE, "Europe/Berlin", "ich komme um 21 Uhr, 18. Dezember",
         {said_at("um 21 Uhr, 18. Dezember", "2026-12-18 21:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "ich komme um 21 Uhr, 3 Leute",
         {said_at("um 21 Uhr", "2026-12-16 21:00:00 +01:00", "Hour"), guessed_hour("3", "15:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "vuelvo a las 9 de la noche, dieciocho de Xyz", {}},
        {Language::ES, "Europe/Madrid", "vuelvo a las 9 de la noche, primero de Xyz", {}},
        {Language::ES, "Europe/Madrid", "mañana a las 9 de la noche, primero de Xyz", {}},
        {Language::ES, "Europe/Madrid", "vuelvo a las 9 de la noche, dieciocho de diciembre",
         {said_at("a las 9 de la noche, dieciocho de diciembre", "2026-12-18 21:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "vuelvo a las 9 de la noche, tres amigos",
         {said_at("a las 9 de la noche", "2026-12-16 21:00:00 +01:00", "Hour"), guessed_hour("tres", "15:00:00 +01:00")}},
        {Language::IT, "Europe/Rome", "torno alle 21, 18 Xyz", {}},
        {Language::IT, "Europe/Rome", "torno alle 21, 18 dicembre",
         {said_at("alle 21, 18 dicembre", "2026-12-18 21:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "torno alle 21, 3 amici",
         {said_at("alle 21", "2026-12-16 21:00:00 +01:00", "Hour"), guessed_hour("3", "15:00:00 +01:00")}},
        {Language::PT_PT, "Europe/Lisbon", "volto às 21 horas, 18 de Xyz", {}},
        {Language::PT_BR, "America/Sao_Paulo", "volto às 21 horas, 18 de Xyz", {}},
        {Language::PT_PT, "Europe/Lisbon", "volto às 21 horas, 18 de dezembro",
         {said_at("às 21 horas, 18 de dezembro", "2026-12-18 21:00:00 +00:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "volto às 21 horas, 3 amigos",
         {said_at("às 21 horas", "2026-12-16 21:00:00 +00:00", "Hour")}},
    };
    expect_said(cases);
}

// A day written as an ordinal, which the rules did not read with the weekday
// before it or the month after it: the weekday names that day, and the month
// is that day's, so neither the next such weekday, nor the day alone in
// another month, nor a clock time said with them (today's) is what was said.
TEST(DatesInPieces, AnUnreadOrdinalDayLeavesNoPieceOfItsDate) {
    const SaidTimes cases[] = {
        {Language::ES, "Europe/Madrid", "vuelvo el 1.º de julio a las 9", {}},
        {Language::ES, "Europe/Madrid", "vuelvo el primero de julio a las 9",
         {said_at("el primero de julio a las 9", "2027-07-01 09:00:00 +02:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "volto no 1.º de julho", {}},
        {Language::PT_PT, "Europe/Lisbon", "volto no 1º de julho",
         {said_at("1º de julho", "2027-07-01 00:00:00 +01:00", "Day")}},
        {Language::DE, "Europe/Berlin", "wir sehen uns Freitag, 18. um 9 Uhr", {}},
        {Language::DE, "Europe/Berlin", "wir sehen uns Freitag, den 18. um 9 Uhr",
         {said_at("Freitag, den 18. um 9 Uhr", "2026-12-18 09:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "wir sehen uns Freitag um 9 Uhr",
         {said_at("Freitag um 9 Uhr", "2026-12-18 09:00:00 +01:00", "Hour")}},
        {Language::ES, "Europe/Madrid", "nos vemos el viernes 18º a las 9", {}},
        {Language::ES, "Europe/Madrid", "nos vemos el viernes 18 de diciembre a las 9",
         {said_at("el viernes 18 de diciembre a las 9", "2026-12-18 09:00:00 +01:00", "Hour")}},
        {Language::IT, "Europe/Rome", "ci vediamo venerdì 18° alle 16", {}},
        {Language::IT, "Europe/Rome", "ci vediamo venerdì 18 alle 16",
         {said_at("venerdì 18 alle 16", "2026-12-18 16:00:00 +01:00", "Hour")}},
        {Language::PT_PT, "Europe/Lisbon", "vemo-nos sexta-feira, 18ª às 16 horas", {}},
        {Language::EN, "America/New_York", "see you friday 18th at 4pm",
         {said_at("friday 18th at 4pm", "2026-12-18 16:00:00 -05:00", "Hour")}},
    };
    expect_said(cases);
}

// A shortened month's name the rules do not read, with its capital and its
// dot, after a day's number, the sentence going on after it: the date was
// said, so a weekday before it and a clock time after it are that date's. A
// full stop ends the sentence, and what comes after it stands; a noun said
// with its capital at the end of a sentence is no month.
TEST(DatesInPieces, AWeekdayOrAClockTimeBesideAShortenedMonthIsThatDates) {
    const SaidTimes cases[] = {
        {Language::DE, "Europe/Berlin", "wir treffen uns Mi., 17. Mrz. um 12 Uhr", {}},
        // A noun and the full stop that ends the sentence.
        {Language::DE, "Europe/Berlin", "bis Freitag um 15 Uhr.",
         {"bis Freitag um 15 Uhr = Before(2026-12-18 15:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "Europe/Berlin", "wir treffen uns Mi., 17. März um 12 Uhr",
         {said_at("Mi., 17. März um 12 Uhr", "2027-03-17 12:00:00 +01:00", "Hour")}},
        {Language::DE, "Europe/Berlin", "ich will 3 Tee. Um 9 Uhr gehe ich",
         {said_at("Um 9 Uhr", "2026-12-16 09:00:00 +01:00", "Hour"), guessed_hour("3", "15:00:00 +01:00")}},
        {Language::EN, "America/New_York", "lunch Wed, 17 Mrz. at noon", {}},
        {Language::EN, "America/New_York", "buy 3 eggs. at noon",
         {said_at("at noon", "2026-12-16 12:00:00 -05:00", "Hour"), guessed_hour("3", "15:00:00 -05:00")}},
    };
    expect_said(cases);
}

}  // namespace
}  // namespace grammar
