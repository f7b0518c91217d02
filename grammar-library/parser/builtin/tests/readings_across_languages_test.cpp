// Readings that every language gets from the same selection and kit: the
// kind the words around a value call for, digits that belong to an amount,
// and articles that are no number. Each sentence is asked for every kind, as
// extraction asks, at Wednesday 2026-12-16 09:30 in the language's zone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

struct Reading {
    Language language;
    const char* sentence;
    // Exactly what is reported, as "span = value", in any order.
    std::vector<std::string> reported;
};

std::string_view zone_of(Language language) {
    switch (language) {
    case Language::EN: return "America/New_York";
    case Language::FR: return "Europe/Paris";
    case Language::DE: return "Europe/Berlin";
    case Language::ES: return "Europe/Madrid";
    case Language::IT: return "Europe/Rome";
    case Language::PT_PT: return "Europe/Lisbon";
    case Language::PT_BR: return "America/Sao_Paulo";
    case Language::JA: return "Asia/Tokyo";
    case Language::KO: return "Asia/Seoul";
    }
    return "UTC";
}

// The values read of a sentence, sorted, without the words they were read
// from: a sentence typed otherwise says the same values in other words.
std::vector<std::string> values_read(Language language, std::string_view text) {
    std::vector<std::string> got;
    for (const std::string& r :
         testing::extracted(language, text, kAllOutputKinds, "2026-12-16 09:30:00", zone_of(language))) {
        got.push_back(r.substr(r.find(" = ")));
    }
    std::ranges::sort(got);
    return got;
}

void expect_reported(std::span<const Reading> cases, std::string_view reference = "2026-12-16 09:30:00") {
    for (const Reading& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kAllOutputKinds, reference, zone_of(c.language));
        auto wanted = c.reported;
        std::ranges::sort(got);
        std::ranges::sort(wanted);
        EXPECT_EQ(got, wanted) << language_code(c.language) << ": " << c.sentence;
    }
}

TEST(ReadingsAcrossLanguages, TheWordsAroundAValueCallForItsKind) {
    const Reading cases[] = {
        // "il est" and an hour past noon make a clock time of what also
        // reads as a duration; without them a duration stays one.
        {Language::FR, "Il est 8h30", {"Il est 8h30 = Time(2026-12-17 08:30:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::FR,
         "quinze heures et demie",
         {"quinze heures et demie = Time(2026-12-16 15:30:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::FR, "le rendez-vous est à 16h",
         {"à 16h = Time(2026-12-16 16:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "j'ai dormi 3 heures", {"3 heures = Duration(Period { Hour: 3 }, Exact)"}},
        {Language::FR, "le film dure deux heures et demie",
         {"deux heures et demie = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}},
        // A year of four digits or a day said with its counter is a date;
        // a small count of years, or one said with 間, is a duration.
        {Language::JA, "2008 年", {"2008 年 = Time(2008-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::JA, "十二 日", {"十二 日 = Time(2027-01-12 00:00:00 +09:00, Day, Exact, latent: true)"}},
        {Language::JA, "3年", {"3年 = Duration(Period { Year: 3 }, Exact)"}},
        {Language::JA, "3日間", {"3日間 = Duration(Period { Day: 3 }, Exact)"}},
        {Language::KO, "15일에 만나요", {"15일에 = Time(2027-01-15 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "2008년에 태어났어요", {"2008년에 = Time(2008-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        // A year long gone, and above all no duration of 1934 years.
        {Language::KO, "1934년에", {"1934년에 = Time(1934-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::KO, "3년 동안", {"3년 동안 = Duration(Period { Year: 3 }, Exact)"}},
        {Language::KO, "약 3일", {"약 3일 = Duration(Period { Day: 3 }, Approximate)"}},
        {Language::KO, "이십오일", {"이십오일 = Time(2026-12-25 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, AClockTimeOnADayLongAgoIsReadAsOnAnyOther) {
    // Seconds before 1970 count below zero: the minutes of the evening's
    // hour are still those of the clock (the zone's offset then its mean
    // solar time).
    const Reading cases[] = {
        {Language::IT,
         "il 12 marzo 1012 alle 7 e 40 di sera",
         {"il 12 marzo 1012 alle 7 e 40 di sera = Time(1012-03-12 19:40:00 +00:49:56, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, DigitsOverDigitsAreADateUnlessAPartOfAWhole) {
    const Reading cases[] = {
        // Two slashes, or a count over a smaller one, make no fraction.
        {Language::KO, "19/05/03", {"19/05/03 = Time(2019-05-03 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "5/3", {"5/3 = Time(2027-05-03 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "3/5/2019", {"3/5/2019 = Time(2019-05-03 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "1/2", {"1/2 = Float(0.5)"}},
        // One digit over a larger one is a part of a whole; with an article
        // before it, a date.
        {Language::IT, "3/4 della torta", {"3/4 = Float(0.75)"}},
        {Language::IT, "il 3/4", {"il 3/4 = Time(2027-04-03 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::PT_BR, "1/3 da pizza", {"1/3 = Float(0.3333333333333333)"}},
        {Language::ES, "3/4 de la tarta", {"3/4 = Float(0.75)"}},
        {Language::ES, "el 25/12", {"el 25/12 = Time(2026-12-25 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::FR, "3/4 du gâteau", {"3/4 = Float(0.75)"}},
        {Language::JA, "8分の5", {"8分の5 = Float(0.625)"}},
        // "24/7" says always, no 24th of July; with its year it is that day.
        {Language::EN, "the pharmacy is open 24/7", {}},
        {Language::ES, "soporte técnico 24/7", {}},
        {Language::FR, "un service client 24/7", {}},
        {Language::DE, "die Hotline ist 24/7 erreichbar", {}},
        {Language::IT, "assistenza 24/7 per tutti", {}},
        {Language::ES, "el 24/7/2027", {"el 24/7/2027 = Time(2027-07-24 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::ES, "el 25/7", {"el 25/7 = Time(2027-07-25 00:00:00 +02:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, DigitsOfAnAmountAreNoDateNorClockTime) {
    const Reading cases[] = {
        {Language::ES, "cuesta $5.00", {}},
        {Language::EN, "it costs $5.00", {R"($5.00 = AmountOfMoney(5, Exact, "$"))"}},
        {Language::FR, "ça coûte 2 $", {R"(2 $ = AmountOfMoney(2, Exact, "$"))"}},
        {Language::DE, "bis zu 35 °C", {R"(35 °C = Temperature(35, "celsius", latent: false))"}},
        {Language::FR, "mets la clim à 18°", {R"(18° = Temperature(18, "degree", latent: false))"}},
        // A number after "in" or "bis zu" is a year only when said as one.
        {Language::DE, "in 15 Tg.", {"15 = Integer(15)"}},
        {Language::DE, "in einer Arbeiterfamilie", {}},
        {Language::DE, "im Jahr 2015", {"im Jahr 2015 = Time(2015-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
        {Language::DE, "in 2015", {"in 2015 = Time(2015-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
        {Language::DE, "um 15", {"um 15 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A bare number is no year of the night beside it: it is the hour.
        {Language::IT, "8 di notte", {"8 di notte = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "nel 2008", {"nel 2008 = Time(2008-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Groups of three digits after a first group with a leading zero group
// nothing: "0.457" is no 457 where a point groups thousands, nor "0,457"
// where a comma does, and the figure is not read. Grouped figures stay.
TEST(ReadingsAcrossLanguages, ALeadingZeroGroupsNoThousands) {
    const Reading cases[] = {
        {Language::ES, "el índice subió a 0.457 puntos", {}},
        {Language::IT, "l'indice è salito a 0.457", {}},
        {Language::PT_BR, "o índice foi 0.457", {}},
        {Language::FR, "l'indice vaut 0.457", {}},
        {Language::ES, "el índice vale 0.457,5", {}},
        {Language::DE, "der Index steht bei 0 457,5", {}},
        {Language::EN, "the ratio is 0,457", {}},
        {Language::EN, "the ratio is 0.457", {"0.457 = Float(0.457)"}},
        {Language::ES, "pagué 2.500,75 euros", {R"(2.500,75 euros = AmountOfMoney(2500.75, Exact, "EUR"))"}},
        {Language::IT, "sono 1.500 persone", {"1.500 = Integer(1500)"}},
        {Language::EN, "it costs 1,500 dollars", {R"(1,500 dollars = AmountOfMoney(1500, Exact, "$"))"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, AnArticleBeforeAWordIsNoNumber) {
    const Reading cases[] = {
        {Language::FR, "mets une minuterie de dix minutes", {"dix minutes = Duration(Period { Minute: 10 }, Exact)"}},
        {Language::DE, "stell einen Timer auf zehn Minuten", {"zehn Minuten = Duration(Period { Minute: 10 }, Exact)"}},
        {Language::EN, "set a timer for ten minutes", {"for ten minutes = Duration(Period { Minute: 10 }, Exact)"}},
        {Language::ES, "pon una alarma", {}},
        {Language::IT, "metti una sveglia", {}},
        {Language::PT_BR, "coloca uma pizza no forno", {}},
        // The same words counting a unit, or standing alone, are one.
        {Language::FR, "une heure", {"une heure = Duration(Period { Hour: 1 }, Exact)"}},
        {Language::FR, "il en reste un", {"un = Integer(1)"}},
        {Language::FR, "un million", {"un million = Integer(1000000)"}},
        {Language::DE, "ein Euro", {R"(ein Euro = AmountOfMoney(1, Exact, "EUR"))"}},
        {Language::DE, "nur eins", {"eins = Integer(1)"}},
        {Language::ES, "uno", {"uno = Integer(1)"}},
    };
    expect_reported(cases);
}

// Nor is an article after a preposition an hour ("à une soirée", "a una
// fiesta": no one o'clock), nor after "a" typed for the verb ("il a un
// chat"). Said after an article of its own, or with its hour's word, the
// same word is the hour.
TEST(ReadingsAcrossLanguages, AnArticleAfterAPrepositionIsNoHour) {
    const Reading cases[] = {
        {Language::FR, "on va à une soirée", {}},
        {Language::FR, "il a un chat et deux chiens", {"deux = Integer(2)"}},
        {Language::ES, "mañana voy a una fiesta",
         {"mañana = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "andiamo a una festa", {}},
        {Language::PT_BR, "fomos a um jantar", {}},
        {Language::FR, "à une heure", {"à une heure = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "a la una para comer", {"a la una = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The word between a day's number and its month ("9 de outubro") also opens
// a span ("de outubro ... até segunda"): a span from the month, with the day
// before it left unread, is from no time that was said, and neither it nor
// the bare day is reported. A span that opens with the month or with the
// whole date is read.
TEST(ReadingsAcrossLanguages, ASpanOpenedByTheWordInsideADateIsNoSpan) {
    const Reading cases[] = {
        {Language::PT_BR, "fiquei 9 de outubro na quinta até segunda", {}},
        {Language::PT_PT, "marquei 9 de outubro na quinta à sexta", {}},
        {Language::PT_BR, "de outubro a dezembro",
         {"de outubro a dezembro = Between(2026-10-01 00:00:00 -03:00, 2027-01-01 00:00:00 -03:00, Exact, latent: false)"}},
        {Language::PT_PT, "de 9 de outubro até 12 de novembro",
         {"de 9 de outubro até 12 de novembro = Between(2027-10-09 00:00:00 +01:00, 2027-11-13 00:00:00 +00:00, Exact, "
          "latent: false)"}},
    };
    expect_reported(cases);
}

// The word after a count of days ("前" of "3日前") counts them from now; a
// time that takes that word from the count ("前の午後4時", the previous 4
// pm) is not what was said, nor is the count's number read as a day of the
// month ("3日", the 3rd). The count said alone is read.
TEST(ReadingsAcrossLanguages, ATimeThatTakesTheWordOfACountFromNowIsNoTime) {
    const Reading cases[] = {
        {Language::JA, "3日前の午後4時に送ったメールを探して", {}},
        {Language::JA, "3 日 前 の 午後 4 時 に 送った メール", {}},
        {Language::JA, "3日前に送ったメール", {"3日前に = Time(2026-12-13 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // The day before the reference (the 15th said on the 16th) is where
        // the day and the previous 3 pm meet.
        {Language::JA, "15日前の午後3時に届いたメール", {}},
        {Language::KO, "15일 전 오후 3시에 온 전화", {}},
        // Nor is the count's duration alone what was said where times are
        // asked for; a duration said as one is.
        {Language::JA, "2年前の夏に沖縄へ行った", {}},
        {Language::JA, "2年間東京で働いた", {"2年間 = Duration(Period { Year: 2 }, Exact)"}},
    };
    expect_reported(cases);
}

// A time of every year, week or day said right beside a count from now
// that the rules did not join to it is said of that count (the summer of
// two years ago): it is not reported as the next such time, and the count
// is. A time that recurs in a longer unit than the one counted is a time of
// its own ("in 10 minutes | on Friday").
TEST(ReadingsAcrossLanguages, ATimeSaidOfACountFromNowIsNotTheNextOne) {
    const Reading cases[] = {
        {Language::EN, "we moved there two years ago in the summer",
         {"two years ago = Time(2024-12-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
        {Language::DE, "vor zwei Jahren im Sommer sind wir umgezogen",
         {"vor zwei Jahren = Time(2024-12-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
        // Nor is it a stretch of the year moved by the years counted, which
        // lands on the coming one.
        {Language::JA, "2年前 夏に沖縄へ行った", {"2年前 = Time(2024-12-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        // An elided preposition glued to the time is no word between.
        {Language::IT, "due anni fa d'estate siamo andati al mare",
         {"due anni fa = Time(2024-12-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
        {Language::ES, "en verano hace dos años nos mudamos",
         {"hace dos años = Time(2024-12-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
        // A date of every year is a time of its own beside a count of days.
        {Language::IT, "il 3 maggio alle 9 tra tre giorni",
         {"il 3 maggio alle 9 = Time(2027-05-03 09:00:00 +02:00, Hour, Exact, latent: false)",
          "tra tre giorni = Time(2026-12-19 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::EN, "call me in 10 minutes on Friday we meet",
         {"in 10 minutes = Time(2026-12-16 09:40:00 -05:00, Second, Exact, latent: false)",
          "on Friday = Time(2026-12-18 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The end of a month said beside a date of another month: their join meets
// nowhere, found from the fields of both without walking the calendar, and
// each is read as said alone.
TEST(ReadingsAcrossLanguages, TheEndOfAMonthBesideADateOfAnotherIsTwoTimes) {
    const Reading cases[] = {
        {Language::ES, "llego a finales de julio el 3 de mayo me voy",
         {"a finales de julio = Between(2027-07-25 00:00:00 +02:00, 2027-08-01 00:00:00 +02:00, Exact, latent: false)",
          "el 3 de mayo = Time(2027-05-03 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::IT, "ci vediamo alla fine di luglio il 3 maggio va bene",
         {"fine di luglio = Between(2027-07-25 00:00:00 +02:00, 2027-08-01 00:00:00 +02:00, Exact, latent: false)",
          "il 3 maggio = Time(2027-05-03 00:00:00 +02:00, Day, Exact, latent: false)"}},
        // Its days are no span of days that a weekday beside it is placed
        // in whatever week the words count it in: this week's Sunday is not
        // the Sunday at the end of July.
        {Language::KO, "이번 주 일요일 7월 말 여행",
         {"이번 주 일요일 = Time(2026-12-20 00:00:00 +09:00, Day, Exact, latent: false)",
          "7월 말 = Between(2027-07-25 00:00:00 +09:00, 2027-08-01 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span from a day of the month said with its weekday and no month to a
// date later in a month ends and starts in that month, and one from a date
// to a later day said so ends in the date's month: read alone, such a day
// is the coming month whose day falls on that weekday, months from the
// other end (August 2027, when these are said, has Tuesday the 10th and
// Saturday the 14th: the weekdays only confirm the days). A month said
// after a span from a weekday to a day is the month of both ends, and the
// span is that month's, never one years away whose 14th is a Friday; a date
// after a span from one weekday to another is its last day's.
TEST(ReadingsAcrossLanguages, ASpanFromADayWithoutItsMonthIsInTheMonthOfTheOtherEnd) {
    const Reading cases[] = {
        {Language::EN, "we are away from Monday August 10th to Friday the 14th",
         {"from Monday August 10th to Friday the 14th = Between(2027-08-10 00:00:00 -04:00, 2027-08-15 00:00:00 "
          "-04:00, Exact, latent: false)"}},
        {Language::FR, "nous partons du lundi 10 août au vendredi 14",
         {"du lundi 10 août au vendredi 14 = Between(2027-08-10 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, "
          "Exact, latent: false)"}},
        {Language::ES, "estamos fuera del lunes 10 de agosto al viernes 14",
         {"del lunes 10 de agosto al viernes 14 = Between(2027-08-10 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, "
          "Exact, latent: false)"}},
        {Language::JA, "8月10日月曜日から14日金曜日まで休みます",
         {"8月10日月曜日から14日金曜日まで = Between(2027-08-10 00:00:00 +09:00, 2027-08-15 00:00:00 +09:00, "
          "Exact, latent: false)"}},
        {Language::KO, "8월 10일 월요일부터 14일 금요일까지 휴가야",
         {"8월 10일 월요일부터 14일 금요일까지 = Between(2027-08-10 00:00:00 +09:00, 2027-08-15 00:00:00 +09:00, "
          "Exact, latent: false)"}},
        // The day after 부터 ends the span also said with its weekday.
        {Language::KO, "8월 10일부터 14일 금요일까지 쉬어",
         {"8월 10일부터 14일 금요일까지 = Between(2027-08-10 00:00:00 +09:00, 2027-08-15 00:00:00 +09:00, "
          "Exact, latent: false)"}},
        {Language::FR, "je suis en congé du lundi au vendredi 14 août",
         {"du lundi au vendredi 14 août = Between(2027-08-09 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, Exact, "
          "latent: false)"}},
        {Language::IT, "sono in ferie da lunedì a venerdì 14 agosto",
         {"da lunedì a venerdì 14 agosto = Between(2027-08-09 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, Exact, "
          "latent: false)"}},
        {Language::PT_PT, "estou de férias de segunda a sexta 14 de agosto",
         {"de segunda a sexta 14 de agosto = Between(2027-08-09 00:00:00 +01:00, 2027-08-15 00:00:00 +01:00, "
          "Exact, latent: false)"}},
        // And of the end of a span from now, which still starts now.
        {Language::JA, "4月27日火曜日まで休みです",
         {"4月27日火曜日まで = Between(2026-12-16 09:30:00 +09:00, 2027-04-28 00:00:00 +09:00, Exact, latent: "
          "false)"}},
        // So is it of a start said at a clock time.
        {Language::PT_BR, "curso de terça às 8h a quinta 12 de agosto",
         {"de terça às 8h a quinta 12 de agosto = Between(2027-08-10 08:00:00 -03:00, 2027-08-13 00:00:00 -03:00, "
          "Exact, latent: false)"}},
        // The month said first is the start's where the end has its own.
        {Language::JA, "6月27日日曜日から7月9日金曜日まで出張です",
         {"6月27日日曜日から7月9日金曜日まで = Between(2027-06-27 00:00:00 +09:00, 2027-07-10 00:00:00 +09:00, "
          "Exact, latent: false)"}},
        // From a weekday to a date said with its weekday months away: the
        // weekday before it, not the one of some span of last year.
        {Language::EN, "closed from Saturday to Thursday April 22nd",
         {"from Saturday to Thursday April 22nd = Between(2027-04-17 00:00:00 -04:00, 2027-04-23 00:00:00 -04:00, "
          "Exact, latent: false)"}},
        // The weekday before an early day of its month is in the month
        // before.
        {Language::FR, "fermé du vendredi au mardi 2 mars",
         {"du vendredi au mardi 2 mars = Between(2027-02-26 00:00:00 +01:00, 2027-03-03 00:00:00 +01:00, Exact, "
          "latent: false)"}},
        // The date is the span's last day, not the span placed on the date.
        {Language::PT_BR, "fechado de sábado a quinta-feira, 22 de abril",
         {"de sábado a quinta-feira, 22 de abril = Between(2027-04-17 00:00:00 -03:00, 2027-04-23 00:00:00 -03:00, "
          "Exact, latent: false)"}},
        {Language::DE, "geschlossen von Samstag bis Donnerstag, 22. April",
         {"von Samstag bis Donnerstag, 22. April = Between(2027-04-17 00:00:00 +02:00, 2027-04-23 00:00:00 +02:00, "
          "Exact, latent: false)"}},
        // The same after a span from a clock time to a weekday, which no
        // other reading gives: no span of a year whose 13 August is a
        // Thursday.
        {Language::DE, "geöffnet von 9 Uhr bis Donnerstag, 13. August", {}},
        {Language::EN, "we are away from Monday the 10th to Friday the 14th of August",
         {"from Monday the 10th to Friday the 14th of August = Between(2027-08-10 00:00:00 -04:00, 2027-08-15 "
          "00:00:00 -04:00, Exact, latent: false)"}},
        {Language::ES, "estamos fuera del lunes 10 al viernes 14 de agosto",
         {"del lunes 10 al viernes 14 de agosto = Between(2027-08-10 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, "
          "Exact, latent: false)"}},
        {Language::IT, "siamo via da lunedì 10 a venerdì 14 agosto",
         {"da lunedì 10 a venerdì 14 agosto = Between(2027-08-10 00:00:00 +02:00, 2027-08-15 00:00:00 +02:00, "
          "Exact, latent: false)"}},
        {Language::DE, "wir sind von Montag, dem 10. bis Freitag, den 14. August weg",
         {"von Montag, dem 10. bis Freitag, den 14. August = Between(2027-08-10 00:00:00 +02:00, 2027-08-15 "
          "00:00:00 +02:00, Exact, latent: false)"}},
        {Language::PT_BR, "vamos viajar de segunda-feira 10 a sexta-feira 14 de agosto",
         {"de segunda-feira 10 a sexta-feira 14 de agosto = Between(2027-08-10 00:00:00 -03:00, 2027-08-15 "
          "00:00:00 -03:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A year said after a span across the new year is its end's: the start is
// in the year before, not cut to the first of January.
TEST(ReadingsAcrossLanguages, AYearAfterASpanAcrossTheNewYearIsItsEnds) {
    const Reading cases[] = {
        {Language::FR, "congés du 28 décembre au 3 janvier 2028",
         {"du 28 décembre au 3 janvier 2028 = Between(2027-12-28 00:00:00 +01:00, 2028-01-04 00:00:00 +01:00, Exact, "
          "latent: false)"}},
        {Language::IT, "chiuso dal 20 dicembre al 6 gennaio 2028",
         {"dal 20 dicembre al 6 gennaio 2028 = Between(2027-12-20 00:00:00 +01:00, 2028-01-07 00:00:00 +01:00, "
          "Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Two days said with one month, the first later in the month than the last,
// run across the end of a month: a month said after the days is the last
// day's, one said before them the first's. Cut to the month, the span was
// its first days (1 to 3 September).
TEST(ReadingsAcrossLanguages, DaysOfOneMonthAcrossItsEndRunFromTheMonthBeside) {
    const Reading cases[] = {
        {Language::FR, "fermé du 28 au 3 septembre",
         {"du 28 au 3 septembre = Between(2027-08-28 00:00:00 +02:00, 2027-09-04 00:00:00 +02:00, Exact, latent: "
          "false)"}},
        {Language::IT, "chiuso dal 28 al 3 settembre",
         {"dal 28 al 3 settembre = Between(2027-08-28 00:00:00 +02:00, 2027-09-04 00:00:00 +02:00, Exact, latent: "
          "false)"}},
        {Language::DE, "geschlossen vom 28. bis 3. September",
         {"vom 28. bis 3. September = Between(2027-08-28 00:00:00 +02:00, 2027-09-04 00:00:00 +02:00, Exact, "
          "latent: false)"}},
        {Language::JA, "9月28日から3日まで休みです",
         {"9月28日から3日まで = Between(2027-09-28 00:00:00 +09:00, 2027-10-04 00:00:00 +09:00, Exact, latent: "
          "false)"}},
    };
    expect_reported(cases);
}

// A span of days of a month starts on a day: a clock time said before such
// an end is the start's ("du 18 juillet à 9h au 19"), no start of a span of
// its own to the 19th.
TEST(ReadingsAcrossLanguages, ASpanOfDaysOfAMonthStartsOnADay) {
    const Reading cases[] = {
        {Language::FR, "séminaire du 18 juillet à 9h au 19 juillet à 13h",
         {"du 18 juillet à 9h au 19 juillet à 13h = Between(2026-07-18 09:00:00 +02:00, 2026-07-19 14:00:00 +02:00, "
          "Exact, latent: false)"}},
    };
    expect_reported(cases, "2026-03-10 09:00:00");
}

// A word that is an ordinal and also a preposition ("prima di", before) is
// the preposition before "di" and its forms: neither an ordinal 1 nor the
// time after it as a point. Before a noun it is the ordinal.
TEST(ReadingsAcrossLanguages, AnOrdinalThatIsAPrepositionIsNoOrdinal) {
    const Reading cases[] = {
        {Language::IT, "arrivo prima del 20 dicembre", {}},
        {Language::IT, "fallo prima di domani", {}},
        {Language::IT, "prima dell'una", {"prima dell'una = Before(2026-12-16 13:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "è la prima volta", {"prima = Ordinal(1)"}},
    };
    expect_reported(cases);
}

// A word that names the half of the day says the hour before it was on the
// 12-hour clock, also where a leading zero wrote it on the 24-hour one: the
// evening hour, never the morning one twelve hours off.
TEST(ReadingsAcrossLanguages, AHalfOfTheDayWordReadsALeadingZeroHourOnTheTwelveHourClock) {
    const Reading cases[] = {
        {Language::EN, "set an alarm for 07:00 pm",
         {"for 07:00 pm = Time(2026-12-16 19:00:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "at 08:30 pm", {"at 08:30 pm = Time(2026-12-16 20:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "wake me at 06:45 am",
         {"at 06:45 am = Time(2026-12-17 06:45:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "at 08:30 in the evening",
         {"at 08:30 in the evening = Time(2026-12-16 20:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::KO, "오후 07:30", {"오후 07:30 = Time(2026-12-16 19:30:00 +09:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Noon and midnight are named by their word: a part of the day beside noon
// that does not hold it makes no midnight of it, in any language.
TEST(ReadingsAcrossLanguages, NoonNamesItsHalfOfTheDay) {
    const Reading cases[] = {
        {Language::EN, "at noon this evening", {}},
        {Language::FR, "midi ce soir", {}},
        {Language::IT, "a mezzogiorno stasera", {}},
        {Language::EN, "at 12 noon this afternoon",
         {"at 12 noon this afternoon = Time(2026-12-16 12:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "midnight tonight", {"midnight tonight = Time(2026-12-17 00:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::DE, "zwölf Uhr nachts", {"zwölf Uhr nachts = Time(2026-12-17 00:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Twelve said as a number is the twelve of either half: at the end of a span
// from an hour said with its half, or from a part of the day past noon, it
// is the first twelve after the start, never noon of the next day, and in a
// span of bare hours said of a part of the day it is that part's.
TEST(ReadingsAcrossLanguages, ASpanThatEndsAtTwelveEndsAtTheFirstTwelveAfterItsStart) {
    const Reading cases[] = {
        {Language::EN, "the party runs from 8 pm to 12",
         {"from 8 pm to 12 = Between(2026-12-16 20:00:00 -05:00, 2026-12-17 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "the library is open from 10 am to 12",
         {"from 10 am to 12 = Between(2026-12-16 10:00:00 -05:00, 2026-12-16 12:00:00 -05:00, Exact, latent: false)"}},
        // Said of a part of the day, the twelve of a span of bare hours is
        // the part's; noon said by its word is not.
        {Language::EN, "the heating runs this evening from 10 to 12",
         {"this evening from 10 to 12 = Between(2026-12-16 22:00:00 -05:00, 2026-12-17 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "the heating runs tonight from 5 to 12",
         {"tonight from 5 to 12 = Between(2026-12-16 18:00:00 -05:00, 2026-12-17 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "the heating runs this evening from 10 to noon", {}},
        {Language::ES, "la fiesta es esta noche de 10 a 12",
         {"esta noche de 10 a 12 = Between(2026-12-16 22:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "la festa è stasera dalle 10 alle 12",
         {"stasera dalle 10 alle 12 = Between(2026-12-16 22:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN, "the porch light stays lit tonight until 12",
         {"tonight until 12 = Between(2026-12-16 18:00:00 -05:00, 2026-12-17 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::FR, "la fête dure de 8h du soir à 12h",
         {"de 8h du soir à 12h = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "garde le chauffage ce soir jusqu'à 12h",
         {"ce soir jusqu'à 12h = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "wir feiern von 8 Uhr abends bis 12 Uhr",
         {"von 8 Uhr abends bis 12 Uhr = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "la fiesta es de 8 de la noche a 12",
         {"de 8 de la noche a 12 = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "la cena es entre las 8 de la noche y las 12",
         {"entre las 8 de la noche y las 12 = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "la festa va dalle 8 di sera alle 12",
         {"dalle 8 di sera alle 12 = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_PT, "a festa é das 8 da noite às 12",
         {"das 8 da noite às 12 = Between(2026-12-16 20:00:00 +00:00, 2026-12-17 00:00:00 +00:00, Exact, latent: false)"}},
        {Language::JA, "午後8時から12時までパーティーです",
         {"午後8時から12時まで = Between(2026-12-16 20:00:00 +09:00, 2026-12-17 00:00:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "午前10時から12時まで図書館にいます",
         {"午前10時から12時まで = Between(2026-12-16 10:00:00 +09:00, 2026-12-16 12:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A moment counted from now said with tonight is that moment where tonight
// holds it and none where it does not, never tonight's start moved on.
TEST(ReadingsAcrossLanguages, AMomentCountedFromNowSaidWithTonightIsThatMoment) {
    const Reading evening[] = {
        {Language::JA, "2時間後の今夜に電話して",
         {"2時間後の今夜に = Time(2026-12-16 23:30:00 +09:00, Minute, Exact, latent: false)"}},
        {Language::JA, "15分後今夜に電話して", {"15分後今夜に = Time(2026-12-16 21:45:00 +09:00, Second, Exact, latent: false)"}},
    };
    expect_reported(evening, "2026-12-16 21:30:00");
    const Reading after_midnight[] = {
        {Language::JA, "15分後今夜に電話して", {"15分後今夜に = Time(2026-12-17 00:50:00 +09:00, Second, Exact, latent: false)"}},
    };
    expect_reported(after_midnight, "2026-12-17 00:35:00");
    const Reading afternoon[] = {
        {Language::JA, "2時間後の今夜に電話して", {}},
    };
    expect_reported(afternoon, "2026-12-16 14:00:00");
}

// A duration counts from a moment, not from a span said from one time to
// another: the "from" of "from 4 to 7 pm" opens the span.
TEST(ReadingsAcrossLanguages, ADurationCountsFromNoSpanSaidFromOneTimeToAnother) {
    const Reading cases[] = {
        {Language::EN, "remind me in ten minutes from 4 to 7 pm about the oven",
         {"in ten minutes = Time(2026-12-16 09:40:00 -05:00, Second, Exact, latent: false)",
          "from 4 to 7 pm = Between(2026-12-16 16:00:00 -05:00, 2026-12-16 19:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The clock time that ends a span comes after its start, never at it: an
// end at the start's own hour is the next one.
TEST(ReadingsAcrossLanguages, AClockTimeThatEndsASpanComesAfterItsStart) {
    const Reading cases[] = {
        {Language::EN, "the porch light stays lit tonight until 6",
         {"tonight until 6 = Between(2026-12-16 18:00:00 -05:00, 2026-12-17 06:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "the shop is open from 8 to 8",
         {"from 8 to 8 = Between(2026-12-16 08:00:00 -05:00, 2026-12-16 20:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A part of the day places a clock time said with its bound, and the bound
// stays: until midnight, not midnight.
TEST(ReadingsAcrossLanguages, APartOfTheDayPlacesABoundedClockTimeWithItsBound) {
    const Reading cases[] = {
        {Language::ES, "la tienda abre esta noche hasta las 12",
         {"esta noche hasta las 12 = Before(2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "el bar cierra mañana por la noche hasta las 12",
         {"mañana por la noche hasta las 12 = Before(2026-12-18 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Noon and midnight said by their words are in one half of the day: minutes
// said before or after them stay there, whichever the hour said now.
TEST(ReadingsAcrossLanguages, MinutesOfNoonOrMidnightStayInItsHalfOfTheDay) {
    const Reading in_the_morning[] = {
        {Language::KO, "자정 30분에 잘 거야", {"자정 30분에 = Time(2026-12-17 00:30:00 +09:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(in_the_morning);
    const Reading in_the_afternoon[] = {
        {Language::KO, "정오 10분 전에 출발", {"정오 10분 전에 = Time(2026-12-17 11:50:00 +09:00, Minute, Exact, latent: false)"}},
        {Language::KO, "정오 25분에 만나", {"정오 25분에 = Time(2026-12-17 12:25:00 +09:00, Minute, Exact, latent: false)"}},
        {Language::FR, "à midi vingt", {"à midi vingt = Time(2026-12-17 12:20:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(in_the_afternoon, "2026-12-16 14:30:00");
    // Noon is no hour of the morning or the evening: never midnight.
    for (const char* sentence : {"새벽 정오에 만나", "토요일 아침 정오에 만나", "오늘 저녁 정오에 만나"}) {
        for (const std::string& r : testing::extracted(Language::KO, sentence, kAllOutputKinds, "2026-12-16 09:30:00",
                                                       zone_of(Language::KO))) {
            EXPECT_EQ(r.find("00:00:00 +09:00, Hour"), std::string::npos) << sentence << ": " << r;
        }
    }
}

// A week-end said with a date is that date where it falls on the week-end,
// and nothing where it does not: no year where the two agree is looked for.
TEST(ReadingsAcrossLanguages, AWeekEndSaidWithADateIsThatDateOrNothing) {
    const Reading cases[] = {
        {Language::DE, "am Wochenende am 9. Januar um 10 Uhr",
         {"am Wochenende am 9. Januar um 10 Uhr = Time(2027-01-09 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "el fin de semana del 10 de enero a las 9",
         {"el fin de semana del 10 de enero a las 9 = Time(2027-01-10 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A year said with them is the date's.
        {Language::EN, "book a hotel for halloween weekend 2026",
         {"for halloween weekend 2026 = Time(2026-10-31 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::DE, "am Wochenende am 12. Januar 2030",
         {"am Wochenende am 12. Januar 2030 = Time(2030-01-12 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::DE, "am Wochenende am 12. Januar", {}},
        {Language::DE, "um 9 Uhr am Wochenende am 12. Januar", {}},
        {Language::FR, "le week-end le 12 janvier", {}},
        {Language::ES, "el fin de semana el 12 de enero", {}},
        {Language::IT, "nel weekend il 12 gennaio", {}},
        {Language::PT_PT, "12 de janeiro no fim de semana", {}},
        {Language::PT_BR, "no fim de semana, 12 de janeiro", {}},
    };
    expect_reported(cases);
}

// Japanese is written without spaces: a value among particles, verbs and a
// full stop is read as it is where a recogniser splits the words.
TEST(ReadingsAcrossLanguages, JapaneseInRunningTextReadsWhatItsWordsRead) {
    const char* split[] = {
        "明日 の 午後 7 時 に 起こして", "明日 の 午後 7 時 。", "りんご を 3 個 ください", "気温 は 20 度 です",
        "会議 は 3 月 5 日 です",        "5 ドル を 払った",     "来週 の 月曜日 に 行きます", "2 時間 後 に 教えて",
    };
    for (const char* words : split) {
        std::string running(words);
        std::erase(running, ' ');
        // Running text with a space after its first word, as people type it.
        const std::string_view first(words, std::string_view(words).find(' '));
        const std::string spaced = std::string(first) + " " + running.substr(first.size());
        // The spans differ by their spaces; the values must not.
        const std::vector<std::string> in_words = values_read(Language::JA, words);
        EXPECT_FALSE(in_words.empty()) << words;
        EXPECT_EQ(values_read(Language::JA, running), in_words) << running;
        EXPECT_EQ(values_read(Language::JA, spaced), in_words) << spaced;
    }
    // A value that would take a piece of a word the rules read is not
    // reported: "週の終わり" of "来週の終わり" is no end of this week.
    for (const auto& r : testing::extracted(Language::JA, "来週の終わりに戻ります", kAllOutputKinds, "2026-12-16 09:30:00",
                                   "Asia/Tokyo")) {
        EXPECT_FALSE(r.starts_with("週")) << r;
    }
}

// Written without spaces, a lone ideograph with another beside it that no
// value reads is a piece of a word ("秋" of a town's name, "明" of "説明",
// "一" of "一緒", "朝" of "毎朝"). Before the stem of a verb, or beside an
// ideograph another value reads, it is a word of its own. So is a value in
// hiragana with hiragana after it that end no word ("いま" of "います").
TEST(ReadingsAcrossLanguages, ALoneIdeographInsideAWordIsNoValue) {
    const Reading cases[] = {
        {Language::JA, "秋田に行きます", {}},
        {Language::JA, "説明してください", {}},
        {Language::JA, "夏目さんに会う", {}},
        {Language::JA, "朝日新聞を読む", {}},
        {Language::JA, "一緒に行こう", {}},
        {Language::JA, "毎朝走る", {}},
        {Language::JA, "今戻ります", {"今 = Time(2026-12-16 09:30:00 +09:00, Second, Exact, latent: false)"}},
        {Language::JA, "朝起きる",
         {"朝 = Between(2026-12-16 04:00:00 +09:00, 2026-12-16 12:00:00 +09:00, Exact, latent: true)"}},
        {Language::JA, "25日夜に",
         {"25日夜に = Between(2026-12-25 18:00:00 +09:00, 2026-12-26 03:00:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "駅にいます", {}},
        {Language::JA, "まだ会社にいました", {}},
        {Language::JA, "いまは忙しい", {"いま = Time(2026-12-16 09:30:00 +09:00, Second, Exact, latent: false)"}},
        // A space parts the two.
        {Language::JA, "秋 田",
         {"秋 = Between(2026-09-23 00:00:00 +09:00, 2026-12-22 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Two times joined by "の" or "의" are said of one moment: the second is a
// part of the first ("来週の月曜日") or counted from it ("the week after
// Christmas"). Read together or not at all: a time counted from now after
// one is no part of it, and neither alone is what was said. So is a Korean
// day or week counted from now said right after a time, and an Italian one
// said right before a time with its "dopo" last, or a French or Italian one
// with its "après" or "dopo" last right before any word, or a count from now
// linked to a word before it.
TEST(ReadingsAcrossLanguages, TimesLinkedAsOneAreReadTogetherOrNotAtAll) {
    const Reading cases[] = {
        {Language::JA, "クリスマスの次の週", {}},
        {Language::KO, "크리스마스의 다음 주", {}},
        {Language::KO, "다음 달의 다음 달", {}},
        // Said right after a time, a day or a week counted from now is
        // counted from it.
        {Language::KO, "크리스마스 다음 날", {}},
        {Language::KO, "크리스마스 전날", {}},
        {Language::KO, "금요일 다음 주", {}},
        {Language::KO, "다음 주 금요일", {"다음 주 금요일 = Time(2026-12-25 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // And an Italian one that ends with its word right before a time.
        {Language::IT, "la settimana dopo il 20", {}},
        {Language::IT, "il giorno dopo il 20", {}},
        {Language::IT, "la settimana dopo domani", {}},
        {Language::IT, "ci vediamo la settimana dopo",
         {"la settimana dopo = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
        // Or right before any word, which it is said of.
        {Language::IT, "richiamami dieci minuti dopo la partita", {}},
        {Language::IT, "due giorni dopo natale", {}},
        {Language::IT, "tre giorni prima dell'esame", {}},
        {Language::FR, "rappelle-moi cinq minutes avant la réunion", {}},
        {Language::FR, "deux jours après son retour", {}},
        {Language::FR, "la semaine après le 20",
         {"la semaine après le 20 = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::FR, "dix minutes après, on repart",
         {"dix minutes après = Time(2026-12-16 09:40:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::IT, "dieci minuti dopo è ripartito", {}},
        {Language::IT, "richiamami dieci minuti dopo",
         {"dieci minuti dopo = Time(2026-12-16 09:40:00 +01:00, Minute, Exact, latent: false)"}},
        // A count from now linked to a word before it is counted from what
        // that word names ("five minutes before the meeting"), and a Korean
        // one said right after a time is counted from that time.
        {Language::JA, "会議の5分前に知らせて", {}},
        {Language::JA, "映画の10分後", {}},
        {Language::KO, "회의의 5분 전에 알려줘", {}},
        {Language::KO, "크리스마스 이틀 후", {}},
        {Language::JA, "10分後に電話して", {"10分後に = Time(2026-12-16 09:40:00 +09:00, Second, Exact, latent: false)"}},
        {Language::KO, "5분 후에 알려줘", {"5분 후에 = Time(2026-12-16 09:35:00 +09:00, Second, Exact, latent: false)"}},
        {Language::JA, "来週の月曜日", {"来週の月曜日 = Time(2026-12-21 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "다음 주의 월요일",
         {"다음 주의 월요일 = Time(2026-12-21 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "2027년의 3월", {"2027년의 3월 = Time(2027-03-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A word a rule reads beside a time, which no reading took with it, is not
// ignored: where the rule would make a time that cannot occur of the two (a
// half of the day after an hour it cannot be in), the time alone is not
// what was said. Where the word fits, the reading with it stands.
TEST(ReadingsAcrossLanguages, AWordTheRulesReadBesideAValueIsNeverIgnored) {
    const Reading cases[] = {
        {Language::EN, "wake me at 13:00 am", {}},
        {Language::DE, "um 13 Uhr morgens", {}},
        {Language::FR, "à 15h du matin", {}},
        {Language::IT, "alle 15 di mattina", {}},
        {Language::KO, "오전 15시", {}},
        {Language::EN, "wake me at 11:00 am", {"at 11:00 am = Time(2026-12-16 11:00:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::DE, "um 7 Uhr morgens", {"um 7 Uhr morgens = Time(2026-12-17 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A time with its own day and part of the day, whose clock time the
        // words after it put in the other half: the clock time is said of
        // both parts, and no piece of the time is what was said.
        {Language::EN, "wake me tomorrow evening at 10 am", {}},
        {Language::EN, "tomorrow morning at 9 pm", {}},
        {Language::FR, "demain soir à 10 h du matin", {}},
        {Language::IT, "domani sera alle 10 di mattina", {}},
        {Language::DE, "morgen Abend um 10 Uhr morgens", {}},
        {Language::ES, "mañana por la noche a las 10 de la mañana", {}},
        {Language::PT_PT, "amanhã à noite às 10 da manhã", {}},
        {Language::EN, "tomorrow evening at 10 pm",
         {"tomorrow evening at 10 pm = Time(2026-12-17 22:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "mañana a las 9 de la mañana",
         {"mañana a las 9 de la mañana = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A time before the word said after a stretch's start is that
        // start, not the moment meant; a time after the word is its own.
        {Language::JA, "今から3週先の土曜日は空いてる", {"3 = Integer(3)"}},
        {Language::JA, "今 から 3 週 先 の 土曜日 は 空いてる", {"3 = Integer(3)"}},
        {Language::JA, "今から5時間以内に戻ります",
         {"今から5時間 = Time(2026-12-16 14:30:00 +09:00, Minute, Exact, latent: false)"}},
        // The word is the time's that reads on with it, not a join's that
        // ends before it.
        {Language::JA, "11月から2026年2月まで 3月1日から2週間後",
         {"11月から2026年2月まで = Between(2025-11-01 00:00:00 +09:00, 2026-03-01 00:00:00 +09:00, Exact, latent: false)",
          "3月1日から2週間後 = Time(2027-03-15 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Minutes said before the word of a rule of two values whose filter refused
// the clock time after it ("fünf vor | halb neun": the rule counts minutes
// before a whole hour): the words are one phrase the rules did not read, and
// neither a time read of the minutes nor the bound read of the rest, nor a
// join of the two, is what was said. Where the rule reads the phrase, or a
// filter refused only a guess that a number is a time, or the word is left
// unread between two times, each is read.
TEST(ReadingsAcrossLanguages, MinutesBeforeAWordThatReadsThemWithAnHourAreNoTimeOfTheirOwn) {
    const Reading cases[] = {
        {Language::DE, "weck mich um fünf vor halb neun", {}},
        {Language::DE, "wir treffen uns um zehn nach halb acht abends", {}},
        {Language::DE, "um 5 vor halb 9", {}},
        {Language::DE, "am Montag um fünf vor Mitternacht",
         {"am Montag um fünf vor Mitternacht = Time(2026-12-21 23:55:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::EN, "book it for June 3rd for 4 days",
         {"for June 3rd = Time(2027-06-03 00:00:00 -04:00, Day, Exact, latent: false)",
          "for 4 days = Duration(Period { Day: 4 }, Exact)"}},
        {Language::ES, "sonó a las dos y diez y tres cuarenta",
         {"a las dos y diez = Time(2026-12-16 14:10:00 +01:00, Minute, Exact, latent: false)",
          "tres cuarenta = Time(2026-12-16 15:40:00 +01:00, Minute, Exact, latent: false)"}},
        // A number signed by a word is no guess of a year that a rule of two
        // times joins to the clock time after it.
        {Language::EN, "it will be minus 3 at 6 am",
         {"minus 3 = Integer(-3)", "at 6 am = Time(2026-12-17 06:00:00 -05:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A count of hours said where the language's usage says a length, which the
// rules also read as a clock time ("3 ore" as three o'clock): two of them
// joined are no span of the clock, where French says its hours so.
TEST(ReadingsAcrossLanguages, ALengthTheLanguageNeverSaysAsAClockIsNoClockTime) {
    const Reading cases[] = {
        {Language::IT, "ci vogliono tra 2 e 3 ore", {}},
        {Language::IT, "dalle 2 alle 3",
         {"dalle 2 alle 3 = Between(2026-12-16 14:00:00 +01:00, 2026-12-16 15:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "de 9 à 11 heures",
         {"de 9 à 11 heures = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span said from a time for a length the rules did not read as one: the
// time, read without the word that opens the span, is no moment meant (said
// in the afternoon, "from 10 am" is this morning's, no 10 am to come); the
// length is what was said. A time read with that word is the open span.
TEST(ReadingsAcrossLanguages, ASpanSaidWithItsLengthIsNoMomentOfItsStart) {
    const Reading cases[] = {
        {Language::EN, "book the room from 2 pm for two hours", {"for two hours = Duration(Period { Hour: 2 }, Exact)"}},
        {Language::EN, "from Monday for a week", {"for a week = Duration(Period { Week: 1 }, Exact)"}},
        {Language::DE, "vom Montag für eine Woche", {"eine Woche = Duration(Period { Week: 1 }, Exact)"}},
        {Language::FR, "du lundi pendant une semaine", {"pendant une semaine = Duration(Period { Week: 1 }, Exact)"}},
        {Language::IT, "dal lunedì per una settimana", {"per una settimana = Duration(Period { Week: 1 }, Exact)"}},
        {Language::PT_PT, "de segunda-feira durante uma semana", {"uma semana = Duration(Period { Week: 1 }, Exact)"}},
        {Language::ES, "desde las 10 durante 3 horas",
         {"desde las 10 = After(2026-12-16 10:00:00 +01:00, Exact, latent: false)", "durante 3 horas = Duration(Period { Hour: 3 }, Exact)"}},
        // Without the word that opens it, the time is read.
        {Language::EN, "book the room at 2 pm for two hours",
         {"at 2 pm = Time(2026-12-16 14:00:00 -05:00, Hour, Exact, latent: false)", "for two hours = Duration(Period { Hour: 2 }, Exact)"}},
    };
    expect_reported(cases);
}

// A span said from one time to another with "から" or "부터" after the first
// and nothing after the second: the rules read it only with "まで" or "까지"
// after the second end, and neither end alone is what was said. A time after
// the first end's word with other words between is its own.
TEST(ReadingsAcrossLanguages, TheTwoEndsOfASpanAreReadTogetherOrNotAtAll) {
    const Reading cases[] = {
        {Language::JA, "7時から9時に戻ります", {}},
        {Language::JA, "土曜 から 日曜 は 不在", {}},
        {Language::JA, "金曜日から日曜日はいません", {}},
        {Language::KO, "7시부터 9시", {}},
        {Language::KO, "금요일부터 일요일에 없어요", {}},
        {Language::JA, "7時から9時まで",
         {"7時から9時まで = Between(2026-12-16 19:00:00 +09:00, 2026-12-16 21:00:00 +09:00, Exact, latent: false)"}},
        {Language::KO, "7시부터 9시까지",
         {"7시부터 9시까지 = Between(2026-12-16 19:00:00 +09:00, 2026-12-16 21:00:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "10時から会議、11時から面接",
         {"10時から = After(2026-12-16 10:00:00 +09:00, Exact, latent: false)",
          "11時から = After(2026-12-16 11:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span the rules read whose ends meet nowhere (from a time after its end,
// or a time said with a year it is not in) is said wrong: neither end, nor
// the start with the length after it, is a time of its own. A span that
// meets is read.
TEST(ReadingsAcrossLanguages, ASpanThatMeetsNowhereLeavesNoPieceOfIt) {
    const Reading cases[] = {
        {Language::KO, "내일부터 어제까지 쉬어요", {}},
        {Language::KO, "다음 주부터 지난주까지", {}},
        {Language::JA, "来週から先週まで", {}},
        {Language::JA, "先週から2日間", {}},
        {Language::JA, "今年2019年3月から6月まで出張です", {}},
        {Language::JA, "去年の5月から10月まで",
         {"去年の5月から10月まで = Between(2025-05-01 00:00:00 +09:00, 2025-11-01 00:00:00 +09:00, Exact, latent: false)"}},
        {Language::KO, "작년 5월부터 10월까지",
         {"작년 5월부터 10월까지 = Between(2025-05-01 00:00:00 +09:00, 2025-11-01 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A decade, a half of a year, the rest or the start of a time, or the week
// of a day, said right after the time: no rule reads it, and the time alone
// is not what was said. A word that only starts like one is no such word.
TEST(ReadingsAcrossLanguages, APartOfATimeSaidAfterItIsNoWholeOfIt) {
    const Reading cases[] = {
        {Language::JA, "1960年代の音楽", {}},
        {Language::JA, "2030年の下半期に", {}},
        {Language::JA, "来月の残りは休み", {}},
        {Language::JA, "25日の週に行く", {}},
        {Language::KO, "2030년 하반기에", {}},
        // Read by a rule, the start of a time is reported.
        {Language::JA, "来月初めに会おう",
         {"来月初めに = Between(2027-01-01 00:00:00 +09:00, 2027-01-04 00:00:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "明日初めて会う", {"明日 = Time(2026-12-17 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A word of a cycle written as a name, in a language whose nouns are written
// in lower case, starts no time: "Anne" after "à" is no year counted from
// Monday. Written so after an article, it is the cycle.
TEST(ReadingsAcrossLanguages, ACycleWrittenAsANameStartsNoTime) {
    const Reading cases[] = {
        {Language::FR, "envoie 10 euros à Anne avant lundi", {"10 euros = AmountOfMoney(10, Exact, \"EUR\")"}},
        {Language::FR, "rendez-vous la Semaine prochaine",
         {"la Semaine prochaine = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Two neighbouring counts listed with a comma, the unit said once after the
// second, are a rough count: neither is what was said. Counts further apart,
// a number a date reads, or a decimal written with a comma stay.
TEST(ReadingsAcrossLanguages, ARoughCountSaidAsAListIsNoCount) {
    const Reading cases[] = {
        {Language::DE, "das dauert zwei, drei Wochen", {}},
        {Language::ES, "tardará dos, tres días", {}},
        {Language::EN, "wait 5, 10 minutes", {}},
        {Language::FR, "dans deux, trois jours", {}},
        {Language::IT, "ci vogliono due, tre giorni", {}},
        {Language::PT_BR, "em dois, três dias", {}},
        {Language::DE, "es dauert 2,5 Tage", {"2,5 Tage = Duration(Period { Day: 2, Hour: 12 }, Exact)"}},
        {Language::EN, "I have 3 dogs, 6 cats", {"3 = Integer(3)", "6 = Integer(6)"}},
        {Language::EN, "May 5, 6 days later",
         {"May 5 = Time(2027-05-05 00:00:00 -04:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The wishes of a holiday are greetings: no date of the holiday. A time
// said after one, a comma between, is read as alone, though the rules join
// the holiday and that time.
TEST(ReadingsAcrossLanguages, AHolidaysWishesHoldNoDateAndLeaveTheTimeAfterThem) {
    const Reading cases[] = {
        {Language::EN, "happy new year everyone", {}},
        {Language::KO, "새해 복 많이 받으세요", {}},
        {Language::EN, "merry christmas, wake me up tomorrow at 9",
         {"tomorrow at 9 = Time(2026-12-17 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "joyeux noël, demain à 9h réveille-moi",
         {"demain à 9h = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "feliz navidad, mañana a las 9 despiértame",
         {"mañana a las 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "frohe Weihnachten, morgen um 9 weck mich",
         {"morgen um 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::KO, "메리 크리스마스, 내일 9시에 깨워줘",
         {"내일 9시에 = Time(2026-12-17 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "크리스마스에 만나", {"크리스마스에 = Time(2026-12-25 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A week, a month or a year said with an article is the current one only
// when nothing after it says which: "of the wedding", "de la pandemia", a
// number. Said with "this", it stays the current one; a rule that reads the
// words after it reads its own value. The start, middle or end of such a
// week is none of the current week's, nor the morning or evening of its
// first day.
TEST(ReadingsAcrossLanguages, ACycleSaidWithAnArticleAndWhatItIsOfIsNoCurrentCycle) {
    const Reading cases[] = {
        {Language::EN, "at the end of the week of the wedding", {}},
        {Language::FR, "au début de la semaine du 5 mai", {}},
        {Language::FR, "à la fin de la semaine du 5 mai", {}},
        {Language::IT, "alla fine della settimana di Pasqua", {}},
        {Language::FR, "à la fin de la semaine",
         {"à la fin de la semaine = Between(2026-12-17 00:00:00 +01:00, 2026-12-21 00:00:00 +01:00, Exact, latent: "
          "false)"}},
        {Language::EN, "book the hall in the week of the wedding", {}},
        {Language::EN, "we moved in the year of the flood", {}},
        {Language::ES, "nos conocimos en el año de la mudanza", {}},
        {Language::ES, "lo compré en el mes de las rebajas", {}},
        {Language::ES, "en el día de hoy",
         {"el día de hoy = Time(2026-12-16 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::FR, "je pars dans la semaine de la rentrée", {}},
        {Language::FR, "pendant la semaine d'examens je reste", {}},
        {Language::FR, "cette semaine de vacances",
         {"cette semaine = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::DE, "in der Woche der Hochzeit", {}},
        {Language::DE, "diese Woche der Entscheidung",
         {"diese Woche = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::IT, "in settimana di esami studio", {}},
        {Language::IT, "durante la settimana della fiera", {}},
        {Language::IT, "questa settimana di ferie",
         {"questa settimana = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A part of the day, the weekend, a season or the day after said with an
// article and a thing named after it is that thing's ("the weekend of the
// race", "le lendemain du mariage"), none around today. After a bare "di"
// or "de" a verb says what to do then.
TEST(ReadingsAcrossLanguages, APartOfTheDaySaidOfAThingIsThatThingsPart) {
    const Reading cases[] = {
        {Language::EN, "book a room for the weekend of the race", {}},
        {Language::EN, "remind me on the morning of the wedding", {}},
        {Language::FR, "on part au printemps du déménagement", {}},
        {Language::FR, "on rentre le lendemain du mariage", {}},
        {Language::ES, "nos vamos el día siguiente de la boda", {}},
        {Language::DE, "wir fahren am nächsten Tag der Reise", {}},
        {Language::IT, "parto il giorno seguente della festa", {}},
        {Language::FR, "on se voit le soir du concert", {}},
        {Language::ES, "llámame la noche de la fiesta", {}},
        {Language::DE, "wir sehen uns am Abend des Konzerts", {}},
        {Language::IT, "ci vediamo la sera del concerto", {}},
        {Language::PT_BR, "vamos no fim de semana da corrida", {}},
        {Language::IT, "ricordami stasera di chiamare la mamma",
         {"stasera = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "rappelle-moi ce soir de sortir le chien",
         {"ce soir = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day of the month said with its article and a thing named after it
// ("el dos | de la lista", "il giorno 3 | del viaggio") is its place in that
// thing, no date; a month, a unit or a time said after it still makes one.
TEST(ReadingsAcrossLanguages, ADayOfTheMonthSaidOfAThingIsNoDate) {
    const Reading cases[] = {
        {Language::ES, "ponlo el primero de la lista", {"primero = Ordinal(1)"}},
        {Language::ES, "quiero el dos de la lista", {"dos = Integer(2)"}},
        {Language::ES, "el día 3 del viaje vamos a la playa", {"3 = Integer(3)"}},
        {Language::FR, "prends le trois de la liste", {"trois = Integer(3)"}},
        {Language::IT, "è il primo della classe", {"primo = Ordinal(1)"}},
        {Language::IT, "il giorno 4 del viaggio", {"4 = Integer(4)"}},
        {Language::ES, "nos vemos el primero de mayo",
         {"el primero de mayo = Time(2027-05-01 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::FR, "on se voit le 3 de ce mois", {"le 3 de ce mois = Time(2026-12-03 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "ci vediamo il 3 del mese prossimo",
         {"il 3 del mese prossimo = Time(2027-01-03 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A date said with its number right after the word for a street or a square
// names the place ("calle 5 de mayo", "rua 7 de setembro"): no day, and no
// number either; so does a house number said before the street's name and
// word ("at 10 Downing Street"): no ten o'clock. A time said with its
// preposition after such a word, or a date or time said apart from it, stays.
TEST(ReadingsAcrossLanguages, ADateRightAfterTheWordForAStreetNamesIt) {
    const Reading cases[] = {
        {Language::EN, "i live at 10 downing street", {}},
        {Language::EN, "meet me at ten downing street", {}},
        {Language::EN, "let's meet at 3 in oxford street",
         {"at 3 = Time(2026-12-16 15:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "vivo en la calle 5 de mayo", {}},
        {Language::ES, "vivo en la calle cinco de mayo", {}},
        {Language::PT_BR, "moro na rua 7 de setembro", {}},
        {Language::IT, "abito in via 20 settembre", {}},
        {Language::FR, "j'habite rue du 4 septembre", {}},
        {Language::DE, "ich wohne in der Straße des 17. Juni", {}},
        {Language::ES, "la calle está cerrada el 5 de mayo",
         {"el 5 de mayo = Time(2027-05-05 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::IT, "scappo via alle 9 di sera", {"alle 9 di sera = Time(2026-12-16 21:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "à la place du 3 mars", {"3 mars = Time(2027-03-03 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A time said as left out of what is meant ("except friday") is what is not
// meant: it is not reported, and the times said beside it are.
TEST(ReadingsAcrossLanguages, ATimeLeftOutIsNotReported) {
    const Reading cases[] = {
        {Language::EN, "any day except on sunday", {}},
        {Language::EN, "tomorrow works but not friday",
         {"tomorrow = Time(2026-12-17 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::FR, "je suis libre tous les jours sauf mardi", {}},
        {Language::ES, "puedo cualquier día excepto el jueves", {}},
        {Language::DE, "ich kann jeden Tag außer Montag", {}},
        {Language::IT, "sono libero tranne giovedì", {}},
        {Language::PT_BR, "pode ser qualquer dia exceto sexta-feira", {}},
        {Language::JA, "水曜日以外なら大丈夫", {}},
        {Language::JA, "月曜日じゃなくて火曜日に来て",
         {"火曜日に = Time(2026-12-22 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "토요일 빼고 다 돼요", {}},
        {Language::KO, "월요일 말고 화요일에 와",
         {"화요일에 = Time(2026-12-22 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A weekday or a week-end counted from now with the hours said on it is
// counted as the day alone is: said on a Wednesday morning, next Wednesday
// at 10 is a week away, not in half an hour, and last Wednesday at 9
// a week ago, not this morning. The hours never decide which day is meant,
// nor does a day of the week-end said with it: next weekend on Sunday,
// said inside this week-end, is the next week-end's Sunday.
TEST(ReadingsAcrossLanguages, ADayCountedFromNowWithItsHoursIsCountedAsTheDayAlone) {
    const Reading on_wednesday[] = {
        {Language::DE, "nächsten Mittwoch um 10 Uhr",
         {"nächsten Mittwoch um 10 Uhr = Time(2026-12-23 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "nächsten Mittwoch Abend",
         {"nächsten Mittwoch Abend = Between(2026-12-23 18:00:00 +01:00, 2026-12-23 23:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "letzten Mittwoch um 9 Uhr",
         {"letzten Mittwoch um 9 Uhr = Time(2026-12-09 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::EN, "next Wednesday at 10",
         {"next Wednesday at 10 = Time(2026-12-23 10:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "last Wednesday at 9",
         {"last Wednesday at 9 = Time(2026-12-09 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "el próximo miércoles a las 10",
         {"el próximo miércoles a las 10 = Time(2026-12-23 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "il prossimo mercoledì alle 10",
         {"il prossimo mercoledì alle 10 = Time(2026-12-23 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::JA, "次 の 水曜日 の 午前 10 時",
         {"次 の 水曜日 の 午前 10 時 = Time(2026-12-23 10:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::JA, "次の水曜日の午後3時",
         {"次の水曜日の午後3時 = Time(2026-12-23 15:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "다음 수요일 10시",
         {"다음 수요일 10시 = Time(2026-12-23 10:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "지난 수요일 오전 9시",
         {"지난 수요일 오전 9시 = Time(2026-12-09 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        // The week-end's hours and weekdays are its own, not today's or this
        // week's.
        {Language::KO, "다음 주말 오전 10시",
         {"다음 주말 오전 10시 = Time(2026-12-26 10:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "다음 주말 일요일 오후 2시",
         {"다음 주말 일요일 오후 2시 = Time(2026-12-27 14:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(on_wednesday);
    // Said on a Saturday morning, inside this week-end.
    const Reading on_saturday[] = {
        {Language::EN, "next weekend at 9",
         {"next weekend at 9 = Time(2026-12-26 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "next weekend in the morning",
         {"next weekend in the morning = Between(2026-12-26 04:00:00 -05:00, 2026-12-26 12:00:00 -05:00, Exact, latent: false)"}},
        {Language::FR, "le week-end prochain à 9h",
         {"le week-end prochain à 9h = Time(2026-12-26 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::EN, "next weekend on Sunday",
         {"next weekend on Sunday = Time(2026-12-27 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(on_saturday, "2026-12-19 08:30:00");
    // Said on a Friday evening: the week-end has begun, its Saturday has not.
    const Reading on_friday_evening[] = {
        {Language::EN, "next weekend at 10",
         {"next weekend at 10 = Time(2026-12-26 10:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "next weekend on Sunday",
         {"next weekend on Sunday = Time(2026-12-27 00:00:00 -05:00, Day, Exact, latent: false)"}},
        // Tomorrow at 10 with this week-end, both counted from now, meet at
        // 10:00 and at 22:00: the first of them is the one said.
        {Language::JA, "明日の10時今週末",
         {"明日の10時今週末 = Time(2026-12-19 10:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(on_friday_evening, "2026-12-18 20:30:00");
    // Said on a Sunday evening, this week-end's Friday and Saturday have gone
    // by: they are still this week-end's, not the next one's.
    const Reading on_sunday_evening[] = {
        {Language::EN, "this weekend on Friday",
         {"this weekend on Friday = Between(2026-12-18 18:00:00 -05:00, 2026-12-19 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "this weekend on Saturday at 10",
         {"this weekend on Saturday at 10 = Time(2026-12-19 10:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::IT, "questo fine settimana venerdì",
         {"questo fine settimana venerdì = Between(2026-12-18 18:00:00 +01:00, 2026-12-19 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::KO, "이번 주말 금요일",
         {"이번 주말 금요일 = Between(2026-12-18 18:00:00 +09:00, 2026-12-19 00:00:00 +09:00, Exact, latent: false)"}},
        {Language::DE, "dieses Wochenende am Samstag",
         {"dieses Wochenende am Samstag = Time(2026-12-19 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // Counted on from this week-end, its Friday gone by is still the
        // first counted: the next week-end's Friday, not the one after.
        {Language::KO, "다음 주말 금요일",
         {"다음 주말 금요일 = Between(2026-12-25 18:00:00 +09:00, 2026-12-26 00:00:00 +09:00, Exact, latent: false)"}},
        // A time counted from now joined to it is no day of the week-end
        // counted from the week-end's start.
        {Language::EN, "this weekend at this very moment",
         {"this weekend at this very moment = Time(2026-12-20 20:00:00 -05:00, Second, Exact, latent: false)"}},
    };
    expect_reported(on_sunday_evening, "2026-12-20 20:00:00");
}

// A day said after the word of a week and "of", where no rule reads the
// week of it, is not the day meant: the week was. A weekday said so is a
// day of that week.
TEST(ReadingsAcrossLanguages, ADayAWeekIsSaidOfIsNotTheDayMeant) {
    const Reading cases[] = {
        {Language::IT, "ci vediamo la prossima settimana di lunedì",
         {"la prossima settimana = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)",
          "lunedì = Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "sono in ferie nella settimana del 3 agosto", {}},
        {Language::PT_PT, "estou fora na semana do dia 3 de agosto", {}},
        {Language::FR, "je pars la semaine du 3 août",
         {"la semaine du 3 août = Time(2027-08-02 00:00:00 +02:00, Week, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A weekday said of a week right beside a date of another day: the date is
// what was said, as with a bare weekday, and the weekday is no day of its
// own. Beside its own date the two are one day.
TEST(ReadingsAcrossLanguages, AWeekdayOfAWeekBesideAnotherDateGivesTheDate) {
    const Reading cases[] = {
        {Language::JA, "今週の金曜日1月8日に電話して",
         {"1月8日に = Time(2027-01-08 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::JA, "今週の金曜日12月18日に電話して",
         {"今週の金曜日12月18日に = Time(2026-12-18 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A time said with the stretch before it after a conjunction ("or before
// that") is the end of a bound no rule reads, no moment of its own. The
// time alone is read.
TEST(ReadingsAcrossLanguages, ATimeOrTheStretchBeforeItIsNoMomentOfIt) {
    const Reading cases[] = {
        {Language::JA, "2019年3月4日またはその前に届いた手紙", {}},
        {Language::JA, "2019 年 3 月 4 日 または それ 以前 の 記録", {}},
        {Language::JA, "3月4日とその前の週", {}},
        {Language::KO, "2019년 3월 4일 또는 그 이전에 온 편지", {}},
        {Language::KO, "3월 4일 및 그 전", {}},
        {Language::JA, "2019年3月4日に届いた手紙",
         {"2019年3月4日に = Time(2019-03-04 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "2019년 3월 4일에 온 편지",
         {"2019년 3월 4일에 = Time(2019-03-04 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A clock time, a part of the day or a span of hours said with a span of
// days is a time on each of those days, which no one value is: neither the first of them, nor
// the span as if the clock time were not said, nor a span from the days to
// the clock time. Said with one day, or with no span, it is read.
TEST(ReadingsAcrossLanguages, ATimeOfDayOnEachDayOfASpanIsNoOneTime) {
    const Reading cases[] = {
        {Language::EN, "wake me at 7 am from Monday to Friday", {}},
        {Language::EN, "from May 3 to May 5 in the morning", {}},
        {Language::FR, "du 3 au 5 mai à 8h", {}},
        {Language::FR, "de lundi à vendredi à 7h", {}},
        {Language::DE, "um 6 Uhr von Dienstag bis Donnerstag", {}},
        {Language::DE, "vom 3. bis 5. Mai morgens", {}},
        {Language::ES, "del 3 al 5 de mayo a las 8", {}},
        {Language::IT, "dal 3 al 5 maggio alle 8", {}},
        {Language::IT, "alle 8 da lunedì a venerdì", {}},
        {Language::PT_BR, "às 8h de segunda a sexta", {}},
        {Language::JA, "5月3日から5日まで朝8時", {}},
        {Language::JA, "月曜日から金曜日まで午前7時に", {}},
        {Language::KO, "월요일부터 금요일까지 오전 7시", {}},
        // Nor is the span's first day alone, where a clock span after it took
        // its last day ("friday from 9 to 5").
        {Language::EN, "monday to friday from 9 to 5", {}},
        {Language::DE, "Montag bis Freitag von 9 bis 17 Uhr", {}},
        {Language::IT, "lunedì a venerdì dalle 9 alle 17", {}},
        // So is a span of hours said with days of a month or the end of one.
        {Language::FR, "permanence du 3 au 5 mai de 9h à 11h", {}},
        {Language::ES, "abierto a finales de junio de 9 a 11", {}},
        {Language::IT, "aperto alla fine di giugno dalle 9 alle 11", {}},
        {Language::EN, "from Monday to Friday",
         {"from Monday to Friday = Between(2026-12-14 00:00:00 -05:00, 2026-12-19 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::FR, "du 3 au 5 mai",
         {"du 3 au 5 mai = Between(2027-05-03 00:00:00 +02:00, 2027-05-06 00:00:00 +02:00, Exact, latent: false)"}},
        {Language::EN, "on Friday at 7 am", {"on Friday at 7 am = Time(2026-12-18 07:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::DE, "am 3. Mai morgens",
         {"am 3. Mai morgens = Between(2027-05-03 04:00:00 +02:00, 2027-05-03 10:00:00 +02:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A value written with a point or a comma is no piece of a longer run of
// digits joined by such marks that no value reads whole: the run is one
// figure, written otherwise than the language writes numbers ("12,345,678"
// where the comma is the decimal mark, a year before a point and digits).
// Whole numbers a comma parts are a list, each read.
TEST(ReadingsAcrossLanguages, AFigureWrittenWithMarksIsReadWholeOrNotAtAll) {
    const Reading cases[] = {
        {Language::DE, "Die Zahl ist 12,345,678", {}},
        {Language::ES, "son 12,345,678 personas", {}},
        {Language::IT, "sono 12,345,678 persone", {}},
        {Language::PT_BR, "são 12,345,678 pessoas", {}},
        {Language::DE, "Nimm 0.5 Liter", {}},
        {Language::DE, "bis 2021.4.17 geschlossen", {}},
        {Language::EN, "read pages 12,15,19",
         {"12 = Integer(12)", "15 = Integer(15)", "19 = Integer(19)"}},
        {Language::DE, "Die Zahl ist 12.345.678", {"12.345.678 = Integer(12345678)"}},
    };
    expect_reported(cases);
}

// A time counted from now past the years a time is looked for in (seventy
// on either side) meets nowhere, and its words are read as no other time:
// neither a year they hold ("72년" as '72, "72년 후" as after it) nor the
// bare length. A count that stays inside them is read.
TEST(ReadingsAcrossLanguages, ACountFromNowPastTheYearsLookedInIsNoOtherTime) {
    const Reading cases[] = {
        {Language::EN, "see you again in 75 years", {}},
        {Language::FR, "on se reverra dans 80 ans", {}},
        {Language::DE, "in 90 Jahren", {}},
        {Language::IT, "tra 85 anni", {}},
        {Language::KO, "75년 후에 만나", {}},
        {Language::KO, "칠십오년 뒤에", {}},
        {Language::JA, "75年後に", {}},
        {Language::EN, "in 5 years", {"in 5 years = Time(2031-12-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
        {Language::KO, "5년 후에", {"5년 후에 = Time(2031-12-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A join that takes a piece of a value said whole (the hour of a clock time,
// the year of a written date, the number of a measure with its own unit)
// reads nothing that was said: the values it cut are read as said. Where
// the piece is read on with the words after it ("00 sur 15"), nothing is.
TEST(ReadingsAcrossLanguages, AJoinThatCutsAValueSaidWholeLeavesItWhole) {
    const Reading cases[] = {
        {Language::EN, "next week after 3:00", {"next week = Time(2026-12-21 00:00:00 -05:00, Week, Exact, latent: false)",
          "after 3:00 = After(2026-12-16 15:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "on 21.05.2027 09:40 28.05.2027 16:25", {"on 21.05.2027 09:40 = Time(2027-05-21 09:40:00 -04:00, Minute, Exact, latent: false)",
          "28.05.2027 16:25 = Time(2027-05-28 16:25:00 -04:00, Minute, Exact, latent: false)"}},
        {Language::EN, "20 $ 40 $", {"20 $ = AmountOfMoney(20, Exact, \"$\")", "40 $ = AmountOfMoney(40, Exact, \"$\")"}},
        {Language::EN, "we paid 60 dollars 25 euros", {"60 dollars = AmountOfMoney(60, Exact, \"$\")", "25 euros = AmountOfMoney(25, Exact, \"EUR\")"}},
        {Language::FR, "10 euros 30 dollars", {"10 euros = AmountOfMoney(10, Exact, \"EUR\")", "30 dollars = AmountOfMoney(30, Exact, \"$\")"}},
        {Language::DE, "10 Euro 30 Dollar", {"10 Euro = AmountOfMoney(10, Exact, \"EUR\")", "30 Dollar = AmountOfMoney(30, Exact, \"$\")"}},
        {Language::FR, "je reviens 20:00 sur 15", {}},
        // An amount's cents or a duration's last part are no number that
        // starts the next measure.
        {Language::EN, "it took 2 hours and 45 minutes 3 dollars a ticket",
         {"2 hours and 45 minutes = Duration(Period { Hour: 2, Minute: 45 }, Exact)",
          "3 dollars = AmountOfMoney(3, Exact, \"$\")"}},
        {Language::EN, "pay 5 bucks 2 hours ago",
         {"5 bucks = AmountOfMoney(5, Exact, \"USD\")",
          "2 hours ago = Time(2026-12-16 07:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::FR, "3 yens six mois",
         {"3 yens = AmountOfMoney(3, Exact, \"JPY\")", "six mois = Duration(Period { Month: 6 }, Exact)"}},
        {Language::DE, "5 Euro 20 Cent minus fünf Grad",
         {"5 Euro 20 Cent = AmountOfMoney(5.2, Exact, \"EUR\")",
          "minus fünf Grad = Temperature(-5, \"degree\", latent: false)"}},
        {Language::ES, "cinco mil dólares 70 grados fahrenheit",
         {"cinco mil dólares = AmountOfMoney(5000, Exact, \"$\")",
          "70 grados fahrenheit = Temperature(70, \"fahrenheit\", latent: false)"}},
        {Language::IT, "20 euro 3 giorni",
         {"20 euro = AmountOfMoney(20, Exact, \"EUR\")", "3 giorni = Duration(Period { Day: 3 }, Exact)"}},
        {Language::DE, "zwanzig Dollar 8 Uhr abends",
         {"zwanzig Dollar = AmountOfMoney(20, Exact, \"$\")",
          "8 Uhr abends = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::EN, "we paid 30 dollar 70 rmb",
         {"30 dollar = AmountOfMoney(30, Exact, \"$\")", "70 rmb = AmountOfMoney(70, Exact, \"CNY\")"}},
        // A number read from the words of a measure's unit or approximation
        // ("cent" of "pour cent", "menos" of "más o menos") joins nothing.
        {Language::FR, "cinquante pour cent 3 livres sterling",
         {"cinquante pour cent = Percentage(50)", "3 livres sterling = AmountOfMoney(3, Exact, \"GBP\")"}},
        {Language::FR, "20 p. cent 5 degrés en dessous de zéro",
         {"20 p. cent = Percentage(20)", "5 degrés en dessous de zéro = Temperature(-5, \"degree\", latent: false)"}},
        {Language::ES, "20 euros más o menos cinco mil dólares", {}},
        {Language::FR, "3 euros 50 cents 20°",
         {"3 euros 50 cents = AmountOfMoney(3.5, Exact, \"EUR\")", "20° = Temperature(20, \"degree\", latent: false)"}},
        // The number of a measure said with its unit before it is that
        // measure's: no amount after takes it ("5 만 원", "5 300 000 GBP").
        {Language::KO, "섭씨 5 만 원 정도", {}},
        {Language::ES, "$5 300 000 GBP", {}},
        // An amount with its currency before its number is no sum.
        {Language::DE, "€ 5 an diesem Morgen",
         {"€ 5 = AmountOfMoney(5, Exact, \"EUR\")",
          "an diesem Morgen = Between(2026-12-16 04:00:00 +01:00, 2026-12-16 10:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "20 reais 3 dias",
         {"20 reais = AmountOfMoney(20, Exact, \"BRL\")", "3 dias = Duration(Period { Day: 3 }, Exact)"}},
        // A sum whose last parts are read, with the word after it, as a
        // time: a span, then a day gone by; no duration three months long.
        {Language::EN, "we trained for the last 4 months and 3 weeks and 5 days ago it ended",
         {"for the last 4 months = Between(2026-08-01 00:00:00 -04:00, 2026-12-01 00:00:00 -05:00, Exact, latent: false)",
          "3 weeks and 5 days ago = Time(2026-11-20 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Japanese words are read joined, but digits a space parts are two numbers,
// and a count before a fraction written with a slash is its whole part.
TEST(ReadingsAcrossLanguages, DigitsASpacePartsAreTwoNumbers) {
    const Reading cases[] = {
        {Language::JA, "50 50%", {"50 = Integer(50)", "50% = Percentage(50)"}},
        {Language::JA, "5ドル50 50%", {"5ドル50 = AmountOfMoney(5.5, Exact, \"$\")", "50% = Percentage(50)"}},
        {Language::JA, "２０ ３０個", {"２０ = Integer(20)", "３０個 = Integer(30)"}},
        {Language::JA, "1 ３/5", {}},
        {Language::JA, "二万 零 三百六十", {"二万 零 三百六十 = Integer(20360)"}},
    };
    expect_reported(cases);
}

// A phrase a rule reads to its last word, with a word it does not read
// before that word ("以上", "余り", "位"), says something no piece of it says:
// neither the time it starts from nor a count inside it is reported. Where
// the rules read the word between, or nothing stands there, the phrase is
// read.
TEST(ReadingsAcrossLanguages, APhraseLeftUnfinishedReportsNoPieceOfIt) {
    const Reading cases[] = {
        {Language::JA, "昨日の3日以上前に届いた", {}},
        {Language::JA, "昨日 の 3 日 以上 前 に 届い た", {}},
        {Language::JA, "明日の2時間余り後に", {}},
        {Language::JA, "月曜日の四日余り前", {}},
        {Language::JA, "昨日の3日前に届いた", {"昨日の3日前に = Time(2026-12-12 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::JA, "昨日の3日ほど前に届いた",
         {"昨日の3日ほど前に = Time(2026-12-12 00:00:00 +09:00, Day, Approximate, latent: false)"}},
        {Language::JA, "2019年から2022年の間",
         {"2019年から2022年の間 = Between(2019-01-01 00:00:00 +09:00, 2022-01-01 00:00:00 +09:00, Exact, latent: false)"}},
        {Language::JA, "週末の2日間は雨",
         {"2日間 = Duration(Period { Day: 2 }, Exact)",
          "週末 = Between(2026-12-19 00:00:00 +09:00, 2026-12-21 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span of clock times with a part of the day said at one end: the part
// names the half of the day of both ends where the other is a bare clock
// time of the 24-hour clock, never a span from the morning into the
// evening or on into the next morning. A clock time said past noon keeps
// its hour.
TEST(ReadingsAcrossLanguages, APartOfTheDayAtOneEndOfASpanOfClockTimesIsOfBoth) {
    const Reading cases[] = {
        {Language::FR, "de 7h à 9h du soir",
         {"de 7h à 9h du soir = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "entre 7h et 9h du soir",
         {"entre 7h et 9h du soir = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "ce soir de 7h à 9h",
         {"ce soir de 7h à 9h = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "de 7h à 9h ce soir",
         {"de 7h à 9h ce soir = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "de 11h à 2h de l'après-midi",
         {"de 11h à 2h de l'après-midi = Between(2026-12-16 11:00:00 +01:00, 2026-12-16 14:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "de 7h à 21h",
         {"de 7h à 21h = Between(2026-12-16 07:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "das 7h às 9h da noite",
         {"das 7h às 9h da noite = Between(2026-12-16 19:00:00 -03:00, 2026-12-16 21:00:00 -03:00, Exact, latent: false)"}},
        {Language::PT_PT, "das 2h às 4h da tarde",
         {"das 2h às 4h da tarde = Between(2026-12-16 14:00:00 +00:00, 2026-12-16 16:00:00 +00:00, Exact, latent: false)"}},
        {Language::PT_BR, "das 9h às 18h",
         {"das 9h às 18h = Between(2026-12-16 09:00:00 -03:00, 2026-12-16 18:00:00 -03:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Digits of the 24-hour clock said from one hour to a later one with a part
// of the day ("demain soir de 7h à 9h") are that part's hours, as a single
// clock time is ("demain soir à 7h"), in either order: the part places both
// ends. A span the part would not hold whole stays as said, and a meal's
// hours name no half of the day.
TEST(ReadingsAcrossLanguages, APartOfTheDaySaidWithASpanOfClockTimesPlacesBothEnds) {
    const Reading cases[] = {
        {Language::FR, "demain soir de 7h à 9h",
         {"demain soir de 7h à 9h = Between(2026-12-17 19:00:00 +01:00, 2026-12-17 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "de 7h30 à 9h lundi soir",
         {"de 7h30 à 9h lundi soir = Between(2026-12-21 19:30:00 +01:00, 2026-12-21 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "vendredi après-midi de 1h à 3h",
         {"vendredi après-midi de 1h à 3h = Between(2026-12-18 13:00:00 +01:00, 2026-12-18 15:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "demain matin de 7h à 9h",
         {"demain matin de 7h à 9h = Between(2026-12-17 07:00:00 +01:00, 2026-12-17 09:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "réunion mardi 9h-11h dîner",
         {"mardi 9h-11h = Between(2026-12-22 09:00:00 +01:00, 2026-12-22 11:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span said from one clock time to another is that span or nothing, never
// cut to the hours of a part of the day said with it ("tomorrow morning from
// 10 to 2" as 10:00 to 12:00), which would report an end that was not said.
// Starting in the part, it runs whole to its end; starting outside it, it is
// no time, and neither another reading of its words ("5 to 9" as 8:55) nor
// a piece of it is reported. A span the part holds, or whose ends name their
// own half of the day, stays.
TEST(ReadingsAcrossLanguages, APartOfTheDayNeverCutsASpanOfClockTimes) {
    const Reading cases[] = {
        {Language::EN, "tomorrow morning from 10 to 2",
         {"tomorrow morning from 10 to 2 = Between(2026-12-17 10:00:00 -05:00, 2026-12-17 14:00:00 -05:00, Exact, latent: false)"}},
        {Language::FR, "demain matin de 10h à 14h",
         {"demain matin de 10h à 14h = Between(2026-12-17 10:00:00 +01:00, 2026-12-17 14:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN, "tonight from 5 to 9", {}},
        {Language::ES, "esta noche de 5 a 9", {}},
        {Language::DE, "gestern Morgen von 9 bis 17 Uhr", {}},
        {Language::IT, "domani pomeriggio dalle 9 alle 18", {}},
        {Language::EN, "tonight from 7 to 9",
         {"tonight from 7 to 9 = Between(2026-12-16 19:00:00 -05:00, 2026-12-16 21:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "friday afternoon between 1 pm and 4 pm",
         {"friday afternoon between 1 pm and 4 pm = Between(2026-12-18 13:00:00 -05:00, 2026-12-18 16:00:00 -05:00, Exact, latent: false)"}},
        {Language::DE, "heute Abend von 7 bis 9",
         {"heute Abend von 7 bis 9 = Between(2026-12-16 19:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span that ends in a bare hour whose minutes are said right after it,
// which the rules join to that hour alone ("alle tre e mezza" of "dalle
// due alle tre e mezza": Italian joins no minutes to a bare number), ends
// at neither: nothing is reported over those words. Where the rules read
// the minutes with the span, the span is read whole.
TEST(ReadingsAcrossLanguages, ASpanEndsWithTheMinutesOfItsLastHour) {
    const Reading cases[] = {
        {Language::IT, "sposta la riunione dalle due alle tre e mezza", {}},
        {Language::IT, "dalle 14 alle 15 e mezza", {}},
        // Longer than the span, the clock time with its minutes is tried
        // first: it is the span's second end, not a time of its own.
        {Language::IT, "la lezione va dalle 2 alle 3 e mezza", {}},
        {Language::IT, "il negozio chiude dalle due alle tre e un quarto", {}},
        // So are the minutes of the first end's bare hour: the joiner after
        // them closes its span.
        {Language::IT, "il corso va dalle due e mezza alle quattro", {}},
        // The minutes' own reading may leave out the word that joins them
        // to the hour ("y | cuarto").
        {Language::ES, "el sábado a las 11 a las 12 y cuarto", {}},
        {Language::IT, "dalle due alle tre",
         {"dalle due alle tre = Between(2026-12-16 14:00:00 +01:00, 2026-12-16 15:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "la clase va de cuatro a cinco y media",
         {"de cuatro a cinco y media = Between(2026-12-16 16:00:00 +01:00, 2026-12-16 17:30:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "das duas às três e meia",
         {"das duas às três e meia = Between(2026-12-16 14:00:00 -03:00, 2026-12-16 15:30:00 -03:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A decimal mark glued to the word before it is that word's punctuation: the
// digits after it are a number of their own, no decimal without its whole
// part. A decimal written with its whole part, or its mark after a blank,
// stays one.
TEST(ReadingsAcrossLanguages, AMarkGluedToAWordStartsNoDecimal) {
    const Reading cases[] = {
        {Language::FR, "j'ai pris des pommes,2 kilos", {"2 = Integer(2)"}},
        {Language::DE, "ich kaufe Äpfel,2 Kilo", {"2 = Integer(2)"}},
        {Language::PT_BR, "comprei maçãs,3 quilos", {"3 = Integer(3)"}},
        {Language::EN, "we ate apples.5 more are left", {"5 = Integer(5)"}},
        {Language::FR, "il reste 0,5 litre", {"0,5 = Float(0.5)"}},
        {Language::EN, "add .5 cups of flour", {".5 = Float(0.5)"}},
    };
    expect_reported(cases);
}

// Minutes said with their word right after an hour the rules join no
// minutes to (an hour past midnight counted on from the day before: "24時
// | 30分", "24시 | 30분") are said of that hour: the hour alone, or with its
// day, is not the time said, and nothing is reported over the words. An
// hour they join to its minutes stays.
TEST(ReadingsAcrossLanguages, AnHourIsNotReportedWithoutTheMinutesSaidAfterIt) {
    const Reading cases[] = {
        {Language::JA, "24時30分に起こして", {}},
        {Language::JA, "明日の24時30分に出発", {}},
        {Language::KO, "24시 30분에 깨워줘", {}},
        {Language::KO, "내일 24시 30분에 출발", {}},
        {Language::JA, "23時30分に起こして",
         {"23時30分に = Time(2026-12-16 23:30:00 +09:00, Minute, Exact, latent: false)"}},
        {Language::JA, "24時に起こして", {"24時に = Time(2026-12-17 00:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The first end of a span the rules did not build, read as a piece of the
// time before it ("la semana pasada de lunes | a viernes": "de" read as
// "of"), is no end of that time: neither it nor the second end is
// reported. A span the rules read with the time before it stays.
TEST(ReadingsAcrossLanguages, ASpansFirstEndReadIntoAnotherTimeGivesNoValue) {
    const Reading cases[] = {
        {Language::ES, "la oficina cerró la semana pasada de lunes a viernes", {}},
        {Language::ES, "estuve fuera el mes pasado de lunes a viernes", {}},
        {Language::ES, "trabajo el martes de 15 a 17",
         {"el martes de 15 a 17 = Between(2026-12-22 15:00:00 +01:00, 2026-12-22 17:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "la semaine dernière de lundi à vendredi",
         {"la semaine dernière de lundi à vendredi = Between(2026-12-07 00:00:00 +01:00, 2026-12-12 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A night named from now ("last night": from yesterday evening into this
// morning) holds the clock times said with it, whichever comes first: they
// are searched inside that night, never the night counted again from each
// of them (one night later).
// A clock time, the day it is on and a part of the day after them: the part
// places the hour as it would right beside it ("5 in the evening" is 17:00),
// on the day said between them. An hour the part holds on neither half of
// the day is no time; a night keeps its own small hours.
TEST(ReadingsAcrossLanguages, APartOfTheDayAfterAClockTimeAndItsDayPlacesTheClockTime) {
    const Reading cases[] = {
        {Language::EN, "we land at 5:45 tomorrow evening",
         {"at 5:45 tomorrow evening = Time(2026-12-17 17:45:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "at 2 tomorrow night", {"at 2 tomorrow night = Time(2026-12-18 02:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "call me at 11 tomorrow afternoon", {}},
        {Language::FR, "on dîne à 5h samedi soir",
         {"à 5h samedi soir = Time(2026-12-19 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "wir essen um 5 am Samstag Abend",
         {"um 5 am Samstag Abend = Time(2026-12-19 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "ceniamo alle 5 sabato sera",
         {"alle 5 sabato sera = Time(2026-12-19 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "ceniamo alle 10 sabato mattina",
         {"alle 10 sabato mattina = Time(2026-12-19 10:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A duration or an amount with a bare number after it that no rule reads
// with it, joined by the sum's word or, after a duration, right beside it:
// neither part is what was said, the number no more than the unit.
TEST(ReadingsAcrossLanguages, ASumSaidInPartsIsReadWholeOrNotAtAll) {
    const Reading cases[] = {
        {Language::DE, "der Film dauert 1 Stunde 20", {}},
        {Language::DE, "der Film dauert 1 Stunde und 20", {}},
        {Language::ES, "la peli dura 1 hora y 20", {}},
        {Language::PT_PT, "o filme dura 1 hora e 20", {}},
        {Language::EN, "the film lasts 1 hour 20", {"1 hour 20 = Duration(Period { Hour: 1, Minute: 20 }, Exact)"}},
        {Language::DE, "der Film dauert 1 Stunde und 20 Minuten",
         {"1 Stunde und 20 Minuten = Duration(Period { Hour: 1, Minute: 20 }, Exact)"}},
        // A whole and a fraction joined to it are no count of quarters of a
        // year; quarters counted alone are.
        {Language::EN, "add two thousand and three quarters", {}},
        {Language::EN, "revenue grew for three quarters",
         {"for three quarters = Duration(Period { Quarter: 3 }, Exact)"}},
        // A length said in parts apart by a comma, finer units last, is one
        // length; lengths of one unit are a list.
        {Language::EN, "the drive takes 3 hours, 45 minutes", {}},
        {Language::FR, "le trajet dure 3 heures, 45 minutes", {}},
        {Language::DE, "die Fahrt dauert 3 Stunden, 45 Minuten", {}},
        {Language::ES, "el viaje dura 3 horas, 45 minutos", {}},
        {Language::IT, "il viaggio dura 3 ore, 45 minuti", {}},
        {Language::PT_BR, "a viagem dura 3 horas, 45 minutos", {}},
        {Language::JA, "移動は3時間、45分", {}},
        {Language::KO, "이동은 3시간, 45분", {}},
        {Language::EN, "the legs took 3 hours, 5 hours",
         {"3 hours = Duration(Period { Hour: 3 }, Exact)", "5 hours = Duration(Period { Hour: 5 }, Exact)"}},
        // A time counted from now by a duration after another duration and
        // the word of a sum is counted by the sum, which no rule reads; said
        // without the word, the two are one length.
        {Language::KO, "1시간하고 20분 후에 불러 줘", {}},
        {Language::KO, "2주와 3일 뒤에 돌아와", {}},
        {Language::KO, "1시간 20분 후에 불러 줘",
         {"1시간 20분 후에 = Time(2026-12-16 10:50:00 +09:00, Second, Exact, latent: false)"}},
        // No half is said to an hour: "half of ten" is a share of ten, no
        // half past nine.
        {Language::EN, "what is half of ten", {}},
        // A time said from the number on is no count left over.
        {Language::EN, "it lasts 2 hours 10 am to noon",
         {"2 hours = Duration(Period { Hour: 2 }, Exact)",
          "10 am to noon = Between(2026-12-16 10:00:00 -05:00, 2026-12-16 12:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A fraction said after a quantity that no rule reads with it changes the
// quantity: neither the quantity nor a value read inside the fraction's words
// ("a quarter" as three months, "cuarto" as the fourth) is what was said, and
// nor is a time counted by a duration the fraction is said of. A fraction
// word read as a unit of quarters of a year after a finer unit is that
// unit's fraction. Where a rule reads the two together, the whole is
// reported.
TEST(ReadingsAcrossLanguages, AFractionSaidAfterAQuantityIsNoValueOfItsOwn) {
    const Reading cases[] = {
        {Language::EN, "it came to three dollars and a quarter", {}},
        {Language::ES, "me costó diez euros y cuarto", {}},
        {Language::PT_BR, "paguei dez reais e meio", {}},
        {Language::DE, "das macht zehn Euro einhalb", {}},
        {Language::PT_PT, "avisa-me daqui a uma hora e um quarto", {}},
        {Language::DE, "sag es mir in einer Stunde und ein Viertel", {}},
        {Language::FR, "préviens-moi dans une heure et un quart", {}},
        {Language::EN, "remind me in two hours and a third", {}},
        {Language::EN, "remind me in an hour and three quarters", {}},
        {Language::EN, "it took a day and a quarter", {}},
        {Language::EN, "it took two hours and a quarter",
         {"two hours and a quarter = Duration(Period { Hour: 2, Minute: 15 }, Exact)"}},
        {Language::EN, "it took a year and a quarter",
         {"a year and a quarter = Duration(Period { Year: 1, Quarter: 1 }, Exact)"}},
        {Language::PT_BR, "são três e meio", {"três e meio = Float(3.5)"}},
        // Nor is the first word of a number the rules read on with, where
        // that number is not reported.
        {Language::FR, "il en reste cent cinq et deux tiers", {}},
        {Language::FR, "mille deux et deux tiers", {}},
        {Language::FR, "il en reste cent cinq", {"cent cinq = Integer(105)"}},
    };
    expect_reported(cases);
}

// An article that counts one, where the language's number words do not hold
// it, is read with what it counts: an ordinal after it is a fraction's
// denominator ("a third"), and a currency said first is one unit before its
// cents ("a dollar fifty" is no fifty dollars). A first or a second is no
// fraction, and a currency written as a sign is the amount's own.
TEST(ReadingsAcrossLanguages, AnArticleThatCountsOneIsReadWithWhatItCounts) {
    const Reading cases[] = {
        {Language::EN, "cut it by a third", {}},
        {Language::EN, "it was a dollar fifty", {}},
        {Language::EN, "that's a pound twenty", {}},
        {Language::EN, "book a first class seat", {"first = Ordinal(1)"}},
        {Language::EN, "a $5 bill", {R"($5 = AmountOfMoney(5, Exact, "$"))"}},
        {Language::EN, "it was one dollar fifty", {R"(one dollar fifty = AmountOfMoney(1.5, Exact, "$"))"}},
    };
    expect_reported(cases);
}

// Minutes glued after a temperature are tenths of its degree ("37度5分" is
// 37.5 degrees), which no rule reads: neither the degrees nor the minutes
// are what was said. Said apart by a particle, each is read.
TEST(ReadingsAcrossLanguages, MinutesGluedToATemperatureAreNoDuration) {
    const Reading cases[] = {
        {Language::JA, "熱が37度5分ある", {}},
        {Language::JA, "三十七度五分です", {}},
        {Language::KO, "열이 37도5분이야", {}},
        {Language::JA, "21度で5分",
         {"21度 = Temperature(21, \"degree\", latent: false)", "5分 = Duration(Period { Minute: 5 }, Exact)"}},
    };
    expect_reported(cases);
}

// A bare number taken for a year is no year a bound word confirms ("after 5"
// is no time after 2005), and an hour a bound word was said of, read apart
// from the day said right beside it, is that day's: neither is reported
// alone. A year said as one stays bounded.
TEST(ReadingsAcrossLanguages, ABoundConfirmsNoYearOfABareNumber) {
    const Reading cases[] = {
        {Language::EN, "the shop opens friday after 5", {}},
        {Language::EN, "we have been here since 4 on tuesday", {}},
        {Language::DE, "offen Freitag seit 5", {}},
        {Language::ES, "abrimos el viernes después de 5", {}},
        {Language::FR, "on ouvre vendredi après 5", {}},
        {Language::EN, "prices fell after 2015", {"after 2015 = After(2016-01-01 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::DE, "offen seit 2011", {"seit 2011 = After(2011-01-01 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN, "come tomorrow after 3pm",
         {"tomorrow after 3pm = After(2026-12-17 15:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A count from a time that recurs is counted from the occurrence meant: the
// coming one of a day or a longer time, even where the count lands before
// now, and today's of a clock time where the count is a day or more, whose
// hour the count keeps (three days after 5 pm is 5 pm, not a day). Moved
// from every occurrence, it would land on whichever comes after now: every
// 5 pm moved three days is every 5 pm again, and two weeks before some
// Christmas is next year's. A cycle after or before such a time is counted
// the same way.
TEST(ReadingsAcrossLanguages, ACountFromARecurringTimeStartsFromTheOccurrenceMeant) {
    const Reading cases[] = {
        {Language::EN, "remind me 3 days after 5pm",
         {"3 days after 5pm = Time(2026-12-19 17:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "rappelle-moi 3 jours après 17h",
         {"3 jours après 17h = Time(2026-12-19 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::JA, "17時の3日後", {"17時の3日後 = Time(2026-12-19 17:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::DE, "zwei Monate nach dem 20.",
         {"zwei Monate nach dem 20. = Time(2027-02-20 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // A day with its hour, counted back by days, keeps the hour.
        {Language::EN, "call the plumber two days before Saturday at 8 am",
         {"two days before Saturday at 8 am = Time(2026-12-17 08:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::DE, "drei Tage vor Freitag um 18 Uhr",
         {"drei Tage vor Freitag um 18 Uhr = Time(2026-12-15 18:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "dos días antes del sábado a las 9",
         {"dos días antes del sábado a las 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::JA, "金曜日の午後6時の2日前",
         {"金曜日の午後6時の2日前 = Time(2026-12-16 18:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::JA, "月曜日の18時から2日後に届く",
         {"月曜日の18時から2日後に = Time(2026-12-23 18:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::JA, "3日前午後7時に会った",
         {"3日前午後7時に = Time(2026-12-13 19:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::EN, "3 hours after 5pm",
         {"3 hours after 5pm = Time(2026-12-16 20:00:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "3 days after christmas",
         {"3 days after christmas = Time(2026-12-28 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "2 weeks before christmas",
         {"2 weeks before christmas = Time(2026-12-11 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::ES, "dos semanas antes de navidad",
         {"dos semanas antes de navidad = Time(2026-12-11 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::EN, "two weeks before the 20th",
         {"two weeks before the 20th = Time(2026-12-06 00:00:00 -05:00, Day, Exact, latent: false)"}},
        // A cycle after such a time, likewise: counted from each, it would
        // be the current cycle, the one after the last occurrence.
        {Language::EN, "the month after the 20th",
         {"the month after the 20th = Time(2027-01-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
        {Language::FR, "la semaine après vendredi",
         {"la semaine après vendredi = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::DE, "der Monat nach dem 20.",
         {"der Monat nach dem 20. = Time(2027-01-01 00:00:00 +01:00, Month, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The cycle after a time of longer cycles is counted from the last one the
// time holds, not from its first: the day after next week is the Monday that
// follows it. After a time no longer than the cycle, and before any time, the
// count is from the cycle the time starts in.
TEST(ReadingsAcrossLanguages, TheCycleAfterALongerTimeFollowsItsEnd) {
    const Reading cases[] = {
        {Language::EN, "the day after next week",
         {"the day after next week = Time(2026-12-28 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "the week after 2015",
         {"the week after 2015 = Time(2016-01-04 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "the month after next year",
         {"the month after next year = Time(2028-01-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
        {Language::DE, "die Woche nach 2015",
         {"die Woche nach 2015 = Time(2016-01-04 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::FR, "la semaine après 2015",
         {"la semaine après 2015 = Time(2016-01-04 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::FR, "le lendemain du mois prochain",
         {"le lendemain du mois prochain = Time(2027-02-01 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "il giorno dopo della settimana prossima",
         {"il giorno dopo della settimana prossima = Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::JA, "来週の次の日", {"来週の次の日 = Time(2026-12-28 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::EN, "the week after christmas",
         {"the week after christmas = Time(2026-12-28 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "the day before next week",
         {"the day before next week = Time(2026-12-20 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A date the rules read is that date however far from the reference it
// lies, before 1970 as after it: moments are not counted in 32 bits. So is
// a year said with its word; a year alone far away said as a bare number
// is the number ("in 1931"), which it is more often than a year. A number
// written in groups of digits is no year, and a scale word said after a
// number is no year of its own beside it.
TEST(ReadingsAcrossLanguages, ADateIsThatDateHoweverFarAway) {
    const Reading cases[] = {
        {Language::EN, "born in 1965", {"in 1965 = Time(1965-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "in 2095", {"in 2095 = Time(2095-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "in 1955", {"1955 = Integer(1955)"}},
        {Language::FR, "né en 1965", {"en 1965 = Time(1965-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
        {Language::DE, "im Jahr 1965", {"im Jahr 1965 = Time(1965-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
        {Language::IT, "nel 1965", {"nel 1965 = Time(1965-01-01 00:00:00 +01:00, Year, Exact, latent: false)"}},
        {Language::JA, "1965年に", {"1965年に = Time(1965-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::KO, "1965년에", {"1965년에 = Time(1965-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::EN, "my grandfather was born in 1931", {"1931 = Integer(1931)"}},
        {Language::EN, "set the timer for 1200", {"1200 = Integer(1200)"}},
        {Language::EN, "the year 1345 was wet", {"the year 1345 = Time(1345-01-01 00:00:00 -04:56:02, Year, Exact, latent: false)"}},
        // The zone's offset of the time, its mean solar time before time zones.
        {Language::EN, "the abbey was founded on 12 May 1287",
         {"on 12 May 1287 = Time(1287-05-12 00:00:00 -04:56:02, Day, Exact, latent: false)"}},
        {Language::FR, "la tour fut achevée en 1889", {"1889 = Integer(1889)"}},
        {Language::DE, "das Haus wurde am 3. März 1911 gebaut",
         {"am 3. März 1911 = Time(1911-03-03 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "il ponte fu costruito nel 1345", {"1345 = Integer(1345)"}},
        {Language::JA, "1928年に生まれた", {"1928年に = Time(1928-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        {Language::JA, "1923年9月1日に起きた", {"1923年9月1日に = Time(1923-09-01 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::KO, "1919년 3월 1일에 일어났다", {"1919년 3월 1일에 = Time(1919-03-01 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::EN, "sell it at 1,500", {"1,500 = Integer(1500)"}},
        {Language::FR, "vendu à 1 500", {"1 500 = Integer(1500)"}},
        {Language::EN, "we moved in May two thousand and nine",
         {"in May two thousand and nine = Time(2009-05-01 00:00:00 -04:00, Month, Exact, latent: false)"}},
        {Language::ES, "nos mudamos en mayo dos mil nueve",
         {"en mayo dos mil nueve = Time(2009-05-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day after or before a clock time is counted from the day that holds its
// occurrence of today: "the day after 5pm" is tomorrow. A bare number
// guessed as an hour or a year is no such anchor, and no piece of the
// phrase is what was said ("le lendemain du 20" is no tomorrow).
TEST(ReadingsAcrossLanguages, TheDayAfterAClockTimeIsCountedFromToday) {
    const Reading cases[] = {
        {Language::EN, "the day after 5pm",
         {"the day after 5pm = Time(2026-12-17 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "the day before 5pm",
         {"the day before 5pm = Time(2026-12-15 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::DE, "der Tag nach 17 Uhr",
         {"der Tag nach 17 Uhr = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::JA, "17時の次の日", {"17時の次の日 = Time(2026-12-17 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {Language::EN, "the day after 5", {}},
        {Language::FR, "le lendemain du 20", {}},
        {Language::IT, "il giorno dopo del 20", {}},
        {Language::FR, "le lendemain du 20 mars",
         {"le lendemain du 20 mars = Time(2027-03-21 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day counted from a time of one day holds none of its hours: the words of
// the hour said after the day's phrase narrow the day reached ("the day
// before christmas | before noon"), and a clock time said with its word is
// the hour of the day counted ("el día siguiente | a las 9"), never its
// anchor. Said inside the phrase, before the word of the day, nothing is
// read.
TEST(ReadingsAcrossLanguages, ADayCountedFromATimeKeepsTheHourSaidWithIt) {
    const Reading cases[] = {
        {Language::EN, "the day before christmas before noon",
         {"the day before christmas before noon = Between(2026-12-24 00:00:00 -05:00, 2026-12-24 12:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "remind me the day after tomorrow before noon",
         {"the day after tomorrow before noon = Between(2026-12-18 00:00:00 -05:00, 2026-12-18 12:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "the day after friday at 3 pm",
         {"the day after friday at 3 pm = Time(2026-12-19 15:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "the day after at 9 am", {}},
        {Language::ES, "el día siguiente a las 9",
         {"el día siguiente a las 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "le jour suivant à 9h",
         {"le jour suivant à 9h = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "il giorno dopo alle 9",
         {"il giorno dopo alle 9 = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::JA, "金曜日の午後3時の次の日", {}},
        {Language::JA, "金曜日の次の日の午後3時",
         {"金曜日の次の日の午後3時 = Time(2026-12-19 15:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Times listed with commas, each a day with its clock time, are each read
// with their own clock time: where the comma joined the first clock time to
// the day after it, the two times said one after the other are split at the
// comma, and the day before it is not reported as if its hour were not
// said; nor does a clock time of no day, said again with the next day, make
// it that day's ("on Friday at 7 pm, on Monday at 7 pm").
TEST(ReadingsAcrossLanguages, TimesListedWithCommasKeepTheirClockTimes) {
    const Reading cases[] = {
        {Language::EN, "can you do tomorrow at 8 am, saturday at 4 pm",
         {"saturday at 4 pm = Time(2026-12-19 16:00:00 -05:00, Hour, Exact, latent: false)",
          "tomorrow at 8 am = Time(2026-12-17 08:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "free on thursday at 6 pm, on sunday at 6 pm",
         {"on sunday at 6 pm = Time(2026-12-20 18:00:00 -05:00, Hour, Exact, latent: false)",
          "on thursday at 6 pm = Time(2026-12-17 18:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::DE, "geht morgen um 8 Uhr, Samstag um 16 Uhr",
         {"Samstag um 16 Uhr = Time(2026-12-19 16:00:00 +01:00, Hour, Exact, latent: false)",
          "morgen um 8 Uhr = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "puedo mañana a las 8, el sábado a las 16",
         {"el sábado a las 16 = Time(2026-12-19 16:00:00 +01:00, Hour, Exact, latent: false)",
          "mañana a las 8 = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "posso domani alle 8, sabato alle 16",
         {"domani alle 8 = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)",
          "sabato alle 16 = Time(2026-12-19 16:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::KO, "내일 오전 8시, 토요일 오후 4시 가능해요",
         {"내일 오전 8시 = Time(2026-12-17 08:00:00 +09:00, Hour, Exact, latent: false)",
          "토요일 오후 4시 = Time(2026-12-19 16:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span of hours said of a day starts on that day and runs its length: the
// day cut the span that started the night before at midnight ("tomorrow from
// 9 for 4 hours" on the 12-hour clock as midnight to one), and the one that
// runs past midnight at midnight. Said for a length, it runs it; said to a
// clock time past midnight, it is read whole or not at all.
TEST(ReadingsAcrossLanguages, ASpanOfHoursSaidOfADayIsNeverCutByIt) {
    const Reading cases[] = {
        {Language::KO, "내일 9시부터 4시간 회의",
         {"내일 9시부터 4시간 = Between(2026-12-17 09:00:00 +09:00, 2026-12-17 13:00:00 +09:00, Exact, latent: false)"}},
        {Language::KO, "내일 밤 10시부터 4시간 작업",
         {"내일 밤 10시부터 4시간 = Between(2026-12-17 22:00:00 +09:00, 2026-12-18 02:00:00 +09:00, Exact, latent: false)"}},
        {Language::ES, "abierto mañana de 10 de la noche a 2 de la madrugada", {}},
    };
    expect_reported(cases);
}

// The n-th weekday of a month said with a clock time counts the weekday,
// at that clock time: counted with it, the count was of the weekday's clock
// times, two a day on the 12-hour clock ("the second Monday at 9" was the
// first Monday at 21:00).
TEST(ReadingsAcrossLanguages, ACountedWeekdayWithItsClockTimeCountsTheDay) {
    const Reading cases[] = {
        {Language::EN, "the second monday of march at 9 am",
         {"the second monday of march at 9 am = Time(2027-03-08 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::JA, "3月の第2月曜日の9時に集合",
         {"3月の第2月曜日の9時に = Time(2027-03-08 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "3월 둘째 월요일 9시에 모여요",
         {"3월 둘째 월요일 9시에 = Time(2027-03-08 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        // The last one too, which Korean joins from the right ("3월 마지막 |
        // 금요일 9시"): the clock time is read with its weekday.
        {Language::EN, "the last friday of march at 9 am",
         {"the last friday of march at 9 am = Time(2027-03-26 09:00:00 -04:00, Hour, Exact, latent: false)"}},
        {Language::JA, "3月の最後の金曜日の9時に集合",
         {"3月の最後の金曜日の9時に = Time(2027-03-26 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "3월 마지막 금요일 9시에 모여요",
         {"3월 마지막 금요일 9시에 = Time(2027-03-26 09:00:00 +09:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A count from now said right after a time, after の in Japanese, is counted
// from that time: said on a Wednesday, "2 days before Monday at 18:00" is
// the Saturday, never the Monday two days ago that the count from now
// falls on. Korean reads no such count from a weekday, and gives nothing.
TEST(ReadingsAcrossLanguages, ACountFromNowAfterATimeIsNoTimeOfThatDay) {
    const Reading cases[] = {
        {Language::JA, "月曜日の18時の2日前に電話して",
         {"月曜日の18時の2日前に = Time(2026-12-19 18:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "월요일 18시 2일 전에 전화해", {}},
    };
    expect_reported(cases);
}

// Two bare numbers said as a span beside a month are its days where the
// words of the span are those of days ("dal 9 all'11", "vom 9 bis 11"), and
// stay hours where they say hours ("dalle 9 alle 11", "das 9 às 11", "von 9
// bis 11 Uhr"): the month is then no day of the hours, and each is read
// alone, as with minutes said ("dalle 9:30 alle 11").
TEST(ReadingsAcrossLanguages, HoursSaidBesideAMonthAreNoDaysOfIt) {
    const Reading cases[] = {
        {Language::IT, "ho l'ambulatorio a giugno dalle 9 alle 11",
         {"a giugno = Time(2027-06-01 00:00:00 +02:00, Month, Exact, latent: false)",
          "dalle 9 alle 11 = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "ferie dal 9 all'11 il prossimo mese",
         {"dal 9 all'11 il prossimo mese = Between(2027-01-09 00:00:00 +01:00, 2027-01-12 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "atendimento em junho das 9 às 11",
         {"das 9 às 11 = Between(2026-12-16 09:00:00 -03:00, 2026-12-16 11:00:00 -03:00, Exact, latent: false)",
          "junho = Time(2027-06-01 00:00:00 -03:00, Month, Exact, latent: false)"}},
        {Language::DE, "Sprechstunde im Juni von 9 bis 11 Uhr",
         {"im Juni = Time(2027-06-01 00:00:00 +02:00, Month, Exact, latent: false)",
          "von 9 bis 11 Uhr = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::DE, "Urlaub vom 9 bis 11 nächsten Monat",
         {"vom 9 bis 11 nächsten Monat = Between(2027-01-09 00:00:00 +01:00, 2027-01-12 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A weekday counted in a month or a year ("the third Friday", "le dernier
// vendredi du mois") where no word names that month, or where the rules do
// not read the one named, is no Friday of its own: not the next one, nor the
// one that falls on a 3rd, which the languages that say their days as
// ordinals say with the weekday first. What the rules read whole stays read.
TEST(ReadingsAcrossLanguages, AWeekdayCountedInAnUnreadMonthIsNoDayOfItsOwn) {
    const Reading cases[] = {
        {Language::EN, "call me on the third friday", {}},
        {Language::EN, "on the 3rd friday at 5 pm", {}},
        {Language::EN, "on friday the 3rd", {"on friday the 3rd = Time(2027-09-03 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::EN, "the last friday of the month",
         {"the last friday of the month = Time(2026-12-25 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::DE, "am 2. Dienstag", {}},
        {Language::DE, "Dienstag, den 2.", {"Dienstag, den 2. = Time(2027-02-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::DE, "jeden ersten Montag im Monat", {}},
        {Language::DE, "am letzten Freitag im Monat", {}},
        {Language::DE, "am ersten Montag im Oktober",
         {"am ersten Montag im Oktober = Time(2027-10-04 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::FR, "le dernier vendredi du mois", {}},
        {Language::FR, "vendredi de la semaine prochaine",
         {"vendredi de la semaine prochaine = Time(2026-12-25 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "el último viernes del mes", {}},
        {Language::ES, "el viernes de la semana que viene",
         {"el viernes de la semana que viene = Time(2026-12-25 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "l'ultimo venerdì del mese", {}},
        // A unit read inside a word ("연" of a name) is no unit said.
        {Language::KO, "다음 주 수요일에 서연이를 만나",
         {"다음 주 수요일에 = Time(2026-12-23 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A meal or a part of the day that says no day of its own, said in one
// phrase with a time of another day ("lunch is | tomorrow at 1 pm"), is that
// day's: today's is not what was said. The other time stays, and a meal the
// rules read with its day is read.
TEST(ReadingsAcrossLanguages, AMealSaidWithAnotherDayIsNotToday) {
    const Reading cases[] = {
        {Language::EN, "lunch is tomorrow at 1 pm",
         {"tomorrow at 1 pm = Time(2026-12-17 13:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "we have lunch on friday",
         {"lunch on friday = Between(2026-12-18 12:00:00 -05:00, 2026-12-18 14:00:00 -05:00, Exact, latent: false)"}},
        {Language::FR, "le dîner est vendredi à 20h",
         {"vendredi à 20h = Time(2026-12-18 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "das Abendessen ist morgen um 19 Uhr",
         {"morgen um 19 Uhr = Time(2026-12-17 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        // The hour is in the meal's half of the day, which the rules did not
        // read: no 02:00, nor 07:00.
        {Language::ES, "la comida es mañana a las dos", {}},
        {Language::JA, "夕食は明日の7時です", {}},
        {Language::KO, "점심은 내일이야", {"내일 = Time(2026-12-17 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A cycle said with the word of one counted from another time ("siguiente
// a", "précédant", "nach", "の前日") is counted from what follows or
// precedes it, which the rules did not read: neither the cycle from now nor
// that time alone is what was said. Alone, or with its own hour, it is read.
TEST(ReadingsAcrossLanguages, ACycleCountedFromWhatIsSaidBesideItIsNoCycleFromNow) {
    const Reading cases[] = {
        {Language::ES, "el día siguiente a navidad", {}},
        {Language::ES, "la semana anterior al viaje", {}},
        {Language::ES, "el día siguiente", {"el día siguiente = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::PT_PT, "no mês anterior ao natal", {}},
        {Language::PT_BR, "no dia seguinte a 5 de maio", {}},
        {Language::IT, "il giorno precedente al matrimonio", {}},
        {Language::IT, "il giorno seguente al 5 maggio", {}},
        {Language::IT, "il giorno successivo al 3 giugno alle 9", {}},
        {Language::IT, "la settimana dopo il 20", {}},
        {Language::IT, "la prima domenica di marzo",
         {"la prima domenica di marzo = Time(2027-03-07 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::FR, "le jour précédant noël", {}},
        {Language::FR, "l'année suivant la guerre", {}},
        {Language::FR, "la semaine suivant le 20",
         {"la semaine suivant le 20 = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::DE, "in der Woche nach der Hochzeit", {}},
        {Language::JA, "出発の前日に", {}},
        {Language::JA, "結婚式の次の週に会おう", {}},
        {Language::JA, "翌日に電話して", {"翌日に = Time(2026-12-17 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A bound said right after a unit of time the rules did not read with it is
// the bound of the cycle meant ("the month after christmas"), not a time of
// its own, and the unit is no current cycle either; a time after a unit of
// a frequency is said beside it.
TEST(ReadingsAcrossLanguages, ABoundAfterAnUnreadUnitIsNotReportedAlone) {
    const Reading cases[] = {
        {Language::ES, "el mes después de navidad", {}},
        {Language::ES, "nos vemos la semana después de mañana", {}},
        {Language::ES, "el año después de 2015", {}},
        // The unit ends a time read as the current cycle.
        {Language::DE, "der Monat nach dem nächsten Monat", {}},
        {Language::ES, "dos veces por semana el lunes",
         {"dos = Integer(2)", "el lunes = Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::FR, "deux fois par semaine le lundi",
         {"deux = Integer(2)", "le lundi = Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Generated: a day, a bound, anchor or "last" word and a bare number, in
// both orders.
// Whatever is read, no time lies years away from the reference: the number
// is an hour, a day or a count, never a year of its own.
TEST(ReadingsAcrossLanguages, ABareNumberBesideABoundWordAndADayIsNoYear) {
    struct Words {
        Language language;
        std::vector<const char*> days;
        std::vector<const char*> bounds;
    };
    const Words languages[] = {
        {Language::EN, {"monday", "friday", "tomorrow", "next week"}, {"after", "before", "since", "until", "the week after"}},
        {Language::DE, {"Montag", "Freitag", "morgen", "nächste Woche"}, {"nach", "vor", "seit", "bis", "ab"}},
        {Language::ES, {"el lunes", "el viernes", "mañana", "la semana que viene"},
         {"después de", "antes de", "desde", "hasta", "a partir de", "pasado"}},
        {Language::FR, {"lundi", "vendredi", "demain", "la semaine prochaine"},
         {"après", "avant", "depuis", "jusqu'à", "à partir de"}},
        {Language::IT,
         {"lunedì", "venerdì", "domani", "la settimana prossima"},
         {"dopo", "prima di", "fino a", "dal", "scorso"}},
        {Language::PT_PT, {"segunda", "sexta", "amanhã", "a próxima semana"}, {"depois de", "antes de", "desde", "até"}},
    };
    const auto years_of = [](const std::string& reading) {
        std::vector<int> years;
        for (std::size_t at = reading.find('('); at != std::string::npos; at = reading.find_first_of("(,", at + 1)) {
            std::size_t from = at + 1;
            while (from < reading.size() && reading[from] == ' ') ++from;
            if (from + 5 <= reading.size() && reading[from + 4] == '-' &&
                std::all_of(reading.begin() + static_cast<std::ptrdiff_t>(from),
                            reading.begin() + static_cast<std::ptrdiff_t>(from + 4),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                years.push_back(std::stoi(reading.substr(from, 4)));
            }
        }
        return years;
    };
    for (const Words& w : languages) {
        for (const char* day : w.days) {
            for (const char* bound : w.bounds) {
                for (const char* n : {"5", "8", "11", "23"}) {
                    for (const std::string& sentence : {std::string(day) + " " + bound + " " + n,
                                                       std::string(bound) + " " + n + " " + day}) {
                        const auto got = testing::extracted(w.language, sentence, kAllOutputKinds,
                                                            "2026-12-16 09:30:00", zone_of(w.language));
                        for (const std::string& reading : got) {
                            for (const int year : years_of(reading)) {
                                EXPECT_TRUE(year >= 2026 && year <= 2028)
                                    << language_code(w.language) << ": " << sentence << " gave " << reading;
                            }
                        }
                    }
                }
            }
        }
    }
}

// A clock time right beside a day of the month the rules read only as a
// guess ("the 5th", a date of its own only after "on") is that day's: it is
// not reported as today's. After the clock time, an ordinal in words that
// goes on into the words after it is no day; nor is a count of the time
// beside it from now.
TEST(ReadingsAcrossLanguages, AClockTimeBesideADayGuessedIsThatDays) {
    const Reading cases[] = {
        {Language::EN, "see you the 21st at 9 pm", {"the 21st = Ordinal(21)"}},
        {Language::EN, "book it for the fifth at half nine", {"the fifth = Ordinal(5)"}},
        {Language::EN, "call me the 3rd at noon", {"the 3rd = Ordinal(3)"}},
        {Language::EN, "the meeting is at 10:30 the 12th.", {}},
        {Language::DE, "erinnere mich 5. um 9 Uhr", {"5. = Ordinal(5)"}},
        {Language::EN, "at 5 pm the first thing",
         {"at 5 pm = Time(2026-12-16 17:00:00 -05:00, Hour, Exact, latent: false)", "the first = Ordinal(1)"}},
        {Language::EN, "see you on the 21st at 9 pm",
         {"on the 21st at 9 pm = Time(2026-12-21 21:00:00 -05:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day of the month guessed from an article and a bare number is no day
// where the number counts the word after it ("the 5 boxes"); at the end of
// what was said it is read as the day.
TEST(ReadingsAcrossLanguages, AGuessedDayWhoseNumberCountsAWordIsNoDay) {
    const Reading cases[] = {
        {Language::EN, "the 5 boxes are here", {}},
        {Language::EN, "bring the 2 chairs", {}},
        {Language::EN, "we flew home for the 28",
         {"the 28 = Time(2026-12-28 00:00:00 -05:00, Day, Exact, latent: true)"}},
    };
    expect_reported(cases);
}

// A day of the month said of a month after it ("the 12th of next month")
// that the rules did not read with it: the month alone is not what was
// said, nor the day alone, nor a clock time said with them, which is that
// date's. The month may go on finer ("mois prochain à 17h"), or be the word
// for a month that the rules read as no time ("do mês que vem").
TEST(ReadingsAcrossLanguages, ADayOfAMonthSaidApartIsNoMonthNorDay) {
    const Reading cases[] = {
        {Language::EN, "the 12th of next month works", {"the 12th = Ordinal(12)"}},
        {Language::FR, "rendez-vous le 12 du mois prochain", {}},
        {Language::EN, "see you on the 12th of next month",
         {"on the 12th of next month = Time(2027-01-12 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "book it for the 18th of next month at 6", {"the 18th = Ordinal(18)"}},
        {Language::EN, "at 7 am the 4th of last month", {"the 4th = Ordinal(4)"}},
        {Language::FR, "on se voit le 20 du mois prochain à 18h", {}},
        {Language::PT_BR, "marca para o dia 20 do mês que vem às 18h", {}},
        {Language::PT_PT, "foi no dia 4 deste mês às 7h", {}},
        {Language::ES, "quedamos el 20 del mes que viene a las 6", {}},
        // Read together, they are one date and its time.
        {Language::EN, "book it on the 18th of next month at 6 pm",
         {"on the 18th of next month at 6 pm = Time(2027-01-18 18:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "quedamos el 20 del próximo mes a las 6 de la tarde",
         {"el 20 del próximo mes a las 6 de la tarde = Time(2027-01-20 18:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A clock time a sentence away from them is its own.
        {Language::PT_BR, "o dia 20 do mês que vem é feriado, me acorda às 8h",
         {"8h = Time(2026-12-17 08:00:00 -03:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A time counted from now with its unit in the plural and no count ("in the
// next days", "en los próximos días") is several units, how many unsaid: the
// one unit the rules read is not what was said. With a count, or in the
// singular, it is read.
TEST(ReadingsAcrossLanguages, AUnitFromNowSaidInThePluralIsNoOneOfThem) {
    const Reading cases[] = {
        {Language::EN, "let's talk in the next days", {}},
        {Language::EN, "prices rose over the past years", {}},
        {Language::ES, "hablamos en los próximos días", {}},
        {Language::EN, "let's talk in the next 2 days",
         {"in the next 2 days = Between(2026-12-17 00:00:00 -05:00, 2026-12-19 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "let's talk next week", {"next week = Time(2026-12-21 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::ES, "hablamos hace 2 días", {"hace 2 días = Time(2026-12-14 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A number joined to a date by a word of ranges ("de 3 a 8 de junho") is the
// first day of a range of days the rules did not read: no count, no guess of
// an hour, and the date after it is not the range either.
TEST(ReadingsAcrossLanguages, TheFirstDayOfARangeUnreadIsNoCount) {
    const Reading cases[] = {
        {Language::PT_BR, "vou viajar de 3 a 8 de junho", {}},
        {Language::PT_PT, "estou fora de 11 até 14 de março", {}},
        {Language::EN, "book it 3 to 8 of june", {}},
        // A count whose range goes on to a word of its own, and a count
        // before a date said apart.
        {Language::PT_BR, "mesa para 2 pessoas a 8 de junho",
         {"2 = Integer(2)", "8 de junho = Time(2027-06-08 00:00:00 -03:00, Day, Exact, latent: false)"}},
        {Language::EN, "book it from 3 to 8 june",
         {"from 3 to 8 june = Between(2027-06-03 00:00:00 -04:00, 2027-06-09 00:00:00 -04:00, Exact, latent: false)"}},
        // Digits no day, hour or year is written in count something else:
        // the time after the word is read.
        {Language::FR, "rendez-vous salle 204 à 15 h", {"204 = Integer(204)", "à 15 h = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "nos vemos en la sala 312 a las 4", {"312 = Integer(312)", "a las 4 = Time(2026-12-16 16:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "on se voit salle 12 à 15 h", {"12 = Integer(12)"}},
    };
    expect_reported(cases);
}

// A bare number after another and a word of ranges ("tres a uno", "trois à
// un") is the second end of a range or a score that no rule read as one: no
// clock time of its own. A clock said with its article or its word, or
// with no number before the word, is read.
TEST(ReadingsAcrossLanguages, ABareNumberAfterANumberAndAWordOfRangesIsNoClockTime) {
    const Reading cases[] = {
        {Language::ES, "ganamos tres a dos", {"tres = Integer(3)"}},
        {Language::ES, "quedaron cuatro a dos en la final", {"cuatro = Integer(4)", "dos = Integer(2)"}},
        {Language::FR, "ils ont gagné trois à deux", {"trois = Integer(3)"}},
        {Language::IT, "abbiamo vinto tre a due", {"tre = Integer(3)"}},
        {Language::ES, "una mesa para cuatro a las diez", {"cuatro = Integer(4)", "a las diez = Time(2026-12-16 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "une table pour deux à vingt heures",
         {"deux = Integer(2)", "à vingt heures = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "on se voit à deux", {"à deux = Time(2026-12-16 14:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "de tres a cinco",
         {"de tres a cinco = Between(2026-12-16 15:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Spanish and Italian say a clock time with its article ("a las cinco",
// "alle cinque"): a bare number after the preposition, right after a thing
// said with its article, is where that thing is set ("el volumen a 5"), no
// clock time; an alarm is set to one, and a day said before it takes it.
TEST(ReadingsAcrossLanguages, ABareNumberAThingIsSetToIsNoClockTime) {
    const Reading cases[] = {
        {Language::ES, "pon el volumen a 5", {"5 = Integer(5)"}},
        {Language::ES, "sube la temperatura a 22", {"22 = Integer(22)"}},
        {Language::IT, "porta il volume a otto", {"otto = Integer(8)"}},
        {Language::ES, "pon la alarma a 7", {"a 7 = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "metti la sveglia a 7", {"a 7 = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "pon el volumen a las 5",
         {"a las 5 = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "nos vemos el lunes a 5",
         {"el lunes a 5 = Time(2026-12-21 05:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Spanish, Italian, French and Portuguese count the hours in the feminine
// ("la una", "l'una", "une heure", "às duas"): the masculine word of the
// number counts something else ("se lo di a uno", "chega às dois"), no hour;
// the minutes are counted in the masculine ("às duas e dois").
TEST(ReadingsAcrossLanguages, TheMasculineWordOfAnHourCountsNoHour) {
    const Reading cases[] = {
        {Language::ES, "se lo di a uno", {"uno = Integer(1)"}},
        {Language::ES, "ganamos tres a uno", {"tres = Integer(3)", "uno = Integer(1)"}},
        {Language::ES, "nos vemos a la una", {"a la una = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "lo do a uno", {"uno = Integer(1)"}},
        {Language::IT, "vieni all'una", {"all'una = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "il en a parlé à un", {"un = Integer(1)"}},
        {Language::FR, "viens à une heure", {"à une heure = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "ele chega às dois", {"dois = Integer(2)"}},
        {Language::PT_BR, "ele chega às duas e dois",
         {"às duas e dois = Time(2026-12-16 14:02:00 -03:00, Minute, Exact, latent: false)"}},
        {Language::PT_PT, "dei o livro a um", {"um = Integer(1)"}},
    };
    expect_reported(cases);
}

// A temperature said with its sign, or with what it is counted from, after
// it, in words the rules did not read with it: the number of degrees is no
// temperature (nor the zero it is counted from). The forms the rules read,
// and words after it that say neither, keep it.
TEST(ReadingsAcrossLanguages, ATemperatureWithItsSignSaidAfterItUnreadIsNoTemperature) {
    const Reading cases[] = {
        {Language::ES, "mañana habrá cinco grados negativos", {"mañana = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "stanotte cinque gradi sottozero",
         {"stanotte = Between(2026-12-16 20:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "il fera trois degrés en dessous de la normale", {}},
        {Language::EN, "it is 4 degrees above average", {}},
        {Language::DE, "draußen sind fünf Grad im Minus", {}},
        {Language::DE, "nachts fünf Minusgrade",
         {"nachts = Between(2026-12-16 23:00:00 +01:00, 2026-12-17 05:00:00 +01:00, Exact, latent: false)"}},
        // A zero a word or two on: which side of it the rules did not read.
        {Language::ES, "estamos a seis grados bajo 0", {}},
        {Language::PT_BR, "amanhã faz dois graus abaixo do zero",
         {"amanhã = Time(2026-12-17 00:00:00 -03:00, Day, Exact, latent: false)"}},
        {Language::IT, "fuori ci sono due gradi sotto 0", {}},
        {Language::FR, "il fait cinq degrés en-dessous de zéro", {}},
        // Read by the rules, or said of nothing but itself.
        {Language::ES, "estamos a seis grados bajo cero", {"seis grados bajo cero = Temperature(-6, \"degree\", latent: false)"}},
        {Language::IT, "fuori ci sono 30 gradi sotto il sole", {"30 gradi = Temperature(30, \"degree\", latent: false)"}},
        {Language::FR, "il fait 20 degrés et zéro vent",
         {"20 degrés = Temperature(20, \"degree\", latent: false)", "zéro = Integer(0)"}},
        {Language::ES, "tengo 5 hermanos y 0 hermanas", {"5 = Integer(5)", "0 = Integer(0)"}},
    };
    expect_reported(cases);
}

// The languages that say minus with the last word of "at least" ("au
// moins", "al menos", "per lo meno", "pelo menos") or of "more or less"
// ("plus ou moins", "más o menos", "plus minus"): there the word is a bound
// or an approximation, no sign, and the value after it is read as it is
// said. Minus said alone, or after the phrase, stays a sign.
TEST(ReadingsAcrossLanguages, TheLastWordOfABoundOrAnApproximationIsNoSign) {
    const Reading cases[] = {
        {Language::FR, "il fait plus ou moins 5 degrés", {"5 degrés = Temperature(5, \"degree\", latent: false)"}},
        {Language::ES, "cuesta más o menos 10 euros", {"10 euros = AmountOfMoney(10, Exact, \"EUR\")"}},
        {Language::PT_BR, "faz mais ou menos 5 graus", {"5 graus = Temperature(5, \"degree\", latent: false)"}},
        {Language::IT, "ci sono più o meno 5 gradi", {"5 gradi = Temperature(5, \"degree\", latent: false)"}},
        {Language::DE, "es kostet plus minus 10 Euro", {"10 Euro = AmountOfMoney(10, Exact, \"EUR\")"}},
        {Language::EN, "plus or minus 5 degrees", {"5 degrees = Temperature(5, \"degree\", latent: true)"}},
        {Language::FR, "il me faut au moins 10 euros", {"10 euros = AmountOfMoney(10, Exact, \"EUR\")"}},
        {Language::ES, "cuesta por lo menos diez euros", {"diez euros = AmountOfMoney(10, Exact, \"EUR\")"}},
        {Language::ES, "necesito al menos tres horas", {"tres horas = Duration(Period { Hour: 3 }, Exact)"}},
        {Language::IT, "servono per lo meno 20 euro", {"20 euro = AmountOfMoney(20, Exact, \"EUR\")"}},
        {Language::PT_BR, "custa pelo menos 10 reais", {"10 reais = AmountOfMoney(10, Exact, \"BRL\")"}},
        {Language::PT_PT, "estão pelo menos cinco graus", {"cinco graus = Temperature(5, \"degree\", latent: false)"}},
        {Language::FR, "il fera au moins moins 5 degrés", {"moins 5 degrés = Temperature(-5, \"degree\", latent: false)"}},
        {Language::ES, "hace menos 5 grados", {"menos 5 grados = Temperature(-5, \"degree\", latent: false)"}},
    };
    expect_reported(cases);
}

// In the languages that say a clock time with its article or its clock
// word, a bare number, in words or digits, after the preposition with a word
// after it that no rule reads counts that word: no clock time. Said alone, with its
// article or its word, or before another time, it is read.
TEST(ReadingsAcrossLanguages, ABareHourBeforeAWordCountsThatWord) {
    const Reading cases[] = {
        {Language::ES, "la farmacia está a dos cuadras", {"dos = Integer(2)"}},
        {Language::ES, "dáselo a uno de ellos", {"uno = Integer(1)"}},
        {Language::FR, "la gare est à deux pas d'ici", {"deux = Integer(2)"}},
        {Language::FR, "il a appelé à trois reprises", {"trois = Integer(3)"}},
        {Language::IT, "il bar è a due passi", {"due = Integer(2)"}},
        // In digits as in words.
        {Language::ES, "mañana voy a 3 tiendas", {"mañana = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)",
                                                  "3 = Integer(3)"}},
        {Language::FR, "je vais à 3 magasins", {"3 = Integer(3)"}},
        {Language::IT, "ho invitato a 4 amici", {"4 = Integer(4)"}},
        // So does one after the word of a bound: no time from or until that
        // hour. A year after it is no such number.
        {Language::ES, "lo dejé después de 3 páginas", {}},
        {Language::IT, "mi sono fermato dopo 5 pagine", {"5 = Integer(5)"}},
        {Language::ES, "se mudó después de 1990 con su familia",
         {"después de 1990 = After(1991-01-01 00:00:00 +01:00, Exact, latent: false)"}},
        // Where nouns are written with a capital, a noun after the bare hour.
        {Language::DE, "der Verein ist um 3 Plätze gestiegen", {"3 = Integer(3)"}},
        {Language::DE, "ab 3 Personen gibt es Rabatt", {"3 = Integer(3)"}},
        {Language::DE, "wir treffen uns um 3 wenn es geht",
         {"um 3 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "nos vemos a dos", {"a dos = Time(2026-12-16 14:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "on se voit à 8 ce soir",
         {"à 8 ce soir = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "son las siete y algo", {"las siete = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "viens à deux heures", {"à deux heures = Time(2026-12-16 14:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "vieni alle due", {"alle due = Time(2026-12-16 14:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The word for one after a word that makes it a pronoun ("this one", "cada
// uno") is no number, nor any other value of that word. Said alone, or as
// a part of a larger number, it is one.
TEST(ReadingsAcrossLanguages, OneSaidAsAPronounIsNoNumber) {
    const Reading cases[] = {
        {Language::EN, "I want this one", {}},
        {Language::EN, "which one is better", {}},
        {Language::EN, "each one costs 5 dollars", {R"(5 dollars = AmountOfMoney(5, Exact, "$"))"}},
        {Language::ES, "cada uno cuesta 5 euros", {R"(5 euros = AmountOfMoney(5, Exact, "EUR"))"}},
        {Language::EN, "give me one", {"one = Integer(1)"}},
        {Language::EN, "this one hundred dollars", {R"(one hundred dollars = AmountOfMoney(100, Exact, "$"))"}},
        {Language::ES, "quiero uno", {"uno = Integer(1)"}},
    };
    expect_reported(cases);
}

// The time of day now said of another day ("this time tomorrow", "same
// time next week"), which the rules do not read: the day or week alone is
// not what was said. A time said apart from those words is read.
TEST(ReadingsAcrossLanguages, TheTimeOfDayNowOnAnotherDayIsNoWholeDay) {
    const Reading cases[] = {
        {Language::EN, "call me this time tomorrow", {}},
        {Language::EN, "let us talk same time next week", {}},
        {Language::FR, "rappelle-moi demain à la même heure", {}},
        {Language::ES, "llámame mañana a la misma hora", {}},
        {Language::DE, "ruf mich morgen um dieselbe Zeit an", {}},
        {Language::PT_BR, "me liga amanhã no mesmo horário", {}},
        {Language::JA, "明日の同じ時間に電話して", {}},
        {Language::KO, "내일 같은 시간에 전화해 줘", {}},
        {Language::EN, "this time we met in march", {"in march = Time(2027-03-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// An offset counted from a day said beside it ("a year ago today") that the
// rules did not read together: the offset from now is not what was said,
// and nor is the day it was counted from.
TEST(ReadingsAcrossLanguages, ADayAnOffsetIsCountedFromIsNotReportedAlone) {
    const Reading cases[] = {
        {Language::EN, "we met a year ago today", {}},
        {Language::EN, "it opened two years ago tomorrow", {}},
        {Language::EN, "call me in 2 hours today",
         {"in 2 hours = Time(2026-12-16 11:30:00 -05:00, Minute, Exact, latent: false)",
          "today = Time(2026-12-16 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A measure with a second count of its unit after it ("an hour or two") is
// one quantity the rules did not read: neither the measure, nor a time it
// counts, nor the count is reported. A number that counts a measure of its
// own, a word of a sum and a time read over both stay as they are read.
TEST(ReadingsAcrossLanguages, AMeasureWithASecondCountAfterItIsNotReported) {
    const Reading cases[] = {
        {Language::EN, "it takes a day or two", {}},
        {Language::EN, "call me in an hour or two", {}},
        {Language::EN, "wait 5 minutes or 10", {}},
        {Language::FR, "rappelle-moi dans une heure ou deux", {}},
        {Language::ES, "llámame en una hora o dos", {}},
        {Language::DE, "ruf mich in einer Stunde oder zwei an", {}},
        {Language::EN, "wait 5 minutes or 10 seconds",
         {"5 minutes = Duration(Period { Minute: 5 }, Exact)", "10 seconds = Duration(Period { Second: 10 }, Exact)"}},
        {Language::EN, "the price is $6.75 and 18 units", {R"($6.75 = AmountOfMoney(6.75, Exact, "$"))", "18 = Integer(18)"}},
        {Language::PT_PT, "volto daqui a quatro dias a 9 de maio",
         {"daqui a quatro dias = Time(2026-12-20 00:00:00 +00:00, Day, Exact, latent: false)",
          "9 de maio = Time(2027-05-09 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::EN, "it is 5 minutes to 10",
         {"5 minutes to 10 = Time(2026-12-16 09:55:00 -05:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span from now to a time that holds now runs to that time's end: it
// never ends before it starts.
TEST(ReadingsAcrossLanguages, ASpanToATimeThatHoldsNowRunsToItsEnd) {
    const Reading cases[] = {
        {Language::EN, "send the report by today",
         {"by today = Between(2026-12-16 09:30:00 -05:00, 2026-12-17 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "have it ready by this week",
         {"by this week = Between(2026-12-16 09:30:00 -05:00, 2026-12-21 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::JA, "今週までに送って",
         {"今週までに = Between(2026-12-16 09:30:00 +09:00, 2026-12-21 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The words of a bound said before a time ("as early as", "más tarde de")
// change that time, not one said before them: "on friday" of "on friday as
// early as 9 am" is what was said.
TEST(ReadingsAcrossLanguages, ABoundSaidBeforeATimeLeavesTheTimeBeforeIt) {
    const Reading cases[] = {
        {Language::EN, "come over on friday as early as 9 am",
         {"on friday = Time(2026-12-18 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "come as late as 8 pm", {}},
        {Language::ES, "pasa esta semana tan tarde como a las 8",
         {"esta semana = Time(2026-12-14 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::DE, "komm nicht später als 18 Uhr", {}},
        {Language::FR, "rends-le pas plus tard que 18h", {}},
        {Language::IT, "torna non più tardi delle 18", {}},
        {Language::PT_BR, "chega no máximo às 18h", {}},
        {Language::IT, "venerdì, più tardi delle 18",
         {"venerdì = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // Said after its time as often, an earliest time is neither side's.
        {Language::DE, "um 9 Uhr frühestens", {}},
        // Since, where the rules read it before a duration only: no next
        // Tuesday, no 8 tomorrow, and no second end of the span it opens.
        {Language::FR, "elle est malade depuis mardi", {}},
        {Language::PT_PT, "estou doente desde terça", {}},
        {Language::PT_BR, "trabalho aqui desde as 8h", {}},
        {Language::PT_PT, "fechado desde quarta até sábado", {}},
        // Until, where the rules read it after the start of a span only: the
        // time alone is no moment until which.
        {Language::IT, "resto a casa fino a domenica", {}},
        {Language::IT, "il negozio è aperto fino alle 20", {}},
        {Language::IT, "il negozio è aperto dalle 9 fino alle 20",
         {"dalle 9 fino alle 20 = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 20:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "elle est malade depuis 3 jours",
         {"depuis 3 jours = Between(2026-12-13 00:00:00 +01:00, 2026-12-16 09:30:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A bound said right after a negation that no rule reads with it ("not
// before 3 pm") means the other side of the bound: the bound is not
// reported. A negated time that bounds nothing names the time talked of,
// and stays.
TEST(ReadingsAcrossLanguages, ABoundAfterANegationIsNotReported) {
    const Reading cases[] = {
        {Language::EN, "call me not before 3 pm", {}},
        {Language::EN, "not after 5 pm please", {}},
        {Language::FR, "appelle-moi pas avant 15h", {}},
        {Language::ES, "llámame no antes de las 3 de la tarde", {}},
        {Language::DE, "ruf mich nicht vor 15 Uhr an", {}},
        {Language::IT, "chiamami non prima delle 15", {}},
        {Language::EN, "meetings, never before noon", {}},
        {Language::FR, "il ne rentre jamais avant 20h", {}},
        {Language::DE, "er kommt nie vor 9 Uhr", {}},
        {Language::ES, "no llega nunca antes de las 10", {}},
        {Language::IT, "non arriva mai dopo le 22", {}},
        {Language::EN, "not today", {"today = Time(2026-12-16 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// No 12-hour clock shows hour 0: a clock time of hour 0 is after midnight,
// never the same minutes after noon.
TEST(ReadingsAcrossLanguages, AnHourOfZeroIsAfterMidnight) {
    const Reading cases[] = {
        {Language::EN, "wake me at 0:30", {"at 0:30 = Time(2026-12-17 00:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::EN, "wake me half past midnight",
         {"half past midnight = Time(2026-12-17 00:30:00 -05:00, Minute, Exact, latent: false)"}},
        {Language::ES, "despiértame a las 0:30",
         {"a las 0:30 = Time(2026-12-17 00:30:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A span's end said with its half of the day is not moved into the other
// half by a part of the day said with the span: the span is not what the
// part holds, and nothing is reported. Within its own half the part bounds it.
TEST(ReadingsAcrossLanguages, AClockTimeSaidWithItsHalfIsNotMovedIntoTheOther) {
    const Reading cases[] = {
        {Language::EN, "we met from 9am to 4 this afternoon", {}},
        {Language::ES, "nos vimos de 9 de la mañana a 4 esta tarde", {}},
        {Language::IT, "ci siamo visti dalle 9 di mattina alle 4 oggi pomeriggio", {}},
        {Language::EN, "we met from 2pm to 4pm this afternoon",
         {"from 2pm to 4pm this afternoon = Between(2026-12-16 14:00:00 -05:00, 2026-12-16 16:00:00 -05:00, Exact, "
          "latent: false)"}},
        // Nor is a span of two clock times one clock time and its minutes:
        // "3pm e 4pm" and "entre as 3 e 4" are no 15:04. Minutes said after
        // a part of the day are its clock time's ("às 6 da manhã e 10").
        {Language::PT_BR, "estou livre entre as 3pm e 4pm", {}},
        {Language::PT_BR, "estou livre entre as 3 e 4 da tarde", {}},
        {Language::PT_PT, "acorda-me às 6 da manhã e 10",
         {"às 6 da manhã e 10 = Time(2026-12-17 06:10:00 +00:00, Minute, Exact, latent: false)"}},
        {Language::PT_BR, "me liga às 3 e 20 da tarde",
         {"às 3 e 20 da tarde = Time(2026-12-16 15:20:00 -03:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, ANightNamedFromNowHoldsTheClockTimesSaidWithIt) {
    const Reading cases[] = {
        {Language::EN, "from 1 to 3 last night",
         {"from 1 to 3 last night = Between(2026-12-16 01:00:00 -05:00, 2026-12-16 03:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "last night from 1 to 3",
         {"last night from 1 to 3 = Between(2026-12-16 01:00:00 -05:00, 2026-12-16 03:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "between 8 and 10 last night",
         {"between 8 and 10 last night = Between(2026-12-15 20:00:00 -05:00, 2026-12-15 22:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A weekday said right after a count in words is counted ("tra due
// venerdì": in two Fridays), where the language names one weekday and many
// alike: no one of them was said. A day's number in digits before it is
// its date.
TEST(ReadingsAcrossLanguages, AWeekdayCountedIsNoneOfThem) {
    const Reading cases[] = {
        {Language::IT, "ci vediamo tra due venerdì", {"due = Integer(2)"}},
        {Language::ES, "vuelvo dentro de tres lunes", {"tres = Integer(3)"}},
        {Language::IT, "ci vediamo venerdì", {"venerdì = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::ES, "el 8 viernes", {"el 8 viernes = Time(2027-01-08 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A dot after a weekday's day ends the sentence where the rules read the two
// without it: the next sentence's clock time is of no date left unread.
TEST(ReadingsAcrossLanguages, ADotAfterAWeekdaysDayEndsItsSentence) {
    const Reading cases[] = {
        {Language::IT, "venerdì 4. Chiamami alle 5.",
         {"venerdì 4 = Time(2026-12-04 00:00:00 +01:00, Day, Exact, latent: false)",
          "alle 5 = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "el viernes 4. Llámame a las 5.",
         {"el viernes 4 = Time(2026-12-04 00:00:00 +01:00, Day, Exact, latent: false)",
          "a las 5 = Time(2026-12-16 17:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The particle said after a time closes it: a number after it counts what
// follows ("8名", "4명"), and is no minute of the clock time before it.
TEST(ReadingsAcrossLanguages, ANumberAfterATimesParticleIsNoMinuteOfIt) {
    const Reading cases[] = {
        {Language::JA, "8時に8名で予約して",
         {"8時に = Time(2026-12-16 20:00:00 +09:00, Hour, Exact, latent: false)", "8名 = Integer(8)"}},
        {Language::JA, "明日の夜7時に6人で",
         {"明日の夜7時に = Time(2026-12-17 19:00:00 +09:00, Hour, Exact, latent: false)", "6人 = Integer(6)"}},
        {Language::KO, "7시에 4명 예약해 줘",
         {"7시에 = Time(2026-12-16 19:00:00 +09:00, Hour, Exact, latent: false)", "4 = Integer(4)"}},
        // Digits written with their counter count it, whatever is said
        // after the hour.
        {Language::KO, "7시쯤 4명 와요",
         {"7시쯤 = Time(2026-12-16 19:00:00 +09:00, Hour, Approximate, latent: false)", "4 = Integer(4)"}},
        // A counter the rules do not list: the number is left unread, the
        // time before the particle is not.
        {Language::KO, "오늘 15시에 5건 일정",
         {"오늘 15시에 = Time(2026-12-16 15:00:00 +09:00, Hour, Exact, latent: false)"}},
        // Minutes after the particle are a stretch of time, not the clock's.
        {Language::KO, "3시에 20분 동안 쉬어",
         {"3시에 = Time(2026-12-16 15:00:00 +09:00, Hour, Exact, latent: false)",
          "20분 동안 = Duration(Period { Minute: 20 }, Exact)"}},
        // Minutes said with their own word after the hour are its minutes.
        {Language::JA, "7時30分に4名で",
         {"7時30分に = Time(2026-12-16 19:30:00 +09:00, Minute, Exact, latent: false)", "4名 = Integer(4)"}},
        {Language::KO, "7시 4분에 알람",
         {"7시 4분에 = Time(2026-12-16 19:04:00 +09:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// "Or later" and its kin after a time make a stretch of it that no rule
// reads: the time alone is not what was said. A bound word after "or" is
// read with the time after it.
TEST(ReadingsAcrossLanguages, AStretchSaidAfterATimeIsNoMomentOfIt) {
    const Reading cases[] = {
        {Language::EN, "see you at 4 pm or later", {}},
        {Language::FR, "retrouve-moi à 15h ou plus tard", {}},
        {Language::ES, "nos vemos a las 3 o más tarde", {}},
        {Language::DE, "treffen wir uns um 3 Uhr oder später", {}},
        {Language::IT, "ci vediamo alle 3 o più tardi", {}},
        {Language::PT_BR, "a gente se vê às 3 ou mais tarde", {}},
        {Language::EN, "list the orders before 2011 or after 2020",
         {"before 2011 = Before(2011-01-01 00:00:00 -05:00, Exact, latent: false)",
          "after 2020 = After(2021-01-01 00:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A deadline said with a word the rules do not read ("d'ici"): the time
// after it is the bound, not the moment meant.
TEST(ReadingsAcrossLanguages, ADeadlineUnreadIsNoMomentOfIt) {
    const Reading cases[] = {
        {Language::FR, "rends-le d'ici vendredi midi", {}},
        {Language::FR, "d'ici demain", {}},
    };
    expect_reported(cases);
}

// A percent sign or word after a number the rules do not read as a
// percentage (Korean reads none): the number is not what was said.
TEST(ReadingsAcrossLanguages, APercentUnreadLeavesNoNumber) {
    const Reading cases[] = {
        {Language::KO, "볼륨을 30%로 맞춰 줘", {}},
        {Language::KO, "이십 퍼센트 할인 중", {}},
        {Language::KO, "사과 30개를 주세요", {"30 = Integer(30)"}},
    };
    expect_reported(cases);
}

// The time of day now said with another day ("domani a quest'ora"): the
// rules read "quest'ora" as this hour of today, and neither it nor the whole
// day is what was said.
TEST(ReadingsAcrossLanguages, TheTimeOfDayNowOnAnotherDayIsNoHourOfToday) {
    const Reading cases[] = {
        {Language::IT, "richiamami domani a quest'ora", {}},
        {Language::IT, "richiamami a quest'ora dopodomani", {}},
        {Language::IT, "richiamami domani",
         {"domani = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A phrase the rules read as hours of today though no word of it says today
// ("after work") said with a day of its own ("on monday") is that day's
// hours: where the rules do not read the two together, neither is reported,
// today's hours least of all. Tonight said beside another day stays
// tonight, and a part of the day said with its own today ("오늘 오후") is a
// time of its own.
TEST(ReadingsAcrossLanguages, HoursOfTodayBesideADayAreThatDays) {
    const Reading cases[] = {
        {Language::EN, "call me after work on monday", {}},
        {Language::ES, "el lunes después de comer", {}},
        {Language::FR, "après le travail lundi", {}},
        {Language::DE, "nach der Arbeit am Montag", {}},
        {Language::IT, "dopo il lavoro lunedì", {}},
        // A day counted from now but today is a day of its own too.
        {Language::EN, "ring me tomorrow after work", {}},
        {Language::ES, "mañana después de comer te llamo", {}},
        {Language::EN, "ring me today after work",
         {"after work = Between(2026-12-16 13:00:00 -05:00, 2026-12-16 17:00:00 -05:00, Exact, latent: false)",
          "today = Time(2026-12-16 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::ES, "llámame después de comer",
         {"después de comer = Between(2026-12-16 13:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {Language::IT, "il 9 aprile stasera",
         {"il 9 aprile = Time(2027-04-09 00:00:00 +02:00, Day, Exact, latent: false)",
          "stasera = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {Language::KO, "3월 5일 오늘 오후",
         {"3월 5일 = Time(2027-03-05 00:00:00 +09:00, Day, Exact, latent: false)",
          "오늘 오후 = Between(2026-12-16 12:00:00 +09:00, 2026-12-16 19:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Hours said with the part of the day of a clock time, or with its half of
// the day, where the rules read no clock time of them ("8 horas da manhã"
// without "às", "9 h 20 pm"): they are no duration. Hours with a part of the
// day said as when they fall stay a duration.
TEST(ReadingsAcrossLanguages, HoursOfAClockTimeAreNoDuration) {
    const Reading cases[] = {
        {Language::PT_BR, "me acorda 6 horas da manhã", {}},
        {Language::ES, "despiértame 6 horas de la mañana", {}},
        {Language::EN, "ring me 9 h 20 pm", {}},
        {Language::ES, "llámame 9 horas pm", {}},
        {Language::PT_BR, "me liga 9 horas p.m.", {}},
        {Language::EN, "ring me at 9 pm", {"at 9 pm = Time(2026-12-16 21:00:00 -05:00, Hour, Exact, latent: false)"}},
        // Minutes past an hour said in a way the rules do not read: neither
        // the minutes nor the hour.
        {Language::ES, "llámame 20 minutos pasadas las nueve", {}},
        {Language::PT_BR, "me acorda às 6 horas da manhã",
         {"às 6 horas da manhã = Time(2026-12-17 06:00:00 -03:00, Hour, Exact, latent: false)"}},
        {Language::PT_BR, "a viagem dura 6 horas", {"6 horas = Duration(Period { Hour: 6 }, Exact)"}},
        {Language::ES, "el viaje dura 6 horas", {"6 horas = Duration(Period { Hour: 6 }, Exact)"}},
    };
    expect_reported(cases);
}

// How early in a time, said beside it, where the rules do not read the two,
// or which part of it ("2027 q2"): the part is not the whole time.
TEST(ReadingsAcrossLanguages, HowEarlyInATimeIsNoWholeOfIt) {
    const Reading cases[] = {
        {Language::EN, "we met earlier this month", {}},
        {Language::EN, "the launch slips to 2027 q2", {}},
        {Language::EN, "revenue for Q4 2026 grew", {}},
        {Language::EN, "hiring stops in 2027-h1", {}},
        {Language::ES, "quedamos a comienzos de marzo", {}},
        {Language::ES, "lo vimos más temprano de esta semana", {}},
        // What is left of a time.
        {Language::EN, "I'm busy the rest of this month", {}},
        {Language::FR, "je suis pris le reste de ce mois", {}},
        {Language::ES, "estoy ocupado el resto de este mes", {}},
        {Language::IT, "sono occupato il resto di questo mese", {}},
        {Language::DE, "ich bin den Rest dieses Monats beschäftigt", {}},
        {Language::EN, "wake me up early tomorrow at 6",
         {"tomorrow at 6 = Time(2026-12-17 06:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::IT, "ci vediamo all'inizio della prossima settimana", {}},
        {Language::PT_BR, "me liga amanhã cedo", {}},
        {Language::ES, "salimos temprano el viernes", {}},
        {Language::ES, "llámame temprano a las 7", {}},
        {Language::JA, "来週の初めに会おう", {}},
        {Language::KO, "다음 주 후반에 만나자", {}},
        // And how late, where the rules do not read the end of the time.
        {Language::ES, "lo entrego al final de la próxima semana", {}},
        {Language::IT, "ci sentiamo alla fine della settimana prossima", {}},
        {Language::IT, "ne parliamo alla fine del mese prossimo", {}},
        {Language::ES, "lo pagamos a fin de mes que viene", {}},
        {Language::PT_BR, "a obra termina no fim de junho", {}},
        {Language::FR, "je rends le dossier à la fin du mois prochain", {}},
        {Language::FR, "on se voit au début du mois prochain", {}},
        {Language::FR, "je rends le dossier à la fin du mois",
         {"à la fin du mois = Between(2026-12-22 00:00:00 +01:00, 2027-01-01 00:00:00 +01:00, Exact, latent: true)"}},
        {Language::IT, "alla fine di domani",
         {"alla fine di domani = Between(2026-12-17 17:00:00 +01:00, 2026-12-17 21:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "no fim de semana",
         {"fim de semana = Between(2026-12-18 18:00:00 -03:00, 2026-12-21 00:00:00 -03:00, Exact, latent: false)"}},
        {Language::EN, "let's meet next week",
         {"next week = Time(2026-12-21 00:00:00 -05:00, Week, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A part of the day or a clock time changed by a word the rules do not read
// with it is said of the day beside it: the day alone is not what was said
// either. Digits cut from digits joined to them are no clock time said.
TEST(ReadingsAcrossLanguages, ADaySaidWithAChangedPartOfTheDayIsNoDayOfItsOwn) {
    const Reading cases[] = {
        {Language::EN, "ring me late night Wednesday", {}},
        {Language::FR, "il rentre en fin de nuit jeudi", {}},
        {Language::EN, "we won 3:1 on sunday",
         {"on sunday = Time(2026-12-20 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A clock time said with a word that says every day is on each of those
// days: no one time is reported. A bound said after such a word is said of
// the days, and stays.
TEST(ReadingsAcrossLanguages, AClockTimeOfEveryDayIsNoOneTime) {
    const Reading cases[] = {
        {Language::EN, "remind me every day at 8", {}},
        {Language::EN, "ring me on weekdays at 7", {}},
        {Language::FR, "réveille-moi tous les jours à 7h", {}},
        {Language::DE, "erinnere mich jeden Tag um 8", {}},
        {Language::ES, "recuérdame todos los días a las 8", {}},
        {Language::IT, "svegliami ogni giorno alle 7", {}},
        {Language::PT_BR, "me lembra todo dia às 8", {}},
        {Language::JA, "毎日8時に起こして", {}},
        {Language::KO, "매일 8시에 깨워 줘", {}},
        {Language::EN, "the market runs daily until Christmas",
         {"until Christmas = Before(2026-12-25 00:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A length said after a word of repetition ("every 3 hours", "toutes les 3
// heures", "3時間ごとに") is how often, no distance from a moment: no time
// counts it from a time said beside it, which was noon for "every 3 hours
// after 9 am". Without that word the same words count it on.
TEST(ReadingsAcrossLanguages, ALengthSaidOfARepetitionCountsFromNoMoment) {
    const Reading cases[] = {
        {Language::EN, "take the drops every 3 hours after 9 am",
         {"3 hours = Duration(Period { Hour: 3 }, Exact)",
          "after 9 am = After(2026-12-16 09:00:00 -05:00, Exact, latent: false)"}},
        {Language::EN, "water the lawn every two weeks from saturday",
         {"two weeks = Duration(Period { Week: 2 }, Exact)",
          "saturday = Time(2026-12-19 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "the bus leaves 3 hours after 9 am",
         {"3 hours after 9 am = Time(2026-12-16 12:00:00 -05:00, Minute, Exact, latent: false)"}},
        // "les 3 heures après" was the next three hours, and "9h" nine hours.
        {Language::FR, "change le pansement toutes les 3 heures après 9h", {}},
        {Language::DE, "lüfte alle 3 Stunden nach 9 Uhr",
         {"3 Stunden = Duration(Period { Hour: 3 }, Exact)",
          "nach 9 Uhr = After(2026-12-16 09:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES, "riega las plantas cada 3 horas a partir de las 9",
         {"3 horas = Duration(Period { Hour: 3 }, Exact)",
          "a partir de las 9 = After(2026-12-16 09:00:00 +01:00, Exact, latent: false)"}},
        {Language::PT_BR, "toma o remédio de 3 em 3 horas a partir das 9",
         {"3 = Integer(3)", "3 horas = Duration(Period { Hour: 3 }, Exact)", "9 = Integer(9)"}},
        {Language::JA, "9時から3時間ごとに薬を飲む",
         {"9時から = After(2026-12-16 09:00:00 +09:00, Exact, latent: false)",
          "3時間 = Duration(Period { Hour: 3 }, Exact)"}},
        {Language::JA, "9 時 から 3 時間 おき に 換気 する",
         {"9 時 から = After(2026-12-16 09:00:00 +09:00, Exact, latent: false)",
          "3 時間 = Duration(Period { Hour: 3 }, Exact)"}},
        {Language::KO, "9시부터 3시간 환기해",
         {"9시부터 3시간 = Between(2026-12-16 09:00:00 +09:00, 2026-12-16 12:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A unit or a part of the day after a count of times or a quantity and a
// word that says "each" ("twice | a day", "8 hours | a night", "8 heures |
// par nuit") is how much each one is: no length of one day, no tonight. A
// clock time said beside such a rate is of each day, no one time; a day is
// the next of them, as with "every friday". Counted to or from a moment, the
// unit is a length again ("a month ago"). Japanese and Korean say the unit
// first ("1日2回", "하루에 두 번").
TEST(ReadingsAcrossLanguages, AUnitSaidAsARateIsNoLengthNorTime) {
    const Reading cases[] = {
        {Language::EN, "give the dog its pills twice a day", {}},
        {Language::EN, "parking is 12 dollars a day", {"12 dollars = AmountOfMoney(12, Exact, \"$\")"}},
        {Language::EN, "she sleeps 8 hours a night", {"8 hours = Duration(Period { Hour: 8 }, Exact)"}},
        // A unit of the lengths too: no length of a day and 8 hours.
        {Language::EN, "I work 8 hours a day", {"8 hours = Duration(Period { Hour: 8 }, Exact)"}},
        {Language::EN, "the gym is open 7 days a week", {"7 days = Duration(Period { Day: 7 }, Exact)"}},
        {Language::EN, "it took two hours and a quarter",
         {"two hours and a quarter = Duration(Period { Hour: 2, Minute: 15 }, Exact)"}},
        {Language::EN, "feed the fish two times a day at 8", {"two = Integer(2)"}},
        {Language::EN, "we call grandma once a week on friday",
         {"on friday = Time(2026-12-18 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "the bill was 60 dollars a month ago",
         {"60 dollars = AmountOfMoney(60, Exact, \"$\")",
          "a month ago = Time(2026-11-16 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::FR, "elle dort 8 heures par nuit", {"8 heures = Duration(Period { Hour: 8 }, Exact)"}},
        {Language::FR, "arrose le basilic deux fois par jour à 8h", {"deux = Integer(2)"}},
        {Language::DE, "sie schläft 8 Stunden pro Nacht", {"8 Stunden = Duration(Period { Hour: 8 }, Exact)"}},
        {Language::DE, "wir telefonieren zweimal pro Woche um 8 Uhr", {}},
        {Language::ES, "duerme 8 horas por noche", {"8 horas = Duration(Period { Hour: 8 }, Exact)"}},
        {Language::ES, "riega el jardín dos veces al día a las 8", {"dos = Integer(2)"}},
        {Language::IT, "dorme 8 ore per notte", {"8 ore = Duration(Period { Hour: 8 }, Exact)"}},
        {Language::IT, "dai da mangiare al gatto due volte al giorno alle 8", {"due = Integer(2)"}},
        {Language::PT_PT, "rega as plantas duas vezes por dia às 8h", {"duas = Integer(2)"}},
        // A preposition with its article makes a rate of a unit only: before
        // a part of the day it says when.
        {Language::IT, "faccio yoga 20 minuti alla mattina",
         {"20 minuti = Duration(Period { Minute: 20 }, Exact)",
          "mattina = Between(2026-12-16 04:00:00 +01:00, 2026-12-16 12:00:00 +01:00, Exact, latent: true)"}},
        // Said with the unit first and the count of times after it.
        {Language::JA, "1日2回8時に目薬をさす", {"2回 = Integer(2)"}},
        {Language::KO, "하루에 두 번 8시에 약 먹어", {"두 = Integer(2)"}},
        {Language::JA, "週に1回月曜日に掃除する",
         {"1回 = Integer(1)", "月曜日に = Time(2026-12-21 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // A length after a unit of one is a sum of them.
        {Language::JA, "1年6か月かかった", {"1年6か月 = Duration(Period { Year: 1, Month: 6 }, Exact)"}},
    };
    expect_reported(cases);
}

// A clock time listed after one said of each day is of each day too ("every
// day at 9 am and | 9 pm"), and one listed after a time of another day is
// that day's ("tomorrow at 9 am and | 3 pm"), and so is one listed before
// such a time ("at 10 am | and 3 pm tomorrow"): no one time of today is
// reported. Listed beside a clock time of today, it is today's.
TEST(ReadingsAcrossLanguages, AClockTimeListedAfterAnotherSharesItsDay) {
    const Reading cases[] = {
        {Language::EN, "give her the drops every day at 9 am and 9 pm", {}},
        {Language::EN, "the pharmacy opens tomorrow at 9 am and 3 pm",
         {"tomorrow at 9 am = Time(2026-12-17 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "meet me at 10 am and 4 pm",
         {"at 10 am = Time(2026-12-16 10:00:00 -05:00, Hour, Exact, latent: false)",
          "4 pm = Time(2026-12-16 16:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "tous les jours à 9h et à 21h", {}},
        {Language::FR, "demain à 9h et à 15h",
         {"demain à 9h = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "täglich um 9 Uhr und um 21 Uhr", {}},
        {Language::ES, "todos los días a las 9 y a las 21", {}},
        {Language::IT, "ogni giorno alle 9 e alle 21", {}},
        {Language::PT_BR, "todo dia às 9h e às 21h", {}},
        {Language::JA, "毎日9時と21時に薬を飲む", {}},
        {Language::JA, "明日9時と15時に電話して",
         {"明日9時 = Time(2026-12-17 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::KO, "매일 9시와 21시에 약 먹어", {}},
        // Listed before a clock time said with its day after it, it is of
        // that day; before a day said first, of its own.
        {Language::EN, "call the plumber at 10 am and 3 pm tomorrow",
         {"3 pm tomorrow = Time(2026-12-17 15:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "water them at 8 am and 8 pm every day", {}},
        {Language::EN, "see you at 10 am and tomorrow at 3 pm",
         {"at 10 am = Time(2026-12-16 10:00:00 -05:00, Hour, Exact, latent: false)",
          "tomorrow at 3 pm = Time(2026-12-17 15:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "appelle le garage à 10h et à 15h demain",
         {"à 15h demain = Time(2026-12-17 15:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Two clock times listed with "and" between, each said with its own clock
// word, are two times, not a sum of their hours nor one clock time taking the
// second's word; read with the word before the first that a sum of lengths
// leaves out, nothing of them is a length. Read with a word that joins them
// ("between"), they are what it says.
// A clock time said on another place's clock, the place named before or
// after it, is no time of the sentence's zone, which no rule moves it to:
// nothing is reported. Words of the same kind that name no place ("next
// time", "dans une heure de …") leave the time as it is.
TEST(ReadingsAcrossLanguages, AClockTimeOnAnotherPlacesClockIsNoneOfOurs) {
    const Reading cases[] = {
        {Language::EN, "the webinar starts at 9 am new york time", {}},
        {Language::EN, "see you at 5 pm next time",
         {"at 5 pm = Time(2026-12-16 17:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "call me at 8 pm my time",
         {"at 8 pm = Time(2026-12-16 20:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "le webinaire commence à 9h heure de Montréal", {}},
        {Language::FR, "rappelle-moi dans une heure de fermer la fenêtre",
         {"dans une heure = Time(2026-12-16 10:30:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::DE, "das Webinar beginnt um 9 Uhr New Yorker Zeit", {}},
        {Language::ES, "el seminario empieza a las 9 hora de Canarias", {}},
        {Language::IT, "il seminario inizia alle 9 ora di New York", {}},
        {Language::PT_BR, "o seminário começa às 9h horário de Brasília", {}},
        {Language::JA, "ニューヨーク時間の9時に会議", {}},
        {Language::KO, "뉴욕 시간으로 9시에 회의", {}},
    };
    expect_reported(cases);
}

// A span from one weekday or day of the month to another said with a clock
// time may end at that time or hold it on each of its days: speakers read it
// either way, and nothing is reported. With a clock time at each end, or
// from a day counted from now, it is the span it says.
TEST(ReadingsAcrossLanguages, AClockTimeAfterASpanOfDaysIsOfItsEndOrOfEachDay) {
    const Reading cases[] = {
        {Language::EN, "wake me up monday to friday at 7", {}},
        {Language::EN, "the gym is open from tuesday to saturday at 6 am", {}},
        {Language::EN, "I'm away from monday 9 am to thursday 6 pm",
         {"from monday 9 am to thursday 6 pm = Between(2026-12-14 09:00:00 -05:00, 2026-12-17 18:00:00 -05:00, Exact, "
          "latent: false)"}},
        {Language::EN, "the sale runs from today until tomorrow at 5 pm",
         {"from today until tomorrow at 5 pm = Between(2026-12-16 00:00:00 -05:00, 2026-12-17 17:00:00 -05:00, Exact, "
          "latent: false)"}},
        {Language::DE, "weck mich von Montag bis Freitag um 7 Uhr", {}},
        {Language::PT_BR, "me acorda de segunda a sexta às 7h", {}},
        // Read apart, the clock time beside the span is of each of its days.
        {Language::KO, "월요일부터 금요일까지 7시에 깨워 줘", {}},
        {Language::KO, "월요일부터 수요일까지 휴가야",
         {"월요일부터 수요일까지 = Between(2026-12-14 00:00:00 +09:00, 2026-12-17 00:00:00 +09:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A fraction of a scale word said after it with "de" or "di" ("un quart de
// million") is that share of the scale, which no rule reads: neither the
// fraction nor the scale alone is what was said.
TEST(ReadingsAcrossLanguages, AFractionOfAScaleIsNeitherAlone) {
    const Reading cases[] = {
        {Language::FR, "la ville compte un quart de million d'habitants", {}},
        {Language::FR, "la ville compte un million d'habitants",
         {"un million = Integer(1000000)"}},
        {Language::ES, "la ciudad tiene un tercio de millón de habitantes", {}},
        {Language::IT, "la città ha un quarto di milione di abitanti", {}},
        {Language::PT_BR, "a cidade tem um quarto de milhão de habitantes", {}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, ClockTimesListedAreTwoTimes) {
    const Reading cases[] = {
        {Language::FR, "prends tes gouttes à 8h et 20h",
         {"8h = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)",
          "20h = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "le cabinet est ouvert entre 9h et 18h",
         {"entre 9h et 18h = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 18:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "la réunion dure 2 heures et 30 minutes",
         {"2 heures et 30 minutes = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}},
        // A bare hour below 12 is of either half of the day: the next 8 o'clock.
        {Language::DE, "nimm die Tropfen um 8 Uhr und 20 Uhr",
         {"um 8 Uhr = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)",
          "20 Uhr = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "die Praxis ist zwischen 9 Uhr und 18 Uhr offen",
         {"zwischen 9 Uhr und 18 Uhr = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 18:00:00 +01:00, Exact, latent: "
          "false)"}},
        {Language::ES, "toma las gotas a las 8 horas y 20 horas", {}},
        {Language::PT_PT, "toma as gotas às 8 horas e 20 horas", {}},
        {Language::IT, "prendi le gocce alle 8 ore e 20 ore", {}},
        {Language::IT, "il viaggio dura 3 ore e 20 minuti",
         {"3 ore e 20 minuti = Duration(Period { Hour: 3, Minute: 20 }, Exact)"}},
    };
    expect_reported(cases);
}

// The last weekday or day of a month is one day, held at the month's grain:
// a clock time said with it is read with it, as with any day.
TEST(ReadingsAcrossLanguages, AClockTimeOnTheLastWeekdayOfAMonthIsReadWithIt) {
    const Reading cases[] = {
        {Language::EN, "the last friday of march at 5 pm",
         {"the last friday of march at 5 pm = Time(2027-03-26 17:00:00 -04:00, Hour, Exact, latent: false)"}},
        {Language::DE, "am letzten Freitag im März um 17 Uhr",
         {"am letzten Freitag im März um 17 Uhr = Time(2027-03-26 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "le dernier vendredi de mars à 17h",
         {"le dernier vendredi de mars à 17h = Time(2027-03-26 17:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "cenamos el último sábado de julio hacia las 21",
         {"el último sábado de julio hacia las 21 = Time(2027-07-31 21:00:00 +02:00, Hour, Exact, latent: false)"}},
        {Language::IT, "l'ultimo venerdì di marzo alle 17",
         {"l'ultimo venerdì di marzo alle 17 = Time(2027-03-26 17:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The week-end starts on Friday evening, but a clock time said with it is on
// its days: Saturday's ten o'clock, not Friday's 22:00, in every language
// that reads the two together.
TEST(ReadingsAcrossLanguages, AClockTimeOnTheWeekEndIsOnItsDays) {
    const Reading cases[] = {
        {Language::EN, "book a court for the weekend at 10",
         {"for the weekend at 10 = Time(2026-12-19 10:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "at 7 next weekend",
         {"at 7 next weekend = Time(2026-12-19 07:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::FR, "on se voit le week-end prochain à 10h",
         {"le week-end prochain à 10h = Time(2026-12-19 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "nächstes Wochenende um 10 Uhr",
         {"nächstes Wochenende um 10 Uhr = Time(2026-12-19 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "quedamos el finde a las 10",
         {"el finde a las 10 = Time(2026-12-19 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "il fine settimana alle 10",
         {"il fine settimana alle 10 = Time(2026-12-19 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        // Alone, it starts on Friday evening.
        {Language::EN, "what are you doing next weekend",
         {"next weekend = Between(2026-12-18 18:00:00 -05:00, 2026-12-21 00:00:00 -05:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day whose clock times were refused together is not reported as the
// whole day, as if they had not been said; and a quarter after an hour said
// with a bound ("nach neun") is no quarter before another hour.
TEST(ReadingsAcrossLanguages, ADayIsNotReportedWholeBesideTheClockTimesSaidWithIt) {
    const Reading cases[] = {
        {Language::ES, "mañana a las nueve a las diez y cuarto",
         {"a las diez y cuarto = Time(2026-12-16 10:15:00 +01:00, Minute, Exact, latent: false)",
          "mañana a las nueve = Time(2026-12-17 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::DE, "am Freitag um 8 um Viertel nach neun",
         {"am Freitag um 8 = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)",
          "um Viertel nach neun = Time(2026-12-16 21:15:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Weekdays or week-ends said of every week with their preposition or
// article, after the clock time as well as before it, leave no one time
// either; one day said so is read with the time.
TEST(ReadingsAcrossLanguages, AClockTimeOfEveryWeekdayIsNoOneTime) {
    const Reading cases[] = {
        {Language::EN, "the gym opens at 6 on saturdays", {}},
        {Language::EN, "turn the heating on at 10 on weekends", {}},
        {Language::FR, "le marché ouvre à 8h tous les samedis", {}},
        {Language::DE, "die Bäckerei öffnet um 7 Uhr an Sonntagen", {}},
        {Language::ES, "abrimos a las 9 los domingos", {}},
        {Language::PT_BR, "abrimos aos sábados às 9", {}},
        {Language::PT_PT, "o café fecha às 6 nos fins de semana", {}},
        {Language::EN, "the gym opens at 6 on saturday",
         {"at 6 on saturday = Time(2026-12-19 06:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "abrimos a las 9 el domingo",
         {"a las 9 el domingo = Time(2026-12-20 09:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// An ordinal before a unit of time the rules do not read with it, before a
// noun in a language that writes its nouns with a capital, or said in words
// without the article a day takes before any other word ("on second
// thought"), counts that: it is an ordinal, no day of a month.
TEST(ReadingsAcrossLanguages, AnOrdinalBeforeAUnitOrANounIsNoDayOfAMonth) {
    const Reading cases[] = {
        {Language::DE, "am dritten Tag der Reise regnete es", {"dritten = Ordinal(3)"}},
        {Language::IT, "il secondo giorno di scuola", {"secondo = Ordinal(2)"}},
        {Language::DE, "sie wohnt im zweiten Stock", {"zweiten = Ordinal(2)"}},
        {Language::DE, "ich bin zum ersten Mal hier", {"ersten = Ordinal(1)"}},
        // A month's name, capitalized too, is read with the day.
        {Language::DE, "wir sehen uns am dritten März",
         {"am dritten März = Time(2027-03-03 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::DE, "wir sehen uns am zweiten",
         {"am zweiten = Time(2027-01-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::EN, "on second thought cancel the alarm", {"second = Ordinal(2)"}},
        {Language::EN, "on first glance it looks fine", {"first = Ordinal(1)"}},
        {Language::EN, "on the second I leave",
         {"on the second = Time(2027-01-02 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "remind me on the 3rd please",
         {"on the 3rd = Time(2027-01-03 00:00:00 -05:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A quarter or a half read as the minutes of the hour before it and as
// those of the hour after it, where no rule reads the three words ("drei
// viertel acht", 7:45, written apart): the words are one clock time the
// rules do not read, neither of the two.
TEST(ReadingsAcrossLanguages, AQuarterReadWithTheHourOnEitherSideIsNeitherClockTime) {
    const Reading cases[] = {
        {Language::DE, "weck mich um drei viertel sieben", {}},
        {Language::DE, "weck mich um dreiviertel sieben",
         {"um dreiviertel sieben = Time(2026-12-16 18:45:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::DE, "weck mich um viertel sieben",
         {"um viertel sieben = Time(2026-12-16 18:15:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A day the rules do not read, said of a time: a day counted from today in
// kana where the rules read kanji, three days on in Korean, two days on in
// French, or a day named by what was said before ("that evening", "quel
// giorno"). The time is on that day, not on its own.
TEST(ReadingsAcrossLanguages, ATimeSaidOfADayTheRulesDoNotReadIsNotOnItsOwnDay) {
    const Reading cases[] = {
        {Language::JA, "しあさっての夜9時に集合", {}},
        {Language::JA, "おとといの午後どこにいた", {}},
        {Language::JA, "その日の朝6時に出発", {}},
        {Language::KO, "글피 아침 6시에 출발", {}},
        {Language::KO, "그날 오후 2시에 만나", {}},
        {Language::EN, "we landed that evening at 8", {}},
        {Language::EN, "she called the same day at 4 pm", {}},
        {Language::FR, "il est arrivé ce soir-là à 23h", {}},
        {Language::FR, "rendez-vous le surlendemain à 8h", {}},
        {Language::DE, "am selben Tag um 15 Uhr rief sie an", {}},
        {Language::ES, "aquel día a las 6 salimos", {}},
        {Language::IT, "quella sera alle 10 siamo usciti", {}},
        {Language::PT_BR, "naquele dia às 6h saímos", {}},
        {Language::PT_PT, "no dia seguinte às 8h partimos", {}},
        {Language::JA, "明後日の夜9時に集合",
         {"明後日の夜9時に = Time(2026-12-18 21:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::DE, "am nächsten Tag um 8 Uhr",
         {"am nächsten Tag um 8 Uhr = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A time of every day said beside a week, a month or a year that names no
// day of it is no time of the period's first day, which nobody said: each
// is read alone, in every language, whichever side the hours are on. Two
// bare numbers beside a month stay its days.
TEST(ReadingsAcrossLanguages, ATimeOfEveryDayBesideAPeriodNamesNoDayOfIt) {
    const Reading cases[] = {
        {Language::DE, "wir sehen uns nächste Woche um 15 Uhr",
         {"nächste Woche = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)",
          "um 15 Uhr = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::ES, "nos vemos la próxima semana a las 15",
         {"la próxima semana = Time(2026-12-21 00:00:00 +01:00, Week, Exact, latent: false)",
          "a las 15 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "ci vediamo l'anno prossimo alle 15",
         {"l'anno prossimo = Time(2027-01-01 00:00:00 +01:00, Year, Exact, latent: false)",
          "alle 15 = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::IT, "chiuso dal 5 al 19 aprile",
         {"dal 5 al 19 aprile = Between(2027-04-05 00:00:00 +02:00, 2027-04-20 00:00:00 +02:00, Exact, latent: false)"}},
        {Language::FR, "rappelle-moi le mois suivant à 9h",
         {"le mois suivant = Time(2027-01-01 00:00:00 +01:00, Month, Exact, latent: false)",
          "à 9h = Time(2026-12-16 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::FR, "en avril à 13h",
         {"en avril = Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)",
          "à 13h = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
        {Language::KO, "다음 달 9시에 알려줘",
         {"다음 달 = Time(2027-01-01 00:00:00 +09:00, Month, Exact, latent: false)",
          "9시에 = Time(2026-12-16 09:00:00 +09:00, Hour, Exact, latent: false)"}},
        {Language::JA, "4月の13時に", {}},
    };
    expect_reported(cases);
}

// A span of days the rules did not build ("from the 9th to the 17th of
// april") gives no date of its second end; the first end's number stands.
TEST(ReadingsAcrossLanguages, TheSecondEndOfASpanOfDaysIsNoDateOfItsOwn) {
    const Reading cases[] = {
        {Language::EN, "i am away from the 4th to the 11th of march", {"the 4th = Ordinal(4)"}},
        {Language::EN, "off between the fourth and the eleventh of march", {"the fourth = Ordinal(4)"}},
        {Language::FR, "je suis absent du quatre au onze mars", {"quatre = Integer(4)"}},
    };
    expect_reported(cases);
}

// The hour of now said near another time ("mañana | a esta hora") is that
// time's hour, which no rule read: neither is what was said. Said with a day
// that holds it, the day confirms it.
TEST(ReadingsAcrossLanguages, TheHourOfNowSaidOfAnotherTimeIsNeither) {
    const Reading cases[] = {
        {Language::ES, "vuelve el jueves a esta hora", {}},
        {Language::FR, "reviens jeudi à cette heure-ci", {}},
        {Language::ES, "hoy a esta hora cerramos",
         {"hoy = Time(2026-12-16 00:00:00 +01:00, Day, Exact, latent: false)",
          "esta hora = Time(2026-12-16 09:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The n-th time of another ("the second Thursday of last month") is counted
// inside it from its start, whether it has gone by or is to come, and never
// runs on into the next one.
TEST(ReadingsAcrossLanguages, TheNthTimeOfAnotherIsCountedInsideIt) {
    const Reading cases[] = {
        {Language::EN, "we met on the second thursday of last month",
         {"on the second thursday of last month = Time(2026-11-12 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "it opened the second tuesday of last year",
         {"the second tuesday of last year = Time(2025-01-14 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "the first wednesday of this month was cold",
         {"the first wednesday of this month = Time(2026-12-02 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "book the fourth saturday of next month",
         {"the fourth saturday of next month = Time(2027-01-23 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::ES, "fue el segundo lunes del mes pasado",
         {"el segundo lunes del mes pasado = Time(2026-11-09 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::DE, "es war der erste Montag des letzten Monats",
         {"der erste Montag des letzten Monats = Time(2026-11-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::IT, "era il secondo lunedì del mese scorso",
         {"il secondo lunedì del mese scorso = Time(2026-11-09 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::KO, "지난달 둘째 월요일에 만났어",
         {"지난달 둘째 월요일에 = Time(2026-11-09 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Korean writes what a quantity is worth or lasts on its unit ("원짜리",
// "원어치", "시간짜리"): the quantity is the one said, and a day's number
// before one is a length, no date.
TEST(ReadingsAcrossLanguages, AQuantitysWorthWrittenOnItsUnitLeavesItWhole) {
    const Reading cases[] = {
        {Language::KO, "삼천 원짜리 커피 주세요", {R"(삼천 원 = AmountOfMoney(3000, Exact, "KRW"))"}},
        {Language::KO, "2000원어치 사 왔어", {R"(2000원 = AmountOfMoney(2000, Exact, "KRW"))"}},
        {Language::KO, "두 시간짜리 영화를 봤어", {"두 시간 = Duration(Period { Hour: 2 }, Exact)"}},
        {Language::KO, "5일짜리 휴가를 냈어", {}},
    };
    expect_reported(cases);
}

// Two numbers said one after the other that the rules read as one year
// ("nineteen eighty four") are no two numbers: where nothing says it is a
// year, neither the year nor its pieces are reported. Numbers the rules do
// not read as one ("four five six"), and digits, are each what was said.
TEST(ReadingsAcrossLanguages, TwoNumbersReadAsOneYearAreNotReadApart) {
    const Reading cases[] = {
        {Language::EN, "play something from nineteen eighty four", {}},
        {Language::EN, "they moved there in twenty twenty two", {}},
        {Language::EN, "the year nineteen eighty four was cold",
         {"the year nineteen eighty four = Time(1984-01-01 00:00:00 -05:00, Year, Exact, latent: false)"}},
        {Language::EN, "the code is four five six",
         {"four = Integer(4)", "five = Integer(5)", "six = Integer(6)"}},
        // Digits are written whole: two of them are two numbers.
        {Language::EN, "buy 19 84 gram packs", {"19 = Integer(19)", "84 = Integer(84)"}},
    };
    expect_reported(cases);
}

// A time that counts only the first units of a sum of durations ("the next
// 2 days" of "the next 2 days and 4 hours") is not what was said; the sum is
// read as the duration it is. Where the last units start a time of their own
// ("2 days ago"), or a clock time's hour counts them ("a las 22 h"), there is
// no sum.
TEST(ReadingsAcrossLanguages, ATimeOfTheFirstUnitsOfASumIsNoneOfIt) {
    const Reading cases[] = {
        {Language::EN, "I'll be away for the next 2 days and 4 hours", {"2 days and 4 hours = Duration(Period { Day: 2, Hour: 4 }, Exact)"}},
        {Language::ES, "estaré fuera durante los próximos 2 días y 4 horas", {"2 días y 4 horas = Duration(Period { Day: 2, Hour: 4 }, Exact)"}},
        {Language::EN, "she trained for the last 5 weeks and 3 days ago she won",
         {"for the last 5 weeks = Between(2026-11-09 00:00:00 -05:00, 2026-12-14 00:00:00 -05:00, Exact, latent: false)",
          "3 days ago = Time(2026-12-13 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::ES, "la tienda abre de las 8:45 a. m. a las 21 h",
         {"de las 8:45 a. m. a las 21 = Between(2026-12-16 08:45:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// The week of a day is the week that holds it, whatever weekday the day
// falls on: counted from the day, the first week to start after it would be
// the next one. A month or a year is the one that starts with its own time.
TEST(ReadingsAcrossLanguages, TheCycleOfATimeHoldsThatTime) {
    const Reading cases[] = {
        {Language::EN, "keep the week of christmas free",
         {"the week of christmas = Time(2026-12-21 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "is anything booked the week of the 17th",
         {"the week of the 17th = Time(2026-12-14 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "book the week of March 1st",
         {"the week of March 1st = Time(2027-03-01 00:00:00 -05:00, Week, Exact, latent: false)"}},
        {Language::EN, "the month of March",
         {"the month of March = Time(2027-03-01 00:00:00 -05:00, Month, Exact, latent: false)"}},
        {Language::FR, "je suis pris la semaine du 3 mars",
         {"la semaine du 3 mars = Time(2027-03-01 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::IT, "sono in ferie la settimana del 10 febbraio",
         {"la settimana del 10 febbraio = Time(2027-02-08 00:00:00 +01:00, Week, Exact, latent: false)"}},
        {Language::ES, "estoy libre la semana del 10 de febrero",
         {"la semana del 10 de febrero = Time(2027-02-08 00:00:00 +01:00, Week, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// "This" counts a weekday with its clock time or its date, and a date
// alone: none of these holds a day of another time, which the word would
// not read.
TEST(ReadingsAcrossLanguages, ThisCountsAWeekdayOrADate) {
    const Reading cases[] = {
        {Language::EN, "this Monday at 9", {"this Monday at 9 = Time(2026-12-21 09:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::EN, "this coming Monday", {"this coming Monday = Time(2026-12-21 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::EN, "this Friday the 18th at 5 pm",
         {"this Friday the 18th at 5 pm = Time(2026-12-18 17:00:00 -05:00, Hour, Exact, latent: false)"}},
        {Language::ES, "este viernes 18 de diciembre",
         {"este viernes 18 de diciembre = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A duration said as a stretch with its word ("for 4 hours", "durante 2
// horas", "pendant 3 heures") says how long something lasts: no time is
// counted from it, nor is its word a time's own ("for | 4 hours from 9
// am"). The stretch is read, and the time it starts from where its words
// are read whole ("a partir de las 11", not "9 am" of "from 9 am"); a
// duration said without such a word still counts from the time.
TEST(ReadingsAcrossLanguages, AStretchSaidWithItsWordCountsNoTimeFromAnother) {
    const Reading cases[] = {
        {Language::EN, "book the hall for 4 hours from 9 am", {"for 4 hours = Duration(Period { Hour: 4 }, Exact)"}},
        {Language::EN, "I'm away for 3 days after christmas",
         {"for 3 days = Duration(Period { Day: 3 }, Exact)",
          "after christmas = After(2026-12-26 00:00:00 -05:00, Exact, latent: false)"}},
        {Language::ES, "reserva la sala durante 3 horas a partir de las 11",
         {"durante 3 horas = Duration(Period { Hour: 3 }, Exact)",
          "a partir de las 11 = After(2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "réserve la salle pendant 3 heures à partir de 11h",
         {"pendant 3 heures = Duration(Period { Hour: 3 }, Exact)",
          "à partir de 11h = After(2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN, "3 days after christmas",
         {"3 days after christmas = Time(2026-12-28 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::ES, "llegó 2 horas después de las 10",
         {"2 horas después de las 10 = Time(2026-12-16 12:00:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::EN, "for 2 hours from now",
         {"for 2 hours from now = Between(2026-12-16 09:30:00 -05:00, 2026-12-16 11:30:00 -05:00, Exact, latent: false)"}},
        // A clock time that reads the stretch's words as its hour and goes
        // on with its minutes is the time said: no stretch cut from it.
        {Language::FR, "un réveil pour six heures moins le quart",
         {"six heures moins le quart = Time(2026-12-16 17:45:00 +01:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Hours said of a run of days are hours on each of them, no one time: no
// piece of the phrase is reported as if the rest were not there, neither the
// first hour as a length ("8h") or a number, nor the hours on the run's first
// day with its last day apart.
TEST(ReadingsAcrossLanguages, NoPieceOfHoursSaidOfARunOfDaysIsReadApart) {
    const Reading cases[] = {
        {Language::FR, "la boutique ouvre de 8h à 18h du mardi au samedi", {}},
        {Language::DE, "das Büro ist von 8 bis 18 Uhr von Dienstag bis Samstag besetzt", {}},
        {Language::PT_BR, "a farmácia abre das 8 às 18 de terça a sábado", {}},
        {Language::EN, "the gym is open from 6 to 10 from tuesday to saturday", {}},
        // The run's first day joined to the hours by its opener, which the
        // rules read as "of": no Tuesday's hours, and no Saturday.
        {Language::ES, "la tienda abre de 9 a 17 de martes a sábado", {}},
        // Said of one day, the hours are that day's.
        {Language::FR,
         "la boutique ouvre de 8h à 18h mardi",
         {"de 8h à 18h mardi = Between(2026-12-22 08:00:00 +01:00, 2026-12-22 18:00:00 +01:00, Exact, latent: false)"}},
        {Language::ES,
         "la tienda abre de 9 a 17 el martes",
         {"de 9 a 17 el martes = Between(2026-12-22 09:00:00 +01:00, 2026-12-22 17:00:00 +01:00, Exact, latent: false)"}},
        {Language::EN,
         "the gym is open from 6 to 10 on tuesday",
         {"from 6 to 10 on tuesday = Between(2026-12-22 06:00:00 -05:00, 2026-12-22 10:00:00 -05:00, Exact, latent: "
          "false)"}},
    };
    expect_reported(cases);
}

// The minutes of a clock time written as one word ("6h15") are no day of a
// month after it; a month and its day written as one word ("Oct9") are a
// date.
TEST(ReadingsAcrossLanguages, TheMinutesOfAClockWrittenAsOneWordAreNoDay) {
    const Reading cases[] = {
        {Language::FR,
         "un réveil à 6h15 en avril",
         {"à 6h15 = Time(2026-12-17 06:15:00 +01:00, Minute, Exact, latent: false)",
          "en avril = Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::ES,
         "el tren de las 6h15 en abril",
         {"las 6h15 = Time(2026-12-16 18:15:00 +01:00, Minute, Exact, latent: false)",
          "en abril = Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)"}},
        {Language::EN, "I'll fly back Oct9", {"Oct9 = Time(2027-10-09 00:00:00 -04:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Years counted from a day move it by twelve months each: the day stays
// said, not the first of its month.
TEST(ReadingsAcrossLanguages, YearsCountedFromADayKeepTheDay) {
    const Reading cases[] = {
        {Language::EN,
         "we met again a year after christmas",
         {"a year after christmas = Time(2027-12-25 00:00:00 -05:00, Day, Exact, latent: false)"}},
        {Language::DE,
         "ein Jahr nach Weihnachten ziehen wir um",
         {"ein Jahr nach Weihnachten = Time(2027-12-25 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {Language::JA, "1年後の今日また会おう", {"1年後の今日 = Time(2027-12-16 00:00:00 +09:00, Day, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// Where a rule's expression takes the space before a word it may leave out
// ("a fortnight", "a quarter past"), the words said are reported, not the
// space before them.
TEST(ReadingsAcrossLanguages, AReadingIsTheWordsSaidNotTheSpaceBeforeThem) {
    const Reading cases[] = {
        {Language::EN, "plan the coming fortnight", {"fortnight = Duration(Period { Day: 14 }, Exact)"}},
        {Language::EN, "call mum quarter past six",
         {"quarter past six = Time(2026-12-16 18:15:00 -05:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A sentence said among many others reads as it does alone, and so do
// they: the checks that ask after the values beside a value (unread dates,
// amounts, weekday names, clock times of no day) find its neighbours by
// place in a long text, and must find the same ones as in a short one.
// A number said in groups of digits, a telephone's or a code's, holds no
// day and no clock time in a piece of it, and the words of such a piece are
// no number either; a date or a clock time written in two groups, or joined
// by its hyphens, is one.
TEST(ReadingsAcrossLanguages, APieceOfANumberSaidInGroupsIsNoTime) {
    const Reading cases[] = {
        {Language::FR, "mon fixe est le 04 91 22 33 44",
         {"91 = Integer(91)", "22 = Integer(22)", "33 = Integer(33)", "44 = Integer(44)"}},
        {Language::EN, "the code is 12 34 56", {"56 = Integer(56)"}},
        {Language::FR, "le 03-05-2027 à 10h",
         {"le 03-05-2027 à 10h = Time(2027-05-03 10:00:00 +02:00, Hour, Exact, latent: false)"}},
        {Language::EN, "meet me at 9 15", {"at 9 15 = Time(2026-12-16 21:15:00 -05:00, Minute, Exact, latent: false)"}},
    };
    expect_reported(cases);
}

// A currency's sign between digits writes the amount with its cents
// ("5€50"): where no rule reads it whole, no piece of it is an amount or a
// number (the currency first would make 50 euros of it).
TEST(ReadingsAcrossLanguages, AnAmountWithItsCentsAfterItsSignIsReadWholeOrNotAtAll) {
    const Reading cases[] = {
        {Language::EN, "the sandwich is 4€80", {}},
        {Language::DE, "das Brot kostet 3€20", {}},
        {Language::KO, "커피는 4$50", {}},
        {Language::FR, "le pain coûte 3€20", {"3€20 = AmountOfMoney(3.2, Exact, \"EUR\")"}},
        {Language::EN, "the sandwich is €4.80", {"€4.80 = AmountOfMoney(4.8, Exact, \"EUR\")"}},
    };
    expect_reported(cases);
}

// A bare number after an amount is its cents where nothing but the end, a
// word that goes on with the sentence or a pronoun follows it ("3 dollars 20
// each", "5 euros 50 je crois"), in German any word but a noun ("10 Euro 50
// bezahlt"); before a word of times it says how often, and the amount is
// read apart ("10 dollars 3 times"); before any other word, which may say
// what else it counts ("100 dollars 3 ways"), neither is read.
TEST(ReadingsAcrossLanguages, TheCentsSaidBareAreReadOnlyWhereNothingElseIsCounted) {
    const Reading cases[] = {
        {Language::EN, "it costs 3 dollars 20 each", {R"(3 dollars 20 = AmountOfMoney(3.2, Exact, "$"))"}},
        {Language::EN, "I paid 10 dollars 3 times",
         {R"(10 dollars = AmountOfMoney(10, Exact, "$"))", "3 = Integer(3)"}},
        {Language::EN, "we split 100 dollars 3 ways", {}},
        {Language::FR, "ça coûte 5 euros 50 je crois", {R"(5 euros 50 = AmountOfMoney(5.5, Exact, "EUR"))"}},
        {Language::FR, "j'ai payé 10 euros 3 fois", {R"(10 euros = AmountOfMoney(10, Exact, "EUR"))", "3 = Integer(3)"}},
        {Language::FR, "ça fait 10 euros 3 pommes", {}},
        {Language::ES, "pagué 10 euros 3 veces", {R"(10 euros = AmountOfMoney(10, Exact, "EUR"))", "3 = Integer(3)"}},
        {Language::ES, "son 5 euros 50 por favor", {R"(5 euros 50 = AmountOfMoney(5.5, Exact, "EUR"))"}},
        {Language::IT, "ho pagato 10 euro 3 volte", {R"(10 euro = AmountOfMoney(10, Exact, "EUR"))", "3 = Integer(3)"}},
        {Language::PT_BR, "custa 5 reais 50 eu acho", {R"(5 reais 50 = AmountOfMoney(5.5, Exact, "BRL"))"}},
        {Language::PT_BR, "comprei 10 reais 3 maçãs", {}},
        {Language::DE, "ich habe 10 Euro 50 bezahlt", {R"(10 Euro 50 = AmountOfMoney(10.5, Exact, "EUR"))"}},
        {Language::DE, "ich habe 10 Euro 3 Mal bezahlt",
         {R"(10 Euro = AmountOfMoney(10, Exact, "EUR"))", "3 = Integer(3)"}},
        {Language::DE, "das kostet 20 Euro 2 Stück", {}},
    };
    expect_reported(cases);
}

// The minutes left unnamed after the hours are a bare number too: before a
// word of times or a word the language counts after a number, that number
// counts it, and the hours are read alone; nor does a number before a word of
// times end a time ("le 3 | fois").
TEST(ReadingsAcrossLanguages, ANumberBeforeAWordItCountsIsNoPartOfALengthNorATime) {
    const Reading cases[] = {
        {Language::EN, "I slept 1 hour 3 times", {"1 hour = Duration(Period { Hour: 1 }, Exact)", "3 = Integer(3)"}},
        {Language::EN, "it took 2 hours 5 people helped",
         {"2 hours = Duration(Period { Hour: 2 }, Exact)", "5 = Integer(5)"}},
        {Language::EN, "wait 1 hour 20 please", {"1 hour 20 = Duration(Period { Hour: 1, Minute: 20 }, Exact)"}},
        {Language::ES, "dormí 1 hora 3 veces", {"1 hora = Duration(Period { Hour: 1 }, Exact)", "3 = Integer(3)"}},
        {Language::FR, "j'ai dormi 1 heure 3 fois", {"1 heure = Duration(Period { Hour: 1 }, Exact)", "3 = Integer(3)"}},
        {Language::IT, "ho dormito 1 ora 3 volte", {"1 ora = Duration(Period { Hour: 1 }, Exact)", "3 = Integer(3)"}},
        {Language::FR, "prends-le 3 fois par jour", {"3 = Integer(3)"}},
    };
    expect_reported(cases);
}

// A unit and a fraction of it said in words is as long as the same count in
// digits: half a week is 3 days and 12 hours, whichever way it is said.
TEST(ReadingsAcrossLanguages, AUnitAndAFractionOfItIsAsLongAsItsDecimal) {
    const Reading cases[] = {
        {Language::EN, "it lasts one and a half weeks",
         {"one and a half weeks = Duration(Period { Week: 1, Day: 3, Hour: 12 }, Exact)"}},
        {Language::EN, "it lasts 1.5 weeks", {"1.5 weeks = Duration(Period { Week: 1, Day: 3, Hour: 12 }, Exact)"}},
        {Language::IT, "dura una settimana e mezza",
         {"una settimana e mezza = Duration(Period { Week: 1, Day: 3, Hour: 12 }, Exact)"}},
        {Language::FR, "ça dure deux mois et quart",
         {"deux mois et quart = Duration(Period { Month: 2, Day: 7, Hour: 12 }, Exact)"}},
    };
    expect_reported(cases);
}

// A count of a measure joined to a number by the language's word of a share
// ("out of", "sur", "su") is a share of them, neither a length nor a number;
// two lengths so joined stay two.
TEST(ReadingsAcrossLanguages, AShareOfDaysIsNoLengthNorNumber) {
    const Reading cases[] = {
        {Language::EN, "I work 4 days out of 5", {}},
        {Language::FR, "je travaille 4 jours sur 5", {}},
        {Language::IT, "lavoro 4 giorni su 5", {}},
        {Language::EN, "it took 3 hours over 2 days",
         {"3 hours = Duration(Period { Hour: 3 }, Exact)", "2 days = Duration(Period { Day: 2 }, Exact)"}},
    };
    expect_reported(cases);
}

TEST(ReadingsAcrossLanguages, ASentenceAmongManyReadsAsAlone) {
    struct Among {
        Language language;
        // Said many times before and after the sentence; it holds the
        // values those checks look for.
        const char* others;
        const char* sentence;
        // What stands between the sentences: nothing in a script written
        // without spaces, where a sentence ends only with its mark.
        const char* between = " ";
    };
    const char* const english = "Call me at 5. It costs $3. Remind me on Monday, 4. The 7th of June was fine.";
    const char* const german = "Ruf mich um 5 an. Es kostet 3 Euro. Freitag, 23. kommt er.";
    const char* const italian = "Chiamami alle 5. Costa 3 euro. Il 7 giugno va bene, venerdì 4.";
    const char* const japanese = "明日の朝7時に起こして。お茶は三百円でした。金曜日に2時間ほど会議があります。";
    const char* const korean = "내일 아침 7시에 깨워 줘. 차는 삼천 원이었어. 금요일에 두 시간 회의가 있어요.";
    const Among cases[] = {
        {Language::EN, english, "Pay $5.00 at 9 am tomorrow."},
        {Language::EN, english, "Meet me this friday (dec-18) at noon."},
        {Language::EN, english, "It is 35 °C on Monday."},
        {Language::EN, english, "Wake me at 17:52, 23 Oct. 2015."},
        // A sum's second part said without its unit, and a clock time said
        // again in the other half of the day.
        {Language::EN, english, "It took 2 hours and 15, then I paid 12 euros and 40."},
        {Language::EN, english, "Come at 9 tonight at 9 pm, not tomorrow morning at 10 pm."},
        {Language::DE, german, "Am 23. Okt. 2015 17:52 fuhr der Bus ab."},
        {Language::DE, german, "Es sind 35 °C am Montag."},
        // A clock time beside a day of the month guessed, a weekday counted,
        // and a sum whose quarters are a fraction of its hour.
        {Language::EN, english, "See you the 21st at 9 pm, or the 22nd."},
        {Language::EN, english, "It took an hour and three quarters."},
        {Language::IT, italian, "Ci vediamo tra due venerdì, alle 9 di sera."},
        // A clock time after the day of its own sentence: the weekday of the
        // sentence before is no day of it.
        {Language::JA, japanese, "今日は25度で、午後三時半に雨が降るらしい。", ""},
        {Language::JA, japanese, "来月の5日に1万2千円を払って、40分後に知らせて。", ""},
        {Language::KO, korean, "다음 달 5일에 만 이천 원을 내고 40분 후에 알려 줘."},
        {Language::KO, korean, "오늘은 25도이고 오후 세 시 반에 비가 온대요."},
    };
    constexpr int kCopies = 30;
    for (const Among& c : cases) {
        const auto read = [&](std::string_view text) {
            auto got = testing::extracted(c.language, text, kAllOutputKinds, "2026-12-16 09:30:00", zone_of(c.language));
            std::ranges::sort(got);
            return got;
        };
        std::string text;
        std::vector<std::string> wanted = read(c.sentence);
        const std::vector<std::string> others = read(c.others);
        for (int i = 0; i < 2 * kCopies; ++i) {
            if (i == kCopies) text += std::string(c.sentence) + c.between;
            text += std::string(c.others) + c.between;
            wanted.insert(wanted.end(), others.begin(), others.end());
        }
        std::ranges::sort(wanted);
        EXPECT_EQ(read(text), wanted) << language_code(c.language) << ": " << c.sentence;
    }
}

// Words typed with two spaces between, or a tab, are the words said with
// one: "pasado  mañana a las 9" is not tomorrow at 9 with a word unread.
TEST(ReadingsAcrossLanguages, WordsPartedByMoreThanOneSpaceReadAsWithOne) {
    const std::pair<Language, const char*> cases[] = {
        {Language::EN, "remind me in an hour and a half to call the plumber"},
        {Language::FR, "on part dans une heure et demie pour la gare"},
        {Language::DE, "wir fahren übermorgen um halb neun los"},
        {Language::ES, "pasado mañana a las 9 llamo al dentista"},
        {Language::IT, "dopodomani alle otto e mezza chiamo il dentista"},
        {Language::PT_PT, "depois de amanhã às nove e meia ligo ao dentista"},
        {Language::PT_BR, "daqui a uma hora e meia eu ligo para o dentista"},
        {Language::KO, "1시간 반 후에 치과에 전화하라고 알려 줘"},
    };
    for (const auto& [language, sentence] : cases) {
        const std::vector<std::string> once = values_read(language, sentence);
        ASSERT_FALSE(once.empty()) << sentence;
        std::string doubled, tabbed;
        for (const char c : std::string_view(sentence)) {
            doubled += c == ' ' ? std::string("  ") : std::string(1, c);
            tabbed += c == ' ' ? std::string(" \t") : std::string(1, c);
        }
        EXPECT_EQ(values_read(language, doubled), once) << doubled;
        EXPECT_EQ(values_read(language, tabbed), once) << tabbed;
    }
}

// A typographic apostrophe, a dash or a minus sign typed for the ASCII mark
// is that mark, and raised letters of an ordinal are the letters: "jusqu’à
// vendredi" is until Friday, not Friday; "le 1ᵉʳ mai" the 1st of May, not May.
TEST(ReadingsAcrossLanguages, MarksTypedForAsciiOnesReadAsThoseMarks) {
    const std::tuple<Language, const char*, const char*> cases[] = {
        {Language::FR, "il reste ouvert jusqu'à vendredi", "il reste ouvert jusqu\u2019\u00E0 vendredi"},
        {Language::FR, "rendez-vous aujourd'hui à 15h", "rendez-vous aujourd\u2019hui \u00E0 15h"},
        {Language::FR, "on part après-demain à 9h", "on part apr\u00E8s\u2011demain \u00E0 9h"},
        {Language::IT, "la riunione va dall'una alle tre", "la riunione va dall\u2019una alle tre"},
        {Language::EN, "it is -5 degrees outside", "it is \u22125 degrees outside"},
        {Language::DE, "draußen sind es -3 Grad", "drau\u00DFen sind es \u22123 Grad"},
        {Language::KO, "기온이 -5도야", "기온이 \u22125도야"},
        {Language::JA, "気温は-5度です", "気温は\u22125度です"},
        {Language::FR, "la fête a lieu le 1er mai", "la f\u00EAte a lieu le 1\u1D49\u02B3 mai"},
        {Language::EN, "the party is on the 23rd of July", "the party is on the 23\u02B3\u1D48 of July"},
    };
    for (const auto& [language, ascii, typed] : cases) {
        const std::vector<std::string> want = values_read(language, ascii);
        ASSERT_FALSE(want.empty()) << ascii;
        EXPECT_EQ(values_read(language, typed), want) << typed;
    }
}

}  // namespace
}  // namespace grammar
