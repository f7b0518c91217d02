// Sentences per second through the rule engine (lower-casing, terminal step
// and passes) with the engine's sample grammar of numbers and times, on
// sentences of 10 and 40 words.

#include <benchmark/benchmark.h>

#include <string>

#include "grammar/engine/parse.hpp"
#include "grammar/testing/sample_grammar.hpp"

namespace {

const std::string kTenWords = "Set an alarm at 7 o'clock for twenty one minutes";
const std::string kFortyWords =
    "Remind me at 7 o'clock to pay forty two dollars and minus 5 percent of 10k, then wait 2 hours 30 "
    "and call the office around 12h30 because the meeting moved to 24 o'clock with three hundred forty "
    "two people";

void run(benchmark::State& state, const std::string& sentence) {
    auto rules = grammar::sample::build();
    if (!rules) {
        state.SkipWithError("sample grammar does not build");
        return;
    }
    for (auto _ : state) {
        auto parse = grammar::parse_sentence(*rules, sentence);
        benchmark::DoNotOptimize(parse);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TenWords(benchmark::State& state) { run(state, kTenWords); }
void BM_FortyWords(benchmark::State& state) { run(state, kFortyWords); }

BENCHMARK(BM_TenWords);
BENCHMARK(BM_FortyWords);

}  // namespace
