// French sentences per second on one core through the French rule set
// (lower-casing, terminal rules, passes): fixed sentences of 10 and 20 words,
// plain and full of numbers, amounts of money and durations.

#include <benchmark/benchmark.h>

#include <string>

#include "grammar/engine/parse.hpp"
#include "grammar/fr/rules.hpp"

namespace {

const std::string kTenPlain = "Dis-moi quel temps il fait dehors en ce moment précis";
const std::string kTenNumbers = "Paie vingt-deux euros et 50 centimes dans 3 jours stp";
const std::string kTwentyPlain =
    "Je voudrais que tu mettes une musique douce et relaxante dans le salon pendant que je prépare le dîner";
// Mixes figures with number words: "21", "deux heures et demie", "1.500" with a dot between the
// thousands, and "trois".
const std::string kTwentyNumbers =
    "Règle le chauffage sur 21 degrés pendant deux heures et demie puis vire 1.500 euros environ à trois amis";

// Takes the sentence by reference and parses the same text in every iteration, against rules that
// stay alive for the whole run. Results of two sentences therefore differ by their text alone, not
// by the set-up.
void run(benchmark::State& state, const std::string& sentence) {
    auto rules = grammar::fr::build_rules_fr_main();
    if (!rules) {
        state.SkipWithError("the French rule set does not build");
        return;
    }
    for (auto _ : state) {
        auto parse = grammar::parse_sentence(*rules, sentence);
        // The parse is not read afterwards; passing it here keeps the compiler from dropping the
        // work as unused.
        benchmark::DoNotOptimize(parse);
    }
    // Set after the loop, when iterations() holds the full number of parses.
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TenWordsPlain(benchmark::State& state) { run(state, kTenPlain); }
void BM_TenWordsNumbersMoneyDurations(benchmark::State& state) { run(state, kTenNumbers); }
void BM_TwentyWordsPlain(benchmark::State& state) { run(state, kTwentyPlain); }
void BM_TwentyWordsNumbersMoneyDurations(benchmark::State& state) { run(state, kTwentyNumbers); }

BENCHMARK(BM_TenWordsPlain);
BENCHMARK(BM_TenWordsNumbersMoneyDurations);
BENCHMARK(BM_TwentyWordsPlain);
BENCHMARK(BM_TwentyWordsNumbersMoneyDurations);

// Gives the start-up cost that run() leaves out of its timing. Nothing is kept between iterations
// here, so each one calls the builder again.
void BM_BuildRuleSet(benchmark::State& state) {
    for (auto _ : state) {
        auto rules = grammar::fr::build_rules_fr_main();
        benchmark::DoNotOptimize(rules);
    }
}
BENCHMARK(BM_BuildRuleSet)->Unit(benchmark::kMillisecond);

}  // namespace
