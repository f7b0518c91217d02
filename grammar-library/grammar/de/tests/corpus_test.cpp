// The German corpus, the training corpus of the German ranking model, at
// stash level and through extraction with the embedded model.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::de {
namespace {

const Corpus& corpus() {
    static const Corpus c = testing::read_corpus_file(std::string(GRAMMAR_DE_TEST_DATA) + "/de_corpus.tsv", Language::DE);
    return c;
}

// The held-back part: the embedded model is never trained on it.
const Corpus& held_back() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_DE_TEST_DATA) + "/de_heldout.tsv", Language::DE);
    return c;
}

TEST(GermanCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(corpus(), {"number", "ordinal", "money", "temperature", "percentage", "duration",
                                                  "cycle", "alarm", "reminder", "calendar", "clock", "holiday", "period",
                                                  "monthend", "yearend", "dst"});
}

TEST(GermanCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

TEST(GermanCorpus, TheHeldBackPartIsReadThroughExtraction) {
    testing::expect_stash_holds_corpus(held_back(), {"number", "ordinal", "money", "temperature", "percentage", "duration",
                                                     "cycle", "alarm", "reminder", "calendar", "clock", "yearend", "dst"});
    testing::expect_extraction_reports_corpus(held_back());
}

// The symbol numbering is the contract with the ranking model: the rule set
// numbers its texts as the golden dump says, the same way on every build.
TEST(GermanSymbols, MatchTheGoldenDump) {
    const RuleSet rules = testing::language_rules(Language::DE);
    EXPECT_EQ(dump_symbol_table(rules.symbols()),
              testing::read_file(std::string(GRAMMAR_DE_TEST_DATA) + "/de_symbols.txt"));
    EXPECT_EQ(rules.symbols().text(Sym{0}), "intersect");
    EXPECT_EQ(rules.symbols().text(Sym{1}), "und");
    EXPECT_EQ(rules.symbols().text(Sym{12}), "hundert");
    EXPECT_EQ(rules.symbols().text(Sym{37}), "komma");
    EXPECT_EQ(rules.symbols().text(Sym{62}), "ordinal (101, 201, 301, ...)");
    // Dates and times, then cycles, then durations, then the rule set's own rules.
    EXPECT_EQ(rules.symbols().text(Sym{63}), "intersect <time>");
    EXPECT_EQ(rules.symbols().text(Sym{445}), "since <time>");
    EXPECT_EQ(rules.symbols().text(Sym{448}), "sekund(en|e)");
    EXPECT_EQ(rules.symbols().text(Sym{490}), "<ordinal> quarter <year>");
    EXPECT_EQ(rules.symbols().text(Sym{491}), R"(sek(?:unden?|\.?)|s\.|sec)");
    EXPECT_EQ(rules.symbols().text(Sym{510}), "half an hour");
    EXPECT_EQ(rules.symbols().text(Sym{548}), "<duration> <duration>");
    EXPECT_EQ(rules.symbols().text(Sym{549}), "plus");
    EXPECT_EQ(rules.symbols().text(Sym{552}), "<temperature> minus");
}

}  // namespace
}  // namespace grammar::de
