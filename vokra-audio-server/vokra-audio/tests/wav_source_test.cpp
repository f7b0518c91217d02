#include <algorithm>
#include <gtest/gtest.h>

#include "audio_support.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/audio/wav_source.hpp"
#include "vokra/common/log.hpp"

using namespace vokra::audio;
using audio_test::TempDir;

namespace {

WavSource open_file(const std::filesystem::path& p, std::size_t frame_size) {
    auto file = FileReader::open(p);
    EXPECT_TRUE(file);
    auto source = WavSource::open(std::move(*file), frame_size);
    if (!source) throw std::runtime_error(source.error().display());
    return std::move(*source);
}

std::vector<std::size_t> frame_sizes(WavSource& source) {
    std::vector<std::size_t> sizes;
    for (;;) {
        auto r = source.read();
        EXPECT_TRUE(r);
        if (!r || !*r) return sizes;
        sizes.push_back((**r)->sample_count());
    }
}

}  // namespace

TEST(WavSource, CutsTheDataIntoFramesWithAShorterLast) {
    TempDir dir;
    auto path = audio_test::sox_tone(dir, "tone.wav", 600);
    auto source = open_file(path, 256);
    EXPECT_EQ(source.sample_count(), 600u);
    auto before_start = source.read();
    ASSERT_TRUE(before_start);
    EXPECT_FALSE(*before_start);
    ASSERT_TRUE(source.start());
    EXPECT_EQ(frame_sizes(source), (std::vector<std::size_t>{256, 256, 88}));
}

TEST(WavSource, SamplesMatchTheFile) {
    TempDir dir;
    auto path = audio_test::sox_tone(dir, "tone.wav", 300);
    auto bytes = audio_test::read_file(path);
    auto whole = read_wav_frame(bytes);
    ASSERT_TRUE(whole);
    auto source = open_file(path, 512);
    ASSERT_TRUE(source.start());
    auto r = source.read();
    ASSERT_TRUE(r && *r);
    EXPECT_TRUE(std::ranges::equal((**r)->samples(), whole->frame->samples()));
}

TEST(WavSource, SpeechFromEspeakIsCutIntoFrames) {
    TempDir dir;
    const auto raw = dir / "raw.wav";
    const auto path = dir / "speech.wav";
    const std::string cmd = "espeak-ng -w '" + raw.string() + "' 'turn on the lights' && sox -q '" +
                            raw.string() + "' -r 16000 -c 1 -b 16 -e signed-integer '" + path.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto source = open_file(path, 256);
    ASSERT_TRUE(source.start());
    auto sizes = frame_sizes(source);
    ASSERT_FALSE(sizes.empty());
    std::size_t total = 0;
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 256u);
    for (auto s : sizes) total += s;
    EXPECT_EQ(total, source.sample_count());
    EXPECT_EQ(sizes.back(), source.sample_count() % 256 == 0 ? 256 : source.sample_count() % 256);
}

TEST(WavSource, EmptyDataGivesNoFrame) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(frame_to_wav(bytes, *AudioFrame::with_timestamp(1, {}), ReplayInfo{"x", 1}));
    auto source = WavSource::open(std::make_unique<MemoryReader>(bytes), 256);
    ASSERT_TRUE(source) << source.error().display();
    ASSERT_TRUE(source->start());
    auto r = source->read();
    ASSERT_TRUE(r);
    EXPECT_FALSE(*r);
}

TEST(WavSource, AcceptsFrameChunksBeforeData) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(frame_to_wav(bytes, *AudioFrame::with_timestamp(1, std::vector<std::int16_t>(10, 3)),
                             ReplayInfo{"abc", 7}));
    auto source = WavSource::open(std::make_unique<MemoryReader>(bytes), 256);
    ASSERT_TRUE(source) << source.error().display();
    ASSERT_TRUE(source->start());
    auto r = source->read();
    ASSERT_TRUE(r && *r);
    EXPECT_EQ((**r)->sample_count(), 10u);
    EXPECT_EQ((**r)->samples()[9], 3);
}

TEST(WavSource, RefusesEveryOtherFormat) {
    TempDir dir;
    struct Case {
        const char* sox_format;
        const char* found;
    };
    const Case cases[] = {
        {"-r 44100 -c 1 -b 16 -e signed-integer", "44100 Hz, 1 channel, 16-bit integer samples"},
        {"-r 16000 -c 2 -b 16 -e signed-integer", "16000 Hz, 2 channels, 16-bit integer samples"},
        {"-r 16000 -c 1 -b 8 -e unsigned-integer", "16000 Hz, 1 channel, 8-bit integer samples"},
        {"-r 16000 -c 1 -b 32 -e floating-point", "16000 Hz, 1 channel, 32-bit float samples"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        std::string name = "f";
        name += std::to_string(i++);
        name += ".wav";
        auto path = audio_test::sox_tone(dir, name, 100, c.sox_format);
        auto source = WavSource::open(std::move(*FileReader::open(path)), 256);
        ASSERT_FALSE(source) << c.sox_format;
        EXPECT_EQ(source.error().display(),
                  std::string("Expected wav in form: 16000 Hz, 1 channel, 16-bit integer samples got: ") + c.found);
    }
}

TEST(WavSource, StartAndStopStates) {
    vokra::common::log::Capture capture;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(frame_to_wav(bytes, *AudioFrame::with_timestamp(1, {1, 2})));
    auto source = WavSource::open(std::make_unique<MemoryReader>(bytes), 1);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->state().value(), SourceState::Stopped);
    EXPECT_TRUE(source->stop());
    EXPECT_TRUE(capture.contains("WARN:vokra_audio::wave: Silently ignoring double stop on WavSource"));
    ASSERT_TRUE(source->start());
    EXPECT_TRUE(source->start());
    EXPECT_TRUE(capture.contains("WARN:vokra_audio::wave: Silently ignoring double start on WavSource"));
    ASSERT_TRUE(source->read().value().has_value());
    ASSERT_TRUE(source->stop());
    EXPECT_FALSE(source->read().value().has_value());
    ASSERT_TRUE(source->exit());
    EXPECT_EQ(source->start().error().display(), "Can not start an exited source");
}
