// German numbers as people write them: the number-word table and the
// readings that must not split, change sign or end inside a word.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

TEST(GermanNumberWords, TheGeneratedTableReadsBack) {
    // Limit of the German rules: "Billion" (10^12) is not among their scale
    // words, which stop at "Milliarde"; the ordinal of a milliard is read as
    // "milliardste", not as the generated "Milliardeste".
    testing::expect_number_words(Language::DE, std::string(GRAMMAR_DE_TEST_DATA) + "/number_words.tsv",
                                 [](bool, std::int64_t, const std::string& words) {
                                     return words.find("Billion") != std::string::npos ||
                                            words.find("Milliardeste") != std::string::npos;
                                 });
}

TEST(GermanReadings, AreNotSplitOrSigned) {
    const testing::ReadingCase cases[] = {
        // A decimal before a scale word is one number.
        {"3,5 millionen einwohner", OutputKind::Number, {"3,5 millionen = Integer(3500000)"}, {"3,5 = Float(3.5)"}},
        {"2,5 tausend leute", OutputKind::Number, {"2,5 tausend = Integer(2500)"}, {}},
        {"1,2 milliarden", OutputKind::Number, {"1,2 milliarden = Integer(1200000000)"}, {}},
        // A hyphen joined to the word before it is no minus sign.
        {"seiten 10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"zimmer b-12", OutputKind::Number, {"12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"stell es auf -5", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        {"minus minus fünf", OutputKind::Number, {"minus fünf = Integer(-5)"}, {"minus minus fünf = Integer(5)"}},
        // A suffix letter counts thousands unless a word character follows;
        // a decimal with a whole product is an integer.
        {"ich habe 2,5k", OutputKind::Number, {"2,5k = Integer(2500)"}, {}},
        {"5kg mehl", OutputKind::Number, {}, {"5k = Integer(5000)"}},
        // Digits joined by a comma to more digits are no number of their own.
        {"der wert ist 1,5", OutputKind::Number, {"1,5 = Float(1.5)"}, {"5 = Integer(5)", "1 = Integer(1)"}},
        // A word ending inside a longer word is not reported.
        {"zweiundzwanzig", OutputKind::Number, {"zweiundzwanzig = Integer(22)"}, {"zwei = Integer(2)"}},
        // Units compose only with a tens ordinal, not with any ordinal that
        // ends in zero.
        {"fünfundzwanzigtausendzweihundertvierzigste", OutputKind::Ordinal,
         {"fünfundzwanzigtausendzweihundertvierzigste = Ordinal(25240)"},
         {"fünfundzwanzigtausendzweihundertvierzigste = Ordinal(20245)"}},
        {"dreiundachtzigtausendzweihundertste", OutputKind::Ordinal, {"dreiundachtzigtausendzweihundertste = Ordinal(83200)"}, {}},
        // A candidate ending inside a word is not reported.
        {"5 prozentual", OutputKind::Percentage, {}, {"5 prozent = Percentage(5)"}},
        {"3,5 millionen euro", OutputKind::AmountOfMoney, {"3,5 millionen euro = AmountOfMoney(3500000, Exact, \"EUR\")"},
         {"millionen euro = AmountOfMoney(1000000, Exact, \"EUR\")"}},
        // The integer before a multiplier ordinal must leave room for it.
        {"zweitausendfünfhundert dreihundertste", OutputKind::Ordinal, {}, {"zweitausendfünfhundert dreihundertste = Ordinal(2800)"}},
    };
    testing::expect_readings(Language::DE, cases);
}

}  // namespace
}  // namespace grammar::de
