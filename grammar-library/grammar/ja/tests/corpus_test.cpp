// The Japanese corpus, the training corpus of the Japanese ranking model, at
// stash level and through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

const Corpus& corpus() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_JA_TEST_DATA) + "/ja_corpus.tsv", Language::JA);
    return c;
}

TEST(JapaneseCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(corpus(), {"number", "ordinal", "money", "temperature", "percentage", "duration",
                                                  "cycle", "clock", "relative day", "named day", "date", "part of day",
                                                  "month part", "nth of", "interval", "bound", "holiday", "season"});
}

TEST(JapaneseCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

// The held-back part, which the model never trained on, is reported as well.
TEST(JapaneseCorpus, TheHeldBackPartIsReportedToo) {
    const Corpus held =
        testing::read_corpus_file(std::string(GRAMMAR_JA_TEST_DATA) + "/ja_heldout.tsv", Language::JA);
    ASSERT_FALSE(held.examples.empty());
    testing::expect_stash_holds_corpus(held, {});
    testing::expect_extraction_reports_corpus(held);
}

// The symbol numbering is the contract with the ranking model: the rule set
// numbers its texts as the golden dump says, the same way on every build.
TEST(JapaneseSymbols, MatchTheGoldenDump) {
    const RuleSet rules = testing::language_rules(Language::JA);
    EXPECT_EQ(dump_symbol_table(rules.symbols()),
              testing::read_file(std::string(GRAMMAR_JA_TEST_DATA) + "/ja_symbols.txt"));
    EXPECT_EQ(rules.symbols().text(Sym{0}), "intersect");
    EXPECT_EQ(rules.symbols().text(Sym{34}), "numbers prefix with -, negative or minus");
}

}  // namespace
}  // namespace grammar::ja
