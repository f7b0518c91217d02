// English sentences per second on one core through the English rule set
// (lower-casing, terminal rules, passes): fixed sentences of 10 and 20 words,
// plain, full of numbers, amounts of money and durations, and full of dates
// and times.

#include <benchmark/benchmark.h>

#include <string>

#include "grammar/en/rules.hpp"
#include "grammar/engine/parse.hpp"

namespace {

const std::string kTenPlain = "Please tell me what the weather looks like right now";
// Words are counted by spaces, so "twenty-one" is one word and the sentence has ten; an edit has
// to keep that count for the benchmark names to hold.
const std::string kTenNumbers = "Send Bob twenty-one dollars and 50 cents in 3 days";
const std::string kTwentyPlain =
    "Please I would like you to play soft relaxing music in the living room while I cook the dinner tonight";
const std::string kTwentyNumbers =
    "Set the heating to 21 degrees celsius for two and a half hours and then transfer 1,500 euros about 3k";

const std::string kTenDates = "Remind me next Friday at 7:30 pm to call mom";
const std::string kTwentyDates =
    "Please schedule the meeting between 9 and 11 am next Tuesday and remind me on the morning of December 3rd";

// The rule set is built once, before the loop, so only parse_sentence is timed; BM_BuildRuleSet
// measures the build. No reference time is passed, as the sentences are parsed here and their
// dates are not resolved.
void run(benchmark::State& state, const std::string& sentence) {
    auto rules = grammar::en::build_rules_en_main();
    if (!rules) {
        // SkipWithError records the failure but does not leave the function, hence the return
        // before the counter is set.
        state.SkipWithError("the English rule set does not build");
        return;
    }
    for (auto _ : state) {
        auto parse = grammar::parse_sentence(*rules, sentence);
        benchmark::DoNotOptimize(parse);
    }
    // Each iteration parses one sentence, so the iteration count is the sentence count, and
    // kIsRate divides it by the measured time: 50,000 iterations in 2 s show as 25,000.
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TenWordsPlain(benchmark::State& state) { run(state, kTenPlain); }
void BM_TenWordsNumbersMoneyDurations(benchmark::State& state) { run(state, kTenNumbers); }
void BM_TwentyWordsPlain(benchmark::State& state) { run(state, kTwentyPlain); }
void BM_TwentyWordsNumbersMoneyDurations(benchmark::State& state) { run(state, kTwentyNumbers); }

void BM_TenWordsDatesTimes(benchmark::State& state) { run(state, kTenDates); }
void BM_TwentyWordsDatesTimes(benchmark::State& state) { run(state, kTwentyDates); }

BENCHMARK(BM_TenWordsPlain);
BENCHMARK(BM_TenWordsNumbersMoneyDurations);
BENCHMARK(BM_TwentyWordsPlain);
BENCHMARK(BM_TwentyWordsNumbersMoneyDurations);
BENCHMARK(BM_TenWordsDatesTimes);
BENCHMARK(BM_TwentyWordsDatesTimes);

// The result is local to the loop body, so its destruction is timed along with the build.
void BM_BuildRuleSet(benchmark::State& state) {
    for (auto _ : state) {
        auto rules = grammar::en::build_rules_en_main();
        benchmark::DoNotOptimize(rules);
    }
}
BENCHMARK(BM_BuildRuleSet)->Unit(benchmark::kMillisecond);

}  // namespace
