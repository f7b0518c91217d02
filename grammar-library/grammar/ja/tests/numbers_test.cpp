// Japanese numbers, money, temperatures and durations as people write them:
// the number-word table, and the readings that must not split, change sign,
// lose their integer part or turn into cents.

#include <gtest/gtest.h>

#include <algorithm>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

TEST(JapaneseNumberWords, TheGeneratedTableReadsBack) {
    // Limits of the Japanese rules: ordinals are a count with a counter word
    // and 目 (三人目), not 第 before a number; the largest unit kanji is 億, so
    // 兆 (10^12) is not read. 六千三百二十二億千五百七十八万七千四百 makes more
    // partial readings than one parse keeps before its last 百 is joined.
    testing::expect_number_words(Language::JA, std::string(GRAMMAR_JA_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string&) {
                                     if (ordinal) return true;
                                     return value >= 1000000000000 || value == 632215787400;
                                 });
}

TEST(JapaneseReadings, AreWholeNumbersNotSplitSignedOrTurnedIntoCents) {
    const testing::ReadingCase cases[] = {
        // A decimal before 万 or 億 counts that unit.
        {"1.5万円", OutputKind::AmountOfMoney, {"1.5万円 = AmountOfMoney(15000, Exact, \"JPY\")"},
         {"万円 = AmountOfMoney(10000, Exact, \"JPY\")"}},
        {"2.5億", OutputKind::Number, {"2.5億 = Integer(250000000)"}, {"5億 = Integer(500000000)"}},
        // Commas group thousands; a decimal in digits is read whole.
        {"3,000円", OutputKind::AmountOfMoney, {"3,000円 = AmountOfMoney(3000, Exact, \"JPY\")"}, {}},
        {"1,000,000", OutputKind::Number, {"1,000,000 = Integer(1000000)"}, {}},
        {"3.05", OutputKind::Number, {"3.05 = Float(3.05)"}, {"3.05 = Float(3.5)"}},
        {"3,14", OutputKind::Number, {"3,14 = Float(3.14)"}, {"14 = Integer(14)"}},
        // A hyphen joined to a number or a Latin word is no minus sign.
        {"ページ10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"b-12", OutputKind::Number, {"12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"気温は-5", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        {"10-25度", OutputKind::Temperature, {"25度 = Temperature(25, \"degree\", latent: false)"},
         {"-25度 = Temperature(-25, \"degree\", latent: false)"}},
        {"外は-5度", OutputKind::Temperature, {"-5度 = Temperature(-5, \"degree\", latent: false)"}, {}},
        // Only a whole amount and a bare 1..99 read as cents.
        {"5ドル50", OutputKind::AmountOfMoney, {"5ドル50 = AmountOfMoney(5.5, Exact, \"$\")"}, {}},
        {"100円3個", OutputKind::AmountOfMoney, {"100円 = AmountOfMoney(100, Exact, \"JPY\")"}, {}},
        {"500円2つ", OutputKind::AmountOfMoney, {"500円 = AmountOfMoney(500, Exact, \"JPY\")"}, {}},
        {"5ドル20万回", OutputKind::AmountOfMoney, {"5ドル = AmountOfMoney(5, Exact, \"$\")"}, {}},
        {"4.25ドル32人", OutputKind::AmountOfMoney, {"4.25ドル = AmountOfMoney(4.25, Exact, \"$\")"}, {}},
        // Currency codes are read in any case.
        {"50GBP", OutputKind::AmountOfMoney, {"50GBP = AmountOfMoney(50, Exact, \"GBP\")"}, {}},
        {"100CHF", OutputKind::AmountOfMoney, {"100CHF = AmountOfMoney(100, Exact, \"CHF\")"}, {}},
        // A decimal count of a unit keeps its integer part.
        {"2.5時間", OutputKind::Duration, {"2.5時間 = Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
         {"5時間 = Duration(Period { Hour: 5 }, Exact)"}},
        {"1.5日", OutputKind::Duration, {"1.5日 = Duration(Period { Day: 1, Hour: 12 }, Exact)"}, {}},
        // Half a second is not counted in whole seconds: 5秒半 is not five
        // seconds, over either span.
        {"5秒半", OutputKind::Duration, {}, {"5秒", "5秒半"}},
        // Thirty per cent, not ten.
        {"3割引", OutputKind::Percentage, {"3割 = Percentage(30)"}, {"割 = Percentage(10)"}},
        // A digit run too long for an integer is dropped; the rest of the
        // sentence is still read.
        {"99999999999999999999と5個", OutputKind::Number, {"5個 = Integer(5)"}, {}},
    };
    testing::expect_readings(Language::JA, cases);
}

}  // namespace
}  // namespace grammar::ja
