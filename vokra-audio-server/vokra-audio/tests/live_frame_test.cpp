#include <gtest/gtest.h>

#include "vokra/audio/test_frames.hpp"
#include "vokra/audio/wav_frame.hpp"

namespace {

using namespace vokra::audio;
using audio_test::custom_frame;
using audio_test::server_frame;

TEST(LiveFrameReader, ServerFramesReadBackWithTheirStampAndReplayInformation) {
    auto plain = read_live_frame(server_frame(1234, {1, -2, 3}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame->timestamp(), 1234u);
    EXPECT_EQ(std::vector<std::int16_t>(plain->frame->samples().begin(), plain->frame->samples().end()),
              (std::vector<std::int16_t>{1, -2, 3}));
    EXPECT_FALSE(plain->replay);

    auto replayed = read_live_frame(server_frame(5, {7}, vokra::audio::ReplayInfo{"kitchen-1", 3}));
    ASSERT_TRUE(replayed && replayed->replay);
    EXPECT_EQ(*replayed->replay, (vokra::audio::ReplayInfo{"kitchen-1", 3}));
}

TEST(LiveFrameReader, OtherFormatsAreRefusedAndBrokenFramesAreMalformed) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        FrameError::Kind kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"44.1 kHz stereo", custom_frame(1, 2, 44100, 16, std::vector<std::uint8_t>(8, 0)), FrameError::Kind::WrongFormat,
         "Expected wav in form: 16000 Hz, 1 channel, 16-bit integer samples "
         "got: 44100 Hz, 2 channels, 16-bit integer samples"},
        {"8-bit", custom_frame(1, 1, 16000, 8, std::vector<std::uint8_t>(4, 128)), FrameError::Kind::WrongFormat, ""},
        {"not a WAV file", std::vector<std::uint8_t>(64, 'x'), FrameError::Kind::Malformed, "no RIFF tag found"},
        // A data chunk that claims 4 GB: refused, never allocated for.
        {"lying data size", custom_frame(1, 1, 16000, 16, {1, 0, 2, 0}, 0xFFFFFFF0u), FrameError::Kind::Malformed,
         "Failed to read enough bytes."},
        {"short data", custom_frame(1, 1, 16000, 16, {1, 0, 2, 0}, 6), FrameError::Kind::Malformed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = read_live_frame(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), c.kind);
        if (!c.text.empty()) {
            EXPECT_EQ(r.error().message(), c.text);
        }
    }
}

}  // namespace
