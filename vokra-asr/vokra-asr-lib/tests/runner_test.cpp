/*
 * Tests whole recognition sessions on generated tone speech, with a real decoder and a source that
 * plays samples from memory. The sessions cover the ways of ending without an error: an endpoint,
 * the end of the audio and a stop signal. Paced intake is checked against the clock, and frame
 * statistics are tested on their own. Log messages are captured to show which path a session took.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "session_support.hpp"
#include "vokra/asr/runner.hpp"
#include "vokra/decoder_bridge/model.hpp"

namespace {

using namespace vokra::asr;
using session_test::Capture;
using session_test::MemorySource;
using session_test::ScratchDir;
using vokra::decoder_bridge::AsrModel;
using vokra::decoder_bridge::Decoder;
using vokra::decoder_bridge::Recognition;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

// Uses EXPECT because the fatal ASSERT macros can only be used in functions that return void.
AsrModel load_model(const ScratchDir& dir) {
    vokra::testing::write_tone_model(dir.path(), tone_model_recipe(ToneModelKind::Static));
    auto model = AsrModel::load(dir.path());
    EXPECT_TRUE(model) << model.error().display();
    return std::move(*model);
}

// Decoding is started here because the runner expects a decoder that is already started.
Decoder started_decoder(const AsrModel& model) {
    auto decoder = Decoder::create(model);
    EXPECT_TRUE(decoder);
    decoder->start_decoding();
    return std::move(*decoder);
}

TEST(MessageStats, AmplitudesSaturateAndEmptyFramesKeepTheirBounds) {
    auto stats = MessageStats::of(*vokra::audio::AudioFrame::with_timestamp(7, {100, -200, -32768}));
    EXPECT_EQ(stats.debug_string(),
              "MessageStats { timestamp: 7, size: 3, min_amplitude: 100, mean_amplitude: 11022, max_amplitude: 32767 }");
    auto empty = MessageStats::of(*vokra::audio::AudioFrame::with_timestamp(0, {}));
    // The minimum stays above the maximum, a combination that a frame with samples cannot give.
    EXPECT_EQ(empty.min_amplitude, 32767);
    EXPECT_EQ(empty.mean_amplitude, 0);
    EXPECT_EQ(empty.max_amplitude, -32768);
}

TEST(AsrRunner, PartialResultsFollowAudioTimeAndTheEndpointEndsTheSession) {
    ScratchDir dir;
    const AsrModel model = load_model(dir);
    const auto spec = tone_model_recipe(ToneModelKind::Static);
    // Speech, the endpoint's trailing silence, then audio that must never be decoded.
    const auto pcm = ToneAudio(spec).silence(0.2).say("lights on").silence(1.5).say("lights off").pcm16();
    // Frames of 256 samples last 16 ms at 16000 Hz, so audio time passes the 250 ms period at 256
    // ms and the second one at 512 ms, as the log checks below expect.
    MemorySource source(pcm, 256);
    std::vector<std::string> partials;
    Capture log;
    // The callback runs on the thread that calls run, so the vector needs no lock.
    AsrRunner runner{started_decoder(model), source,
                     [&](std::vector<Recognition> r) { partials.push_back(r.front().decoded_string); }, 250, Pacing::AsRead,
                     Endpoints::Detect};
    auto result = runner.run(nullptr);
    ASSERT_TRUE(result) << result.error().display();
    ASSERT_TRUE(*result);
    // The second phrase is missing from the result, which shows that the endpoint ended the
    // session before it was decoded.
    EXPECT_EQ((*result)->front().decoded_string, "lights on");
    EXPECT_TRUE(log.contains("endpoint detected (rule:"));
    EXPECT_TRUE(log.contains("Partial decoding with signal time 256 ms"));
    EXPECT_TRUE(log.contains("Partial decoding with signal time 512 ms"));
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.back(), "lights on");
    // About 1.4 s of audio before the endpoint: at most one partial result per period.
    EXPECT_LE(partials.size(), 6u);
}

TEST(AsrRunner, EndOfAudioFinalisesAndAStopSignalAbortsWithoutResult) {
    ScratchDir dir;
    const AsrModel model = load_model(dir);
    const auto spec = tone_model_recipe(ToneModelKind::Static);
    {
        MemorySource source(ToneAudio(spec).say("lights off").pcm16(), 512);
        // A null callback turns partial results off.
        AsrRunner runner{started_decoder(model), source, nullptr, 250, Pacing::AsRead, Endpoints::Detect};
        auto result = runner.run(nullptr);
        ASSERT_TRUE(result && *result);
        EXPECT_EQ((*result)->front().decoded_string, "lights off");
    }
    {
        MemorySource silent({}, 256, /*endless=*/true);
        auto [stop_sender, stop_receiver] = vokra::common::unbounded<StopSignal>();
        Capture log;
        // The source is endless: only the stop ends the run, whenever it comes.
        std::promise<void> running;
        // The sender is moved into the thread, which waits until the runner has been built before
        // it sends the stop.
        std::thread stopper([&, s = std::move(stop_sender), started = running.get_future()]() mutable {
            started.wait();
            (void)s.send(StopSignal{});
        });
        AsrRunner runner{started_decoder(model), silent, nullptr, 250, Pacing::AsRead, Endpoints::Detect};
        running.set_value();
        auto result = runner.run(&stop_receiver);
        stopper.join();
        ASSERT_TRUE(result);
        // A plain stop is a success without recognitions, so only the inner optional is empty.
        EXPECT_FALSE(*result);
        EXPECT_TRUE(log.contains("decoding aborted"));
        // That message is logged just before the decoder is finalized, so its absence shows that
        // the stopped session skipped that step.
        EXPECT_FALSE(log.contains("capture ended"));
    }
}

TEST(AsrRunner, RealtimeIntakeIsPacedByFrameDuration) {
    ScratchDir dir;
    const AsrModel model = load_model(dir);
    MemorySource source(std::vector<std::int16_t>(512 * 10, 0), 512);
    // Endpoints are ignored so that a silent recording cannot end the session before all its
    // frames are fed.
    AsrRunner runner{started_decoder(model), source, nullptr, 250, Pacing::Realtime, Endpoints::Ignore};
    const auto t0 = std::chrono::steady_clock::now();
    auto result = runner.run(nullptr);
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    ASSERT_TRUE(result);
    // Ten frames of 32 ms each are fed no faster than they were recorded.
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
}

}  // namespace
