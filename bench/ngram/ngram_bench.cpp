// Training time and peak heap memory of the n-gram builder on synthetic
// corpora of 10,000 and 100,000 sentences (order 3, with and without count
// pruning). Peak memory is the highest number of heap bytes in use during one
// training, counted by this program's allocation functions.
//
// Side by side on the same corpus, each in a process of its own so that the
// peak resident memory and the CPU time are the process's: our builder, and
// Debian's IRSTLM `tlm` (Witten-Bell, order 3, writing its model to a file).

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ngram_builder/ngram_builder.hpp"

namespace {

std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};

void note_allocation(std::size_t size) {
    const std::size_t now = g_in_use.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

// Each block carries its size in a header so that frees can be counted.
void* operator new(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + 16));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    note_allocation(size);
    return reinterpret_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - 16);
    g_in_use.fetch_sub(*block, std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Sentences of 2 to 10 words over a 5,000-word vocabulary with a Zipf-like
// skew, counts 1 to 3, always the same for a given size.
ngram_builder::Corpus make_corpus(int sentences) {
    std::mt19937 rng(42);
    std::vector<std::string> words;
    for (int i = 0; i < 5000; ++i) words.push_back(std::to_string(i).insert(0, 1, 'w'));
    std::vector<double> weights;
    for (int i = 0; i < 5000; ++i) weights.push_back(1.0 / (i + 1));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    ngram_builder::Corpus corpus;
    corpus.sentences.reserve(static_cast<std::size_t>(sentences));
    for (int i = 0; i < sentences; ++i) {
        ngram_builder::Sentence s{1 + static_cast<std::int32_t>(rng() % 3), {}};
        const int length = 2 + static_cast<int>(rng() % 9);
        for (int j = 0; j < length; ++j) {
            const std::string& w = words[static_cast<std::size_t>(pick(rng))];
            corpus.vocabulary.add_word(w);
            s.words.push_back(w);
        }
        corpus.sentences.push_back(std::move(s));
    }
    return corpus;
}

void train(benchmark::State& state, std::vector<std::uint32_t> thresholds) {
    const ngram_builder::Corpus corpus = make_corpus(static_cast<int>(state.range(0)));
    std::size_t peak_bytes = 0;
    std::size_t ngrams = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ngram_builder::Corpus copy = corpus;
        const std::size_t base = g_in_use.load();
        g_peak.store(base);
        state.ResumeTiming();
        auto builder = ngram_builder::NgramBuilder::create(3, thresholds);
        auto model = builder->train(std::move(copy));
        if (!model) {
            state.SkipWithError(model.error().display().c_str());
            return;
        }
        ngrams = model->log_probs.size();
        benchmark::DoNotOptimize(model);
        state.PauseTiming();
        peak_bytes = std::max(peak_bytes, g_peak.load() - base);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak_bytes) / (1024.0 * 1024.0);
    state.counters["ngrams"] = static_cast<double>(ngrams);
}

// Runs `work` in a child process; its CPU time (user + system) and peak
// resident memory go to the counters.
template <class Work>
void in_child(benchmark::State& state, Work work) {
    double cpu_s = 0, peak_mib = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) std::_Exit(work());
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        const double cpu = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
                           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(cpu);
        cpu_s = cpu;
        peak_mib = std::max(peak_mib, double(usage.ru_maxrss) / 1024.0);
    }
    state.counters["cpu_s"] = cpu_s;
    state.counters["peak_rss_MiB"] = peak_mib;
}

// The corpus is made in the child: its memory is the training's input, as
// the file is tlm's.
void BM_SideBySideOurs(benchmark::State& state) {
    const int sentences = static_cast<int>(state.range(0));
    in_child(state, [&] {
        auto builder = ngram_builder::NgramBuilder::create(3, {0, 0, 0});
        auto model = builder->train(make_corpus(sentences));
        return model && !model->log_probs.empty() ? 0 : 1;
    });
}

void BM_SideBySideIrstlm(benchmark::State& state) {
    const char* tlm = "/usr/lib/irstlm/bin/tlm";
    if (::access(tlm, X_OK) != 0) {
        state.SkipWithError("IRSTLM's tlm is not installed (Debian package irstlm)");
        return;
    }
    // The same sentences, each as often as its count says, with their marks.
    const auto dir = std::filesystem::temp_directory_path() / ("ngram-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        const ngram_builder::Corpus corpus = make_corpus(static_cast<int>(state.range(0)));
        std::ofstream out(dir / "corpus.txt");
        for (const auto& sentence : corpus.sentences)
            for (std::int32_t i = 0; i < sentence.count; ++i) {
                out << "<s>";
                for (const auto& w : sentence.words) out << ' ' << w;
                out << " </s>\n";
            }
    }
    const std::string train_arg = "-tr=" + (dir / "corpus.txt").string();
    const std::string out_arg = "-o=" + (dir / "model.arpa").string();
    in_child(state, [&] {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(tlm, tlm, train_arg.c_str(), "-n=3", "-lm=wb", out_arg.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    std::filesystem::remove_all(dir);
}

void BM_TrainOrder3(benchmark::State& state) { train(state, {0, 0, 0}); }
void BM_TrainOrder3Pruned(benchmark::State& state) { train(state, {0, 1, 1}); }

// The side-by-side runs first: a forked child starts with its parent's
// resident pages, which the other benchmarks would have grown.
BENCHMARK(BM_SideBySideOurs)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SideBySideIrstlm)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrainOrder3)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TrainOrder3Pruned)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
