// The French symbol numbering and rule lists: the ranking model names rules
// and pattern leaves by these numbers.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "grammar/fr/rules.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

std::vector<std::string> rule_names(const std::vector<RulePtr>& rules, const SymbolTable& t) {
    std::vector<std::string> out;
    for (const auto& r : rules) out.emplace_back(t.text(r->rule_sym()));
    return out;
}

TEST(FrenchSymbols, TheNumbersBuilderTakesSymbolsZeroTo86) {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    ASSERT_TRUE(build_rules_fr_numbers(b));
    const SymbolTable& t = b.symbols();
    ASSERT_EQ(t.size(), 87u);
    const std::pair<std::uint32_t, std::string_view> fixed[] = {
        {0, "intersect"},
        {2, "number (0..16)"},
        {6, "-"},
        {9, "number 80"},
        {10, "-?et-?"},
        {16, "cents?"},
        {34, "virgule|point"},
        {36, "(?:(?:z[eé]ro )*(?:z[eé]ro))"},
        // The look-ahead pattern is interned as one joined text.
        {42, R"(([kmg])(?:^[^\W\$€]))"},
        {43, "numbers suffixes (K, M, G)"},
        {61, "22ieme...29ieme, 32ieme...39ieme, 42ieme...49ieme, 52ieme...59ieme"},
        {71, "(sept|huit|non)ante"},
        {75, "72..79, 82..89, 92..99, (Belgium and Switzerland)"},
        {76, "(cent|mill|million|milliard)i[èe]mes?"},
        {86, "le <ordinal>"},
    };
    for (const auto& [sym, text] : fixed) EXPECT_EQ(t.text(Sym{sym}), text) << sym;
    EXPECT_EQ(t.find("([kmg])"), nullptr);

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
    EXPECT_EQ(set.composition_rules().size(), 36u);
}

TEST(FrenchSymbols, TheFamiliesFollowTheNumbersInTheirOrder) {
    const RuleSet& set = testing::rules_of(Language::FR);
    const SymbolTable& t = set.symbols();
    // Dates and times first after the numbers, then the cycles: "secondes?"
    // is the first new text after the 279 of the dates.
    EXPECT_EQ(t.text(Sym{87}), "de|,");
    EXPECT_EQ(t.text(Sym{365}), "(?:a|à) partir du");
    EXPECT_EQ(t.text(Sym{366}), "secondes?");
    EXPECT_EQ(t.text(Sym{367}), "seconde (cycle)");
    // "mois" and "année" cycle words are applied in the passes, after the
    // 74 composition rules of the dates.
    const auto composed = rule_names(set.composition_rules(), t);
    ASSERT_GE(composed.size(), 112u);
    EXPECT_EQ(composed[110], "mois (cycle)");
    EXPECT_EQ(composed[111], "année (cycle)");
    // The money "intersect" shares the numbers' symbol 0; the fractions
    // follow the percentages, digits over digits the last of them but one,
    // and the times as they are said end the set.
    const auto money = std::find(composed.begin(), composed.end(), "intersect (and X cents)");
    ASSERT_NE(money, composed.end());
    EXPECT_EQ(set.composition_rules()[money - composed.begin() + 1]->rule_sym(), Sym{0});
    EXPECT_EQ(t.text(Sym{532}), "<number> per cent");
    EXPECT_EQ(t.text(Sym{535}), "fraction (ordinal)");
    EXPECT_EQ(t.text(Sym{537}), "<digit>/<digit> fraction");
    EXPECT_EQ(t.text(Sym{539}), "<number> sur <number> fraction");
    EXPECT_EQ(t.text(Sym{static_cast<std::uint32_t>(t.size() - 1)}), "fin de <day>");
    EXPECT_EQ(composed.back(), "fin de <day>");
    // "¥" is one text for the rule and its expression.
    const auto terminal = rule_names(set.terminal_rules(), t);
    const auto yen = std::find(terminal.begin(), terminal.end(), "¥");
    ASSERT_NE(yen, terminal.end());
    EXPECT_EQ(set.terminal_rules()[yen - terminal.begin()]->rule_sym(), *t.find("¥"));
    EXPECT_EQ(terminal.back(), "<digit>/<digit> fraction");
    EXPECT_EQ(terminal[terminal.size() - 2], "unnamed currency");
    EXPECT_EQ(set.terminal_rules().size() + set.composition_rules().size(), 58u + 167u + 30u + 26u + 6u + 31u + 1u + 4u + 7u);
}

TEST(FrenchSymbols, TheWholeTableMatchesItsGoldenDump) {
    // The dump changes only when rules are added to a builder; the file is
    // then rewritten (grammar-debug --language fr --symbols) together with
    // the ranking model that uses it.
    std::ifstream in(std::string(GRAMMAR_FR_TEST_DATA) + "/fr_symbols.txt");
    ASSERT_TRUE(in) << "missing golden symbol dump";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump_symbol_table(testing::rules_of(Language::FR).symbols()), golden.str());
}

}  // namespace
}  // namespace grammar::fr
