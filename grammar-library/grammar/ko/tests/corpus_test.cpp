// The Korean corpus, the training corpus of the Korean ranking model, at
// stash level and through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {

const Corpus& corpus() {
    static const Corpus c = testing::read_corpus_file(std::string(GRAMMAR_KO_TEST_DATA) + "/ko_corpus.tsv", Language::KO);
    return c;
}

TEST(KoreanCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(
        corpus(), {"number", "ordinal", "money", "temperature", "duration", "cycle", "clock", "date", "relative",
                   "part of day", "season", "holiday", "bound", "approximate", "interval", "position", "resolution"});
}

TEST(KoreanCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

// The held-back part, which the model never trained on, is reported as well.
TEST(KoreanCorpus, TheHeldBackPartIsReportedToo) {
    const Corpus held =
        testing::read_corpus_file(std::string(GRAMMAR_KO_TEST_DATA) + "/ko_heldout.tsv", Language::KO);
    ASSERT_FALSE(held.examples.empty());
    testing::expect_stash_holds_corpus(held, {});
    testing::expect_extraction_reports_corpus(held);
}

// The symbol numbering is the contract with the ranking model: the rule set
// numbers its texts as the golden dump says, the same way on every build.
TEST(KoreanSymbols, MatchTheGoldenDump) {
    const RuleSet rules = testing::language_rules(Language::KO);
    EXPECT_EQ(dump_symbol_table(rules.symbols()),
              testing::read_file(std::string(GRAMMAR_KO_TEST_DATA) + "/ko_symbols.txt"));
    EXPECT_EQ(rules.symbols().text(Sym{0}), "intersect");
    EXPECT_EQ(rules.symbols().text(Sym{1}), R"((\d{1,18}))");
    EXPECT_EQ(rules.symbols().text(Sym{36}), "fraction");
    EXPECT_EQ(rules.symbols().text(Sym{37}), "/");
}

}  // namespace
}  // namespace grammar::ko
