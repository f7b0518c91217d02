// Real-time factor (processing time / audio time) of audio fed through the
// decoder bridge in 100 ms chunks, finalised, and read back: one 60 s
// utterance of tone audio over the tone back end, and English commands spoken
// by espeak-ng over the recogniser back end, each its own session as a user
// says them (goal: below 0.05).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>

#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using vokra::testing::ToneModelKind;

// One session: a decoder from the model, the audio in 100 ms chunks, the
// final result; returns its number of words.
std::size_t decode_session(const vokra::decoder_bridge::AsrModel& model, const std::vector<float>& samples,
                           double sample_rate) {
    const std::size_t chunk = static_cast<std::size_t>(sample_rate / 10);
    auto decoder = vokra::decoder_bridge::Decoder::create(model);
    decoder->start_decoding();
    const float rate = *decoder->sample_rate();
    for (std::size_t i = 0; i < samples.size(); i += chunk)
        decoder->decode(std::span(samples).subspan(i, std::min(chunk, samples.size() - i)), false, rate);
    decoder->finalize_decoding();
    auto result = decoder->get_recognition();
    return result && !result->empty() && result->front().tokens ? result->front().tokens->size() : 0;
}

// CPU time of the whole process, in seconds: a session's work may run on
// more threads than the one that feeds it.
double process_cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Decodes every session of `sessions` per iteration over the model of
// `recipe`; the real-time factor counts all their audio.
void decode_sessions(benchmark::State& state, const vokra::testing::ToneModelRecipe& recipe,
                     const std::vector<std::vector<float>>& sessions) {
    const fs::path dir = fs::temp_directory_path() / ("decoder-rtf-" + std::to_string(::getpid()));
    vokra::testing::write_tone_model(dir, recipe);
    auto model = vokra::decoder_bridge::AsrModel::load(dir);
    if (!model) {
        state.SkipWithError(model.error().display().c_str());
        return;
    }
    double seconds = 0;
    for (const auto& samples : sessions) seconds += double(samples.size()) / recipe.sample_rate;
    std::size_t words = 0;
    // The processing time is summed apart: the library's rate counters print
    // an inverted rate as a time per unit, where a ratio is wanted.
    double processing = 0, cpu = 0;
    for (auto _ : state) {
        const double cpu_begin = process_cpu_seconds();
        const auto begin = std::chrono::steady_clock::now();
        words = 0;
        for (const auto& samples : sessions) words += decode_session(*model, samples, recipe.sample_rate);
        benchmark::DoNotOptimize(words);
        processing += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        cpu += process_cpu_seconds() - cpu_begin;
    }
    const double audio = seconds * static_cast<double>(state.iterations());
    const double rtf = audio > 0 ? processing / audio : 0.0;
    // The same with the CPU time of every thread: what the decoding costs
    // a loaded machine, whatever its wall clock.
    const double cpu_rtf = audio > 0 ? cpu / audio : 0.0;
    // A label, not a counter: the console prints counters with SI prefixes
    // ("415u"), where the ratio is wanted as a plain decimal.
    char label[64];
    std::snprintf(label, sizeof label, "rtf=%.4g cpu_rtf=%.4g", rtf, cpu_rtf);
    state.SetLabel(label);
    state.counters["sessions"] = static_cast<double>(sessions.size());
    state.counters["words"] = static_cast<double>(words);
    fs::remove_all(dir);
}

void decode_tone_minute(benchmark::State& state, ToneModelKind kind) {
    const auto recipe = vokra::testing::tone_model_recipe(kind);
    vokra::testing::ToneAudio audio(recipe);
    while (audio.seconds() < 60.0) {
        audio.say("please lights on and lights off and");
        audio.silence(0.3);
    }
    decode_sessions(state, recipe, {audio.samples()});
}

void BM_DecodeMinuteStatic(benchmark::State& state) { decode_tone_minute(state, ToneModelKind::Static); }
void BM_DecodeMinuteDynamicV2(benchmark::State& state) { decode_tone_minute(state, ToneModelKind::DynamicV2); }

// The home commands, each a session of its own: a decoder from the loaded
// model, 0.3 s of silence, the command, 0.5 s of silence, the final result.
void BM_DecodeCommandsSpeech(benchmark::State& state) {
    const auto recipe = vokra::testing::home_command_recipe(ToneModelKind::DynamicV1);
    std::vector<std::vector<float>> sessions;
    for (const std::string& command : vokra::testing::home_commands()) {
        std::vector<float> samples(4800, 0.0f);
        for (std::int16_t s : vokra::testing::speak(command)) samples.push_back(s);
        samples.resize(samples.size() + 8000, 0.0f);
        sessions.push_back(std::move(samples));
    }
    decode_sessions(state, recipe, sessions);
}

BENCHMARK(BM_DecodeMinuteStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMinuteDynamicV2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCommandsSpeech)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
