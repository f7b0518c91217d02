// Built-in entity extraction per second on one core with the English rules
// and the embedded English model: the whole path of a sentence (rules,
// candidates, scoring, ordering, resolution, slot values), for ten- and
// twenty-word sentences with numbers, money and durations and with dates and
// times, next to the selection half alone on a parsed sentence; and one long
// sentence of repeated "one hundred and " (1,000 to 8,000 times), whose time
// should grow in line with its length; and adjacent time spans that resolve
// to nothing ("9 to 1lunch0", repeated 1 to 8 times), whose resolution is
// bounded. The short sentences run first: the engine keeps room from one
// parse to the next on its thread, so each of them is measured as a program
// that has seen only short sentences would run it.

#include <benchmark/benchmark.h>

#include <string>

#include "grammar/parser/extraction.hpp"
#include "vokra/bench/builtin_parser.hpp"

namespace {

const std::string kTenPlain = "Please tell me what the weather looks like right now";
const std::string kTenNumbers = "Send Bob twenty-one dollars and 50 cents in 3 days";
const std::string kTwentyNumbers =
    "Set the heating to 21 degrees celsius for two and a half hours and then transfer 1,500 euros about 3k";
const std::string kTenDatesTimes = "Wake me up tomorrow at 7:30 am and remind me on Friday";
const std::string kTwentyDatesTimes =
    "Book the meeting room from 2 pm to 4 pm next Tuesday and remind me on March 3rd at noon, please";

const grammar::Moment& reference() {
    static const grammar::Moment m = *grammar::Moment::from_local({2019, 3, 15, 10, 0, 0}, grammar::TimeZone::utc());
    return m;
}

void extract(benchmark::State& state, const std::string& sentence) {
    const auto* parser = vokra::bench::builtin_parser(grammar::Language::EN);
    if (parser == nullptr) {
        state.SkipWithError("the English parser does not build");
        return;
    }
    for (auto _ : state) {
        auto found = grammar::extract_grammar_entities(*parser, sentence, std::nullopt, reference());
        benchmark::DoNotOptimize(found);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void select_only(benchmark::State& state, const std::string& sentence) {
    const auto* parser = vokra::bench::builtin_parser(grammar::Language::EN);
    if (parser == nullptr) {
        state.SkipWithError("the English parser does not build");
        return;
    }
    auto parse = grammar::parse_sentence(parser->parser.rule_set, sentence);
    const auto context = *grammar::TimeContext::around(reference());
    const std::vector<grammar::OutputKind> kinds(grammar::kAllOutputKinds.begin(), grammar::kAllOutputKinds.end());
    for (auto _ : state) {
        auto matches = grammar::select_matches(*parse, parser->parser, context, kinds);
        benchmark::DoNotOptimize(matches);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ExtractTenWordsPlain(benchmark::State& s) { extract(s, kTenPlain); }
void BM_ExtractTenWordsNumbersMoneyDurations(benchmark::State& s) { extract(s, kTenNumbers); }
void BM_ExtractTwentyWordsNumbersMoneyDurations(benchmark::State& s) { extract(s, kTwentyNumbers); }
void BM_ExtractTenWordsDatesTimes(benchmark::State& s) { extract(s, kTenDatesTimes); }
void BM_ExtractTwentyWordsDatesTimes(benchmark::State& s) { extract(s, kTwentyDatesTimes); }
void BM_SelectTenWordsNumbersMoneyDurations(benchmark::State& s) { select_only(s, kTenNumbers); }
void BM_SelectTwentyWordsNumbersMoneyDurations(benchmark::State& s) { select_only(s, kTwentyNumbers); }

// Extraction of "one hundred and " repeated state.range(0) times.
void BM_ExtractRepeatedHundredAnd(benchmark::State& s) {
    std::string sentence;
    for (std::int64_t i = 0; i < s.range(0); ++i) sentence += "one hundred and ";
    extract(s, sentence);
}

// Extraction of "9 to 1lunch0 " repeated state.range(0) times: nested spans
// and intersections that no time satisfies.
void BM_ExtractRepeatedTimeSpans(benchmark::State& s) {
    std::string sentence;
    for (std::int64_t i = 0; i < s.range(0); ++i) sentence += "9 to 1lunch0 ";
    extract(s, sentence);
}

BENCHMARK(BM_ExtractTenWordsPlain);
BENCHMARK(BM_ExtractTenWordsNumbersMoneyDurations);
BENCHMARK(BM_ExtractTwentyWordsNumbersMoneyDurations);
BENCHMARK(BM_ExtractTenWordsDatesTimes);
BENCHMARK(BM_ExtractTwentyWordsDatesTimes);
BENCHMARK(BM_SelectTenWordsNumbersMoneyDurations);
BENCHMARK(BM_SelectTwentyWordsNumbersMoneyDurations);
BENCHMARK(BM_ExtractRepeatedTimeSpans)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractRepeatedHundredAnd)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
