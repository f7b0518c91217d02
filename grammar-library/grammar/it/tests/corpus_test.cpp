// The Italian corpus, the training corpus of the Italian ranking model, at
// stash level and through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::it {
namespace {

const Corpus& corpus() {
    static const Corpus c = testing::read_corpus_file(std::string(GRAMMAR_IT_TEST_DATA) + "/it_corpus.tsv", Language::IT);
    return c;
}

TEST(ItalianCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(
        corpus(), {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "relative day", "named day",
                   "named month", "clock", "part of day", "date", "interval", "bound"});
}

TEST(ItalianCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

// The held-back part, which the model never trained on, is reported as well.
TEST(ItalianCorpus, TheHeldBackPartIsReportedToo) {
    const Corpus held =
        testing::read_corpus_file(std::string(GRAMMAR_IT_TEST_DATA) + "/it_heldout.tsv", Language::IT);
    ASSERT_FALSE(held.examples.empty());
    testing::expect_stash_holds_corpus(held, {"relative day", "named day", "named month", "clock", "part of day",
                                              "date", "interval", "bound"});
    testing::expect_extraction_reports_corpus(held);
}

// The symbol numbering is the contract with the ranking model: the rule set
// numbers its texts as the golden dump says, the same way on every build.
TEST(ItalianSymbols, MatchTheGoldenDump) {
    const RuleSet rules = testing::language_rules(Language::IT);
    EXPECT_EQ(dump_symbol_table(rules.symbols()),
              testing::read_file(std::string(GRAMMAR_IT_TEST_DATA) + "/it_symbols.txt"));
    EXPECT_EQ(rules.symbols().text(Sym{0}), "intersect");
    EXPECT_EQ(rules.symbols().text(Sym{46}), "ordinals (primo..10)");
}

}  // namespace
}  // namespace grammar::it
