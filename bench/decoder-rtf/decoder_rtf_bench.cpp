// Real-time factor (processing time / audio time) of one 60 s utterance fed
// through the decoder bridge in 100 ms chunks, finalised, and read back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <span>

#include "vokra/kaldi/decoder.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using vokra::testing::ToneModelKind;

void decode_minute(benchmark::State& state, ToneModelKind kind) {
    const auto recipe = vokra::testing::tone_model_recipe(kind);
    const fs::path dir = fs::temp_directory_path() / ("decoder-rtf-" + std::to_string(::getpid()));
    vokra::testing::write_tone_model(dir, recipe);
    auto model = vokra::kaldi::AsrModel::load(dir);
    if (!model) {
        state.SkipWithError(model.error().display().c_str());
        return;
    }
    vokra::testing::ToneAudio audio(recipe);
    while (audio.seconds() < 60.0) {
        audio.say("please lights on and lights off and");
        audio.silence(0.3);
    }
    const auto& samples = audio.samples();
    const std::size_t chunk = static_cast<std::size_t>(recipe.sample_rate / 10);
    std::size_t words = 0;
    for (auto _ : state) {
        auto decoder = vokra::kaldi::Decoder::create(*model);
        decoder->start_decoding();
        const float rate = *decoder->sample_rate();
        for (std::size_t i = 0; i < samples.size(); i += chunk)
            decoder->decode(std::span(samples).subspan(i, std::min(chunk, samples.size() - i)), false, rate);
        decoder->finalize_decoding();
        auto result = decoder->get_recognition();
        words = result && !result->empty() && result->front().tokens ? result->front().tokens->size() : 0;
        benchmark::DoNotOptimize(words);
    }
    state.counters["rtf"] =
        benchmark::Counter(audio.seconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["words"] = static_cast<double>(words);
    fs::remove_all(dir);
}

void BM_DecodeMinuteStatic(benchmark::State& state) { decode_minute(state, ToneModelKind::Static); }
void BM_DecodeMinuteDynamicV2(benchmark::State& state) { decode_minute(state, ToneModelKind::DynamicV2); }

BENCHMARK(BM_DecodeMinuteStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMinuteDynamicV2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
