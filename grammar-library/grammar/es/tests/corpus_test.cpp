// The Spanish corpus, the training corpus of the Spanish ranking model, at
// stash level and through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

const Corpus& corpus() {
    static const Corpus c = testing::read_corpus_file(std::string(GRAMMAR_ES_TEST_DATA) + "/es_corpus.tsv", Language::ES);
    return c;
}

TEST(SpanishCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(
        corpus(), {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "quarter",
                   "named day", "named month", "holiday", "relative day", "next and last", "month part", "year",
                   "day of month", "clock", "part of day", "interval", "open interval", "qualified duration",
                   "week and season", "nth and last", "digits", "assistant"});
}

TEST(SpanishCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

// The held-back part, which the model never trained on, is reported as well.
TEST(SpanishCorpus, TheHeldBackPartIsReportedToo) {
    const Corpus held =
        testing::read_corpus_file(std::string(GRAMMAR_ES_TEST_DATA) + "/es_heldout.tsv", Language::ES);
    ASSERT_FALSE(held.examples.empty());
    testing::expect_stash_holds_corpus(held, {});
    testing::expect_extraction_reports_corpus(held);
}

// The symbol numbering is the contract with the ranking model: the rule set
// numbers its texts as the golden dump says, the same way on every build.
TEST(SpanishSymbols, MatchTheGoldenDump) {
    const RuleSet rules = testing::language_rules(Language::ES);
    EXPECT_EQ(dump_symbol_table(rules.symbols()),
              testing::read_file(std::string(GRAMMAR_ES_TEST_DATA) + "/es_symbols.txt"));
    EXPECT_EQ(rules.symbols().text(Sym{0}), "intersect");
    EXPECT_EQ(rules.symbols().text(Sym{45}), "numbers suffixes (K, M, G)");
    EXPECT_EQ(rules.symbols().text(Sym{57}), "ordinal (digits)");
}

}  // namespace
}  // namespace grammar::es
