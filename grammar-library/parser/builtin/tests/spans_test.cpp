// Spans said from one time to another, in every language that opens them
// with a word and joins their ends with another ("from .. to", "de .. a",
// "entre .. y"): a span is read whole or not at all. Neither end is reported
// alone, nor both apart on days of their own, and days said without their
// month are no days of this month when a word joins them to one the rules
// did not read.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

// A Wednesday morning, in each language's own zone.
constexpr std::string_view kWednesday = "2026-12-16 09:30:00";
// A Wednesday afternoon: a part of the day said for the morning is tomorrow's.
constexpr std::string_view kAfternoon = "2026-12-16 16:12:00";

struct LanguageReading {
    Language language;
    const char* zone;
    const char* sentence;
    // Everything reported for dates and times, "span = value".
    std::vector<std::string> reported;
};

void expect_times(std::span<const LanguageReading> cases, std::string_view reference) {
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

std::string between(const char* span, const char* from, const char* to) {
    return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: false)";
}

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
    expect_times(cases, kWednesday);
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
    expect_times(cases, kAfternoon);
}

// Days of a span said without their month, then a word that joins them to a
// month the rules did not read: days of that month, not of this one. A span
// with its month read stands, and a single day before a word that is no
// month keeps its day.
TEST(Spans, DaysBeforeAnUnreadMonthAreNotReported) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "estaré fuera entre el 4 y el 9 de Agt", {}},
        {Language::ES, "Europe/Madrid", "reserva del 4 al 9 de setiem", {}},
        {Language::PT_BR, "America/Sao_Paulo", "vou viajar entre o dia 4 e o dia 9 de setem", {}},
        {Language::IT, "Europe/Rome", "sarò via tra il 4 e il 9 di setm", {}},
        // Neighbours that must not change.
        {Language::ES, "Europe/Madrid", "entre el 4 y el 9 de mayo",
         {between("entre el 4 y el 9 de mayo", "2027-05-04 00:00:00 +02:00", "2027-05-10 00:00:00 +02:00")}},
        {Language::PT_BR, "America/Sao_Paulo", "me lembra no dia 20 de pagar a conta",
         {day("no dia 20", "2026-12-20", "-03:00")}},
    };
    expect_times(cases, kWednesday);
}

// A span from a day with its part of the day to another day with its own:
// each part goes with its day, or nothing is reported. Neither the first
// part with the second day, nor the second part alone on another day.
TEST(Spans, EachEndKeepsItsPartOfTheDay) {
    const LanguageReading cases[] = {
        {Language::ES, "Europe/Madrid", "abierto de hoy por la tarde hasta mañana por la mañana", {}},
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
    expect_times(cases, kAfternoon);
}

}  // namespace
}  // namespace grammar
