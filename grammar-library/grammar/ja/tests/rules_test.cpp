// What the Japanese rules report for the shapes where a wrong reading is
// easy: numerals that must not compose, sums of durations, durations turned
// into times and their limit, approximate and exact markers.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

void expect_reports(std::initializer_list<testing::ExactReading> cases) {
    testing::expect_exact_readings(Language::JA, std::span<const testing::ExactReading>(cases.begin(), cases.size()));
}

TEST(JapaneseNumerals, ComposeOnlyASmallerNumberAfterAUnit) {
    expect_reports({
        {"一万二千三百", OutputKind::Number, {"一万二千三百 = Integer(12300)"}},
        {"五千五", OutputKind::Number, {"五千五 = Integer(5005)"}},
        {"百万", OutputKind::Number, {"百万 = Integer(1000000)"}},
        // 二千 is no unit for the second 二千; 二 still counts ones after it.
        {"二千二千", OutputKind::Number, {"二千二 = Integer(2002)", "千 = Integer(1000)"}},
        // 億 takes up to 99999999 after it.
        {"一億99999999", OutputKind::Number, {"一億99999999 = Integer(199999999)"}},
        {"一億99999990", OutputKind::Number, {"一億99999990 = Integer(199999990)"}},
        // 一千 is a thousand, before 万 too; 万 takes at most 9999.
        {"一千万", OutputKind::Number, {"一千万 = Integer(10000000)"}},
        {"12345万", OutputKind::Number, {"12345 = Integer(12345)", "万 = Integer(10000)"}},
        {"マイナスマイナス五", OutputKind::Number, {"マイナス五 = Integer(-5)"}},
        {"三点一四", OutputKind::Number, {"三点一四 = Float(3.14)"}},
        {".5", OutputKind::Number, {".5 = Float(0.5)"}},
    });
}

TEST(JapaneseDurations, SumAChainOnceAndTurnIntoTimes) {
    expect_reports({
        {"2日3時間4分", OutputKind::Duration, {"2日3時間4分 = Duration(Period { Day: 2, Hour: 3, Minute: 4 }, Exact)"}},
        {"1時間と1時間", OutputKind::Duration, {"1時間と1時間 = Duration(Period { Hour: 2 }, Exact)"}},
        {"約3時間と20分", OutputKind::Duration,
         {"約3時間と20分 = Duration(Period { Hour: 3, Minute: 20 }, Approximate)"}},
        // 、 separates two durations; it is no decimal point before 30.
        {"1時間、30分", OutputKind::Duration,
         {"1時間 = Duration(Period { Hour: 1 }, Exact)", "30分 = Duration(Period { Minute: 30 }, Exact)"}},
        // The hour cycle word is 時: 間 is left over.
        {"数時間", OutputKind::Duration, {"数時 = Duration(Period { Hour: 3 }, Approximate)"}},
        {"ちょうど約3時間", OutputKind::Duration, {"ちょうど約3時間 = Duration(Period { Hour: 3 }, Exact)"}},
        {"3時間まるまる", OutputKind::Duration, {"3時間まるまる = Duration(Period { Hour: 3 }, Exact)"}},
        {"まるまる3時間", OutputKind::Duration, {"3時間 = Duration(Period { Hour: 3 }, Exact)"}},
        {"来週から3日後", OutputKind::Time,
         {"来週から3日後 = Time(2013-02-21 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"来週から2週間前", OutputKind::Time,
         {"来週から2週間前 = Time(2013-02-04 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"3日後の来週", OutputKind::Time,
         {"3日後の来週 = Time(2013-02-21 00:00:00 +00:00, Day, Exact, latent: false)"}},
    });
}

// A duration of 1,000 years of 360 days or more is never turned into a time.
TEST(JapaneseDurations, BecomeTimesOnlyBelowAThousandYears) {
    const auto times_over_whole = [](const std::string& sentence) {
        const auto values = testing::stash_values(Language::JA, sentence, DimensionKind::Time);
        return std::count_if(values.begin(), values.end(),
                             [&](const std::string& v) { return v.starts_with(sentence + " = "); });
    };
    EXPECT_EQ(times_over_whole("今から999年"), 1);
    EXPECT_EQ(times_over_whole("999年後"), 1);
    EXPECT_EQ(times_over_whole("今から1000年"), 0);
    EXPECT_EQ(times_over_whole("1000年後"), 0);
    EXPECT_EQ(times_over_whole("12000ヶ月後"), 0);
    EXPECT_EQ(times_over_whole("360000日前"), 0);
}

TEST(JapaneseMoneyAndTemperatures, ReadTheirMarkersOnTheRightSide) {
    expect_reports({
        {"約5ドル", OutputKind::AmountOfMoney, {"約5ドル = AmountOfMoney(5, Approximate, \"$\")"}},
        {"5ドルくらい", OutputKind::AmountOfMoney, {"5ドルくらい = AmountOfMoney(5, Approximate, \"$\")"}},
        {"くらい5ドル", OutputKind::AmountOfMoney, {"5ドル = AmountOfMoney(5, Exact, \"$\")"}},
        {"ちょうど約5ドル", OutputKind::AmountOfMoney, {"ちょうど約5ドル = AmountOfMoney(5, Exact, \"$\")"}},
        {"5ドル50銭", OutputKind::AmountOfMoney, {"5ドル50銭 = AmountOfMoney(5.5, Exact, \"$\")"}},
        // Cents have no cents of their own.
        {"50銭30", OutputKind::AmountOfMoney, {"50銭 = AmountOfMoney(50, Exact, \"cent\")"}},
        {"20米ドル", OutputKind::AmountOfMoney, {"20米ドル = AmountOfMoney(20, Exact, \"USD\")"}},
        {"50円%", OutputKind::Percentage, {}},
        {"摂氏マイナス5度", OutputKind::Temperature, {"摂氏マイナス5度 = Temperature(-5, \"celsius\", latent: false)"}},
        {"華氏マイナス3度", OutputKind::Temperature, {"華氏マイナス3度 = Temperature(-3, \"fahrenheit\", latent: false)"}},
        {"25の度", OutputKind::Temperature, {}},
    });
}

}  // namespace
}  // namespace grammar::ja
