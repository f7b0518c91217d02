#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "vokra/audio/wav_frame.hpp"

using namespace vokra::audio;

namespace {

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::string id_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// Builds RIFF WAVE files chunk by chunk, for reader tests.
struct Riff {
    std::vector<std::uint8_t> bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};

    Riff& chunk(const char* id, std::vector<std::uint8_t> content, bool pad = true, std::optional<std::uint32_t> len = {}) {
        bytes.insert(bytes.end(), id, id + 4);
        const std::uint32_t n = len.value_or(static_cast<std::uint32_t>(content.size()));
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        bytes.insert(bytes.end(), content.begin(), content.end());
        if (pad && content.size() % 2 == 1) bytes.push_back(0);
        return *this;
    }
    Riff& fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
              std::vector<std::uint8_t> extra = {}) {
        const std::uint16_t align = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
        std::vector<std::uint8_t> c;
        auto p16 = [&](std::uint16_t v) { c.push_back(v & 0xff); c.push_back(v >> 8); };
        auto p32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) c.push_back((v >> (8 * i)) & 0xff); };
        p16(tag); p16(channels); p32(rate); p32(rate * align); p16(align); p16(bits);
        c.insert(c.end(), extra.begin(), extra.end());
        return chunk("fmt ", c);
    }
    Riff& data(std::vector<std::uint8_t> content, std::optional<std::uint32_t> len = {}) {
        return chunk("data", std::move(content), false, len);
    }
    std::vector<std::uint8_t> done() {
        const auto n = static_cast<std::uint32_t>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
        return bytes;
    }
};

std::vector<std::uint8_t> write(const AudioFrame& f, std::optional<ReplayInfo> r = {}) {
    std::vector<std::uint8_t> out;
    out.reserve(1024);
    EXPECT_TRUE(frame_to_wav(out, f, r).has_value());
    return out;
}

}  // namespace

TEST(WavFrameWriter, HeaderTimeAndDataAreByteExact) {
    std::vector<std::int16_t> samples(256);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 129 - 16000);
    auto out = write(*AudioFrame::with_timestamp(1, samples));
    ASSERT_EQ(out.size(), 572u);
    const std::uint8_t head[] = {'R', 'I', 'F', 'F', 0x34, 0x02, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x3e, 0, 0, 0x00, 0x7d, 0, 0, 2, 0, 16, 0,
                                 't', 'i', 'm', 'e', 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'd', 'a', 't', 'a',
                                 0x00, 0x02, 0, 0};
    ASSERT_EQ(std::memcmp(out.data(), head, sizeof head), 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        ASSERT_EQ(out[60 + 2 * i], v & 0xff);
        ASSERT_EQ(out[61 + 2 * i], v >> 8);
    }
}

TEST(WavFrameWriter, LengthsWithAndWithoutReplayInformation) {
    struct Case {
        std::size_t samples;
        std::optional<ReplayInfo> replay;
        std::size_t file_length;
    };
    const Case cases[] = {
        {0, std::nullopt, 60},
        {3, std::nullopt, 66},
        {0, ReplayInfo{"", 1}, 80},
        {7, ReplayInfo{"abcde", 2}, 86 + 14},
        {7, ReplayInfo{"abcdef", 9}, 86 + 14},
    };
    for (const auto& c : cases) {
        auto out = write(*AudioFrame::with_timestamp(0x0102030405060708ull, std::vector<std::int16_t>(c.samples, -1)),
                         c.replay);
        ASSERT_EQ(out.size(), c.file_length) << c.samples;
        EXPECT_EQ(u32_at(out, 4), c.file_length - 8);
        EXPECT_EQ(u32_at(out, c.file_length - 2 * c.samples - 4), 2 * c.samples);
        EXPECT_EQ(id_at(out, c.file_length - 2 * c.samples - 8), "data");
        if (!c.replay) continue;
        const auto n = c.replay->request_id.size();
        EXPECT_EQ(id_at(out, 52), "rpid");
        EXPECT_EQ(u32_at(out, 56), n);
        EXPECT_EQ(std::string(out.begin() + 60, out.begin() + 60 + n), c.replay->request_id);
        const std::size_t rprf = 60 + n + n % 2;
        if (n % 2 == 1) {
            EXPECT_EQ(out[60 + n], 0);
        }
        EXPECT_EQ(id_at(out, rprf), "rprf");
        EXPECT_EQ(u32_at(out, rprf + 4), 4u);
        EXPECT_EQ(u32_at(out, rprf + 8), c.replay->rem_frames);
    }
}

TEST(WavFrameReader, ReadsBackWhatTheWriterWrote) {
    auto frame = AudioFrame::with_timestamp(1'700'000'000'123ull, {0, 1, -1, 32767, -32768});
    for (const auto& replay : {std::optional<ReplayInfo>{}, std::optional<ReplayInfo>{ReplayInfo{"req-1", 3}},
                               std::optional<ReplayInfo>{ReplayInfo{"", 1}}}) {
        auto read = read_wav_frame(write(*frame, replay));
        ASSERT_TRUE(read) << read.error().display();
        EXPECT_EQ(read->frame->timestamp(), frame->timestamp());
        EXPECT_TRUE(std::ranges::equal(read->frame->samples(), frame->samples()));
        EXPECT_EQ(read->replay, replay);
    }
}

TEST(WavFrameReader, AcceptsOtherLayoutsAsTheyLie) {
    // No "time": timestamp 0. "rprf" alone: replay info with an empty id.
    // An unknown chunk of odd length is skipped with its pad byte.
    auto bytes = Riff()
                     .fmt(1, 1, 16000, 16)
                     .chunk("LIST", {1, 2, 3})
                     .chunk("rprf", {5, 0, 0, 0})
                     .data({0x10, 0x00, 0xff, 0xff})
                     .done();
    auto read = read_wav_frame(bytes);
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(read->frame->timestamp(), 0u);
    EXPECT_EQ(read->replay, (ReplayInfo{"", 5}));
    EXPECT_EQ(std::vector<std::int16_t>(read->frame->samples().begin(), read->frame->samples().end()),
              (std::vector<std::int16_t>{16, -1}));

    // 44.1 kHz stereo is read as it lies; 8-bit samples are centred on 0.
    auto stereo = read_wav_frame(Riff().fmt(1, 2, 44100, 16).data({1, 0, 2, 0, 3, 0, 4, 0}).done());
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->frame->sample_count(), 4u);
    auto eight = read_wav_frame(Riff().fmt(1, 1, 16000, 8).data({0, 128, 255}).done());
    ASSERT_TRUE(eight);
    EXPECT_EQ(std::vector<std::int16_t>(eight->frame->samples().begin(), eight->frame->samples().end()),
              (std::vector<std::int16_t>{-128, 0, 127}));
}

TEST(WavFrameReader, RefusesMalformedAndUnsupportedInput) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    auto truncated = Riff().fmt(1, 1, 16000, 16).data({1, 0, 2, 0}).done();
    truncated.resize(truncated.size() - 1);
    std::vector<std::uint8_t> not_riff(44, 0);
    auto not_wave = Riff().fmt(1, 1, 16000, 16).data({}).done();
    not_wave[8] = 'X';
    const Case cases[] = {
        {"not RIFF", not_riff, "Ill-formed WAVE file: no RIFF tag found"},
        {"not WAVE", not_wave, "Ill-formed WAVE file: no WAVE tag found"},
        {"header cut", {'R', 'I', 'F', 'F', 0, 0}, "Failed to read enough bytes."},
        {"data before fmt", Riff().data({}).fmt(1, 1, 16000, 16).done(), "Ill-formed WAVE file: missing fmt chunk"},
        {"short time", Riff().fmt(1, 1, 16000, 16).chunk("time", {1, 2, 3, 4}).data({}).done(),
         "failed to fill whole buffer"},
        {"bad utf-8 id", Riff().fmt(1, 1, 16000, 16).chunk("rpid", {0xff, 0xfe}).data({}).done(),
         "stream did not contain valid UTF-8"},
        {"float", Riff().fmt(3, 1, 16000, 32).data({0, 0, 0, 0}).done(),
         "the sample format differs from the destination format"},
        {"24-bit", Riff().fmt(1, 1, 16000, 24).data({0, 0, 0}).done(),
         "the sample has more bits than the destination type"},
        {"data cut short", truncated, "Failed to read enough bytes."},
        {"huge declared data", Riff().fmt(1, 1, 16000, 16).data({1, 0}, 0xfffffff0u).done(),
         "Failed to read enough bytes."},
        {"huge rpid", Riff().fmt(1, 1, 16000, 16).chunk("rpid", {}, false, 0x7fffffffu).done(),
         "Ill-formed WAVE file: rpid chunk longer than 4096 bytes"},
        {"zero channels", Riff().fmt(1, 0, 16000, 16).data({}).done(), "Ill-formed WAVE file: file contains zero channels"},
        {"fmt too short", Riff().chunk("fmt ", {1, 0, 1, 0}).data({}).done(), "Ill-formed WAVE file: invalid fmt chunk size"},
        {"a-law", Riff().fmt(6, 1, 8000, 8).data({}).done(), "the wave format of the file is not supported"},
    };
    for (const auto& c : cases) {
        auto r = read_wav_frame(c.bytes);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().display(), c.text) << c.what;
    }
}

TEST(WavFrameReader, FrameLengthFromTheRiffHeader) {
    const std::vector<std::uint8_t> head{'R', 'I', 'F', 'F', 100, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(wav_frame_length(head).value(), 108u);
    EXPECT_EQ(wav_frame_length(std::span(head).first(11)).error().display(), "Failed to read enough bytes.");
    auto bad = head;
    bad[0] = 'X';
    EXPECT_EQ(wav_frame_length(bad).error().description(), "no RIFF tag found");
    auto frame = write(*AudioFrame::with_timestamp(5, std::vector<std::int16_t>(256)), ReplayInfo{"abc", 1});
    EXPECT_EQ(wav_frame_length(frame).value(), frame.size());
}

TEST(ReplayInfo, DebugTextQuotesTheRequestId) {
    EXPECT_EQ((ReplayInfo{"a\"b\\c\n", 3}).debug_string(),
              "ReplayInfo { request_id: \"a\\\"b\\\\c\\n\", rem_frames: 3 }");
}
