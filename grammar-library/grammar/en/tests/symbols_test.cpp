// The English symbol numbering and rule lists: the ranking model names rules
// and pattern leaves by these numbers.

#include <gtest/gtest.h>

#include <algorithm>

#include "grammar/en/rules.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::en {
namespace {

using testing::rule_names;

TEST(EnglishSymbols, TheNumbersBuilderPutsTextOnlyRulesInTheTerminalList) {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    ASSERT_TRUE(build_rules_en_numbers(b));

    const RuleSet set = std::move(b).build();
    // Text-only rules go to the terminal list, except "few" and "decimal
    // number", which are applied in the passes.
    EXPECT_EQ(rule_names(set.terminal_rules(), set.symbols()),
              (std::vector<std::string>{"integer (0..19)", "single", "a pair", "couple", "some", "several", "bunch",
                                        "integer (20..90)", "integer (numeric)", "integer with thousands separator ,",
                                        "100, 1_000, 1_000_000, 1_000_000_000", "dozen", "dot digits",
                                        "decimal with thousands separator", "ordinals (first..19th)",
                                        "ordinals (20th...90th)", "ordinal (100, 1_000, 1_000_000)",
                                        "ordinal (digits)"}));
}

TEST(EnglishSymbols, TheDurationBuilderFillsBothListsInItsOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    ASSERT_TRUE(build_rules_en_duration(b));
    const RuleSet set = std::move(b).build();
    const auto terminal = rule_names(set.terminal_rules(), set.symbols());
    ASSERT_GT(terminal.size(), 11u);
    EXPECT_EQ(terminal.front(), "second (unit-of-duration)");
    EXPECT_EQ(terminal[11], "fortnight");
    EXPECT_EQ(terminal.back(), "number.number hours");
    const auto& composed = set.composition_rules();
    ASSERT_FALSE(composed.empty());
    EXPECT_EQ(set.symbols().text(composed.front()->rule_sym()), "<integer> <unit-of-duration>");
    EXPECT_EQ(set.symbols().text(composed.back()->rule_sym()), "<duration> exactly");
    // The two "in <duration>" rules share their name's symbol.
    EXPECT_EQ(composed[13]->rule_sym(), composed[14]->rule_sym());
    EXPECT_EQ(set.symbols().text(composed[13]->rule_sym()), "in <duration>");
}

TEST(EnglishSymbols, TheEntryRulesComeLastAndShareEarlierTexts) {
    const RuleSet& set = testing::rules_of(Language::EN);
    const SymbolTable& t = set.symbols();
    const auto terminal = rule_names(set.terminal_rules(), t);
    const std::vector<std::string> currencies = {"$",   "USD", "AUD", "CAD", "HKD", "EUR", "£",
                                                 "GBP", "CHF", "KR",  "DKK", "NOK", "SEK", "RUB",
                                                 "INR", "JPY", "CNY", "¥",   "KRW", "฿",   "cent"};
    // The currency rules are the last numbered terminal rules.
    const auto cent = std::find(terminal.begin(), terminal.end(), "cent");
    ASSERT_GE(cent - terminal.begin(), 20);
    EXPECT_EQ(std::vector<std::string>(cent - 20, cent + 1), currencies);

    const auto composed = rule_names(set.composition_rules(), t);
    const std::vector<std::string> own = {"number as temp",
                                          "<latent temp> degrees",
                                          "<temp> Celcius",
                                          "<temp> Fahrenheit",
                                          "<temp> Kelvin",
                                          "<temp> below zero",
                                          "intersect (X cents)",
                                          "intersect (and X cents)",
                                          "intersect",
                                          "intersect (and number)",
                                          "<unit> <amount>",
                                          "<amount> <unit>",
                                          "about <amount-of-money>",
                                          "exactly <amount-of-money>",
                                          "<number> per cent"};
    // They are the last numbered composed rules.
    const auto per_cent = std::find(composed.begin(), composed.end(), "<number> per cent");
    ASSERT_GE(per_cent - composed.begin(), 14);
    EXPECT_EQ(std::vector<std::string>(per_cent - 14, per_cent + 1), own);

    // The money "intersect" is the numbers' symbol 2, its "and" symbol 0.
    EXPECT_EQ(set.composition_rules()[static_cast<std::size_t>(per_cent - composed.begin()) - 6]->rule_sym(), Sym{2});
    EXPECT_EQ(*t.find("and"), Sym{0});
    // The sign "¥" is one text for the rule and its expression.
    ASSERT_NE(t.find("¥"), nullptr);
    EXPECT_EQ(set.terminal_rules()[static_cast<std::size_t>(cent - terminal.begin()) - 3]->rule_sym(), *t.find("¥"));
    // The per-cent rule's name is the last numbered text; the rules added
    // after the numbered ones take the symbols after it.
    ASSERT_NE(t.find("<number> per cent"), nullptr);
    const std::uint32_t last_numbered = t.find("<number> per cent")->id;
    EXPECT_EQ(t.text(Sym{last_numbered - 1}), R"((?:%|p\.c\.|per ?cents?))");
    EXPECT_EQ(t.text(Sym{last_numbered + 1}), "<decimal> hundred, thousand, million, billion, trillion");
    EXPECT_EQ(t.text(Sym{last_numbered + 2}), "half an? (hundred|thousand|million|billion|trillion)");
}

}  // namespace
}  // namespace grammar::en
