// The French symbol numbering and rule lists: the ranking model names rules
// and pattern leaves by these numbers.

#include <gtest/gtest.h>


#include "grammar/fr/rules.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::rule_names;

TEST(FrenchSymbols, TheNumbersBuilderPutsTextOnlyRulesInTheTerminalList) {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    ASSERT_TRUE(build_rules_fr_numbers(b));
    const RuleSet set = std::move(b).build();
    EXPECT_EQ(rule_names(set.terminal_rules(), set.symbols()),
              (std::vector<std::string>{"number (0..16)",
                                        "number (20..60)",
                                        "number 80",
                                        "hundred",
                                        "thousand",
                                        "million",
                                        "billion",
                                        "integer (numeric)",
                                        "integer with thousands separator .",
                                        "decimal number",
                                        "decimal with thousands separator",
                                        "(douzaine ... soixantaine)",
                                        "ordinal 0",
                                        "ordinal 1",
                                        "ordinal 2",
                                        "ordinals (premier..seizieme)",
                                        "20ieme, 30ieme, 40ieme, 50ieme, 60ieme",
                                        "80ieme",
                                        "70, 80, 90 (Belgium and Switzerland)",
                                        "71, 81, 91 (Belgium and Switzerland)",
                                        "ordinal (100, 1_000, 1_000_000)",
                                        "ordinal (digits)"}));
}

TEST(FrenchSymbols, PassRulesAndSharedTextsKeepTheirPlaces) {
    const RuleSet& set = testing::rules_of(Language::FR);
    const SymbolTable& t = set.symbols();
    // "mois" and "année" cycle words are applied in the passes, after the
    // 77 composition rules of the dates.
    const auto composed = rule_names(set.composition_rules(), t);
    ASSERT_GE(composed.size(), 116u);
    EXPECT_EQ(composed[114], "mois (cycle)");
    EXPECT_EQ(composed[115], "année (cycle)");
    // The money "intersect" shares the numbers' symbol 0.
    const auto money = std::find(composed.begin(), composed.end(), "intersect (and X cents)");
    ASSERT_NE(money, composed.end());
    EXPECT_EQ(set.composition_rules()[money - composed.begin() + 1]->rule_sym(), Sym{0});
    // "¥" is one text for the rule and its expression.
    const auto terminal = rule_names(set.terminal_rules(), t);
    const auto yen = std::find(terminal.begin(), terminal.end(), "¥");
    ASSERT_NE(yen, terminal.end());
    EXPECT_EQ(set.terminal_rules()[yen - terminal.begin()]->rule_sym(), *t.find("¥"));
}

}  // namespace
}  // namespace grammar::fr
