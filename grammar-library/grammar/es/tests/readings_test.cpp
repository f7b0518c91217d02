// What Spanish extraction reports for sentences written by others, every
// kind asked for: percentages need their marker, compound ordinals are one
// ordinal, clock times are times, fractions are read whole, and a spoken
// minus keeps its sign; each sentence with its neighbours.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

struct Case {
    const char* sentence;
    std::vector<std::string> entities;
};

// Every entity of each sentence as "span = value", in any order, on a
// Wednesday morning in Madrid.
void expect_entities(const std::vector<Case>& cases, std::string_view reference = "2026-03-18 10:00:00") {
    for (const auto& c : cases) {
        auto got = testing::extracted(Language::ES, c.sentence, kAllOutputKinds, reference, "Europe/Madrid");
        auto wanted = c.entities;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << "'" << c.sentence << "'";
    }
}

TEST(SpanishReadings, APercentageNeedsItsMarker) {
    // No number is a percentage without "%", "por ciento", "por cien" or
    // "p.c." after it; nor is its span stretched over the space after it.
    const testing::ReadingCase cases[] = {
        {"tengo 3 perros", OutputKind::Percentage, {}, {"3", "3 "}},
        {"13180 millones de dólares", OutputKind::Percentage, {}, {"13180 millones", "13180 millones "}},
        {"pon una alarma", OutputKind::Percentage, {}, {"una", "una "}},
        {"sube un 5 por ciento", OutputKind::Percentage, {"5 por ciento = Percentage(5)"}, {"un", "un "}},
        {"el 20 por cien", OutputKind::Percentage, {"20 por cien = Percentage(20)"}, {}},
        {"el 20 por ciento", OutputKind::Percentage, {"20 por ciento = Percentage(20)"}, {}},
        {"un 3% más", OutputKind::Percentage, {"3% = Percentage(3)"}, {}},
        {"2,5 p.c.", OutputKind::Percentage, {"2,5 p.c. = Percentage(2.5)"}, {}},
        {"menos veinte por ciento", OutputKind::Percentage, {"menos veinte por ciento = Percentage(-20)"}, {}},
        // Two bare numbers side by side are no clock time either.
        {"un 3% más", OutputKind::Time, {}, {"un 3"}},
    };
    testing::expect_readings(Language::ES, cases);
}

// A word after a weekday or a week that places it elsewhere ("anterior",
// "de semana pasada" without its article, a week "de" a month) gives no
// date rather than the next such weekday or this week; the forms the rules
// read whole stay. "en los años" with a decade after it is no "this year".
TEST(SpanishReadings, AWordThatMovesAWeekdayOrAWeekIsReadWithItOrNothing) {
    const auto on = [](const char* span, const char* date, const char* grain) {
        return std::string(span) + " = Time(" + date + " 00:00:00 +01:00, " + grain + ", Exact, latent: false)";
    };
    expect_entities({
        {"nos vimos el jueves anterior", {}},
        {"cenamos el jueves de semana pasada", {}},
        {"cenamos el jueves de la semana pasada", {on("el jueves de la semana pasada", "2026-03-12", "Day")}},
        {"lo dejé el día anterior", {on("el día anterior", "2026-03-17", "Day")}},
        {"libre la última semana de agosto", {}},
        {"las últimas 2 semanas de abril", {}},
        {"la última semana", {on("la última semana", "2026-03-09", "Week")}},
        {"canciones de los años setenta", {"setenta = Integer(70)"}},
        {"en los años setenta", {"setenta = Integer(70)"}},
    });
}

// "a. m." and "p. m." written with a space are the half of the day, and
// "desde ... hasta" joins two clock times as "de ... a" does.
TEST(SpanishReadings, SpacedHalvesOfTheDayAndFromUntilRanges) {
    const auto between = [](const char* span, const char* from, const char* to) {
        return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: false)";
    };
    expect_entities({
        {"la clase es de 9 p. m. a 11", {between("de 9 p. m. a 11", "2026-03-18 21:00:00 +01:00", "2026-03-18 23:00:00 +01:00")}},
        {"despiértame a las 7 a. m.", {"a las 7 a. m. = Time(2026-03-19 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"despiértame a las 7 a.m.", {"a las 7 a.m. = Time(2026-03-19 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"reunión desde las 9 de la mañana hasta las 2 pm",
         {between("desde las 9 de la mañana hasta las 2 pm", "2026-03-18 09:00:00 +01:00", "2026-03-18 14:00:00 +01:00")}},
        {"reunión de las 9 de la mañana a las 2 pm",
         {between("de las 9 de la mañana a las 2 pm", "2026-03-18 09:00:00 +01:00", "2026-03-18 14:00:00 +01:00")}},
        {"cerrado desde las 8", {"desde las 8 = After(2026-03-18 20:00:00 +01:00, Exact, latent: false)"}},
    });
}

// Words no rule reads that change a time beside them ("más tarde", "de
// madrugada", "a mediados de") leave it unreported; "tarde" after a verb is
// late, no afternoon; two number words before a unit are no clock time; the
// end of a range of dates in digits is no date of its own. Said on
// Wednesday 16 December 2026 at 09:30.
TEST(SpanishReadings, WordsThatChangeATimeAndNumbersThatAreNoTime) {
    constexpr const char* kMorning = "2026-12-16 09:30:00";
    expect_entities(
        {
            {"hoy más tarde", {}},
            {"el viernes más tarde", {}},
            {"mañana más temprano", {}},
            {"hoy", {"hoy = Time(2026-12-16 00:00:00 +01:00, Day, Exact, latent: false)"}},
            {"llegaré tarde", {}},
            {"llegaré tarde mañana", {"mañana = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
            {"esta noche tarde", {"esta noche = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
            {"mañana tarde", {"mañana tarde = Between(2026-12-17 12:00:00 +01:00, 2026-12-17 19:00:00 +01:00, Exact, latent: false)"}},
            {"esta tarde", {"esta tarde = Between(2026-12-16 12:00:00 +01:00, 2026-12-16 19:00:00 +01:00, Exact, latent: false)"}},
            {"el sábado por la tarde", {"el sábado por la tarde = Between(2026-12-19 12:00:00 +01:00, 2026-12-19 19:00:00 +01:00, Exact, latent: false)"}},
            {"fin de día", {"fin de día = Between(2026-12-16 17:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: true)"}},
            {"mañana de madrugada", {}},
            {"mañana temprano", {}},
            {"a las 3 de la madrugada", {"a las 3 de la madrugada = Time(2026-12-17 03:00:00 +01:00, Hour, Exact, latent: false)"}},
            {"a mediados de mayo", {}},
            {"a finales de enero", {"a finales de enero = Between(2027-01-25 00:00:00 +01:00, 2027-02-01 00:00:00 +01:00, Exact, latent: false)"}},
            // The end or the beginning of next week: no rule reads it, and
            // neither this week's end nor the whole of next week was said.
            {"a finales de la semana que viene", {}},
            {"a finales de la próxima semana", {}},
            {"a principios de la semana que viene", {}},
            {"la semana que viene", {"la semana que viene = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
            {"tengo veinte treinta años", {"veinte = Integer(20)", "treinta años = Duration(Period { Year: 30 }, Exact)"}},
            {"son tres veinte euros", {"tres = Integer(3)", "veinte euros = AmountOfMoney(20, Exact, \"EUR\")"}},
            {"tres veinte", {"tres veinte = Time(2026-12-16 15:20:00 +01:00, Minute, Exact, latent: false)"}},
            {"a las tres veinte", {"a las tres veinte = Time(2026-12-16 15:20:00 +01:00, Minute, Exact, latent: false)"}},
            {"10/1-11/2/2017", {}},
            {"del 10/1 al 11/2/2017", {"del 10/1 al 11/2/2017 = Between(2017-01-10 00:00:00 +01:00, 2017-02-12 00:00:00 +01:00, Exact, latent: false)"}},
            {"11/2/2017", {"11/2/2017 = Time(2017-02-11 00:00:00 +01:00, Day, Exact, latent: false)"}},
        },
        kMorning);
}

}  // namespace
}  // namespace grammar::es
