// German sentences per second on one core through the German rule set
// (lower-casing, terminal rules, passes): fixed sentences of 10 words,
// plain and full of numbers, amounts of money and temperatures.

#include <benchmark/benchmark.h>

#include <string>

#include "grammar/de/rules.hpp"
#include "grammar/engine/parse.hpp"

namespace {

const std::string kTenPlain = "Bitte sag mir wie das Wetter gerade draußen bei uns aussieht";
const std::string kTenNumbers = "Schick Bob einundzwanzig Euro und stell die Heizung auf 22 Grad";
const std::string kTenLongNumbers = "Überweise dreihundertfünfundzwanzig Euro 50 Cent und ungefähr 3,5 Millionen Dollar heute";

void run(benchmark::State& state, const std::string& sentence) {
    auto rules = grammar::de::build_rules_de_main();
    if (!rules) {
        state.SkipWithError("the German rule set does not build");
        return;
    }
    for (auto _ : state) {
        auto parse = grammar::parse_sentence(*rules, sentence);
        benchmark::DoNotOptimize(parse);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TenWordsPlain(benchmark::State& state) { run(state, kTenPlain); }
void BM_TenWordsNumbersMoneyTemperatures(benchmark::State& state) { run(state, kTenNumbers); }
void BM_TenWordsLongNumbersAndMoney(benchmark::State& state) { run(state, kTenLongNumbers); }

BENCHMARK(BM_TenWordsPlain);
BENCHMARK(BM_TenWordsNumbersMoneyTemperatures);
BENCHMARK(BM_TenWordsLongNumbersAndMoney);

}  // namespace
