// Gazetteer parser: matches per second on 10-word sentences for parsers of
// 10,000 and 100,000 values, and the time to inject 1,000 values into a
// parser of 100,000.
//
// Values are one to four words, at least one of them from a vocabulary that
// grows with the number of values (about one distinct word per value), as
// names of artists and albums do; the others may be a few words shared by
// many values ("the", "of", "band"), which become stop words.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "vokra/gazetteer/parser.hpp"

namespace gz = vokra::gazetteer;

namespace {

const std::vector<std::string> kCommon = {"the", "of", "and", "a", "in", "my", "for", "band", "orchestra", "trio"};

// A distinct made-up word for each number.
std::string word(std::size_t n) {
    static const char* syllables[] = {"ka", "lo", "mi", "ra", "zu", "te", "no", "vi", "sa", "re",
                                      "do", "fu", "ge", "hi", "jo", "pe", "qu", "wy", "xa", "be"};
    std::string out;
    for (int k = 0; k < 2 || n > 0; ++k, n /= 20) out += syllables[n % 20];
    return out;
}

struct Corpus {
    std::vector<std::string> vocabulary;
    std::vector<std::string> values;
};

Corpus make_corpus(std::size_t n_values, unsigned seed) {
    std::mt19937 rng(seed);
    Corpus c;
    for (std::size_t i = 0; i < n_values; ++i) c.vocabulary.push_back(word(seed * 10000019ULL + i));
    std::uniform_int_distribution<std::size_t> any(0, c.vocabulary.size() - 1);
    std::uniform_int_distribution<int> length(1, 4), common(0, static_cast<int>(kCommon.size()) - 1), coin(0, 3);
    for (std::size_t i = 0; i < n_values; ++i) {
        int n = length(rng);
        int rare = std::uniform_int_distribution<int>(0, n - 1)(rng);
        std::string value;
        for (int k = 0; k < n; ++k) {
            if (!value.empty()) value += ' ';
            value += (k != rare && coin(rng) == 0) ? kCommon[common(rng)] : c.vocabulary[any(rng)];
        }
        c.values.push_back(value);
    }
    return c;
}

gz::Parser make_parser(const Corpus& corpus) {
    gz::Parser p;
    p.threshold = 0.6f;
    p.n_stop_words = kCommon.size();
    std::vector<gz::GazetteerValue> values;
    values.reserve(corpus.values.size());
    for (const auto& v : corpus.values) values.push_back({v, v});
    (void)p.inject_new_values(std::move(values), false);
    p.injected_values.clear();
    p.injected_indexes.reset();
    return p;
}

// Ten words: a known value (or part of one) among filler the parser knows
// in part.
std::vector<std::string> make_sentences(const Corpus& corpus, std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> value(0, corpus.values.size() - 1), vocab(0, corpus.vocabulary.size() - 1);
    std::uniform_int_distribution<int> coin(0, 2);
    std::vector<std::string> out;
    for (std::size_t s = 0; s < n; ++s) {
        std::vector<std::string> words = {"please", "play"};
        std::string v = corpus.values[value(rng)];
        for (std::size_t start = 0, end; start <= v.size(); start = end + 1) {
            end = v.find(' ', start);
            if (end == std::string::npos) end = v.size();
            words.push_back(v.substr(start, end - start));
        }
        while (words.size() < 10) words.push_back(coin(rng) == 0 ? corpus.vocabulary[vocab(rng)] : "loud");
        words.resize(10);
        std::string sentence;
        for (const auto& w : words) sentence += (sentence.empty() ? "" : " ") + w;
        out.push_back(sentence);
    }
    return out;
}

void BM_MatchTenWordSentence(benchmark::State& state) {
    Corpus corpus = make_corpus(static_cast<std::size_t>(state.range(0)), 7);
    gz::Parser parser = make_parser(corpus);
    std::vector<std::string> sentences = make_sentences(corpus, 256, 11);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto r = parser.run(sentences[i++ % sentences.size()]);
        found += r->size();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["results_per_run"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchTenWordSentence)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Inject1000Values(benchmark::State& state) {
    Corpus corpus = make_corpus(static_cast<std::size_t>(state.range(0)), 7);
    gz::Parser base = make_parser(corpus);
    Corpus fresh = make_corpus(1000, 23);
    for (auto _ : state) {
        state.PauseTiming();
        gz::Parser parser = base;
        std::vector<gz::GazetteerValue> values;
        for (const auto& v : fresh.values) values.push_back({v, v});
        state.ResumeTiming();
        auto r = parser.inject_new_values(std::move(values), false);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        parser = gz::Parser();  // release outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Inject1000Values)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
