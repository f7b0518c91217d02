#include <gtest/gtest.h>

#include "vokra/audio/frame.hpp"
#include "vokra/audio/source.hpp"

using namespace vokra::audio;

TEST(AudioFrame, TimestampFromWallClockTruncatesAndClampsBeforeEpoch) {
    struct Case {
        std::timespec wall;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {{1'700'000'000, 999'999'999}, 1'700'000'000'999ull},
        {{1'700'000'000, 0}, 1'700'000'000'000ull},
        {{0, 1'999'999}, 1},
        {{-1, 500'000'000}, 0},
        {{-86400, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(timestamp_from(c.wall), c.expected) << c.wall.tv_sec;
}

TEST(AudioFrame, CreateStampsWithTheWallClockAndCountsSamples) {
    const auto before = wall_clock_ms();
    auto frame = AudioFrame::create({1, -2, 3});
    const auto after = wall_clock_ms();
    EXPECT_GE(frame->timestamp(), before);
    EXPECT_LE(frame->timestamp(), after);
    EXPECT_EQ(frame->sample_count(), 3u);
    EXPECT_EQ(AudioFrame::create({})->sample_count(), 0u);
}

TEST(AudioFrame, HoldersShareOneFrame) {
    SharedFrame first = AudioFrame::with_timestamp(7, {4, 5, 6});
    SharedFrame second = first;
    first.reset();
    ASSERT_EQ(second->sample_count(), 3u);
    EXPECT_EQ(second->samples()[2], 6);
    EXPECT_EQ(second->timestamp(), 7u);
}

TEST(AudioFrame, FrameDurationIsExactAtSixteenKilohertz) {
    using namespace std::chrono;
    EXPECT_EQ(frame_duration(256), milliseconds(16));
    EXPECT_EQ(frame_duration(16000), seconds(1));
    EXPECT_EQ(frame_duration(24000), seconds(1) + nanoseconds(500'000'000));
    EXPECT_EQ(frame_duration(1), nanoseconds(62'500));
}

TEST(AudioTimeoutError, TextsAndDebugNames) {
    auto t = AudioTimeoutError::timeout();
    EXPECT_TRUE(t.is_timeout());
    EXPECT_EQ(t.display(), "a timeout occured");
    EXPECT_EQ(t.debug_name(), "Timeout");
    auto o = AudioTimeoutError::other(vokra::common::Error("outer", vokra::common::Error("inner")));
    EXPECT_FALSE(o.is_timeout());
    EXPECT_EQ(o.display(), "an error occured: outer -> caused by: inner");
    EXPECT_EQ(o.debug_name(), "OtherError");
    ASSERT_NE(o.underlying(), nullptr);
    EXPECT_EQ(o.underlying()->message(), "outer");
}
