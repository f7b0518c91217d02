// The n-gram builder on the worked examples, its errors, and the invariant
// that every history's probabilities sum to 1 with back-off.

#include <algorithm>
#include <bit>
#include <iterator>
#include <sstream>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ngram_builder/ngram_builder.hpp"
#include "ngram_support.hpp"
#include "vokra/common/log.hpp"

using namespace ngram_builder;
using ngram_test::corpus_of;
using ngram_test::probability;
using Words = std::vector<std::string>;

namespace {

// A builder after the stages up to `stages` (1: raw counts ... 5: final probabilities).
NgramBuilder run_stages(std::uint32_t order, std::vector<std::uint32_t> thresholds,
                        const std::vector<std::pair<std::int32_t, std::string>>& sentences, int stages) {
    // The stages build on each other, so a given number runs all those below it too. EXPECT rather
    // than ASSERT is used because ASSERT returns from the function without a value and so does not
    // compile in one that returns something; a failed stage is recorded and the run goes on.
    auto builder = NgramBuilder::create(order, std::move(thresholds));
    EXPECT_TRUE(builder);
    Corpus corpus = corpus_of(sentences);
    // The vocabulary has to be in place before counting, since the sentences hold words and the
    // entries are keyed by word ids.
    builder->vocabulary() = std::move(corpus.vocabulary);
    // The marks go in after the corpus words, so the corpus words keep the ids they came with. A
    // mark that the corpus already holds keeps its id as well.
    for (auto w : {kSentenceStart, kSentenceEnd, kUnknown}) builder->vocabulary().add_word(w);
    if (stages >= 1) {
        EXPECT_TRUE(builder->compute_raw_counts(corpus.sentences));
    }
    if (stages >= 2) {
        EXPECT_TRUE(builder->compute_adjusted_counts());
    }
    if (stages >= 3) {
        EXPECT_TRUE(builder->compute_discounts());
    }
    if (stages >= 4) {
        EXPECT_TRUE(builder->normalize_probas());
    }
    if (stages >= 5) {
        EXPECT_TRUE(builder->compute_final_probs());
    }
    // The builder sits inside the result of create, so it is moved out rather than copied.
    return std::move(*builder);
}

// Looks an n-gram up by its words and returns a copy of its entry. The words must be in the
// vocabulary, as the id is dereferenced unchecked. An n-gram without an entry records a failure
// and gives a default entry, so the caller's comparisons still run. The empty n-gram is a valid
// argument: it stands for the history of the unigrams.
NgramEntry entry(const NgramBuilder& b, const Words& words) {
    std::vector<std::uint32_t> ids;
    for (const auto& w : words) ids.push_back(*b.vocabulary().id_of(w));
    auto e = b.entry_of(ids);
    EXPECT_TRUE(e) << render(Ngram{words});
    return e ? *e : NgramEntry{};
}

// Trains through the one-call path, in contrast to run_stages, which stops at a chosen stage. A
// failed training is recorded with its message and gives an empty model, so later lookups with
// at() may throw.
NgramModel train(std::uint32_t order, std::vector<std::uint32_t> thresholds,
                 const std::vector<std::pair<std::int32_t, std::string>>& sentences) {
    auto builder = NgramBuilder::create(order, std::move(thresholds));
    EXPECT_TRUE(builder);
    auto model = builder->train(corpus_of(sentences));
    EXPECT_TRUE(model) << model.error().display();
    return model ? std::move(*model) : NgramModel{};
}

// Keys of a model map, for comparing which n-grams it holds.
template <class Map>
std::set<Words> keys(const Map& map) {
    // A set puts the n-grams in a fixed order, so the comparison does not depend on how the map is
    // walked.
    std::set<Words> out;
    for (const auto& [k, _] : map) out.insert(k);
    return out;
}

const Words S = {"<s>"}, E = {"</s>"}, U = {"<unk>"};

}  // namespace

TEST(NgramBuilder, RefusesOrderZeroAndMissingThresholds) {
    auto zero = NgramBuilder::create(0, {});
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().display(), "The n-gram order must be at least 1, got 0");
    auto short_list = NgramBuilder::create(3, {1, 2});
    ASSERT_FALSE(short_list);
    EXPECT_EQ(short_list.error().display(),
              "2 pruning thresholds given for n-grams of order 3; one per order is needed");
    // One threshold per order is the minimum; a longer list is accepted.
    EXPECT_TRUE(NgramBuilder::create(2, {1, 2, 3}));
}

TEST(NgramBuilder, TrainingErrors) {
    // Nothing to count, as a corpus or streamed.
    for (auto empty : {NgramBuilder::create(2, {0, 0})->train(Corpus{}), NgramBuilder::create(2, {0, 0})->finish()}) {
        ASSERT_FALSE(empty);
        EXPECT_EQ(empty.error().display(),
                  "The raw counts cannot be empty when calling compute_adjusted_counts. Did you forget to run "
                  "compute_raw_counts?");
    }

    Corpus corpus = corpus_of({{1, "a b"}});
    // Added to the sentences directly, so that "missing" does not get into the vocabulary as the
    // words given to corpus_of do.
    corpus.sentences.push_back({1, {"a", "missing"}});
    auto missing = NgramBuilder::create(2, {0, 0})->train(std::move(corpus));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(), "Word missing not found in symbol table");

    // A negative adjusted count has no discount.
    auto negative = NgramBuilder::create(1, {0})->train(corpus_of({{-2, "a"}}));
    ASSERT_FALSE(negative);
    EXPECT_EQ(negative.error().display(), "Entry 1, -2 not found in discounts");

    // Raw counts add in 64 bits; a sum beyond that is refused, not wrapped.
    std::vector<std::pair<std::int32_t, std::string>> huge(10, {INT32_MAX, "a"});
    auto fits = NgramBuilder::create(1, {0})->train(corpus_of(huge));
    ASSERT_TRUE(fits) << fits.error().display();
    auto b = run_stages(1, {1}, huge, 1);
    // The ll suffix makes the product 64-bit; in int the multiplication itself would overflow.
    EXPECT_EQ(entry(b, {"a"}).raw_count, 10ll * INT32_MAX);
}

TEST(NgramBuilder, VocabularyAndRenderings) {
    Corpus corpus = corpus_of({{1, "x"}});
    // With "</s>" already there as the second word, the loop below must leave it at id 1 and give
    // the next free ids, 2 and 3, to "<s>" and "<unk>".
    corpus.vocabulary.add_word("</s>");
    auto builder = NgramBuilder::create(1, {0});
    builder->vocabulary() = std::move(corpus.vocabulary);
    for (auto w : {kSentenceStart, kSentenceEnd, kUnknown}) builder->vocabulary().add_word(w);
    EXPECT_EQ(*builder->vocabulary().id_of("x"), 0u);
    EXPECT_EQ(*builder->vocabulary().id_of("</s>"), 1u);
    EXPECT_EQ(*builder->vocabulary().id_of("<s>"), 2u);
    EXPECT_EQ(*builder->vocabulary().id_of("<unk>"), 3u);
    EXPECT_EQ(builder->vocabulary().id_of("y").error().display(), "Word y not found in symbol table");

    EXPECT_EQ(render(Ngram{{"a", "b"}}), "Ngram { data: [\"a\", \"b\"] }");
    EXPECT_EQ(render(Ngram{{"say \"hi\"\\", "\n"}}), "Ngram { data: [\"say \\\"hi\\\"\\\\\", \"\\n\"] }");
    EXPECT_EQ(render(NgramIds{{3, 14}}), "NgramIds { data: [3, 14] }");
    EXPECT_EQ(render(Ngram{}), "Ngram { data: [] }");
    // The ids 7 and 8 are beyond the four words of the vocabulary. The lookup reports them as ids,
    // so it needs no words for its message.
    EXPECT_EQ(builder->entry_of(std::vector<std::uint32_t>{7, 8}).error().display(),
              "Ngram NgramIds { data: [7, 8] } not found in values");
}

TEST(NgramBuilder, RawCounts) {
    // Without pruning only the highest order is counted.
    auto b = run_stages(2, {0, 0}, {{3, "a b a"}, {0, "c"}, {1, ""}}, 1);
    EXPECT_EQ(entry(b, {"a", "b"}).raw_count, 3);
    EXPECT_EQ(entry(b, {"<s>", "a"}).raw_count, 3);
    EXPECT_EQ(entry(b, {"c", "</s>"}).raw_count, 0);  // a sentence of count 0 still makes entries
    EXPECT_EQ(entry(b, {"<s>", "</s>"}).raw_count, 1);  // an empty sentence is a start and an end
    // The word is known but has no entry of its own yet: at this stage there are only bigrams.
    EXPECT_FALSE(b.entry_of(std::vector<std::uint32_t>{*b.vocabulary().id_of("a")}));

    // With pruning every order is counted; a word twice in a sentence of count 3 counts 6.
    auto p = run_stages(2, {0, 1}, {{3, "a b a"}}, 1);
    // Two occurrences times the sentence count 3. The start mark below occurs once in the
    // sentence, hence 3.
    EXPECT_EQ(entry(p, {"a"}).raw_count, 6);
    EXPECT_EQ(entry(p, {"<s>"}).raw_count, 3);
    EXPECT_EQ(entry(p, {"a", "b"}).raw_count, 3);
}

TEST(NgramBuilder, OrderTwoSingleSentenceThroughEveryStage) {
    auto b = run_stages(2, {0, 0}, {{1, "a"}}, 5);
    // An empty optional here expects a value that was not set, which is different from an expected
    // 0.
    struct Expect {
        Words ngram;
        std::optional<std::int64_t> adjusted;
        std::optional<float> pseudo;
        std::optional<float> backoff;
    };
    // The values follow from the discount 0.5 for count 1. A bigram gets (1 - 0.5) / 1 = 0.5 and
    // leaves its history a back-off of 0.5. The two unigrams share a denominator of 2, so each
    // gets (1 - 0.5) / 2 = 0.25, and the empty history keeps (0.5 + 0.5) / 2 = 0.5. A word that no
    // n-gram continues has back-off 1.
    const std::vector<Expect> expected = {
        {{"<s>", "a"}, 1, 0.5f, {}},
        {{"a", "</s>"}, 1, 0.5f, 1.0f},
        {{"a"}, 1, 0.25f, 0.5f},
        {{"</s>"}, 1, 0.25f, 1.0f},
        {{"<s>"}, 0, {}, 0.5f},
        {{"<unk>"}, 0, {}, 1.0f},
        {{}, {}, {}, 0.5f},
    };
    for (const Expect& x : expected) {
        SCOPED_TRACE(render(Ngram{x.ngram}));
        const NgramEntry e = entry(b, x.ngram);
        EXPECT_EQ(e.adjusted_count, x.adjusted);
        EXPECT_EQ(e.pseudo_proba, x.pseudo);
        EXPECT_EQ(e.backoff, x.backoff);
    }
    EXPECT_EQ(*entry(b, {"<s>"}).pseudo_proba_denom, 1.0f);
    EXPECT_EQ(*entry(b, {"a"}).pseudo_proba_denom, 1.0f);
    // The adjusted counts of "a" and "</s>" add up to 2; the zero counts of "<s>" and "<unk>" add
    // nothing.
    EXPECT_EQ(*entry(b, {}).pseudo_proba_denom, 2.0f);
    // The words that can be predicted: "a", "</s>" and "<unk>". The start mark is not one of them,
    // so it takes no share of the uniform probability.
    EXPECT_EQ(b.vocabulary_size(), 3u);
    for (std::uint32_t n : {1u, 2u}) {
        // Two n-grams of each order have adjusted count 1, and none has 2, 3 or 4.
        EXPECT_EQ(b.t_nk().at({n, 1}), 2.0f);
        for (std::int64_t k : {2, 3, 4}) EXPECT_EQ(b.t_nk().at({n, k}), 0.0f);
        // D(n, 1) computes to 1, but D(n, 2) is not a number: the fixed fallback.
        EXPECT_EQ(b.discounts().at({n, 1}), 0.5f);
        EXPECT_EQ(b.discounts().at({n, 2}), 1.0f);
        EXPECT_EQ(b.discounts().at({n, 3}), 1.5f);
    }

    // The same model from the stages run one by one and from the sentence
    // streamed, which numbers the words in reading order.
    auto streaming = NgramBuilder::create(2, {0, 0});
    const std::vector<std::string_view> a = {"a"};
    ASSERT_TRUE(streaming->add_sentence(1, a));
    auto streamed = streaming->finish();
    ASSERT_TRUE(streamed) << streamed.error().display();
    EXPECT_EQ(streamed->log_probs.words().list, (Words{"a", "<s>", "</s>", "<unk>"}));
    for (const NgramModel& model : {*b.build_model(), *streamed}) {
        // The final probabilities interpolate with the next lower order. For "a" that is 0.25 +
        // 0.5 / 3 = 0.4167, log10 -0.3802; "<unk>" has just the share 0.5 / 3, log10 -0.7782. The
        // bigrams get 0.5 + 0.5 * 0.4167 = 0.7083, log10 -0.1498.
        const std::vector<std::pair<Words, float>> probs = {{{"a"}, -0.3802f}, {E, -0.3802f},
                                                            {S, 0.0f},         {U, -0.7782f},
                                                            {{"<s>", "a"}, -0.1498f}, {{"a", "</s>"}, -0.1498f}};
        // The sizes are compared as well, because the loop would not notice extra n-grams in the
        // model.
        EXPECT_EQ(model.log_probs.size(), probs.size());
        for (const auto& [words, value] : probs) EXPECT_NEAR(model.log_probs.at(words), value, 5e-5) << words[0];
        const std::vector<std::pair<Words, float>> backoffs = {{S, -0.3010f}, {{"a"}, -0.3010f}, {E, 0.0f}, {U, 0.0f}};
        EXPECT_EQ(model.log_backoffs.size(), backoffs.size());
        for (const auto& [words, value] : backoffs)
            EXPECT_NEAR(model.log_backoffs.at(words), value, 5e-5) << words[0];
        // 0.4167 + 0.4167 + 0.1667 = 1. The start mark is left out of the sum: its log probability
        // 0 would add a whole 1 for a word that is not predicted.
        EXPECT_NEAR(probability(model, {}, "a") + probability(model, {}, "</s>") + probability(model, {}, "<unk>"),
                    1.0, 1e-6);
    }
}

TEST(NgramBuilder, OrderOneSingleSentence) {
    // The unigram values are those of the order 2 model of the same sentence, as the word counts
    // come out the same: 0.25 + 0.5 / 3 for "a" and "</s>".
    const NgramModel model = train(1, {0}, {{1, "a"}});
    EXPECT_EQ(model.order, 1u);
    EXPECT_EQ(model.log_probs.size(), 4u);
    EXPECT_NEAR(model.log_probs.at({"a"}), -0.3802f, 5e-5);
    EXPECT_NEAR(model.log_probs.at(E), -0.3802f, 5e-5);
    EXPECT_EQ(model.log_probs.at(S), 0.0f);
    EXPECT_NEAR(model.log_probs.at(U), -0.7782f, 5e-5);
    // Unigrams are the highest order here, so none of them is a history that could need a back-off
    // weight.
    EXPECT_TRUE(model.log_backoffs.empty());
}

TEST(NgramBuilder, OrderThreeAdjustedCountsCollapseSentenceStarts) {
    // At order 3 the sentence is counted as "<s> <s> a b </s>", with two start marks.
    auto b = run_stages(3, {0, 0, 0}, {{1, "a b"}}, 2);
    for (const Words& w : std::vector<Words>{{"<s>", "a"}, {"<s>", "a", "b"}, {"a", "b", "</s>"}, {"a"}, {"a", "b"},
                                             {"b"}, {"b", "</s>"}, {"</s>"}})
        EXPECT_EQ(entry(b, w).adjusted_count, 1) << render(Ngram{w});
    // The trigram with two start marks keeps its raw count but gets no adjusted count; the bigram
    // (<s> a) stands for this context instead.
    EXPECT_EQ(entry(b, {"<s>", "<s>", "a"}).raw_count, 1);
    EXPECT_EQ(entry(b, {"<s>", "<s>", "a"}).adjusted_count, std::nullopt);
    // Zero is a count that was set, unlike the missing one above: both marks take part in the
    // later stages as unigrams.
    EXPECT_EQ(entry(b, S).adjusted_count, 0);
    EXPECT_EQ(entry(b, U).adjusted_count, 0);
}

TEST(NgramBuilder, PruningExample) {
    const std::vector<std::pair<std::int32_t, std::string>> corpus = {{1, "a b"}, {2, "a c"}, {1, "b c"}};
    // The order 2 threshold of 1 prunes the bigrams counted once, so a count equal to the
    // threshold goes too. (a c) with 2 and (<s> a) with 3 stay, and the unigram threshold 0 prunes
    // no word.
    auto b = run_stages(2, {0, 1}, corpus, 4);
    for (const Words& w : std::vector<Words>{{"a", "b"}, {"b", "</s>"}, {"<s>", "b"}, {"b", "c"}}) {
        EXPECT_EQ(entry(b, w).raw_count, 1) << render(Ngram{w});
        EXPECT_TRUE(entry(b, w).pruned) << render(Ngram{w});
    }
    for (const Words& w : std::vector<Words>{S, E, U, {"a"}, {"b"}, {"c"}, {"a", "c"}, {"<s>", "a"}})
        EXPECT_FALSE(entry(b, w).pruned) << render(Ngram{w});
    // The same fixed fallback as in the single-sentence example.
    EXPECT_EQ(b.discounts().at({2, 1}), 0.5f);
    EXPECT_EQ(b.discounts().at({2, 2}), 1.0f);
    EXPECT_EQ(b.discounts().at({2, 3}), 1.5f);
    // Both continuations of "b", (b </s>) and (b c), are pruned with count 1 each. Their mass 2
    // over the denominator 2 gives a back-off of 1: the history hands everything to the unigrams.
    EXPECT_EQ(entry(b, {"b"}).pruned_mass, 2);
    EXPECT_EQ(*entry(b, {"b"}).pseudo_proba_denom, 2.0f);
    EXPECT_EQ(*entry(b, {"b"}).backoff, 1.0f);
    EXPECT_EQ(*entry(b, {"a"}).pseudo_proba_denom, 3.0f);
    EXPECT_EQ(entry(b, {"a"}).pruned_mass, 1);
    // The denominator is 1 for (a b) plus 2 for (a c). The kept (a c) gives up the discount 1.0
    // for count 2, and the pruned (a b) its whole count 1, so 2/3 is left to the back-off.
    EXPECT_FLOAT_EQ(*entry(b, {"a"}).backoff, (1.0f * 1 + 1) / 3);
    // The words "a", "b" and "c" with "</s>" and "<unk>"; "<s>" is again not counted.
    EXPECT_EQ(b.vocabulary_size(), 5u);

    const NgramModel model = train(2, {0, 1}, corpus);
    for (const Words& w : std::vector<Words>{{"a", "b"}, {"b", "</s>"}, {"<s>", "b"}, {"b", "c"}}) {
        EXPECT_FALSE(model.log_probs.contains(w)) << render(Ngram{w});
        EXPECT_FALSE(model.log_backoffs.contains(w)) << render(Ngram{w});
    }
    // A back-off of 1 is stored as its logarithm, 0. The history stays in the model although all
    // its bigrams are gone.
    EXPECT_EQ(model.log_backoffs.at({"b"}), 0.0f);
    EXPECT_NEAR(model.log_backoffs.at({"a"}), std::log10(2.0f / 3.0f), 1e-6);
    // The unigram discounts take half of each count here (0.5 of 1, 1.0 of 2), so half the mass is
    // spread evenly over the five words: 0.5 / 5 = 0.1, log10 -1.
    EXPECT_NEAR(model.log_probs.at(U), -1.0f, 1e-6);
    for (const auto& [words, _] : model.log_backoffs) EXPECT_LT(words.size(), 2u);
}

TEST(NgramBuilder, SpecialUnigramsAreNeverPrunedAndLargeThresholdsPrune) {
    // A threshold beyond the signed 32-bit range still prunes.
    const NgramModel model = train(2, {3'000'000'000u, 3'000'000'000u}, {{5, "a b"}, {7, "b"}});
    EXPECT_EQ(keys(model.log_probs), (std::set<Words>{S, E, U}));
    // With the words pruned, their mass has to reach the two predictable unigrams that remain.
    EXPECT_NEAR(probability(model, {}, "</s>") + probability(model, {}, "<unk>"), 1.0, 1e-6);
}

TEST(NgramBuilder, NullHighestOrderProbabilityIsDiscarded) {
    // Bigram counts 1, 1, 2, 2, 3, 3 and none of 4: D(2, 3) is exactly 3, so
    // the bigrams seen 3 times have no probability of their own.
    const NgramModel model = train(2, {0, 0}, {{3, "x"}, {1, "y"}, {2, "z"}});
    EXPECT_FALSE(model.log_probs.contains(Words{"<s>", "x"}));
    EXPECT_FALSE(model.log_probs.contains(Words{"x", "</s>"}));
    EXPECT_TRUE(model.log_probs.contains(Words{"<s>", "y"}));
    EXPECT_TRUE(model.log_probs.contains(Words{"x"}));
    // The discarded bigram still has a probability, through the back-off of "<s>" and the unigram
    // "x".
    EXPECT_GT(probability(model, {"<s>"}, "x"), 0.0);
}

TEST(NgramBuilder, EveryHistorySumsToOneWithBackOff) {
    // Has to exist before the trainings, as the checks at the end look for messages logged during
    // them.
    vokra::common::log::Capture capture("gelvona=debug");
    // A fixed seed and plain remainders give the same corpora on each platform; the standard
    // distributions may differ between libraries.
    std::mt19937 rng(2024);
    const std::vector<std::string> words = {"a", "b", "c", "d", "e", "f"};
    struct Config {
        std::uint32_t order;
        std::vector<std::uint32_t> thresholds;
    };
    const std::vector<Config> configs = {{1, {0}},       {2, {0, 0}},    {3, {0, 0, 0}}, {4, {0, 0, 0, 0}},
                                         {1, {1}},       {2, {0, 1}},    {2, {1, 1}},    {3, {0, 1, 2}},
                                         {3, {1, 1, 1}}, {4, {0, 0, 1, 1}}};
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<std::int32_t, std::string>> sentences;
        const int count = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < count; ++i) {
            std::string text;
            const int length = static_cast<int>(rng() % 6);
            // Even rounds draw from three words, so that n-grams repeat and reach higher counts;
            // odd rounds use all six and stay sparse. A length of 0 gives an empty sentence.
            for (int j = 0; j < length; ++j) text += words[rng() % (round % 2 == 0 ? 3 : words.size())] + " ";
            sentences.emplace_back(1 + static_cast<std::int32_t>(rng() % 4), text);
        }
        for (const Config& config : configs) {
            auto builder = NgramBuilder::create(config.order, config.thresholds);
            auto model = builder->train(corpus_of(sentences));
            ASSERT_TRUE(model) << model.error().display();
            // The words to sum over come from the model, not from the corpus: pruned words are
            // gone and their mass must have moved to the others. "<s>" is not predicted and would
            // spoil the sum.
            std::vector<std::string> vocabulary;
            for (const auto& [ngram, _] : model->log_probs)
                if (ngram.size() == 1 && ngram[0] != "<s>") vocabulary.push_back(ngram[0]);
            // The empty history is added by hand, since its back-off is not among the stored ones.
            std::vector<Words> histories = {{}};
            for (const auto& [ngram, _] : model->log_backoffs) histories.push_back(ngram);
            for (const Words& h : histories) {
                double sum = 0.0;
                for (const std::string& w : vocabulary) sum += probability(*model, h, w);
                // The tolerance covers values that went through float logarithms and back; the
                // rendered round, order and history identify the failing corpus.
                ASSERT_NEAR(sum, 1.0, 2e-4) << "round " << round << " order " << config.order << " history "
                                            << render_words(h);
                ++checked;
            }
        }
    }
    // Guards against a test that passes because the loops found next to nothing to check.
    EXPECT_GT(checked, 1000);
    // The corpora reach both fallbacks: histories without weight left, and
    // highest-order n-grams without probability.
    EXPECT_TRUE(capture.contains("disabling interpolation and incrementing denominator."));
    EXPECT_TRUE(capture.contains("backoff probability mass left for [\"a\"]."));
    EXPECT_TRUE(capture.contains("-> discarded."));
}

// A streamed training is the corpus training: same words in the same order,
// same n-grams, bit for bit the same values, so the files made from the
// model do not change with the way it was fed.
TEST(NgramBuilder, StreamedTrainingIsTheCorpusTraining) {
    using Sentences = std::vector<std::pair<std::int32_t, std::string>>;
    struct Case {
        const char* what;
        Sentences sentences;
        std::uint32_t order;
        std::vector<std::uint32_t> thresholds;
    };
    std::mt19937 rng(7);
    Sentences random;
    // Lengths from 0 to 6 words out of 40, so there are empty sentences, repeated words and sparse
    // higher orders together.
    for (int i = 0; i < 300; ++i) {
        std::string text;
        for (int j = 0, length = static_cast<int>(rng() % 7); j < length; ++j) {
            // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
            text += 'w';
            text += std::to_string(rng() % 40);
            text += ' ';
        }
        random.emplace_back(1 + static_cast<std::int32_t>(rng() % 3), text);
    }
    // Texts that contain the marks themselves, out of their usual places, with an empty sentence
    // and one of count 0. The corpus and the streamed path meet the marks at different moments,
    // which could change the numbering of the words.
    const Sentences marks = {{2, "a b"}, {1, "</s> a"}, {1, "b <s> c"}, {1, ""}, {0, "d"}};
    const std::vector<Case> cases = {
        {"random, order 3", random, 3, {0, 0, 0}},
        {"random, order 4 pruned", random, 4, {0, 1, 1, 2}},
        {"random, order 1", random, 1, {0}},
        {"marks as words", marks, 3, {0, 0, 0}},
        {"marks as words, pruned", marks, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NgramModel expected = train(c.order, c.thresholds, c.sentences);
        auto builder = NgramBuilder::create(c.order, c.thresholds);
        for (const auto& [count, text] : c.sentences) {
            std::istringstream in(text);
            std::vector<std::string> owned{std::istream_iterator<std::string>(in), {}};
            // The views point into `owned`, which ends with this iteration while finish() runs
            // after the loop. The test therefore relies on add_sentence keeping no view of the
            // words.
            const std::vector<std::string_view> words(owned.begin(), owned.end());
            ASSERT_TRUE(builder->add_sentence(count, words));
        }
        auto streamed = builder->finish();
        ASSERT_TRUE(streamed) << streamed.error().display();
        for (NgramValues NgramModel::*map : {&NgramModel::log_probs, &NgramModel::log_backoffs}) {
            const NgramValues& a = expected.*map;
            const NgramValues& b = (*streamed).*map;
            // Equal word lists in equal order come first: without them the ids compared below
            // would not mean the same words.
            EXPECT_EQ(a.words().list, b.words().list);
            // Fatal, because the loop asks `b` for each order that `a` has.
            ASSERT_EQ(a.highest_order(), b.highest_order());
            for (std::size_t n = 1; n <= a.highest_order(); ++n) {
                EXPECT_TRUE(std::ranges::equal(a.ids(n), b.ids(n))) << "order " << n;
                EXPECT_TRUE(std::ranges::equal(a.values(n), b.values(n), [](float x, float y) {
                    // Compares the bits, since == would take 0.0 and -0.0 for equal.
                    return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
                })) << "order " << n;
            }
        }
    }
}

TEST(NgramValues, LooksUpWalksAndKeepsTheLastOfARepeatedNgram) {
    // (b a) is given twice, first with -1 and then with -3. It counts once in the size, and the
    // later value is the one found.
    const NgramValues map = {{{"b", "a"}, -1.0f}, {{"a"}, -0.5f}, {{"a", "b"}, -2.0f}, {{"b", "a"}, -3.0f}};
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at({"b", "a"}), -3.0f);
    EXPECT_EQ(map.find({"a", "b"}), -2.0f);
    EXPECT_FALSE(map.contains({"b"}));
    EXPECT_FALSE(map.contains({"a", "c"}));  // a word the map has never seen
    // Longer than the highest order of the map: simply absent, not an error.
    EXPECT_FALSE(map.contains({"a", "b", "a"}));
    EXPECT_THROW((void)map.at({"c"}), std::out_of_range);
    std::vector<std::pair<Words, float>> walked;
    for (const auto& [words, value] : map) walked.emplace_back(words, value);
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[0].first.size(), 1u);  // the lowest order first
    // Sorted before the comparison, so the test fixes the order between the lengths but not the
    // order among the bigrams.
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, (std::vector<std::pair<Words, float>>{{{"a"}, -0.5f}, {{"a", "b"}, -2.0f}, {{"b", "a"}, -3.0f}}));
    EXPECT_TRUE(NgramValues{}.empty());
    // Two separate empty maps: the end of a walk must compare equal without referring to a
    // particular map's storage.
    EXPECT_EQ(NgramValues{}.begin(), NgramValues{}.end());
}

// With one order's values let go, its n-grams still stand where they stood
// (and the other orders are untouched), but no value of that order is given
// any more, neither looked up nor walked.
TEST(NgramValues, ReleasedValuesKeepTheirNgramsPositions) {
    // The bigrams are given in reverse on purpose. Their positions below follow the word ids, with
    // "a" before "b": (a a) is 0, (a b) is 1, (b a) is 2.
    NgramValues map = {{{"a"}, -0.5f}, {{"b"}, -0.25f}, {{"b", "a"}, -1.0f}, {{"a", "b"}, -2.0f}, {{"a", "a"}, -3.0f}};
    const std::vector<Words> bigrams = {{"a", "a"}, {"a", "b"}, {"b", "a"}, {"b", "b"}};
    // Takes n-grams of two words, both known to the map, as the results of find are dereferenced
    // unchecked.
    auto ids_of = [&](const Words& ngram) {
        return std::vector<std::uint32_t>{*map.words().find(ngram[0]), *map.words().find(ngram[1])};
    };
    std::vector<std::optional<std::size_t>> before;
    for (const Words& ngram : bigrams) before.push_back(map.position_of(ids_of(ngram)));
    // (b b) is made of known words but is not in the map, so it has no position before or after
    // the release.
    EXPECT_EQ(before, (std::vector<std::optional<std::size_t>>{0, 1, 2, std::nullopt}));

    map.release_values(2);
    for (std::size_t i = 0; i < bigrams.size(); ++i) {
        const std::string name = bigrams[i][0] + " " + bigrams[i][1];
        // Positions come from the ids, which are kept, so they can still index data held in the
        // same order elsewhere.
        EXPECT_EQ(map.position_of(ids_of(bigrams[i])), before[i]) << name;
        EXPECT_FALSE(map.find_ids(ids_of(bigrams[i]))) << name;
        EXPECT_FALSE(map.contains(bigrams[i])) << name;
    }
    // The ids lie flat, one after another: three bigrams of two ids each make 6.
    EXPECT_EQ(map.ids(2).size(), 6u);
    EXPECT_TRUE(map.values(2).empty());
    // Only n-grams that still have a value count: the two unigrams.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at({"b"}), -0.25f);
    std::vector<std::pair<Words, float>> walked;
    for (const auto& [words, value] : map) walked.emplace_back(words, value);
    // No sorting here: the walk gives "a" before "b" and ends after the unigrams, without stopping
    // at the bigrams that lost their values.
    EXPECT_EQ(walked, (std::vector<std::pair<Words, float>>{{{"a"}, -0.5f}, {{"b"}, -0.25f}}));
}
