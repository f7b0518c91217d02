// Italian numbers, money and durations as people write them: the number-word
// table (numbers written as one word), and the readings that must not split,
// change sign or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::it {
namespace {

TEST(ItalianNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Italian rules: their ordinal words go from zeroth to
    // tenth. Numbers of a billion and more written with all their parts take
    // more composition passes than a parse makes, and are left out.
    testing::expect_number_words(Language::IT, std::string(GRAMMAR_IT_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string&) {
                                     if (ordinal) return value > 10;
                                     return value >= 1000000000;
                                 });
}

TEST(ItalianReadings, AreWholeWordsNotSplitSignedOrTurnedIntoCents) {
    const testing::ReadingCase cases[] = {
        // Numbers written as one word are read, and only at word edges.
        {"duecentocinquanta", OutputKind::Number, {"duecentocinquanta = Integer(250)"}, {"cinquanta = Integer(50)"}},
        {"trentuno giorni", OutputKind::Number, {"trentuno = Integer(31)"}, {"uno = Integer(1)"}},
        {"sono annoiato", OutputKind::Time, {}, {"anno = Time(2013-01-01 00:00:00 +00:00, Year, Exact, latent: false)"}},
        // A decimal before a scale word is one number.
        {"3,5 milioni di abitanti", OutputKind::Number, {"3,5 milioni = Integer(3500000)"}, {"3,5 = Float(3.5)"}},
        // A hyphen joined to the word before it is no minus sign.
        // Digits after a decimal comma are no number of their own.
        {"4,25 euro", OutputKind::Number, {"4,25 = Float(4.25)"}, {"25 = Integer(25)"}},
        {"pagine 10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"scendi a -5", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        // Only a whole amount and a whole 1..99 with no scale word after it
        // read as cents.
        {"10 euro e 50", OutputKind::AmountOfMoney, {"10 euro e 50 = AmountOfMoney(10.5, Exact, \"EUR\")"}, {}},
        {"4,25 euro e 32 persone", OutputKind::AmountOfMoney, {"4,25 euro = AmountOfMoney(4.25, Exact, \"EUR\")"},
         {"4,25 euro e 32 = AmountOfMoney(4.57, Exact, \"EUR\")"}},
        {"3 euro 20 mila volte", OutputKind::AmountOfMoney, {}, {"3 euro 20 = AmountOfMoney(3.2, Exact, \"EUR\")"}},
        // A decimal count of a unit keeps its whole part.
        {"2,5 giorni", OutputKind::Duration, {"2,5 giorni = Duration(Period { Day: 2, Hour: 12 }, Exact)"}, {}},
        {"1 anno e tre quarti", OutputKind::Duration, {"1 anno e tre quarti = Duration(Period { Year: 1, Month: 9 }, Exact)"}, {}},
    };
    testing::expect_readings(Language::IT, cases);
}

}  // namespace
}  // namespace grammar::it
