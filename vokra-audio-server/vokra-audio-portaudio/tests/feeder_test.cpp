/*
 * Checks the playback feeder without a sound device. The helpers build a WAV file in memory, run
 * the feeder to its end on the test's own thread and collect what it queued; this works because
 * the channel is unbounded and so needs no reader meanwhile.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "feeder.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"

using namespace vokra::audio;
using namespace vokra::audio::portaudio;
namespace common = vokra::common;

namespace {

WavReader reader_of(std::vector<std::uint8_t> bytes) {
    auto r = WavReader::open(std::make_unique<MemoryReader>(std::move(bytes)));
    if (!r) throw std::runtime_error(r.error().display());
    return std::move(*r);
}

// Samples count up from 1, so a value tells its position and a zero can only be filling.
std::vector<std::uint8_t> mono(std::size_t samples) {
    std::vector<std::int16_t> s(samples);
    for (std::size_t i = 0; i < samples; ++i) s[i] = static_cast<std::int16_t>(i + 1);
    std::vector<std::uint8_t> out;
    (void)frame_to_wav(out, *AudioFrame::with_timestamp(0, s));
    return out;
}

// The channel count goes to the feeder apart from the file, so a mono file can stand in for stereo
// data.
std::vector<SampleBuffer> feed(std::vector<std::uint8_t> wav, double latency, std::size_t channels = 1) {
    auto [tx, rx] = common::unbounded<SampleBuffer>();
    feed_portaudio_playback(reader_of(std::move(wav)), latency, 16000.0, 64, channels, std::move(tx));
    std::vector<SampleBuffer> out;
    while (auto b = rx.try_recv()) out.push_back(std::move(*b));
    return out;
}

}  // namespace

TEST(PortAudioFeeder, PaddingCoversTheLatency) {
    // 0.2 × 16000 / 64 is 50, plus one; 0.0696 × 44100 / 64 is about 47.96, cut to 47, plus one.
    EXPECT_EQ(padding_buffers(0.2, 16000.0, 64), 51u);
    EXPECT_EQ(padding_buffers(0.0, 16000.0, 64), 1u);
    EXPECT_EQ(padding_buffers(0.0696, 44100.0, 64), 48u);
}

TEST(PortAudioFeeder, FullBuffersThenACompletedOneThenSilence) {
    common::log::Capture capture("debug");
    auto buffers = feed(mono(1000), 0.2);
    // 1000 samples are 15 × 64 = 960 and a rest of 40, which fills places 0 to 39 of the sixteenth
    // buffer.
    ASSERT_EQ(buffers.size(), 15u + 1 + 51);
    for (const auto& b : buffers) ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(buffers[0][0], 1);
    EXPECT_EQ(buffers[14][63], 960);
    EXPECT_EQ(buffers[15][39], 1000);
    EXPECT_TRUE(std::all_of(buffers[15].begin() + 40, buffers[15].end(), [](auto s) { return s == 0; }));
    for (std::size_t i = 16; i < buffers.size(); ++i)
        ASSERT_TRUE(std::all_of(buffers[i].begin(), buffers[i].end(), [](auto s) { return s == 0; }));
    EXPECT_TRUE(capture.contains("DEBUG:vokra_audio_portaudio: Padding output with 51 frames"));
}

TEST(PortAudioFeeder, ExactMultiplesEmptyFilesAndStereo) {
    EXPECT_EQ(feed(mono(128), 0.0).size(), 2u + 1);
    auto empty = feed(mono(0), 0.0);
    ASSERT_EQ(empty.size(), 1u);
    // Stereo: buffers of 64 frames of two samples.
    auto stereo = feed(mono(300), 0.0, 2);
    // 300 samples in buffers of 128 make two full ones and a rest of 44, then one silent buffer.
    ASSERT_EQ(stereo.size(), 3u + 1);
    EXPECT_EQ(stereo[0].size(), 128u);
}

TEST(PortAudioFeeder, AFileCutShortStopsAtOnce) {
    auto wav = mono(100);
    // The header still announces 100 samples, so the reader fails after 90 instead of reporting a
    // normal end. The 26 samples after the first full buffer are dropped.
    wav.resize(wav.size() - 20);  // 90 samples are there
    auto buffers = feed(wav, 0.2);
    ASSERT_EQ(buffers.size(), 1u);  // the partial buffer and the padding are not sent
    EXPECT_EQ(buffers[0][63], 64);
}
