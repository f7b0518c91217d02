// The grammar transducer of an n-gram model: its shape on small hand-made
// models, its errors, and on a trained bigram model the word sequences it
// accepts with their weights.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ngram_builder/grammar.hpp"
#include "ngram_support.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace ngram_builder;
using vokra::fst::Fst;
using vokra::fst::SymbolTable;
using Words = std::vector<std::string>;

namespace {

class Symbols {
public:
    explicit Symbols(const std::string& text) {
        std::ofstream(dir_ / "words.txt") << text;
        auto t = vokra::fst::read_symbol_table(dir_ / "words.txt");
        EXPECT_TRUE(t);
        table_.emplace(std::move(*t));
    }
    ~Symbols() { table_.reset(); }
    SymbolTable& table() { return *table_; }
    int key(const std::string& s) { return **table_->find_key(s); }

private:
    vokra::testing::ScratchDir dir_;
    std::optional<SymbolTable> table_;
};

const std::string kWords = "<eps> 0\n<s> 1\n</s> 2\n#0 3\na 4\nb 5\nc 6\nd 7\n<unk> 8\n";

float cost(float log10_value) { return log10_value * -2.3025851f; }

// The state reached from `from` by the only arc with input label `label`.
int follow(const Fst& f, int from, int label) {
    int to = -1;
    if (from < 0) return -1;
    for (const ArcRecord& a : f.arcs(from)) {
        if (a.ilabel != label) continue;
        EXPECT_EQ(to, -1) << "two arcs with label " << label << " from " << from;
        to = a.nextstate;
    }
    return to;
}

float arc_weight(const Fst& f, int from, int label) {
    for (const ArcRecord& a : f.arcs(from))
        if (a.ilabel == label) return a.weight;
    return NAN;
}

// Every word sequence read from the start without back-off arcs, with its best weight.
void accepted(const Fst& f, int state, int backoff, std::vector<int>& words, float weight,
              std::map<std::vector<int>, float>& out, int depth) {
    if (depth > 16) return;
    if (f.is_final(state)) {
        const float total = weight + f.final_weight(state);
        auto [it, fresh] = out.emplace(words, total);
        if (!fresh) it->second = std::min(it->second, total);
    }
    for (const ArcRecord& a : f.arcs(state)) {
        if (a.ilabel == backoff) continue;
        if (a.ilabel != 0) words.push_back(a.ilabel);
        accepted(f, a.nextstate, backoff, words, weight + a.weight, out, depth + 1);
        if (a.ilabel != 0) words.pop_back();
    }
}

NgramModel bigram_example() {
    NgramModel m;
    m.order = 2;
    m.log_probs = {{{"<s>"}, 0.0f},        {{"</s>"}, -0.5f},       {{"a"}, -0.3f},
                   {{"<unk>"}, -1.0f},     {{"<s>", "a"}, -0.1f},   {{"a", "</s>"}, -0.2f}};
    m.log_backoffs = {{{"<s>"}, -0.4f}, {{"a"}, -0.6f}};
    return m;
}

}  // namespace

TEST(NgramGrammar, BigramShape) {
    Symbols symbols(kWords);
    auto g = compile_ngram_grammar(bigram_example(), symbols.table());
    ASSERT_TRUE(g) << g.error().display();
    const int a = symbols.key("a"), d = symbols.key("#0");
    const int S = g->start();
    ASSERT_GE(S, 0);
    EXPECT_FALSE(g->is_final(S));  // no empty sentence
    const int A = follow(*g, S, a);
    EXPECT_FLOAT_EQ(arc_weight(*g, S, a), cost(-0.1f));
    const int b = follow(*g, S, d);
    EXPECT_FLOAT_EQ(arc_weight(*g, S, d), cost(-0.4f));
    EXPECT_FALSE(g->is_final(b));
    EXPECT_EQ(follow(*g, b, a), A);
    EXPECT_FLOAT_EQ(arc_weight(*g, b, a), cost(-0.3f));
    EXPECT_FLOAT_EQ(g->final_weight(A), cost(-0.2f));
    const int z = follow(*g, A, d);
    EXPECT_FLOAT_EQ(arc_weight(*g, A, d), cost(-0.6f));
    EXPECT_FLOAT_EQ(g->final_weight(z), cost(-0.5f));
    EXPECT_EQ(follow(*g, z, a), A);
    EXPECT_EQ(g->num_states(), 4);
    EXPECT_EQ(follow(*g, z, symbols.key("<unk>")), -1);
}

TEST(NgramGrammar, UnigramLoopsAreBrokenAndStartIsTheZerogram) {
    Symbols symbols(kWords);
    NgramModel m;
    m.order = 1;
    m.log_probs = {{{"<s>"}, 0.0f}, {{"</s>"}, -0.5f}, {{"a"}, -0.3f}, {{"b"}, -0.4f}};
    auto g = compile_ngram_grammar(m, symbols.table());
    ASSERT_TRUE(g) << g.error().display();
    const int z = g->start();
    EXPECT_FLOAT_EQ(g->final_weight(z), cost(-0.5f));
    for (const char* w : {"a", "b"}) {
        const int t = follow(*g, z, symbols.key(w));
        ASSERT_NE(t, z);
        const auto back = g->arcs(t);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].ilabel, symbols.key("#0"));
        EXPECT_EQ(back[0].olabel, 0);
        EXPECT_EQ(back[0].weight, 0.0f);
        EXPECT_EQ(back[0].nextstate, z);
    }
    for (int s = 0; s < g->num_states(); ++s)
        for (const ArcRecord& a : g->arcs(s)) EXPECT_NE(a.nextstate, s);
}

TEST(NgramGrammar, BackOffTargetsSkipMissingHistories) {
    Symbols symbols(kWords);
    NgramModel m;
    m.order = 4;
    m.log_probs = {{{"<s>"}, 0.0f},          {{"</s>"}, -0.5f},     {{"a"}, -0.5f},
                   {{"b"}, -0.5f},           {{"c"}, -0.5f},        {{"a", "b"}, -0.2f},
                   {{"a", "b", "c"}, -0.1f}, {{"<s>", "a"}, -0.1f}};
    // (a b c) backs off to (c), since (b c) has no state, and (c) to the zerogram.
    m.log_backoffs = {{{"a", "b", "c"}, -0.7f}, {{"c"}, -0.8f}, {{"a"}, -0.9f}, {{"<s>"}, -0.3f},
                      {{"<s>", "a"}, -0.2f}};
    auto g = compile_ngram_grammar(m, symbols.table());
    ASSERT_TRUE(g) << g.error().display();
    const int a = symbols.key("a"), b = symbols.key("b"), c = symbols.key("c"), d = symbols.key("#0");
    int z = -1;
    for (int s = 0; s < g->num_states(); ++s)
        if (g->is_final(s)) z = s;
    ASSERT_GE(z, 0);
    EXPECT_FLOAT_EQ(g->final_weight(z), cost(-0.5f));
    const int A = follow(*g, z, a);
    ASSERT_GE(A, 0);
    EXPECT_EQ(follow(*g, A, d), z);
    const int AB = follow(*g, A, b);
    ASSERT_GE(AB, 0);
    EXPECT_EQ(follow(*g, AB, d), -1);  // (a b) has no back-off weight
    // The states of (a b c) and (c) only back off: their arcs became epsilons
    // and were merged, so c goes from (a b) straight to the zerogram with
    // both back-off costs, which shows that (a b c) backed off to (c).
    EXPECT_EQ(follow(*g, AB, c), z);
    EXPECT_NEAR(arc_weight(*g, AB, c), cost(-0.1f) + cost(-0.7f) + cost(-0.8f), 1e-5);
    // Likewise for (<s> a): the start reads a straight into the state of (a).
    EXPECT_EQ(follow(*g, g->start(), a), A);
    EXPECT_NEAR(arc_weight(*g, g->start(), a), cost(-0.1f) + cost(-0.2f), 1e-5);
}

TEST(NgramGrammar, Errors) {
    struct Case {
        const char* name;
        NgramModel model;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({"unknown word", {2, {{{"zz"}, -1.0f}}, {}}, "Symbol not in symbol table 'zz'"});
    cases.push_back({"highest order with back-off", {1, {{{"a"}, -1.0f}}, {{{"a"}, 0.5f}}},
                     "Highest order n-grams can't have back off"});
    cases.push_back({"history without state", {2, {{{"<unk>"}, -1.0f}, {{"<unk>", "a"}, -1.0f}}, {}},
                     "'[\"<unk>\"]' has not parent in the history"});
    cases.push_back({"epsilon", {2, {{{"<eps>"}, -1.0f}}, {}}, "Found epsilon symbol in ngrams"});
    cases.push_back({"disambiguation", {2, {{{"#0"}, -1.0f}}, {}}, "Found disambiguation symbol in ngrams"});
    for (Case& c : cases) {
        Symbols symbols(kWords);
        auto g = compile_ngram_grammar(c.model, symbols.table());
        ASSERT_FALSE(g) << c.name;
        EXPECT_EQ(g.error().display(), c.message) << c.name;
    }
}

TEST(NgramGrammar, MissingSpecialSymbolsAreAdded) {
    Symbols symbols("<eps> 0\na 1\n");
    NgramModel m;
    m.order = 1;
    m.log_probs = {{{"<s>"}, 0.0f}, {{"a"}, -0.3f}, {{"</s>"}, -0.3f}};
    ASSERT_TRUE(compile_ngram_grammar(m, symbols.table()));
    EXPECT_EQ(symbols.key("<s>"), 2);
    EXPECT_EQ(symbols.key("</s>"), 3);
    EXPECT_EQ(symbols.key("#0"), 4);
}

TEST(NgramGrammar, TrainedBigramAcceptsTheCorpusSentencesWithTheirWeights) {
    const std::vector<std::pair<std::int32_t, std::string>> sentences = {
        {3, "turn on the light"}, {1, "play music"}, {2, "stop"}, {1, "call mum now"}};
    auto builder = NgramBuilder::create(2, {0, 0});
    auto model = builder->train(ngram_test::corpus_of(sentences));
    ASSERT_TRUE(model) << model.error().display();

    std::string text = "<eps> 0\n";
    int next = 1;
    for (const char* w : {"<s>", "</s>", "#0", "<unk>", "turn", "on", "the", "light", "play", "music", "stop", "call",
                          "mum", "now", "unused"})
        text += std::string(w) + " " + std::to_string(next++) + "\n";
    Symbols symbols(text);
    auto g = compile_ngram_grammar(*model, symbols.table());
    ASSERT_TRUE(g) << g.error().display();

    std::map<std::vector<int>, float> got;
    std::vector<int> words;
    accepted(*g, g->start(), symbols.key("#0"), words, 0.0f, got, 0);

    std::map<std::vector<int>, float> expected;
    for (const auto& [count, sentence] : sentences) {
        const auto corpus = ngram_test::corpus_of({{count, sentence}});
        const Words& ws = corpus.sentences[0].words;
        std::vector<int> keys;
        double cost_sum = 0.0;
        Words history = {"<s>"};
        for (const std::string& w : ws) {
            keys.push_back(symbols.key(w));
            cost_sum -= std::log(ngram_test::probability(*model, history, w));
            history = {w};
        }
        cost_sum -= std::log(ngram_test::probability(*model, history, "</s>"));
        expected.emplace(keys, static_cast<float>(cost_sum));
    }
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [keys, weight] : expected) {
        ASSERT_TRUE(got.contains(keys));
        EXPECT_NEAR(got.at(keys), weight, 1e-4);
    }

    // Through the back-off every word can follow every history, but the
    // empty sequence is never accepted.
    EXPECT_FALSE(g->is_final(g->start()));
}

namespace {

// Sentences of `min_length` to `max_length` words drawn from `vocabulary`
// words (`prefix` and a number), counts 1 to `max_count`, always the same for a seed.
std::vector<std::pair<std::int32_t, std::string>> random_sentences(unsigned seed, int count, int min_length,
                                                                   int max_length, int vocabulary,
                                                                   const std::string& prefix, int max_count) {
    std::mt19937 rng(seed);
    std::vector<std::pair<std::int32_t, std::string>> sentences;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = min_length + static_cast<int>(rng() % static_cast<unsigned>(max_length - min_length + 1));
        for (int j = 0; j < length; ++j)
            text += (j > 0 ? " " : "") + prefix + std::to_string(rng() % static_cast<unsigned>(vocabulary));
        sentences.emplace_back(1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(max_count)), text);
    }
    return sentences;
}

// A symbol table text of a model's words, "#0" before them.
std::string words_table(const NgramModel& model) {
    std::string text = "<eps> 0\n#0 1\n";
    for (std::size_t i = 0; i < model.log_probs.words().list.size(); ++i)
        text += model.log_probs.words().list[i] + " " + std::to_string(i + 2) + "\n";
    return text;
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Given up, the model is let go while the transducer is made (the highest
// order in pieces): the transducer must be the same, byte for byte, over
// enough trigrams to span several pieces.
TEST(NgramGrammar, AGivenUpModelGivesTheSameTransducer) {
    auto builder = NgramBuilder::create(3, {0, 0, 0});
    auto model = builder->train(ngram_test::corpus_of(random_sentences(7, 4000, 2, 8, 400, "w", 3)));
    ASSERT_TRUE(model) << model.error().display();
    ASSERT_GT(model->log_probs.values(3).size(), 2u * 8192u);

    const std::string text = words_table(*model);
    vokra::testing::ScratchDir dir;
    std::string written[2];
    for (int given_up = 0; given_up < 2; ++given_up) {
        Symbols symbols(text);
        NgramModel copy = *model;
        auto g = given_up != 0 ? compile_ngram_grammar(std::move(copy), symbols.table())
                               : compile_ngram_grammar(copy, symbols.table());
        ASSERT_TRUE(g) << g.error().display();
        if (given_up != 0) {
            EXPECT_TRUE(copy.log_probs.empty() && copy.log_backoffs.empty());
        }
        const auto path = dir / (std::to_string(given_up) + ".fst");
        ASSERT_TRUE(vokra::fst::write_fst_file(*g, path));
        written[given_up] = file_bytes(path);
    }
    EXPECT_GT(written[0].size(), 1000u);
    EXPECT_TRUE(written[0] == written[1]);
}

// Histories are told apart by their symbol keys, not by their words: when two
// words share a key, a continuation of either leaves from the state made last
// for that key. Here (a c) leaves from the state of b; the state of a, left
// without a way on, is trimmed, and b's unigram arc is the one that stays.
TEST(NgramGrammar, WordsSharingASymbolKeyShareTheirHistory) {
    Symbols symbols("<eps> 0\n<s> 1\n</s> 2\n#0 3\na 4\nb 4\nc 5\n");
    ASSERT_EQ(symbols.key("b"), 4);
    NgramModel m;
    m.order = 2;
    m.log_probs = {{{"<s>"}, 0.0f},        {{"</s>"}, -0.5f},       {{"a"}, -0.3f},        {{"b"}, -0.6f},
                   {{"c"}, -0.4f},         {{"<s>", "c"}, -0.1f},   {{"a", "c"}, -0.7f},   {{"c", "</s>"}, -0.2f}};
    m.log_backoffs = {{{"<s>"}, -0.3f}};
    auto g = compile_ngram_grammar(m, symbols.table());
    ASSERT_TRUE(g) << g.error().display();
    const int start_backoff = follow(*g, g->start(), symbols.key("#0"));
    ASSERT_GE(start_backoff, 0);
    const int B = follow(*g, start_backoff, 4);
    ASSERT_GE(B, 0);
    EXPECT_FLOAT_EQ(arc_weight(*g, start_backoff, 4), cost(-0.6f));
    const int C = follow(*g, B, 5);
    ASSERT_GE(C, 0);
    EXPECT_FLOAT_EQ(arc_weight(*g, B, 5), cost(-0.7f));
    EXPECT_FLOAT_EQ(g->final_weight(C), cost(-0.2f));
}

// In trained models of orders 3 and 4 (given up, so let go as they are
// read), the histories one order below the highest get their back-off arcs
// apart from the lower orders': every history still backs off to the state
// of its tail with its own weight, and every highest-order n-gram leaves from
// its history's state for its tail's (through the state that breaks a
// self-loop when the two are one), or is its history's final weight.
TEST(NgramGrammar, TrainedHistoriesBackOffToTheirTailsAndTheHighestOrderLeadsOn) {
    const auto sentences = random_sentences(11, 300, 1, 6, 25, "v", 2);
    for (const std::uint32_t order : {3u, 4u}) {
        SCOPED_TRACE("order " + std::to_string(order));
        auto builder = NgramBuilder::create(order, std::vector<std::uint32_t>(order, 0));
        auto model = builder->train(ngram_test::corpus_of(sentences));
        ASSERT_TRUE(model) << model.error().display();
        Symbols symbols(words_table(*model));
        NgramModel given_up = *model;
        auto g = compile_ngram_grammar(std::move(given_up), symbols.table());
        ASSERT_TRUE(g) << g.error().display();

        const int d = symbols.key("#0");
        const int start_backoff = follow(*g, g->start(), d);
        ASSERT_GE(start_backoff, 0);
        // A history's state, read from the start when it begins a sentence.
        auto state_of = [&](std::span<const std::string> history) {
            int s = history[0] == "<s>" ? g->start() : follow(*g, start_backoff, symbols.key(history[0]));
            for (std::size_t k = 1; k < history.size() && s >= 0; ++k) s = follow(*g, s, symbols.key(history[k]));
            return s;
        };
        std::vector<std::string> wrong;
        std::size_t histories = 0, highest = 0;
        for (const auto& [ngram, backoff] : model->log_backoffs) {
            // One that ends a sentence has no state (its ending is a final weight).
            if (ngram.size() + 1 != order || ngram.back() == "</s>") continue;
            ++histories;
            const int s = state_of(ngram);
            const int tail = state_of(std::span(ngram).subspan(1));
            if (s < 0 || tail < 0 || follow(*g, s, d) != tail || arc_weight(*g, s, d) != cost(backoff))
                wrong.push_back("back-off of " + render_words(ngram));
        }
        for (const auto& [ngram, prob] : model->log_probs) {
            if (ngram.size() != order) continue;
            ++highest;
            const std::span<const std::string> words(ngram);
            const int from = state_of(words.first(order - 1));
            if (ngram.back() == "</s>") {
                if (from < 0 || g->final_weight(from) != cost(prob)) wrong.push_back(render_words(ngram));
                continue;
            }
            const int key = symbols.key(ngram.back());
            int to = follow(*g, from, key);
            const int tail = state_of(words.subspan(1));
            if (to >= 0 && to != tail && tail == from && g->arcs(to).size() == 1) to = follow(*g, to, d);
            if (from < 0 || to != tail || arc_weight(*g, from, key) != cost(prob))
                wrong.push_back(render_words(ngram));
        }
        EXPECT_GT(histories, 100u);
        EXPECT_GT(highest, histories);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first " << wrong.front();
    }
}
