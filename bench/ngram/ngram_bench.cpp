// Training time and peak heap memory of the n-gram builder on synthetic
// corpora of 10,000 and 100,000 sentences (order 3, with and without count
// pruning). Peak memory is the highest number of heap bytes in use during one
// training, the corpus it is given included, counted by this program's
// allocation functions at the sizes the allocator gave.
//
// Side by side on the same corpus, each in a process of its own so that the
// peak resident memory and the CPU time are the process's, and each writing
// the model it built to a file: our builder streaming the corpus file and
// writing the model as the recogniser uses it, its grammar transducer
// (compiled from the model given up) and words table (`bench-ngram-train
// FILE`, a program of its own that maps only what a trainer needs), and
// Debian's IRSTLM `tlm` (Witten-Bell, order 3, writing its model to an ARPA
// file) reading the same sentences, each
// repeated as often as its count says: once as tlm runs by default (it
// prunes singletons, so its model has fewer n-grams) and once with pruning
// off (`-ps=no`), the same model as ours. Each side reports the n-grams of
// the model it wrote. `bench-ngram --write-corpus DIR N`
// writes both files for N sentences, for measuring by hand with
// `/usr/bin/time -v`.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <string_view>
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

// The compiler would take the frees below for frees of blocks that new did
// not get from malloc: these are the program's own new and delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Blocks are counted at the size the allocator gave them, asked again when
// they are freed: no header of our own, which would make every block of a
// --train run larger than the builder's and its resident memory with it.
void* operator new(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    note_allocation(::malloc_usable_size(block));
    return block;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    g_in_use.fetch_sub(::malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Sentences of 2 to 10 words over a 5,000-word vocabulary with a Zipf-like
// skew, counts 1 to 3, always the same for a given size; `take` gets each
// (count, words).
template <class Take>
void generate_sentences(int sentences, Take take) {
    std::mt19937 rng(42);
    std::vector<std::string> words;
    for (int i = 0; i < 5000; ++i) words.push_back(std::to_string(i).insert(0, 1, 'w'));
    std::vector<double> weights;
    for (int i = 0; i < 5000; ++i) weights.push_back(1.0 / (i + 1));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::vector<std::string_view> sentence;
    for (int i = 0; i < sentences; ++i) {
        const auto count = 1 + static_cast<std::int32_t>(rng() % 3);
        const int length = 2 + static_cast<int>(rng() % 9);
        sentence.clear();
        for (int j = 0; j < length; ++j) sentence.push_back(words[static_cast<std::size_t>(pick(rng))]);
        take(count, std::span<const std::string_view>(sentence));
    }
}

ngram_builder::Corpus make_corpus(int sentences) {
    ngram_builder::Corpus corpus;
    corpus.sentences.reserve(static_cast<std::size_t>(sentences));
    generate_sentences(sentences, [&](std::int32_t count, std::span<const std::string_view> words) {
        ngram_builder::Sentence s{count, {}};
        for (std::string_view w : words) {
            corpus.vocabulary.add_word(w);
            s.words.emplace_back(w);
        }
        corpus.sentences.push_back(std::move(s));
    });
    return corpus;
}

// The corpus as our text format ("count word word ...", in `counted.txt`)
// and as tlm's (each sentence as often as its count, with its marks, in `tlm.txt`).
void write_corpus(const std::filesystem::path& dir, int sentences) {
    std::filesystem::create_directories(dir);
    std::ofstream counted(dir / "counted.txt"), tlm(dir / "tlm.txt");
    generate_sentences(sentences, [&](std::int32_t count, std::span<const std::string_view> words) {
        counted << count;
        for (std::string_view w : words) counted << ' ' << w;
        counted << '\n';
        for (std::int32_t i = 0; i < count; ++i) {
            tlm << "<s>";
            for (std::string_view w : words) tlm << ' ' << w;
            tlm << " </s>\n";
        }
    });
}

// The number of n-grams an ARPA file declares in its \data\ section.
std::size_t arpa_ngrams(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::size_t total = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("\\1-grams:")) break;
        const auto eq = line.find('=');
        if (!line.starts_with("ngram ") || eq == std::string::npos) continue;
        // tlm pads the count with spaces ("ngram  1=      2449").
        const auto digits = line.find_first_not_of(' ', eq + 1);
        if (digits == std::string::npos) continue;
        std::size_t n = 0;
        std::from_chars(line.data() + digits, line.data() + line.size(), n);
        total += n;
    }
    return total;
}

std::size_t first_number_in(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::size_t n = 0;
    in >> n;
    return n;
}

void train(benchmark::State& state, std::vector<std::uint32_t> thresholds) {
    const ngram_builder::Corpus corpus = make_corpus(static_cast<int>(state.range(0)));
    std::size_t peak_bytes = 0;
    std::size_t ngrams = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The corpus given counts: the training lets it go as it goes.
        const std::size_t base = g_in_use.load();
        g_peak.store(base);
        ngram_builder::Corpus copy = corpus;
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

// One corpus file for both side-by-side runs, removed at exit.
struct SideBySideCorpus {
    std::filesystem::path dir;
    explicit SideBySideCorpus(int sentences)
        : dir(std::filesystem::temp_directory_path() / ("ngram-bench-" + std::to_string(::getpid()))) {
        write_corpus(dir, sentences);
    }
    ~SideBySideCorpus() { std::filesystem::remove_all(dir); }
};

const SideBySideCorpus& side_by_side_corpus(int sentences) {
    static const SideBySideCorpus corpus(sentences);
    return corpus;
}

void run_quietly(const char* program, std::vector<std::string> args) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program, argv.data());
}

void BM_SideBySideOurs(benchmark::State& state) {
    const auto dir = side_by_side_corpus(static_cast<int>(state.range(0))).dir;
    const auto file = (dir / "counted.txt").string();
    const auto count = (dir / "ours.count").string();
    in_child(state, [&] {
        run_quietly(NGRAM_TRAINER, {file, count});
        return 127;
    });
    state.counters["ngrams"] = static_cast<double>(first_number_in(count));
}

// tlm with its default singleton pruning (`pruned` false: `-ps=no`, the same
// model as ours).
void side_by_side_irstlm(benchmark::State& state, bool pruned) {
    const char* tlm = "/usr/lib/irstlm/bin/tlm";
    if (::access(tlm, X_OK) != 0) {
        state.SkipWithError("IRSTLM's tlm is not installed (Debian package irstlm)");
        return;
    }
    const auto dir = side_by_side_corpus(static_cast<int>(state.range(0))).dir;
    const auto model = dir / (pruned ? "pruned.arpa" : "unpruned.arpa");
    in_child(state, [&] {
        std::vector<std::string> args{"-tr=" + (dir / "tlm.txt").string(), "-n=3", "-lm=wb", "-o=" + model.string()};
        if (!pruned) args.emplace_back("-ps=no");
        run_quietly(tlm, std::move(args));
        return 127;
    });
    state.counters["ngrams"] = static_cast<double>(arpa_ngrams(model));
}

void BM_SideBySideIrstlm(benchmark::State& state) { side_by_side_irstlm(state, true); }
void BM_SideBySideIrstlmUnpruned(benchmark::State& state) { side_by_side_irstlm(state, false); }

void BM_TrainOrder3(benchmark::State& state) { train(state, {0, 0, 0}); }
void BM_TrainOrder3Pruned(benchmark::State& state) { train(state, {0, 1, 1}); }

BENCHMARK(BM_SideBySideOurs)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SideBySideIrstlm)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SideBySideIrstlmUnpruned)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrainOrder3)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TrainOrder3Pruned)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-corpus") == 0) {
        write_corpus(argv[2], std::atoi(argv[3]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
