// The French corpus at stash level and through extraction with the embedded
// model. The model is trained on fr_corpus.tsv only; fr_heldback.tsv is never
// trained on, and the agreement of the ranking there is reported.

#include <gtest/gtest.h>

#include <algorithm>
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
        testing::read_corpus_file(std::string(GRAMMAR_FR_TEST_DATA) + "/fr_heldback.tsv", Language::FR);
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

// The ranking on sentences it was not trained on: the agreement is
// reported, and each disagreement named.
TEST(FrenchCorpus, HeldBackAgreementIsReported) {
    std::size_t agreed = 0;
    for (const auto& e : held_back().examples) {
        const auto got = testing::extracted(Language::FR, e.sentence, e.kind);
        if (std::find(got.begin(), got.end(), e.span + " = " + e.value) != got.end()) {
            ++agreed;
        } else {
            std::cout << "held back, not agreed: " << testing::where(e)
                      << "; reported: " << ::testing::PrintToString(got) << "\n";
        }
    }
    const std::size_t total = held_back().examples.size();
    ASSERT_GT(total, 0u);
    std::cout << "held-back agreement: " << agreed << " of " << total << "\n";
    RecordProperty("held_back_agreed", static_cast<int>(agreed));
    RecordProperty("held_back_total", static_cast<int>(total));
}

}  // namespace
}  // namespace grammar::fr
