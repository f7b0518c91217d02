// German durations and cycles: the readings that must keep their whole
// part, stay within their unit, refuse what is out of range and never end
// the parse of a sentence.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

std::string duration(const std::string& period, const char* precision = "Exact") {
    return "Duration(Period { " + period + " }, " + precision + ")";
}

TEST(GermanDurations, AmountsKeepTheirWholePartAndTheirUnit) {
    const testing::ReadingCase cases[] = {
        // A decimal count keeps its whole part: the digits after the comma
        // are no count of their own.
        {"das dauert 1,5 stunden", OutputKind::Duration, {"1,5 stunden = " + duration("Hour: 1, Minute: 30")},
         {"5 stunden = " + duration("Hour: 5")}},
        {"1,5 tage", OutputKind::Duration, {"1,5 tage = " + duration("Day: 1, Hour: 12")}, {"5 tage = " + duration("Day: 5")}},
        {"vor 1,5 stunden", OutputKind::Time, {"vor 1,5 stunden = Time(2013-02-12 03:00:00 +00:00, Second, Exact, latent: false)"}, {}},
        // Digits, a dot and digits before hours count minutes.
        {"2.33 stunden", OutputKind::Duration, {"2.33 stunden = " + duration("Minute: 139")}, {}},
        {"1.5 minuten", OutputKind::Duration, {}, {"1.5 minuten"}},
        // Half of a unit in the next finer grain; half a week is four days,
        // half a second is dropped.
        {"2 einhalb wochen", OutputKind::Duration, {"2 einhalb wochen = " + duration("Week: 2, Day: 4")}, {}},
        {"zweieinhalb tage", OutputKind::Duration, {"zweieinhalb tage = " + duration("Day: 2, Hour: 12")}, {}},
        {"3 einhalb sekunden", OutputKind::Duration, {"3 einhalb sekunden = " + duration("Second: 3")}, {}},
        {"zwölfeinhalb stunden", OutputKind::Duration, {"zwölfeinhalb stunden = " + duration("Minute: 750")}, {}},
        {"2 ein halb stunden", OutputKind::Duration, {"2 ein halb stunden = " + duration("Minute: 150")}, {}},
        // "anderthalb" is a number of its own (one and a half of any unit);
        // the words of a quarter hour hold for hours only and need their
        // article.
        {"anderthalb tage", OutputKind::Duration, {"anderthalb tage = " + duration("Day: 1, Hour: 12")}, {}},
        {"viertelstunde", OutputKind::Duration, {}, {"viertelstunde"}},
        {"1/2stunde", OutputKind::Duration, {"1/2stunde = " + duration("Minute: 30")}, {}},
        // A negative count is no duration.
        {"-3 stunden", OutputKind::Duration, {}, {"-3 stunden"}},
    };
    testing::expect_readings(Language::DE, cases);
}

TEST(GermanDurations, SumsHedgesAndTimesFromNow) {
    const testing::ReadingCase cases[] = {
        {"1 stunde 30 minuten", OutputKind::Duration, {"1 stunde 30 minuten = " + duration("Hour: 1, Minute: 30")}, {}},
        {"30 minuten und 1 stunde", OutputKind::Duration, {"30 minuten und 1 stunde = " + duration("Hour: 1, Minute: 30")}, {}},
        // Only white space lies between the parts of a sum.
        {"1 stunde, 30 minuten", OutputKind::Duration, {"1 stunde = " + duration("Hour: 1")},
         {"1 stunde, 30 minuten"}},
        {"ca. 2 stunden", OutputKind::Duration, {"ca. 2 stunden = " + duration("Hour: 2", "Approximate")}, {}},
        {"fast 2 stunden lang", OutputKind::Duration, {"fast 2 stunden lang = " + duration("Hour: 2", "Approximate")}, {}},
        // In, after and from now lie ahead; ago lies back.
        {"nach 2 stunden", OutputKind::Time, {"nach 2 stunden = Time(2013-02-12 06:30:00 +00:00, Minute, Exact, latent: false)"}, {}},
        {"ab jetzt in 2 stunden", OutputKind::Time,
         {"ab jetzt in 2 stunden = Time(2013-02-12 06:30:00 +00:00, Minute, Exact, latent: false)"}, {}},
        {"ab jetzt für 2 stunden", OutputKind::Time,
         {"ab jetzt für 2 stunden = Between(2013-02-12 04:30:00 +00:00, 2013-02-12 06:30:00 +00:00, Exact, latent: false)"}, {}},
        {"in, 2 stunden", OutputKind::Time, {}, {"in, 2 stunden", ", 2 stunden"}},
    };
    testing::expect_readings(Language::DE, cases);
}

// Digits of other scripts before ".5 stunden" are no count: the reading is
// dropped and the rest of the sentence is still read.
TEST(GermanDurations, DigitsOfOtherScriptsDoNotEndTheParse) {
    const testing::ReadingCase cases[] = {
        {"١.٥ stunden und 3 minuten", OutputKind::Duration, {"3 minuten = " + duration("Minute: 3")}, {}},
    };
    testing::expect_readings(Language::DE, cases);
}

}  // namespace
}  // namespace grammar::de
