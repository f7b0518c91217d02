// Spanish numbers, money and durations as people write them: the number-word
// table and the readings that must not split, change sign or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

TEST(SpanishNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Spanish rules: "billón" (10^12) is not among their scale
    // words, which stop at "mil millones"; their ordinal words go from first
    // up to the thirty-ninth.
    testing::expect_number_words(Language::ES, std::string(GRAMMAR_ES_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string& words) {
                                     if (ordinal) return value > 39;
                                     return words.find("bill") != std::string::npos;
                                 });
}

TEST(SpanishReadings, AreNotSplitSignedOrTurnedIntoCents) {
    const testing::ReadingCase cases[] = {
        // A decimal before a scale word is one number.
        {"3,5 millones de habitantes", OutputKind::Number, {"3,5 millones = Integer(3500000)"}, {"3,5 = Float(3.5)"}},
        {"3,5 millones de euros", OutputKind::AmountOfMoney, {"3,5 millones de euros = AmountOfMoney(3500000, Exact, \"EUR\")"}, {}},
        {"2,5 mil personas", OutputKind::Number, {"2,5 mil = Integer(2500)"}, {}},
        // A hyphen joined to the word before it is no minus sign.
        {"páginas 10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"habitación b-12", OutputKind::Number, {"12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"baja a -5", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        {"menos cinco", OutputKind::Number, {"menos cinco = Integer(-5)"}, {}},
        // Only a whole amount and a whole 1..99 with no scale word after it
        // read as cents.
        {"10 dólares 50", OutputKind::AmountOfMoney, {"10 dólares 50 = AmountOfMoney(10.5, Exact, \"$\")"}, {}},
        {"4,25 dólares y 32 personas", OutputKind::AmountOfMoney, {"4,25 dólares = AmountOfMoney(4.25, Exact, \"$\")"},
         {"4,25 dólares y 32 = AmountOfMoney(4.57, Exact, \"$\")"}},
        {"3 dólares 20 mil veces", OutputKind::AmountOfMoney, {}, {"3 dólares 20 = AmountOfMoney(3.2, Exact, \"$\")"}},
        {"22,5 dólares 3 veces", OutputKind::AmountOfMoney, {"22,5 dólares = AmountOfMoney(22.5, Exact, \"$\")"},
         {"22,5 dólares 3 = AmountOfMoney(22.53, Exact, \"$\")"}},
        // A decimal count of a unit keeps its whole part.
        {"2,5 días", OutputKind::Duration, {"2,5 días = Duration(Period { Day: 2, Hour: 12 }, Exact)"}, {}},
        {"3,5 minutos", OutputKind::Duration, {"3,5 minutos = Duration(Period { Minute: 3, Second: 30 }, Exact)"}, {}},
        // A suffix letter counts thousands unless a word character follows.
        {"5k euros", OutputKind::AmountOfMoney, {"5k euros = AmountOfMoney(5000, Exact, \"EUR\")"}, {}},
        {"5kg de harina", OutputKind::Number, {}, {"5k = Integer(5000)"}},
    };
    testing::expect_readings(Language::ES, cases);
}

}  // namespace
}  // namespace grammar::es
