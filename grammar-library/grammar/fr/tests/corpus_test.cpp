// The French corpus at stash level and through extraction with the embedded
// model. The model is trained on fr_corpus.tsv only; fr_heldout.tsv is never
// trained on, and the agreement of the ranking there is reported.

#include <gtest/gtest.h>

#include <iostream>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {

const Corpus& corpus() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_FR_TEST_DATA) + "/fr_corpus.tsv", Language::FR);
    return c;
}

const Corpus& held_back() {
    static const Corpus c =
        testing::read_corpus_file(std::string(GRAMMAR_FR_TEST_DATA) + "/fr_heldout.tsv", Language::FR);
    return c;
}

const std::vector<std::string> kFamilies = {"number",     "ordinal",  "money", "temperature",
                                            "percentage", "duration", "time"};

TEST(FrenchCorpus, EveryFamilyLeavesItsValueInTheStash) {
    testing::expect_stash_holds_corpus(corpus(), kFamilies);
    testing::expect_stash_holds_corpus(held_back(), kFamilies);
}

TEST(FrenchCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    testing::expect_extraction_reports_corpus(corpus());
}

// The ranking on sentences it was not trained on: the agreement of the
// embedded model is reported, and each disagreement named; it is no worse
// than no model at all.
TEST(FrenchCorpus, HeldBackAgreementIsReported) {
    const auto agreement = [](Model model) {
        const GrammarParser parser{testing::language_rules(Language::FR), std::move(model)};
        auto a = ranking_agreement(parser, held_back());
        EXPECT_TRUE(a) << a.error().display();
        return a ? *a : RankingAgreement{};
    };
    auto model = load_ranking_model(embedded_ranking_model(Language::FR));
    ASSERT_TRUE(model) << model.error().detail();
    const RankingAgreement with_model = agreement(std::move(*model));
    const RankingAgreement without = agreement(Model{});
    EXPECT_EQ(with_model.examples, held_back().examples.size());
    EXPECT_GE(with_model.agreed, without.agreed);
    for (std::size_t i : with_model.disagreeing) {
        std::cout << "held back, not agreed: " << testing::where(held_back().examples[i]) << "\n";
    }
    std::cout << "held-back agreement: " << with_model.agreed << " of " << with_model.examples
              << " (without a model: " << without.agreed << ")\n";
    RecordProperty("held_back_agreed", static_cast<int>(with_model.agreed));
    RecordProperty("held_back_total", static_cast<int>(with_model.examples));
}

}  // namespace
}  // namespace grammar::fr
