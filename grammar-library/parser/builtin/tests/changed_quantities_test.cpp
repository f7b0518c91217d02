// Quantities (numbers, ordinals, amounts, percentages, durations) beside a
// sign, a word or another quantity that changes them, which the rules do not
// read with them: what was said is not the value the rules would give, so
// nothing is reported for the span, while the same quantity without that
// neighbour still is. Each sentence is asked for every kind, at Wednesday
// 2026-12-16 09:30 UTC.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

struct QuantityReading {
    Language language;
    const char* sentence;
    // Exactly what is reported, as "span = value", in any order.
    std::vector<std::string> reported;
};

void expect_quantities(std::span<const QuantityReading> cases) {
    for (const QuantityReading& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kAllOutputKinds, "2026-12-16 09:30:00", "UTC");
        auto wanted = c.reported;
        std::ranges::sort(got);
        std::ranges::sort(wanted);
        EXPECT_EQ(got, wanted) << language_code(c.language) << ": " << c.sentence;
    }
}

std::string integer(const char* span, const char* value) { return std::string(span) + " = Integer(" + value + ")"; }
std::string fraction(const char* span, const char* value) { return std::string(span) + " = Float(" + value + ")"; }

// Digits, a decimal mark, an exponent or a sign glued to a number that the
// rules did not take with it: no piece of it is a value.
TEST(ChangedQuantities, SignsAndMarksGluedToANumber) {
    const QuantityReading cases[] = {
        {Language::EN, "set the oven to 2^5", {}},
        {Language::EN, "add 1.5e3 grams", {}},
        {Language::EN, "connect to 10.0.0.1", {}},
        {Language::FR, "multiplie par 3,2e4", {}},
        {Language::KO, "5/17/2018에 만나요", {}},
        // A list of numbers keeps its numbers, and so does a name with a
        // number ("SCP-173"-like) and a decimal the rules read.
        {Language::EN, "pages 12,14,16",
         {integer("12", "12"), integer("14", "14"), integer("16", "16")}},
        {Language::EN, "add 2.5 cups", {fraction("2.5", "2.5")}},
    };
    expect_quantities(cases);
}

// A sign or word of negation the rules did not read: the number is not
// reported as if it were positive.
TEST(ChangedQuantities, NegationNotReadDropsTheNumber) {
    const QuantityReading cases[] = {
        {Language::EN, "it was − 4 outside", {}},
        {Language::JA, "マイナス 一 と 二 分の 一", {}},
        {Language::ES, "restale 4", {integer("4", "4")}},
    };
    expect_quantities(cases);
}

// A fraction the rules do not read as one: over, out of, sur, sobre, su, a
// denominator after a number, a whole and a fraction joined by "and".
TEST(ChangedQuantities, FractionsNotReadAsOneGiveNothing) {
    const QuantityReading cases[] = {
        {Language::EN, "add 2 over 3 of the flour", {}},
        {Language::EN, "two out of three", {}},
        {Language::EN, "pour two and three eighths cups", {}},
        {Language::FR, "ajoute 2 1/4 tasses", {}},
        {Language::FR, "cent et deux tiers", {}},
        {Language::FR, "cinq neuvièmes de litre", {fraction("cinq neuvièmes", "0.5555555555555556")}},
        {Language::ES, "uno sobre cuatro", {}},
        {Language::ES, "tres veinteavos", {}},
        {Language::ES, "ciento veinte cuartos", {}},
        {Language::ES, "ciento cuarenta y dos quintos", {}},
        {Language::PT_PT, "cento e vinte quartos", {}},
        {Language::PT_PT, "cento e vinte e dois quartos", {}},
        // A number word right before a fraction it was not read with.
        {Language::ES, "tres dos quintos", {}},
        {Language::EN, "add three two fifths", {}},
        {Language::IT, "due su cinque", {}},
        {Language::PT_BR, "dois sobre cinco", {}},
        {Language::DE, "zwei drittel Mehl", {}},
        {Language::KO, "이십과 오분의 삼", {}},
        {Language::KO, "넷 중 하나", {}},
        {Language::JA, "１２ / ３", {}},
        // The fraction the rules read stays, and so does a number beside a
        // word that is no fraction.
        {Language::EN, "add three quarters", {fraction("three quarters", "0.75")}},
        {Language::EN, "two and a half", {fraction("two and a half", "2.5")}},
        // Italian reads a whole and a fraction in words joined by "e",
        // Spanish and Portuguese by "con" and "com".
        {Language::IT, "tre e due terzi", {fraction("tre e due terzi", "3.6666666666666665")}},
        {Language::ES, "cuatro con dos tercios", {fraction("cuatro con dos tercios", "4.666666666666667")}},
        {Language::PT_PT, "quatro com dois terços", {fraction("quatro com dois terços", "4.666666666666667")}},
        {Language::EN, "add 2 1/2 cups of sugar", {fraction("2 1/2", "2.5")}},
        {Language::FR, "ajoute 1 sur 4 du sucre", {fraction("1 sur 4", "0.25")}},
        {Language::ES, "cuatro personas", {integer("cuatro", "4")}},
        {Language::ES, "veinte cuartos", {fraction("veinte cuartos", "5")}},
        {Language::PT_PT, "vinte quartos", {fraction("vinte quartos", "5")}},
        {Language::ES, "dos quintos", {fraction("dos quintos", "0.4")}},
        {Language::PT_PT, "um milhão e meio", {integer("um milhão e meio", "1500000")}},
    };
    expect_quantities(cases);
}

// Scale words and suffixes the rules do not read: "3 dozen" is no 3, French,
// Spanish and Italian "billion" is a million millions.
TEST(ChangedQuantities, ScaleWordsNotReadDropTheNumber) {
    const QuantityReading cases[] = {
        {Language::EN, "buy 2 doz eggs", {}},
        {Language::EN, "it costs 5 lakh", {}},
        {Language::FR, "1 billion", {}},
        {Language::ES, "3 docenas de huevos", {}},
        {Language::ES, "2 billones", {}},
        // Nor a part of the number after the scale word it did not read.
        {Language::ES, "tres billones doscientos mil", {}},
        {Language::ES, "doscientos mil", {integer("doscientos mil", "200000")}},
        {Language::IT, "4 dozzine di uova", {}},
        {Language::IT, "2 bilioni", {}},
        {Language::PT_BR, "duas dúzias de ovos", {}},
        {Language::JA, "二 ダース", {}},
        // The scale words the rules read stay.
        {Language::EN, "buy 2 dozen eggs", {integer("2 dozen", "24")}},
        {Language::FR, "2 douzaines d'oeufs", {integer("2 douzaines", "24")}},
        {Language::EN, "buy 2 eggs", {integer("2", "2")}},
        // A word that starts with a one-letter suffix is no suffix, whatever
        // letter goes on after it.
        {Language::EN, "buy 5 kites", {integer("5", "5")}},
        {Language::EN, "buy 5 kébabs", {integer("5", "5")}},
    };
    expect_quantities(cases);
}

// Digit groups and compound ordinals the rules read only in part.
TEST(ChangedQuantities, NumbersInPartsGiveNothing) {
    const QuantityReading cases[] = {
        {Language::EN, "there were 12 500 people", {}},
        {Language::KO, "40 000 명", {}},
        {Language::ES, "el centésimo vigésimo puesto", {}},
        {Language::ES, "el centesimo trigesimo segundo puesto", {}},
        {Language::ES, "el vigésimo quinto puesto", {"vigésimo quinto = Ordinal(25)"}},
        {Language::JA, "一万零五百", {}},
        // A comma before three digits may group them.
        {Language::JA, "合計 は ３ 、 ２５０", {}},
        {Language::JA, "３ 、 ５", {integer("３", "3"), integer("５", "5")}},
        // Groups of other lengths are numbers of their own.
        {Language::EN, "rooms 12 4000", {integer("12", "12"), integer("4000", "4000")}},
    };
    expect_quantities(cases);
}

// An amount with cents or another currency beside it that the rules did not
// read with it, and a duration said in parts the rules did not sum.
TEST(ChangedQuantities, AmountsAndDurationsInPartsGiveNothing) {
    const QuantityReading cases[] = {
        // Spanish reads the cents after "con": the whole amount, not a piece.
        {Language::ES, "cuesta 12 euros con 40", {"12 euros con 40 = AmountOfMoney(12.4, Exact, \"EUR\")"}},
        {Language::PT_BR, "custa 12 reais com 40", {}},
        {Language::EN, "it was 10 $ 30 $", {}},
        {Language::EN, "they lost 75 USD million", {}},
        {Language::KO, "2년 반 동안", {}},
        {Language::JA, "3 秒 半 待って", {}},
        {Language::KO, "한 달 열흘 동안", {}},
        {Language::KO, "두 달 5일 동안 여행", {}},
        {Language::KO, "두 달 동안 여행",
         {"두 달 동안 = Duration(Period { Month: 2 }, Exact)"}},
        // Digits glued to a currency's code are no cents of the amount
        // before it: "3 USD50" is no 3.50; with a space they are.
        {Language::EN, "give away 3 USD50 cards", {"3 = Integer(3)"}},
        {Language::EN, "it costs 3 USD 50", {"3 USD 50 = AmountOfMoney(3.5, Exact, \"USD\")"}},
        // Without the neighbour the amount stands.
        {Language::ES, "cuesta 12 euros",
         {"12 euros = AmountOfMoney(12, Exact, \"EUR\")"}},
    };
    expect_quantities(cases);
}

// A number joined by "or", "and", "to" or a dash to the count of a measure
// after it, which the rules did not read as one quantity: the measure
// counts what both say ("two or three minutes" is no 3 minutes), so neither
// the number nor the measure is reported. Sums and halves the rules read
// stay, and so do two numbers that count no measure.
TEST(ChangedQuantities, ANumberJoinedToTheCountOfAMeasureGivesNothing) {
    const QuantityReading cases[] = {
        {Language::EN, "snooze for four or five minutes", {}},
        {Language::EN, "it lasted thirty and six hours", {}},
        {Language::EN, "it costs 15 or 20 dollars", {}},
        {Language::EN, "bake it 40-45 minutes", {}},
        {Language::EN, "heat to 180 or 200 degrees", {}},
        {Language::DE, "in drei oder vier Tagen", {}},
        {Language::DE, "etwa 20 bis 30 Minuten", {}},
        {Language::ES, "faltan tres o cuatro días", {}},
        {Language::FR, "attends cinq ou six minutes", {}},
        {Language::IT, "mancano tre o quattro giorni", {}},
        {Language::PT_PT, "espera cinco ou seis minutos", {}},
        {Language::PT_BR, "entre três e cinco dias", {}},
        {Language::KO, "5~10분 기다려", {}},
        // Nor a time read from that number or that measure: no 5th of the
        // month, no offset of 20 minutes.
        {Language::FR, "fais-le cuire le cinq ou six minutes", {}},
        {Language::KO, "10~20분 뒤에 불 꺼 줘", {}},
        // Read as one by the rules, or no measure after the second number.
        {Language::EN, "wait one and a half hours", {"one and a half hours = Duration(Period { Hour: 1, Minute: 30 }, Exact)"}},
        {Language::EN, "for 3 hours and 20 minutes", {"for 3 hours and 20 minutes = Duration(Period { Hour: 3, Minute: 20 }, Exact)"}},
        {Language::EN, "invite 4 or 5 people", {integer("4", "4"), integer("5", "5")}},
        {Language::DE, "in drei Tagen", {"in drei Tagen = Time(2026-12-19 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {Language::FR, "deux heures et demie", {"deux heures et demie = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}},
    };
    expect_quantities(cases);
}

// A span of bare numbers whose last number counts a measure said after it
// ("between two and four hours") is no span of clock hours: no time is
// reported there. Where the rules read the unit word as the clock's own
// (French "heures", Italian "ore", Spanish "horas" after an article), or a
// clock time is written with its separator or a 12-hour marker, the span
// stays.
TEST(ChangedQuantities, ABareHourSpanBeforeAUnitIsNoClockSpan) {
    const std::string afternoon =
        "Between(2026-12-16 15:00:00 +00:00, 2026-12-16 17:00:00 +00:00, Exact, latent: false)";
    const QuantityReading cases[] = {
        {Language::EN, "the drive takes between three and five hours", {}},
        {Language::EN, "from 6 to 8 degrees tonight",
         {"tonight = Between(2026-12-16 18:00:00 +00:00, 2026-12-17 00:00:00 +00:00, Exact, latent: false)"}},
        {Language::EN, "run between 3 and 6 km", {integer("3", "3"), integer("6", "6")}},
        {Language::DE, "das dauert zwischen drei und fünf Stunden", {}},
        {Language::ES, "tarda entre tres y cinco horas", {}},
        {Language::PT_PT, "demora entre três e cinco horas", {}},
        {Language::EN, "between 3 and 5 pm", {"between 3 and 5 pm = " + afternoon}},
        {Language::FR, "entre trois et cinq heures", {"entre trois et cinq heures = " + afternoon}},
        {Language::IT, "tra le tre e le cinque", {"tra le tre e le cinque = " + afternoon}},
        {Language::ES, "de las 10:30 a las 12 horas", {"de las 10:30 a las 12 = Between(2026-12-16 10:30:00 +00:00, 2026-12-16 12:00:00 +00:00, Exact, latent: false)"}},
    };
    expect_quantities(cases);
}

}  // namespace
// A measure whose number carries a scale suffix glued to its digits: read
// with the suffix, or, where the rules read no such suffix, not at all. A
// unit letter is never read twice ("300k K" is no 300 kelvin), and a
// temperature whose unit is a currency's scale is no temperature.
TEST(ChangedQuantities, AScaleSuffixOnAMeasureIsReadWithItOrNothing) {
    const QuantityReading cases[] = {
        {Language::EN, "cool the sample to 300k K", {"300k K = Temperature(300000, \"kelvin\", latent: false)"}},
        {Language::FR, "refroidir à 50k K", {"50k K = Temperature(50000, \"kelvin\", latent: false)"}},
        {Language::DE, "bei 40k K lagern", {"40k K = Temperature(40000, \"kelvin\", latent: false)"}},
        {Language::PT_BR, "chegou a 200k K", {}},
        {Language::PT_BR, "custa 3k reais", {}},
        // A unit said once, or a scale and then another unit, stays.
        {Language::EN, "it is 20 kelvin", {"20 kelvin = Temperature(20, \"kelvin\", latent: false)"}},
        {Language::PT_BR, "está a 20 k", {"20 k = Temperature(20, \"kelvin\", latent: false)"}},
        {Language::EN, "300 celsius kelvin", {"300 celsius kelvin = Temperature(300, \"kelvin\", latent: false)"}},
        {Language::FR, "ça coûte 3k euros", {"3k euros = AmountOfMoney(3000, Exact, \"EUR\")"}},
    };
    expect_quantities(cases);
}

}  // namespace grammar
