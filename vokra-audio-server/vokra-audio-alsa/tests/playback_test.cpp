/*
 * Tests AlsaPlayer with WAV files generated by the sox command, which must be installed. One test
 * plays through the real library into a file and compares the bytes; most others use the fake
 * device to check refusals, device failures, short writes, truncated files and concurrent plays.
 * play closes the device before it returns, so the counters can be compared at once, without
 * polling. The period of the fake device, 4 frames, sets the chunk sizes behind the expected
 * numbers.
 */
#include <cerrno>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "alsa_env.hpp"
#include "fake_pcm.hpp"
#include "vokra/audio/alsa/playback.hpp"
#include "vokra/audio/wav.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::audio;
using namespace vokra::audio::alsa;
namespace common = vokra::common;

namespace {

using Tmp = vokra::testing::ScratchDir;

std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A WAV made by sox, and the bytes of its data chunk.
struct Wav {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> data;
};

// Throws when a file cannot be made, so a missing sox fails the test instead of comparing empty
// data.
Wav sox_wav(std::size_t samples, const std::string& format) {
    if (samples == 0) {  // sox would synthesise without end
        std::vector<std::uint8_t> file;
        // Writes a frame without samples instead; format plays no part in this case.
        if (!frame_to_wav(file, *AudioFrame::with_timestamp(0, {}))) throw std::runtime_error("frame_to_wav");
        return {file, {}};
    }
    Tmp tmp;
    const auto wav = tmp.path() / "a.wav";
    const auto raw = tmp.path() / "a.raw";
    // The first run synthesises the tone, the second strips the header to give the expected raw
    // bytes. The s after the number makes it a count of samples, not seconds.
    const std::string cmd = "sox -q " + format + " -n " + format + " '" + wav.string() + "' synth " +
                            std::to_string(samples) + "s sine 300 vol 0.5 && sox -q '" + wav.string() + "' -t raw '" +
                            raw.string() + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("sox failed");
    return {read_file(wav), read_file(raw)};
}

std::unique_ptr<ByteReader> stream_of(const std::vector<std::uint8_t>& bytes) {
    return std::make_unique<MemoryReader>(bytes);
}

constexpr const char* kMono = "-r 16000 -c 1 -b 16 -e signed-integer";

}  // namespace

// Covers mono, an empty file and stereo, whose frames hold two samples each.
TEST(AlsaPlayer, WritesExactlyTheDataOfTheFile) {
    // Calling dir() first also sets up the private ALSA configuration before the player opens the
    // device.
    const auto out = testenv::dir() / "playback.raw";
    struct Case {
        std::size_t samples;
        const char* format;
    };
    for (const auto& c : {Case{1000, kMono}, Case{0, kMono}, Case{441, "-r 44100 -c 2 -b 16 -e signed-integer"}}) {
        // Removes the output of the previous case, so that old bytes cannot satisfy the
        // comparison.
        std::filesystem::remove(out);
        auto wav = sox_wav(c.samples, c.format);
        common::log::Capture capture("info");
        AlsaPlayer player("vokra_playback");
        auto r = player.play(stream_of(wav.file), "req-1");
        ASSERT_TRUE(r) << r.error().display();
        EXPECT_EQ(read_file(out), wav.data) << c.format << " " << c.samples;
        EXPECT_TRUE(capture.contains("INFO:vokra_audio_alsa::playback: Playback for req-1 finished"));
    }
}

TEST(AlsaPlayer, RefusesWhatItCannotPlay) {
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"-r 16000 -c 1 -b 32 -e floating-point", "Playback of samples Float of size 32 is not supported"},
        {"-r 16000 -c 1 -b 8 -e unsigned-integer", "Playback of samples Int of size 8 is not supported"},
        {"-r 16000 -c 1 -b 24 -e signed-integer", "Playback of samples Int of size 24 is not supported"},
        {"-r 16000 -c 1 -b 32 -e signed-integer", "Playback of samples Int of size 32 is not supported"},
    };
    for (const auto& c : cases) {
        auto system = std::make_shared<fake::System>();
        AlsaPlayer player("fake", system);
        auto r = player.play(stream_of(sox_wav(100, c.format).file), "req");
        ASSERT_FALSE(r) << c.format;
        EXPECT_EQ(r.error().display(), c.text);
        // The format is checked after the device has been opened, so this shows that the refusal
        // also closes it.
        EXPECT_EQ(system->device->closed(), system->device->opens) << c.format;
        EXPECT_FALSE(system->device->called("snd_pcm_writei")) << c.format;
    }
}

// Covers failures at open, during setup, while writing and while draining; each must surface under
// the name of the ALSA function.
TEST(AlsaPlayer, DeviceFailuresEndThePlayAndCloseTheDevice) {
    struct Case {
        const char* device;
        const char* refused;
        std::string text;
    };
    const Case cases[] = {
        {"missing", nullptr, "ALSA function 'snd_pcm_open' failed with error 'No such file or directory'"},
        {"fake", "snd_pcm_hw_params_set_rate", "ALSA function 'snd_pcm_hw_params_set_rate' failed with error 'Invalid argument'"},
        {"fake", "snd_pcm_hw_params_set_channels", "ALSA function 'snd_pcm_hw_params_set_channels' failed with error 'Invalid argument'"},
        {"fake", "snd_pcm_writei", "ALSA function 'snd_pcm_writei' failed with error 'Invalid argument'"},
        {"fake", "snd_pcm_drain", "ALSA function 'snd_pcm_drain' failed with error 'Invalid argument'"},
    };
    auto wav = sox_wav(100, kMono);
    for (const auto& c : cases) {
        auto system = std::make_shared<fake::System>();
        // A null entry leaves the script alone; the device name "missing" is enough to make the
        // open fail.
        if (c.refused) system->device->refuse[c.refused] = -EINVAL;
        AlsaPlayer player(c.device, system);
        auto r = player.play(stream_of(wav.file), "req");
        ASSERT_FALSE(r) << c.device;
        EXPECT_EQ(r.error().display(), c.text);
        // For "missing" both counters are 0; the other cases open and close once.
        EXPECT_EQ(system->device->closed(), system->device->opens);
    }
    // The real library with a device it does not know.
    AlsaPlayer unknown("no_such_vokra_device");
    testenv::dir();
    auto r = unknown.play(stream_of(wav.file), "req");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().display().find("snd_pcm_open"), std::string::npos);
    // Not a WAV at all: the device is never opened.
    auto system = std::make_shared<fake::System>();
    AlsaPlayer player("fake", system);
    // Fifty bytes of x cannot start with the RIFF tag, so parsing fails before the open.
    auto bad = player.play(stream_of(std::vector<std::uint8_t>(50, 'x')), "req");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "Ill-formed WAVE file: no RIFF tag found");
    EXPECT_EQ(system->device->opens, 0);
}

TEST(AlsaPlayer, AShortWriteFails) {
    auto system = std::make_shared<fake::System>();
    // One frame written out of a 4-sample mono chunk is too few, so the first write already ends
    // the play.
    system->device->short_write = 1;
    AlsaPlayer player("fake", system);
    auto r = player.play(stream_of(sox_wav(100, kMono).file), "req-7");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "Playback for req-7 failed: wrote 1 samples out of 4");
}

TEST(AlsaPlayer, AFileCutShortPlaysItsWholeChunks) {
    auto wav = sox_wav(10, kMono);
    // Ten samples take 20 bytes, so 17 remain. The header still promises 10, so the reader sends 4
    // and 4, then fails on the last chunk of 2 and drops it.
    wav.file.resize(wav.file.size() - 3);  // 8 whole samples and half of one
    auto system = std::make_shared<fake::System>();
    AlsaPlayer player("fake", system);
    // The decoding failure is only logged by the reader, so the play still counts as a success and
    // drains the device.
    ASSERT_TRUE(player.play(stream_of(wav.file), "req"));
    EXPECT_EQ(system->device->written.size(), 8u);  // two chunks of a 4-frame period
    EXPECT_TRUE(system->device->called("snd_pcm_drain"));
}

TEST(AlsaPlayer, PlaysOfOnePlayerNeverOverlap) {
    auto system = std::make_shared<fake::System>();
    auto player = std::make_shared<AlsaPlayer>("fake", system);
    auto wav = sox_wav(64, kMono);
    std::vector<std::thread> plays;
    // All three threads share one player, and so its lock; each gets its own reader over the same
    // bytes.
    for (int i = 0; i < 3; ++i)
        plays.emplace_back([&] { EXPECT_TRUE(player->play(stream_of(wav.file), "req")); });
    for (auto& t : plays) t.join();
    EXPECT_EQ(system->device->most_playing, 1);
    // Every play must deliver its 64 samples in full, 192 together, so waiting for the lock loses
    // nothing.
    EXPECT_EQ(system->device->written.size(), 3u * 64);
    EXPECT_EQ(system->device->opens, 3);
    EXPECT_EQ(system->device->closed(), 3);
}
