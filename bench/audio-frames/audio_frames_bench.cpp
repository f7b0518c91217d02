// The per-frame work of the audio path: writing a captured frame as a WAV
// frame, reading one back, recording it in the replay buffer, and copying
// the buffer out for a replay request. At 62.5 frames per second per site
// each of these runs once per frame (the copy once per request).
#include <benchmark/benchmark.h>

#include <vector>

#include "vokra/audio/replay.hpp"
#include "vokra/audio/wav_frame.hpp"

using namespace vokra::audio;

namespace {

std::vector<std::int16_t> tone(std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>((i * 97) % 20000 - 10000);
    return s;
}

void BM_FrameToWav(benchmark::State& state) {
    auto frame = AudioFrame::with_timestamp(1'700'000'000'000ull, tone(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        out.reserve(1024);
        benchmark::DoNotOptimize(frame_to_wav(out, *frame));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FrameToWav)->Arg(256)->Arg(1024);

void BM_ReadWavFrame(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    (void)frame_to_wav(bytes, *AudioFrame::with_timestamp(1, tone(static_cast<std::size_t>(state.range(0)))),
                       ReplayInfo{"0f4d6c3a-replay", 12});
    for (auto _ : state) benchmark::DoNotOptimize(read_wav_frame(bytes));
}
BENCHMARK(BM_ReadWavFrame)->Arg(256)->Arg(1024);

// A source that hands out the same frame with a stamp 16 ms later each time.
class Ticking final : public Source {
public:
    Status start() override { return {}; }
    Status stop() override { return {}; }
    Status exit() override { return {}; }
    vokra::common::Result<SourceState> state() override { return SourceState::Started; }
    ReadResult read() override {
        now_ += 16;
        return MaybeFrame{AudioFrame::with_timestamp(now_, samples_)};
    }
    TimedReadResult read_timeout(std::chrono::nanoseconds) override { return *read(); }

private:
    std::uint64_t now_ = 0;
    std::vector<std::int16_t> samples_ = tone(256);
};

void BM_ReplayRecord(benchmark::State& state) {
    auto [tx, rx] = vokra::common::unbounded<SourceCommand>();
    auto [provider, source] = ReplaySource::create(std::make_unique<Ticking>(), std::move(rx));
    for (auto _ : state) benchmark::DoNotOptimize(source.read());
}
BENCHMARK(BM_ReplayRecord);

void BM_ReplayFramesSince(benchmark::State& state) {
    auto [tx, rx] = vokra::common::unbounded<SourceCommand>();
    auto [provider, source] = ReplaySource::create(std::make_unique<Ticking>(), std::move(rx));
    for (int i = 0; i < 200; ++i) (void)source.read();  // a full second in the buffer
    const std::uint64_t half_second_ago = 200 * 16 - 500;
    for (auto _ : state) benchmark::DoNotOptimize(provider.frames_since(half_second_ago));
}
BENCHMARK(BM_ReplayFramesSince);

}  // namespace
