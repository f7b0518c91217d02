/*
 * Runs capture and playback through the real PortAudio library against ALSA file devices, so no
 * sound card is needed. The configuration has to be in place before PortAudio is first
 * initialised, which is why the tests call config() before anything else. Captured sound comes
 * from a raw file that the test writes, and played sound is read back from the raw file that the
 * device writes. Log lines show which steps were reached.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <portaudio.h>

#include <gtest/gtest.h>

#include "vokra/audio/portaudio/portaudio.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra::audio;
using namespace vokra::audio::portaudio;
using namespace std::chrono;
namespace common = vokra::common;

namespace {

using vokra::testing::eventually;

// PortAudio lists the ALSA plugin devices of the configuration: the tests
// replace ALSA's whole configuration (ALSA_CONFIG_PATH) with one that
// defines "vokra_capture" (reads <dir>/capture.raw), "vokra_playback" (writes
// <dir>/playback.raw) and "default" (the latter), so that no device of the
// machine's own configuration is probed. The folder is made by the first
// test that asks and kept for the process: PortAudio reads the
// configuration once.
struct Config {
    // Must stay above dir: members are initialised in order of declaration, and dir takes its
    // value from scratch.
    vokra::testing::ScratchDir scratch;
    std::filesystem::path dir = scratch.path();
    Config() {
        std::ofstream rc(dir / "alsa.conf");
        rc << "pcm.vokra_capture {\n type file\n slave.pcm { type null }\n file \"/dev/null\"\n infile \""
           << (dir / "capture.raw").string() << "\"\n format \"raw\"\n}\n"
           << "pcm.vokra_playback {\n type file\n slave.pcm { type null }\n file \""
           << (dir / "playback.raw").string() << "\"\n format \"raw\"\n}\n"
           << "pcm.null { type null }\nctl.null { type null }\npcm.default pcm.vokra_playback\n";
        // Flushes the text to disk before ALSA can be told to read it.
        rc.close();
        ::setenv("ALSA_CONFIG_PATH", (dir / "alsa.conf").c_str(), 1);
    }
};

// Built on the first call and kept until the process exits, so the folder and the environment
// variable stay valid for all the tests.
const Config& config() {
    static const Config c;
    return c;
}

// Initialises PortAudio just for the search and terminates it again. The number remains usable
// afterwards because the player's own initialisation lists the devices of the same configuration.
// An empty result means that PortAudio did not start or the name is not listed.
std::optional<std::uint32_t> device_index(const std::string& name) {
    config();
    if (Pa_Initialize() != paNoError) return std::nullopt;
    std::optional<std::uint32_t> found;
    for (int i = 0; i < Pa_GetDeviceCount(); ++i)
        if (name == Pa_GetDeviceInfo(i)->name) found = static_cast<std::uint32_t>(i);
    Pa_Terminate();
    return found;
}

// A file that cannot be opened gives an empty vector, so a missing recording shows up as a failed
// check in the caller.
std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> wav_of(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    (void)frame_to_wav(out, *AudioFrame::with_timestamp(0, samples));
    return out;
}

}  // namespace

TEST(PortAudioCapture, AnUnknownNameFailsAfterLoggingTheDevices) {
    config();
    common::log::Capture capture("debug");
    // One name is unrelated, one lacks the last letter and one differs in case: neither a prefix
    // nor another spelling may match "vokra_capture".
    for (const char* name : {"no_such_vokra_device", "vokra_captur", "VOKRA_CAPTURE"}) {
        auto source = make_mike_source(256, std::string(name));
        auto r = source->start();
        ASSERT_FALSE(r) << name;
        // The search runs on the capture thread, and its error reaches start() through the frame
        // channel.
        EXPECT_EQ(r.error().display(), "Could not find required input device");
        EXPECT_EQ(source->state().value(), SourceState::Stopped);
    }
    // The device names are logged as they are compared, so a failed search leaves the list of what
    // was there.
    EXPECT_TRUE(capture.contains("DEBUG:vokra_audio_portaudio: Consider: vokra_capture"));
    EXPECT_TRUE(capture.contains("DEBUG:vokra_audio_portaudio: Mike source capture ended"));
}

TEST(PortAudioCapture, CapturesFramesFromANamedDeviceAndReleasesItOnStop) {
    const auto& c = config();
    // Six frames of 256 samples are 1536 samples, or 3072 bytes of raw data without a header. The
    // value 1234 cannot be mistaken for silence.
    std::vector<std::int16_t> samples(256 * 6, 1234);
    {
        // The inner block closes the file, so its content is on disk before the device opens it.
        std::ofstream raw(c.dir / "capture.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    common::log::Capture capture("debug");
    auto source = make_mike_source(256, std::string("vokra_capture"));
    auto started = source->start();
    ASSERT_TRUE(started) << started.error().display();
    EXPECT_TRUE(capture.contains("INFO:vokra_audio_portaudio: Use input device: name: \"vokra_capture\""));
    // The device's samples reach the frames (the file is followed by silence).
    std::size_t from_file = 0;
    // Four frames are 1024 samples, fewer than the 1536 in the file.
    for (int i = 0; i < 4; ++i) {
        auto r = source->read();
        ASSERT_TRUE(r && *r) << i;
        EXPECT_EQ((**r)->sample_count(), 256u);
        from_file += static_cast<std::size_t>(std::count((**r)->samples().begin(), (**r)->samples().end(), 1234));
    }
    // Asks for some of the file's samples, not all 1024, because the callback may drop frames when
    // the queue is full.
    EXPECT_GT(from_file, 0u);
    ASSERT_TRUE(source->stop());
    // The capture thread is detached, so its last log line may come after stop() has returned; the
    // check therefore waits for it.
    EXPECT_TRUE(eventually([&] { return capture.contains("DEBUG:vokra_audio_portaudio: Mike source capture ended"); }));
}

// Sound that cannot be played is refused before the audio library starts
// (each start costs memory, and any peer may send such a request); a
// playable sound then fails on the missing output.
TEST(PortAudioPlayer, ChecksTheSoundBeforeTheOutput) {
    config();
    // An index far beyond the devices listed: a request that gets as far as the output must fail
    // there.
    PortAudioPlayer player(9999);
    auto malformed = player.play(std::make_unique<MemoryReader>(std::vector<std::uint8_t>(10, 'x')), "req");
    ASSERT_FALSE(malformed);
    // Any other text shows that the sound was refused before the output was looked up.
    EXPECT_NE(malformed.error().display(), "Invalid device");
    const std::vector<std::uint8_t> pcm16_wav{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                              16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x3e, 0, 0, 0, 0x7d, 0, 0, 2, 0, 16, 0,
                                              'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    auto missing = player.play(std::make_unique<MemoryReader>(pcm16_wav), "req");
    ASSERT_FALSE(missing);
    // This file passes the format check, so play() goes on to Pa_GetDeviceInfo(9999), which
    // returns null and leads to paInvalidDevice.
    EXPECT_EQ(missing.error().display(), "Invalid device");
}

TEST(PortAudioPlayer, RefusesSamplesItCannotPlay) {
    config();
    // A device that exists, so the refusal can only come from the sample format.
    auto index = device_index("vokra_playback");
    ASSERT_TRUE(index);
    std::vector<std::uint8_t> float_wav{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                        16, 0, 0, 0, 3, 0, 1, 0, 0x80, 0x3e, 0, 0, 0, 0xfa, 0, 0, 4, 0, 32, 0,
                                        'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0x80, 0x3f};
    common::log::Capture capture("info");
    PortAudioPlayer player(*index);
    auto r = player.play(std::make_unique<MemoryReader>(float_wav), "req");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "Playback of samples Float of size 32 is not supported");
    // That line is logged on the successful path alone, after the stream has stopped.
    EXPECT_FALSE(capture.contains("Playing of req finished"));
}

TEST(PortAudioPlayer, PlaysAFileOnAPluginDevice) {
    const auto& c = config();
    auto index = device_index("vokra_playback");
    ASSERT_TRUE(index);
    std::vector<std::int16_t> samples(1000);
    // The values 1 to 1000 contain no zero and a single 1, so the start of the sound can be found
    // among silence and a lost or repeated sample shows up.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i + 1);
    common::log::Capture capture("info");
    PortAudioPlayer player(*index);
    auto r = player.play(std::make_unique<MemoryReader>(wav_of(samples)), "req-9");
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_TRUE(capture.contains("INFO:vokra_audio_portaudio: Playing req-9 using output vokra_playback"));
    EXPECT_TRUE(capture.contains("INFO:vokra_audio_portaudio: Playing of req-9 finished"));
    // The device got the samples, followed by silence only.
    auto out = read_file(c.dir / "playback.raw");
    // The device writes raw 16-bit samples without a header, so two bytes make one sample. Reading
    // now is sound because play() closes the stream before it returns.
    std::vector<std::int16_t> played(out.size() / 2);
    std::memcpy(played.data(), out.data(), played.size() * 2);
    // Searches for the start instead of expecting it at index 0, since the callback plays silence
    // while it waits for the feeder.
    auto first = std::find(played.begin(), played.end(), 1);
    ASSERT_NE(first, played.end());
    // Guards the comparison below, which would otherwise read past the end of a short recording.
    ASSERT_GE(played.end() - first, 1000);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), first));
    // The zeros come from the last partial buffer, where 1000 = 15 × 64 + 40 leaves 24 places, and
    // from the padding after it.
    EXPECT_TRUE(std::all_of(first + 1000, played.end(), [](auto s) { return s == 0; }));
}
