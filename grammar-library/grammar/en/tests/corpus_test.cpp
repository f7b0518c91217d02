// The English corpus, the training corpus of the English ranking model, at
// two levels: the parse of each sentence at its reference moment holds the
// expected value over the expected span, and the parser with the embedded
// English model reports that value when asked for the expected kind.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {

const Corpus& corpus() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_EN_TEST_DATA) + "/en_corpus.tsv", Language::EN);
    return c;
}

// The held-back part: the embedded model is never trained on it.
const Corpus& held_back() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_EN_TEST_DATA) + "/en_heldout.tsv", Language::EN);
    return c;
}

TEST(EnglishCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(
        corpus(), {"number", "ordinal", "money", "temperature", "percentage", "duration", "clock", "approximate",
                   "relative day", "named day", "named month", "date digits", "interval", "this next last", "nth of",
                   "part of day", "meal", "season", "holiday", "year", "cycle", "quarter", "bound", "resolution"});
}

TEST(EnglishCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

TEST(EnglishCorpus, TheHeldBackPartIsReadAtLeastAsWellWithTheModelAsWithout) {
    ASSERT_FALSE(held_back().examples.empty());
    auto agreement = [](Model model) {
        const GrammarParser parser{testing::language_rules(Language::EN), std::move(model)};
        auto a = ranking_agreement(parser, held_back());
        EXPECT_TRUE(a) << a.error().display();
        return a ? *a : RankingAgreement{};
    };
    auto model = load_ranking_model(embedded_ranking_model(Language::EN));
    ASSERT_TRUE(model) << model.error().detail();
    const RankingAgreement with_model = agreement(std::move(*model));
    const RankingAgreement without = agreement(Model{});
    EXPECT_EQ(with_model.examples, held_back().examples.size());
    EXPECT_GE(with_model.agreed, without.agreed);
    // Every held-back example can be read: the grammar leaves its value in
    // the stash, whatever the ranking makes of it.
    testing::expect_stash_holds_corpus(held_back(), {});
}

}  // namespace
}  // namespace grammar::en
