// German amounts, numbers, percentages and temperatures as people write
// them: readings that held-out sentences found wrong, each with its
// neighbours, through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

// Wednesday 16 December 2026, 09:30 in Berlin.
constexpr std::string_view kWednesday = "2026-12-16 09:30:00";
// December times in this zone print with +01:00 and summer ones with +02:00, so an expected text
// has to carry the offset of its own date, not that of the reference time.
constexpr std::string_view kBerlin = "Europe/Berlin";

// Builds the expected text of a single time, so at("2026-12-16 07:00:00", "Hour") gives
// "Time(2026-12-16 07:00:00 +01:00, Hour, Exact, latent: false)". The offset is fixed, so it fits
// winter dates only; a date in summer time needs on_day with its offset or a text written out.
std::string at(const std::string& when, const std::string& grain) {
    return "Time(" + when + " +01:00, " + grain + ", Exact, latent: false)";
}
// Takes the end as the first moment after the span: "von Montag bis Freitag" ends at 2026-12-19
// 00:00:00, Saturday's midnight, so that Friday is still inside. Both ends get the winter offset,
// and unlike at() the text names no grain.
std::string between(const std::string& from, const std::string& to) {
    return "Between(" + from + " +01:00, " + to + " +01:00, Exact, latent: false)";
}

// A day before "Morgen" turns it into the hours 04:00 to 10:00 of that day, and a clock time after
// it picks the hour there: "Montag Morgen um 8" is 8:00 on Monday the 21st. "heute Morgen um 7"
// stays on the 16th although 7:00 has passed at 09:30.
TEST(GermanReadings, MorgenAfterADayIsItsMorning) {
    // Each row holds the sentence, the kind of output, the readings that must come out and those
    // that must not. The last list names the shorter reading that would win if the longer one
    // failed: "Morgen um 7" alone would be 7:00 tomorrow.
    const testing::ReadingCase cases[] = {
        {"heute Morgen um 7", OutputKind::Time, {"heute Morgen um 7 = " + at("2026-12-16 07:00:00", "Hour")},
         {"Morgen um 7"}},
        {"gestern Morgen", OutputKind::Time, {"gestern Morgen = " + between("2026-12-15 04:00:00", "2026-12-15 10:00:00")},
         {"Morgen"}},
        {"heute Morgen", OutputKind::Time, {"heute Morgen = " + between("2026-12-16 04:00:00", "2026-12-16 10:00:00")},
         {"Morgen"}},
        {"Montag Morgen um 8", OutputKind::Time, {"Montag Morgen um 8 = " + at("2026-12-21 08:00:00", "Hour")},
         {"Morgen um 8"}},
        {"morgen Morgen um 6", OutputKind::Time, {"morgen Morgen um 6 = " + at("2026-12-17 06:00:00", "Hour")}, {}},
        {"An diesem Vormittag", OutputKind::Time,
         {"An diesem Vormittag = " + between("2026-12-16 07:00:00", "2026-12-16 12:00:00")}, {}},
        // Alone, or after a word that is no day, "morgen" stays tomorrow.
        {"morgen um 7", OutputKind::Time, {"morgen um 7 = " + at("2026-12-17 07:00:00", "Hour")}, {}},
        {"ist der Feiertag morgen", OutputKind::Time, {"morgen = " + at("2026-12-17 00:00:00", "Day")}, {}},
        {"morgen früh", OutputKind::Time, {"morgen früh = " + between("2026-12-17 04:00:00", "2026-12-17 09:00:00")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
    // Said in the afternoon, this morning is still today's.
    const testing::ReadingCase afternoon[] = {
        {"An diesem Vormittag", OutputKind::Time,
         {"An diesem Vormittag = " + between("2026-12-16 07:00:00", "2026-12-16 12:00:00")}, {}},
        {"heute Morgen", OutputKind::Time, {"heute Morgen = " + between("2026-12-16 04:00:00", "2026-12-16 10:00:00")}, {}},
        {"diesen Abend", OutputKind::Time, {"diesen Abend = " + between("2026-12-16 18:00:00", "2026-12-16 23:00:00")}, {}},
        {"diesen Montag", OutputKind::Time, {"diesen Montag = " + at("2026-12-21 00:00:00", "Day")}, {}},
    };
    // At 13:30 the windows 07:00 to 12:00 and 04:00 to 10:00 are both over, while at 09:30 they
    // were still running. Only this later reference shows that a part of today is not moved on to
    // the 17th once it has passed.
    testing::expect_readings(Language::DE, afternoon, "2026-12-16 13:30:00", kBerlin);
}

// Only twelve moves to the far end of its day. "morgen um 12 Uhr nachts" starts from the 17th and
// gives 00:00 on the 18th, but "Montag um 3 Uhr nachts" stays at 03:00 on Monday itself. With no
// day said, the next such time after 09:30 counts, so 12:30 becomes 00:30 on the 17th.
TEST(GermanReadings, TwelveAtNightIsMidnight) {
    const testing::ReadingCase cases[] = {
        {"12 Uhr nachts", OutputKind::Time, {"12 Uhr nachts = " + at("2026-12-17 00:00:00", "Hour")}, {"12 Uhr"}},
        {"um 12:30 nachts", OutputKind::Time, {"um 12:30 nachts = " + at("2026-12-17 00:30:00", "Minute")}, {}},
        {"um 3 Uhr nachts", OutputKind::Time, {"um 3 Uhr nachts = " + at("2026-12-17 03:00:00", "Hour")}, {}},
        {"12 Uhr", OutputKind::Time, {"12 Uhr = " + at("2026-12-16 12:00:00", "Hour")}, {}},
        {"8 Uhr abends", OutputKind::Time, {"8 Uhr abends = " + at("2026-12-16 20:00:00", "Hour")}, {}},
        // On a day it is the midnight that ends the day, as 24 Uhr is; 0 Uhr
        // is the one the day starts with.
        {"heute um 12 Uhr nachts", OutputKind::Time,
         {"heute um 12 Uhr nachts = " + at("2026-12-17 00:00:00", "Hour")}, {}},
        {"morgen um 12 Uhr nachts", OutputKind::Time,
         {"morgen um 12 Uhr nachts = " + at("2026-12-18 00:00:00", "Hour")}, {}},
        {"heute Nacht um 12", OutputKind::Time, {"heute Nacht um 12 = " + at("2026-12-17 00:00:00", "Hour")}, {}},
        {"heute um 24 Uhr", OutputKind::Time, {"heute um 24 Uhr = " + at("2026-12-17 00:00:00", "Hour")}, {}},
        {"heute um 0 Uhr", OutputKind::Time, {"heute um 0 Uhr = " + at("2026-12-16 00:00:00", "Hour")}, {}},
        {"um 12 Uhr mittags", OutputKind::Time, {"um 12 Uhr mittags = " + at("2026-12-16 12:00:00", "Hour")}, {}},
        {"Montag um 3 Uhr nachts", OutputKind::Time,
         {"Montag um 3 Uhr nachts = " + at("2026-12-21 03:00:00", "Hour")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// An hour said with its own day is not shifted to suit the other end: "Freitag 3 Uhr" stays 03:00
// although the start is 7:00. In "7 bis 9 Uhr abends" the end is 21:00, and 19:00 lies two hours
// before it against fourteen for 07:00. The Monday of a span around now is the 14th, while
// "Montag" alone is the 21st.
TEST(GermanReadings, EndsWithTheirOwnDaysKeepTheirOwnHours) {
    const testing::ReadingCase cases[] = {
        {"von Montag 7 Uhr bis Freitag 15 Uhr", OutputKind::Time,
         {"von Montag 7 Uhr bis Freitag 15 Uhr = " + between("2026-12-14 07:00:00", "2026-12-18 15:00:00")}, {}},
        {"von Montag 7 Uhr bis Freitag 3 Uhr", OutputKind::Time,
         {"von Montag 7 Uhr bis Freitag 3 Uhr = " + between("2026-12-14 07:00:00", "2026-12-18 03:00:00")}, {}},
        // The neighbours: the days alone, and hours of one day, where a
        // 12-hour start is the one closest to the end.
        {"von Montag bis Freitag", OutputKind::Time,
         {"von Montag bis Freitag = " + between("2026-12-14 00:00:00", "2026-12-19 00:00:00")}, {}},
        {"von 8 bis 11 Uhr", OutputKind::Time,
         {"von 8 bis 11 Uhr = " + between("2026-12-16 08:00:00", "2026-12-16 11:00:00")}, {}},
        {"Montag von 7 bis 9 Uhr abends", OutputKind::Time,
         {"Montag von 7 bis 9 Uhr abends = " + between("2026-12-21 19:00:00", "2026-12-21 21:00:00")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// Reporting the shorter span would give a wrong time, not just a vague one: "nächster Woche" is
// the whole week where only its end is meant. Those rows therefore expect nothing and name the
// span that must stay out. Where a rule does read the word, it narrows the time: "heute Abend
// spät" is 21:00 to 23:00, not the evening from 18:00.
TEST(GermanReadings, WordsThatChangeATimeLeaveItUnreportedWhereNoRuleReadsThem) {
    const testing::ReadingCase cases[] = {
        {"ruf mich morgen spät an", OutputKind::Time, {}, {"morgen"}},
        {"heute später", OutputKind::Time, {}, {"heute"}},
        {"Ende nächster Woche", OutputKind::Time, {}, {"nächster Woche"}},
        {"Anfang Januar", OutputKind::Time, {}, {"Januar"}},
        {"morgen Abend um 12", OutputKind::Time, {}, {"um 12"}},
        // Read with the time, they hold.
        {"heute Abend spät", OutputKind::Time,
         {"heute Abend spät = " + between("2026-12-16 21:00:00", "2026-12-16 23:00:00")}, {}},
        {"morgen Abend um 8", OutputKind::Time, {"morgen Abend um 8 = " + at("2026-12-17 20:00:00", "Hour")}, {}},
        {"morgen früh um 7", OutputKind::Time, {"morgen früh um 7 = " + at("2026-12-17 07:00:00", "Hour")}, {}},
        {"bis Ende des Tages", OutputKind::Time,
         {"bis Ende des Tages = Before(2026-12-17 00:00:00 +01:00, Exact, latent: false)"}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// "so 10" is refused before "Minuten" yet "So 10 Uhr" must be Sunday the 20th at 10:00, so the
// word after the number decides. A change that accepts more short forms of weekdays has to keep
// both rows passing.
TEST(GermanReadings, SoAndFruehAloneAreNoTime) {
    const testing::ReadingCase cases[] = {
        {"so früh wie möglich", OutputKind::Time, {}, {"so früh", "früh", "so"}},
        {"ich stehe früh auf", OutputKind::Time, {}, {"früh"}},
        {"das ist also so", OutputKind::Time, {}, {"so"}},
        {"das dauert so 10 Minuten", OutputKind::Time, {}, {"so", "so 10"}},
        // Before a clock time or a date "So" is Sunday; beside a day "früh" is
        // its morning.
        {"So 10 Uhr", OutputKind::Time, {"So 10 Uhr = " + at("2026-12-20 10:00:00", "Hour")}, {}},
        {"So. früh", OutputKind::Time, {"So. früh = " + between("2026-12-20 04:00:00", "2026-12-20 09:00:00")}, {}},
        {"heute früh", OutputKind::Time, {"heute früh = " + between("2026-12-16 04:00:00", "2026-12-16 09:00:00")}, {}},
        {"Donnerstag früh", OutputKind::Time,
         {"Donnerstag früh = " + between("2026-12-17 04:00:00", "2026-12-17 09:00:00")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// Builds the text of a whole day, which starts at midnight and has the grain Day. The offset is a
// parameter because the dates here cross into summer time: 11 March 2027 keeps +01:00, while 7
// April 2027 needs +02:00.
std::string on_day(const std::string& date, const std::string& offset = "+01:00") {
    return "Time(" + date + " 00:00:00 " + offset + ", Day, Exact, latent: false)";
}

// 7.4. said aloud is two ordinals, the day's and the month's: the date, not
// the 7th of this month or the weekday alone.
TEST(GermanReadings, ADateSaidAsTwoOrdinals) {
    // Without a year, the next such date after the reference counts: 7 April has passed in
    // December 2026, so it falls in 2027, and "am vierten" is 4 January. 11 March 2027 is a
    // Thursday, so "Montag" must neither move that date nor be reported by itself.
    const testing::ReadingCase cases[] = {
        {"am siebten vierten", OutputKind::Time, {"am siebten vierten = " + on_day("2027-04-07", "+02:00")}, {"am siebten"}},
        {"Termin am dritten fünften um 10 Uhr", OutputKind::Time,
         {"am dritten fünften um 10 Uhr = Time(2027-05-03 10:00:00 +02:00, Hour, Exact, latent: false)"}, {}},
        {"am 3. zwölfter 2027", OutputKind::Time, {"am 3. zwölfter 2027 = " + on_day("2027-12-03")}, {}},
        // The stated date stands beside a weekday it does not fall on.
        {"Montag elfter dritter", OutputKind::Time, {"Montag elfter dritter = " + on_day("2027-03-11")}, {"Montag"}},
        // Neighbours: a day with a named month, a day alone.
        {"am dritten Mai", OutputKind::Time, {"am dritten Mai = " + on_day("2027-05-03", "+02:00")}, {}},
        {"am vierten", OutputKind::Time, {"am vierten = " + on_day("2027-01-04")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// A word is read whole: "nach" inside "Nachmittags" is no "after", and a
// count of days after an ordinal is no day of a year numbered by it.
TEST(GermanReadings, NoReadingInsideAWordOrOfALatentAnchor) {
    // "am zweiten" alone would be the second of a month, so the holiday has to take the ordinal
    // with it: 26 December, against the 25th without it. The first row only keeps "Nachmittags"
    // from being reported by itself and lists no reading for the rest of the sentence.
    const testing::ReadingCase cases[] = {
        {"am Freitag von 2 bis 4 Uhr Nachmittags", OutputKind::Time, {}, {"Nachmittags"}},
        {"nach dem Mittagessen", OutputKind::Time, {"nach dem Mittagessen = " + between("2026-12-16 13:00:00", "2026-12-16 14:00:00")}, {}},
        {"die ersten zwei Tage", OutputKind::Time, {}, {"die ersten zwei Tage"}},
        {"am zweiten Weihnachtstag", OutputKind::Time, {"am zweiten Weihnachtstag = " + on_day("2026-12-26")},
         {"am zweiten"}},
        {"am Weihnachtstag", OutputKind::Time, {"am Weihnachtstag = " + on_day("2026-12-25")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// Seconds the rules do not read leave the clock time before them
// unreported: "7:56:30" is not 7:56.
TEST(GermanReadings, AClockTimeBeforeUnreadSecondsIsNotReported) {
    // The last row shows that the clock time is read when no seconds follow. 7:56 has passed at
    // 09:30, so it means the next morning, the 17th.
    const testing::ReadingCase cases[] = {
        {"gegen 7:56:30 abends", OutputKind::Time, {}, {"gegen 7:56"}},
        {"um 7:56:30", OutputKind::Time, {}, {"um 7:56"}},
        {"um 7:56", OutputKind::Time, {"um 7:56 = " + at("2026-12-17 07:56:00", "Minute")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// A full stop after "ein" still counts as the end of the sentence. The other readings must survive
// the refusal: "eins" keeps its 1, and "um 7 Uhr" is still found before the particle. At 09:30
// that hour is the coming 19:00, just as "ein Uhr" is 13:00.
TEST(GermanReadings, EinEndingASentenceIsTheParticleOfItsVerb) {
    const testing::ReadingCase cases[] = {
        {"Schalte das Licht ein", OutputKind::Number, {}, {"ein"}},
        {"Trag den Termin bitte ein.", OutputKind::Number, {}, {"ein"}},
        {"Schalte das Licht um 7 Uhr ein", OutputKind::Time, {"um 7 Uhr = " + at("2026-12-16 19:00:00", "Hour")},
         {"ein"}},
        // The neighbours that count.
        {"Schalte eins ein", OutputKind::Number, {"eins = Integer(1)"}, {"ein"}},
        {"ein Uhr", OutputKind::Time, {"ein Uhr = " + at("2026-12-16 13:00:00", "Hour")}, {}},
        {"einundzwanzig", OutputKind::Number, {"einundzwanzig = Integer(21)"}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// The half multiplies the word after it: 0.5 times 1000000 is 500000, and 0.5 times 12 is 6. A
// whole result is an Integer, while the half alone is Float(0.5). The article must not be left
// over as a 1 of its own. "halb drei" is a clock time, half past two, so it yields no number.
TEST(GermanReadings, HalfAfterAnArticleIsAHalf) {
    const testing::ReadingCase cases[] = {
        {"ein halbes Schwein", OutputKind::Number, {"ein halbes = Float(0.5)"}, {"ein = Integer(1)"}},
        {"eine halbe Million", OutputKind::Number, {"eine halbe Million = Integer(500000)"},
         {"eine = Integer(1)", "Million = Integer(1000000)"}},
        {"anderthalb Millionen", OutputKind::Number, {"anderthalb Millionen = Integer(1500000)"}, {}},
        {"ein halbes Dutzend Eier", OutputKind::Number, {"ein halbes Dutzend = Integer(6)"}, {"ein halbes"}},
        {"eine halbe Stunde", OutputKind::Duration, {"eine halbe Stunde = Duration(Period { Minute: 30 }, Exact)"}, {}},
        {"anderthalb Stunden", OutputKind::Duration, {"anderthalb Stunden = Duration(Period { Minute: 90 }, Exact)"}, {}},
        {"halb drei", OutputKind::Number, {}, {"halb", "halb drei"}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

// The end is Friday's midnight, so Thursday is the last day inside: the 15th to the 18th holds
// three days, and next week's span is the same one seven days later. "der Woche" is refused
// because it would stand for the whole week.
TEST(GermanReadings, TheMiddleOfAWeekIsTuesdayToThursday) {
    const testing::ReadingCase cases[] = {
        {"Mitte der Woche", OutputKind::Time,
         {"Mitte der Woche = " + between("2026-12-15 00:00:00", "2026-12-18 00:00:00")}, {"der Woche"}},
        {"in der Mitte der Woche", OutputKind::Time,
         {"in der Mitte der Woche = " + between("2026-12-15 00:00:00", "2026-12-18 00:00:00")}, {}},
        {"Mitte der nächsten Woche", OutputKind::Time,
         {"Mitte der nächsten Woche = " + between("2026-12-22 00:00:00", "2026-12-25 00:00:00")}, {}},
    };
    testing::expect_readings(Language::DE, cases, kWednesday, kBerlin);
}

}  // namespace
}  // namespace grammar::de
