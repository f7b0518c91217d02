// English temperatures, currency units, amounts of money and percentages.

#include <gtest/gtest.h>

#include <algorithm>

#include "grammar/testing/stash.hpp"

namespace grammar::en {
namespace {

using testing::contains;
using testing::values_over;

// The unit is unset when the sentence gives a bare number. The word "degree" counts as a unit but
// names no scale, so a reading can have a unit and still be latent; the caller therefore states
// both.
std::string temperature(double value, std::optional<std::string_view> unit, bool latent) {
    return debug_text(Dimension(TemperatureReading{value, unit, latent}));
}
// Precision comes last with a default, so only the rows with a hedge such as "about" need to give
// it.
std::string money(double value, std::optional<std::string_view> unit, Precision p = Precision::Exact) {
    return debug_text(Dimension(MoneyValue{value, unit, p}));
}
// The code is either a sign or a letter code, and the two are different values: "$" is not "USD".
std::string unit(std::string_view code) { return debug_text(Dimension(MoneyUnit{code})); }

TEST(EnglishTemperatures, ScalesAndLatency) {
    // Naming a scale is what ends latency: "20" and "20 degrees" stay latent, while "20 c" does
    // not.
    testing::expect_made_values(Language::EN, DimensionKind::Temperature, {
        {"20", temperature(20, std::nullopt, true)},
        {"20 degrees", temperature(20, "degree", true)},
        {"20 °", temperature(20, "degree", true)},
        {"20 deg.", temperature(20, "degree", true)},
        {"20 degrees celsius", temperature(20, "celsius", false)},
        {"20 degrees fahrenheit", temperature(20, "fahrenheit", false)},
        {"20 degrees kelvin", temperature(20, "kelvin", false)},
        {"20 celsius", temperature(20, "celsius", false)},
        {"20 c", temperature(20, "celsius", false)},
        {"20 c.", temperature(20, "celsius", false)},
        {"20 centigrade", temperature(20, "celsius", false)},
        {"20 f", temperature(20, "fahrenheit", false)},
        {"20 k", temperature(20, "kelvin", false)},
        {"98.6 fahrenheit", temperature(98.6, "fahrenheit", false)},
        // Kelvin also takes a temperature that has a scale already.
        {"300 celsius kelvin", temperature(300, "kelvin", false)},
    });
    // Checks each value over the sentence, so that no other rule leaves a reading of "20 degrees"
    // that is not latent. The loop would pass on an empty list; the row in the table above
    // requires the value to be there.
    for (const auto& v : values_over(Language::EN, "20 degrees", DimensionKind::Temperature)) {
        EXPECT_NE(v.find("latent: true"), std::string::npos) << v;
    }
    // Celsius and Fahrenheit take only latent temperatures.
    EXPECT_TRUE(values_over(Language::EN, "20 celsius fahrenheit", DimensionKind::Temperature).empty());
    // Only white space may stand between the number and its scale.
    EXPECT_TRUE(values_over(Language::EN, "20 hot celsius", DimensionKind::Temperature).empty());
    // No expression starts or ends between two lower-case letters.
    EXPECT_TRUE(values_over(Language::EN, "okay", DimensionKind::Temperature, "k").empty());
}

TEST(EnglishCurrencies, WordsAndSignsNameTheirCodes) {
    // The third entry is the part of the sentence that the unit must cover. A word that several
    // currencies share gives a general unit ("dollars" is "$", "kroner" is "KR"), and a qualified
    // name gives the exact code. Both can stand in one sentence: "10 british pounds" has GBP over
    // "british pounds" and "£" over "pounds" alone.
    testing::expect_made_values(Language::EN, DimensionKind::MoneyUnit, {
        {"5 bucks", unit("USD"), "bucks"},
        {"5 us dollars", unit("USD"), "us dollars"},
        {"5 usd", unit("USD"), "usd"},
        {"5 dollars", unit("$"), "dollars"},
        {"10 pounds", unit("£"), "pounds"},
        {"10 british pounds", unit("GBP"), "british pounds"},
        {"10 british pounds", unit("£"), "pounds"},
        {"10 quid", unit("GBP"), "quid"},
        {"danish kroner", unit("DKK"), "danish kroner"},
        {"danish kroner", unit("KR"), "kroner"},
        {"kr", unit("KR"), "kr"},
        {"100 yen", unit("JPY"), "yen"},
        {"¥", unit("¥"), "¥"},
        {"5c", unit("cent"), "c"},
        {"cents", unit("cent"), "cents"},
        {"penny", unit("cent"), "penny"},
        {"pennies", unit("cent"), "pennies"},
        {"¢", unit("cent"), "¢"},
        {"€20", unit("EUR"), "€"},
        {"euros", unit("EUR"), "euros"},
        {"euro", unit("EUR"), "euro"},
        {"eur", unit("EUR"), "eur"},
        {"bitcoins", unit("฿"), "bitcoins"},
        {"฿", unit("฿"), "฿"},
        {"south korean wons", unit("KRW"), "south korean wons"},
        {"won", unit("KRW"), "won"},
        {"₩", unit("KRW"), "₩"},
        {"hong-kong dollars", unit("HKD"), "hong-kong dollars"},
        {"swedish kronor", unit("SEK"), "swedish kronor"},
        {"rs. 5", unit("INR"), "rs."},
        {"renmimbis", unit("CNY"), "renmimbis"},
    });
    // The plain word must not be narrowed to one country's dollar.
    EXPECT_FALSE(contains(values_over(Language::EN, "5 dollars", DimensionKind::MoneyUnit, "dollars"), unit("USD")));
    // Here the whole stash is searched, whatever part a value covers. "eu" is the start of "eur"
    // and "euro" and must not be taken for either.
    for (const char* sentence : {"eu", "hello world"}) {
        const auto p = testing::parse(Language::EN, sentence);
        for (const auto& v : p.stash.values()) EXPECT_NE(v.value.kind(), DimensionKind::MoneyUnit) << sentence;
    }
}

TEST(EnglishCurrencies, ARuleFindsEachPlaceOnceAndStopsWhereItFindsNone) {
    const RuleSet& set = testing::rules_of(Language::EN);
    const auto& terminal = set.terminal_rules();
    // The currency rules, "$" first and "cent" last.
    ASSERT_NE(set.symbols().find("$"), nullptr);
    // The first rule is found by its symbol, so rules may be added before it without touching the
    // test. The 21 currency rules must stay next to each other in the list, though. The assertion
    // before this line is what allows the lookup to be dereferenced here.
    const auto currencies = std::find_if(terminal.begin(), terminal.end(),
                                         [&](const RulePtr& r) { return r->rule_sym() == *set.symbols().find("$"); });
    // Also stops the test when "$" is not found, since the distance is then 0, and keeps the loop
    // below from running past the end.
    ASSERT_GE(terminal.end() - currencies, 21);
    for (auto it = currencies; it != currencies + 21; ++it) {
        const Rule& rule = **it;
        // Calls the rule directly, without the parser, on a text that holds no currency. Finding
        // nothing is a success with no nodes, not an error, and the status tells that the rule
        // need not be tried again.
        const auto none = rule.apply(Stash{}, "hello world");
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->nodes.empty());
        EXPECT_EQ(none->status, ParsingStatus::Exhausted) << set.symbols().text(rule.rule_sym());
    }
    // "$" over "5 dollars, 6 dollars": two values, then none once they are in
    // the stash, and the rule is not exhausted.
    const Rule& dollar = **currencies;
    // Holds the same currency twice, so one call must return both places and not just the first.
    const std::string_view sentence = "5 dollars, 6 dollars";
    auto first = dollar.apply(Stash{}, sentence);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->nodes.size(), 2u);
    Stash stash;
    // The nodes are moved into the stash, so the first result must not be read after this loop.
    // The second call depends on them: it is the stash that tells the rule both places are already
    // taken.
    for (auto& n : first->nodes) stash.push(std::move(n));
    const auto again = dollar.apply(stash, sentence);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->nodes.empty());
    EXPECT_EQ(again->status, ParsingStatus::Continue);
}

TEST(EnglishMoney, AmountsAndTheirCents) {
    // The second number counts hundredths of the first amount's unit, whatever that unit is: 3
    // dollars 250 cents is 3 + 250/100 = 5.5, and 5 cents 20 cents is 5.2 cents. A bare number is
    // treated alike, so "3 dollars 5" is 3.05 and not 3.5.
    testing::expect_made_values(Language::EN, DimensionKind::AmountOfMoney, {
        {"10 dollars", money(10, "$")},
        {"$10", money(10, "$")},
        {"10 dollars 50 cents", money(10.5, "$")},
        {"10 dollars and 50 cents", money(10.5, "$")},
        {"10 dollars 50", money(10.5, "$")},
        {"10 dollars and 50", money(10.5, "$")},
        {"3 dollars 250 cents", money(5.5, "$")},
        {"3 dollars 5", money(3.05, "$")},
        // The first amount may itself be in cents.
        {"5 cents 20 cents", money(5.2, "cent")},
        {"5 cents 3 cents", money(5.03, "cent")},
        {"5 cents", money(5, "cent")},
        // A bare number before a word that goes on with the sentence is
        // the cents; before another word, which may say what it counts
        // ("3 dollars 20 euros"), it joins nothing.
        {"3 dollars 20 for the bus", money(3.2, "$"), "3 dollars 20"},
        {"about 5 euros", money(5, "EUR", Precision::Approximate)},
        {"approx. 5 euros", money(5, "EUR", Precision::Approximate)},
        {"close to 5 euros", money(5, "EUR", Precision::Approximate)},
        {"exactly 5 euros", money(5, "EUR")},
        {"5 euros", money(5, "EUR")},
        // An approximate part does not make the sum approximate.
        {"about 3 dollars 20 cents", money(3.2, "$")},
    });
    // Only the joined amount is ruled out here; the check says nothing about other amounts over
    // the sentence.
    EXPECT_FALSE(contains(values_over(Language::EN, "3 dollars 20 euros", DimensionKind::AmountOfMoney), money(3.2, "$")));
    // The parts join directly or through "and". Another word or a comma between them leaves no
    // amount over the whole.
    EXPECT_TRUE(values_over(Language::EN, "3 dollars plus 20 cents", DimensionKind::AmountOfMoney).empty());
    EXPECT_TRUE(values_over(Language::EN, "3 dollars, 20 cents", DimensionKind::AmountOfMoney).empty());
}

TEST(EnglishPercentages, SignsAndWords) {
    // One expected text serves all the spellings, so a sign, an abbreviation and a spelled-out
    // number must give the very same value.
    const std::string five = debug_text(Dimension(Percentage{5}));
    for (const char* sentence : {"5%", "5 %", "5 per cent", "5 percent", "5 p.c.", "5 per cents", "five percent"}) {
        EXPECT_TRUE(contains(values_over(Language::EN, sentence, DimensionKind::Percentage), five)) << sentence;
    }
    // The sign and the decimals of the number carry over to the percentage.
    EXPECT_TRUE(contains(values_over(Language::EN, "-5%", DimensionKind::Percentage), debug_text(Dimension(Percentage{-5}))));
    EXPECT_TRUE(contains(values_over(Language::EN, "12.5%", DimensionKind::Percentage), debug_text(Dimension(Percentage{12.5}))));
    // A space may stand before the sign, as in "5 %", but a dash may not.
    EXPECT_TRUE(values_over(Language::EN, "5 - %", DimensionKind::Percentage).empty());
}

}  // namespace
}  // namespace grammar::en
