#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "vokra/audio/dummy.hpp"
#include "vokra/common/log.hpp"

using namespace vokra::audio;
using namespace std::chrono;
using Clock = steady_clock;

TEST(DummySource, DeliversSilentFramesAtThePaceOfCapture) {
    DummySource source(256);
    EXPECT_EQ(source.frame_duration(), milliseconds(16));
    ASSERT_TRUE(source.start());
    const auto begin = Clock::now();
    for (int i = 0; i < 5; ++i) {
        auto r = source.read();
        ASSERT_TRUE(r && *r);
        const auto& frame = **r;
        ASSERT_EQ(frame->sample_count(), 256u);
        EXPECT_TRUE(std::ranges::all_of(frame->samples(), [](std::int16_t s) { return s == 0; }));
    }
    // Five frames are due 16, 32, ... 80 ms after the start.
    EXPECT_GE(Clock::now() - begin, milliseconds(78));
}

TEST(DummySource, AReaderThatFellBehindCatchesUpWithoutSkipping) {
    DummySource source(1600);  // 100 ms frames, the k-th due k × 100 ms after the start
    const auto started = Clock::now();
    ASSERT_TRUE(source.start());
    std::this_thread::sleep_for(milliseconds(450));
    // The frames that fell due during the pause come at once: a zero
    // time-out is enough for each of them, however busy the machine is.
    for (int i = 0; i < 4; ++i) {
        auto frame = source.read_timeout(milliseconds(0));
        ASSERT_TRUE(frame && *frame) << "frame " << i;
    }
    // ... and none is skipped or early: the n-th frame never comes before
    // (n - 1) × 100 ms.
    for (int n = 5; n <= 7; ++n) {
        ASSERT_TRUE(source.read());
        EXPECT_GE(Clock::now() - started, milliseconds((n - 1) * 100)) << "frame " << n;
    }
}

TEST(DummySource, TimedReadTimesOutBeforeTheFrameIsDue) {
    DummySource source(16000);  // 1 s frames
    ASSERT_TRUE(source.start());
    auto early = source.read_timeout(milliseconds(0));
    ASSERT_FALSE(early);
    EXPECT_TRUE(early.error().is_timeout());
    auto still_early = source.read_timeout(milliseconds(10));
    ASSERT_FALSE(still_early);
    EXPECT_TRUE(still_early.error().is_timeout());
    auto due = source.read_timeout(seconds(5));
    ASSERT_TRUE(due && *due);
    EXPECT_EQ((**due)->sample_count(), 16000u);
}

TEST(DummySource, StateMachine) {
    vokra::common::log::Capture capture;
    DummySource source(256);
    EXPECT_EQ(source.state().value(), SourceState::Stopped);
    auto stopped_read = source.read();
    ASSERT_TRUE(stopped_read);
    EXPECT_FALSE(*stopped_read);
    EXPECT_TRUE(source.stop());
    EXPECT_TRUE(capture.contains("WARN:vokra_audio::dummy: Silently ignoring double stop on DummySource"));
    ASSERT_TRUE(source.start());
    EXPECT_TRUE(source.start());
    EXPECT_TRUE(capture.contains("WARN:vokra_audio::dummy: Silently ignoring double start on DummySource"));
    EXPECT_EQ(source.state().value(), SourceState::Started);
    ASSERT_TRUE(source.exit());
    EXPECT_TRUE(source.exit());
    EXPECT_TRUE(capture.contains("WARN:vokra_audio::dummy: Silently ignoring double exit on DummySource"));
    EXPECT_EQ(source.state().value(), SourceState::Exited);
    EXPECT_EQ(source.start().error().display(), "Can not start an exited source, even DummySource");
    EXPECT_EQ(source.stop().error().display(), "Can not stop an exited source, even DummySource");
    auto exited_read = source.read_timeout(milliseconds(1));
    ASSERT_TRUE(exited_read);
    EXPECT_FALSE(*exited_read);
}
